-- The back office's tables. Every statement must run again harmlessly: a newer client runs
-- this file on an existing back office to add what it lacks. Portable SQL only (SQLite 3.40
-- and PostgreSQL 15): CAST(x AS TEXT), BYTEA for bytes, CURRENT_TIMESTAMP.

-- What the client can ask for: each operation is SQL with :named parameters, run in one
-- transaction; its last statement that returns rows is the answer.
CREATE TABLE IF NOT EXISTS bo_operation (
    name TEXT PRIMARY KEY,
    sql TEXT NOT NULL
);

-- The organisation whose staff use the client; one row.
CREATE TABLE IF NOT EXISTS bo_organisation (
    organisation_code TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    created_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
);

-- The staff who sign in. A user may hold several rows for one scope (one per desk); the
-- password is stored enciphered, exactly as the client enciphers it.
CREATE TABLE IF NOT EXISTS bo_user (
    row_id INTEGER PRIMARY KEY,
    user_code TEXT NOT NULL,
    login_name TEXT NOT NULL,
    full_name TEXT NOT NULL,
    password TEXT NOT NULL,
    scope TEXT NOT NULL,
    endpoint_set TEXT NOT NULL DEFAULT 'N',
    socket_host TEXT NOT NULL DEFAULT 'N',
    avatar_user TEXT NOT NULL DEFAULT '',
    info_user TEXT NOT NULL DEFAULT '',
    user_level INTEGER NOT NULL DEFAULT 1,
    messaging_id TEXT NOT NULL DEFAULT '',
    summary_flag TEXT NOT NULL DEFAULT 'N'
);
CREATE INDEX IF NOT EXISTS bo_user_login ON bo_user (login_name, scope);
