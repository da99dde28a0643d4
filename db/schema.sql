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
