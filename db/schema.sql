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

-- Values that the home page loads once per sign-in for the screens of the session; one row.
-- The rates are decimals in percent.
CREATE TABLE IF NOT EXISTS bo_home_value (
    row_id INTEGER PRIMARY KEY,
    added_levy_rate NUMERIC NOT NULL,
    deducted_levy_rate NUMERIC NOT NULL
);

-- The users' pictures, by the user table's avatar_user. The image is PNG or JPEG bytes written
-- as Base64, which both engines store alike.
CREATE TABLE IF NOT EXISTS bo_user_avatar (
    avatar_user TEXT PRIMARY KEY,
    image TEXT NOT NULL DEFAULT ''
);

-- The addresses of the live data boards.
CREATE TABLE IF NOT EXISTS bo_board (
    board_key TEXT PRIMARY KEY,
    address TEXT NOT NULL
);

-- The tiles of the home view: code (the record form it opens), name, picture (Base64, may be
-- empty), colour (a colour name, #RRGGBB, or 0xAARRGGBB) and place.
CREATE TABLE IF NOT EXISTS bo_summary_tile (
    code TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    image TEXT NOT NULL DEFAULT '',
    colour TEXT NOT NULL DEFAULT '',
    sort_order INTEGER NOT NULL DEFAULT 0
);

-- What the tiles count: one row per item of a tile, stamped yyyy-MM-dd HH:mm:ss.
CREATE TABLE IF NOT EXISTS bo_summary_entry (
    entry_id INTEGER PRIMARY KEY,
    tile_code TEXT NOT NULL,
    entry_at TEXT NOT NULL,
    quantity INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS bo_summary_entry_at ON bo_summary_entry (tile_code, entry_at);

-- The side menu. Each row is one entry: its key, the key of its parent entry ('0' at the top),
-- the caption and the stem of the home page operation it runs (empty for an entry that only
-- holds others). Keys are text and may repeat: the children of a key show under every entry of
-- that key. Users see the entries their level reaches, in sort order.
CREATE TABLE IF NOT EXISTS bo_menu_entry (
    entry_id INTEGER PRIMARY KEY,
    menu_key TEXT NOT NULL,
    parent_key TEXT NOT NULL,
    caption TEXT NOT NULL,
    target TEXT NOT NULL DEFAULT '',
    min_level INTEGER NOT NULL DEFAULT 0,
    sort_order INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS bo_menu_entry_order ON bo_menu_entry (sort_order, entry_id);

-- Menu captions that stand for a record form: the form's code and the title it opens with.
CREATE TABLE IF NOT EXISTS bo_menu_form (
    caption TEXT PRIMARY KEY,
    form_code TEXT NOT NULL,
    title TEXT NOT NULL
);

-- The settings row of each record form: its title, background colour (a colour name or
-- #RRGGBB), picture (bytes, may be empty), caption, and the note shown beside its key entry.
CREATE TABLE IF NOT EXISTS bo_form_setting (
    form_code TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    back_color TEXT NOT NULL DEFAULT 'White',
    picture BYTEA,
    caption TEXT NOT NULL DEFAULT '',
    note TEXT NOT NULL DEFAULT ''
);
