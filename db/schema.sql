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
-- The rates are fractions (0.18 for 18 per cent): the documents multiply amounts by them.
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

-- The items of live data site A that the office knows by a reference of its own (the customer's
-- reference its import writes into the record); an empty reference holds the item back.
CREATE TABLE IF NOT EXISTS bo_live_item (
    item_key TEXT PRIMARY KEY,
    reference TEXT NOT NULL DEFAULT ''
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

-- Items of the demo organisation, which have a time of day (HH:mm:ss) but no date: each counts
-- as stamped on the day that the totals are asked for (the last day of the range), so the demo
-- shows the same day's business whichever day it runs. Real items go to bo_summary_entry.
CREATE TABLE IF NOT EXISTS bo_summary_demo_entry (
    entry_id INTEGER PRIMARY KEY,
    tile_code TEXT NOT NULL,
    entry_time TEXT NOT NULL,
    quantity INTEGER NOT NULL DEFAULT 1
);

-- The forms whose items a tile counts, for totals asked for one form (the refreshing board's
-- option); totals asked for every form count every tile.
CREATE TABLE IF NOT EXISTS bo_summary_tile_form (
    tile_code TEXT NOT NULL,
    form_code TEXT NOT NULL,
    PRIMARY KEY (tile_code, form_code)
);

-- A user's open tasks, which the refreshing board lists beside the totals: the task's number,
-- what it is, when it is due (yyyy-MM-dd HH:mm:ss) and its state.
CREATE TABLE IF NOT EXISTS bo_board_task (
    task_id INTEGER PRIMARY KEY,
    user_code TEXT NOT NULL,
    task_no TEXT NOT NULL,
    subject TEXT NOT NULL DEFAULT '',
    due_at TEXT NOT NULL,
    state TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS bo_board_task_user ON bo_board_task (user_code, due_at);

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

-- The settings row of each record form: its title, background colour (a colour name, #RRGGBB
-- or 0xAARRGGBB), caption, and the note shown beside its key entry. Its picture is in
-- bo_form_picture. Back offices made before pictures moved there keep an unused picture column.
CREATE TABLE IF NOT EXISTS bo_form_setting (
    form_code TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    back_color TEXT NOT NULL DEFAULT 'White',
    caption TEXT NOT NULL DEFAULT '',
    note TEXT NOT NULL DEFAULT ''
);

-- The picture a record form shows beside its settings: PNG or JPEG bytes written as Base64, as
-- for the users' pictures. A form without a row shows none.
CREATE TABLE IF NOT EXISTS bo_form_picture (
    form_code TEXT PRIMARY KEY,
    image TEXT NOT NULL DEFAULT ''
);

-- Settings texts that users send from a record form (the clipboard's text), kept as they came.
CREATE TABLE IF NOT EXISTS bo_form_setting_upload (
    uploaded_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    setting TEXT NOT NULL
);

-- The field settings that users set in a record form's settings popup: the latest value of each
-- field (a control of the form, or a setting of the printed form that no control shows), with an
-- extra value and when it was set.
CREATE TABLE IF NOT EXISTS bo_field_setting (
    field_name TEXT PRIMARY KEY,
    field_value TEXT NOT NULL,
    field_extra TEXT NOT NULL DEFAULT '',
    set_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
);

-- Text replacements sent from the settings popup: where the back office finds old_text (in which
-- % stands for any text, as in LIKE), it puts new_text. The latest pair for a text wins.
CREATE TABLE IF NOT EXISTS bo_text_replacement (
    old_text TEXT PRIMARY KEY,
    new_text TEXT NOT NULL,
    sent_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
);

-- The queries about records that users sent from the record form's query popup, as sent: when
-- the popup was opened (asked_at, the client's clock), the two notes and who asked.
CREATE TABLE IF NOT EXISTS bo_record_query (
    record_id INTEGER NOT NULL,
    form_code TEXT NOT NULL,
    record_key TEXT NOT NULL,
    asked_at TIMESTAMP NOT NULL,
    note TEXT NOT NULL DEFAULT '',
    second_note TEXT NOT NULL DEFAULT '',
    user_code TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS bo_record_query_record ON bo_record_query (record_id);

-- What the back office answers at once to a query whose first note starts with a keyword.
CREATE TABLE IF NOT EXISTS bo_query_reply (
    keyword TEXT PRIMARY KEY,
    message TEXT NOT NULL
);

-- A text that a query about a record, answered with nothing, puts on the asker's clipboard.
CREATE TABLE IF NOT EXISTS bo_query_follow_up (
    record_id INTEGER PRIMARY KEY,
    clipboard_text TEXT NOT NULL
);

-- The balances of a record that the back office does not know yet (a new one), by form: what
-- is owed, noted, the debt, the deposit and what is paid, as decimal texts.
CREATE TABLE IF NOT EXISTS bo_form_balance (
    form_code TEXT PRIMARY KEY,
    owed TEXT NOT NULL DEFAULT '',
    noted TEXT NOT NULL DEFAULT '',
    debt TEXT NOT NULL DEFAULT '',
    deposit TEXT NOT NULL DEFAULT '',
    paid TEXT NOT NULL DEFAULT ''
);

-- The record forms' catalogues. A form's catalogue set (its settings_code) is its form code, so
-- a record saved with the set's code names its form. The form types and the subjects differ by
-- set; every other catalogue is shared. Codes that the form reads as whole numbers (region,
-- category, site kind) are whole numbers written as text; 0 stands for "none" on the form.
CREATE TABLE IF NOT EXISTS bo_form_type (
    settings_code TEXT NOT NULL,
    type_code TEXT NOT NULL,
    type_name TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (settings_code, type_code)
);

CREATE TABLE IF NOT EXISTS bo_subject (
    settings_code TEXT NOT NULL,
    subject_text TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (settings_code, subject_text)
);

CREATE TABLE IF NOT EXISTS bo_choice (
    choice_code TEXT PRIMARY KEY,
    choice_text TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS bo_region (
    region_code TEXT PRIMARY KEY,
    region_name TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS bo_region_place (
    place_code TEXT PRIMARY KEY,
    region_code TEXT NOT NULL,
    place_name TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS bo_region_place_region ON bo_region_place (region_code, place_name);

CREATE TABLE IF NOT EXISTS bo_period (
    period_name TEXT PRIMARY KEY,
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS bo_category (
    category_code TEXT PRIMARY KEY,
    category_name TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS bo_contact (
    contact_code TEXT PRIMARY KEY,
    contact_name TEXT NOT NULL
);

-- Where goods are picked up and dropped off: kinds of site, the sites of each kind and the
-- units (docks, counters, lockers) of each site.
CREATE TABLE IF NOT EXISTS bo_site_kind (
    site_kind_code TEXT PRIMARY KEY,
    site_kind_name TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS bo_site (
    site_code TEXT PRIMARY KEY,
    site_kind_code TEXT NOT NULL,
    site_name TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS bo_site_kind_name ON bo_site (site_kind_code, site_name);

CREATE TABLE IF NOT EXISTS bo_site_unit (
    unit_code TEXT PRIMARY KEY,
    site_code TEXT NOT NULL,
    unit_name TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS bo_site_unit_site ON bo_site_unit (site_code, sort_order);

-- The goods the organisation sells, and the variants any of them may come in. An item may name
-- the variant that the form proposes for it.
CREATE TABLE IF NOT EXISTS bo_item_variant (
    variant_code TEXT PRIMARY KEY,
    variant_name TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS bo_catalog_item (
    item_code TEXT PRIMARY KEY,
    item_name TEXT NOT NULL,
    default_variant_code TEXT
);
-- Every record form loads the whole catalogue by name and code: an index of both gives it in
-- that order without a sort or a look-up of each row (the name alone, the index before, did not).
DROP INDEX IF EXISTS bo_catalog_item_name;
CREATE INDEX IF NOT EXISTS bo_catalog_item_name_code ON bo_catalog_item (item_name, item_code);

-- The records that the record forms enter: one row each, with the catalogue values the form
-- saves (codes where the form sends a code, texts where it sends the text it shows). The
-- pick-up and drop-off columns are the form's two site rows. An empty text means "not chosen".
CREATE TABLE IF NOT EXISTS bo_record (
    record_id INTEGER PRIMARY KEY,
    form_code TEXT NOT NULL,
    record_key TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'New',
    created_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    form_type_name TEXT NOT NULL DEFAULT '',
    subject_text TEXT NOT NULL DEFAULT '',
    choice_code TEXT NOT NULL DEFAULT '',
    contact_name TEXT NOT NULL DEFAULT '',
    region_code TEXT NOT NULL DEFAULT '',
    place_name TEXT NOT NULL DEFAULT '',
    record_year TEXT NOT NULL DEFAULT '',
    period_name TEXT NOT NULL DEFAULT '',
    item_code TEXT NOT NULL DEFAULT '',
    variant_code TEXT NOT NULL DEFAULT '',
    category_code TEXT NOT NULL DEFAULT '',
    pickup_site_kind_code TEXT NOT NULL DEFAULT '',
    pickup_site_code TEXT NOT NULL DEFAULT '',
    pickup_unit_code TEXT NOT NULL DEFAULT '',
    dropoff_site_kind_code TEXT NOT NULL DEFAULT '',
    dropoff_site_code TEXT NOT NULL DEFAULT '',
    dropoff_unit_code TEXT NOT NULL DEFAULT '',
    -- What the form shows of the record beyond its catalogue codes: the caption, amounts (decimal
    -- texts with a dot), names as the form shows them, stamps as ISO texts ('1900-01-01
    -- 00:00:00' for none) and switches as 'Y' or 'N'. The search returns these columns under
    -- these names, and each fills the form's control that carries the name as its load name.
    caption TEXT NOT NULL DEFAULT '',
    amount TEXT NOT NULL DEFAULT '',
    note_amount TEXT NOT NULL DEFAULT '',
    credit TEXT NOT NULL DEFAULT '',
    debt TEXT NOT NULL DEFAULT '',
    opened_at TEXT NOT NULL DEFAULT '1900-01-01 00:00:00',
    recorded_at TEXT NOT NULL DEFAULT '1900-01-01 00:00:00',
    surcharge TEXT NOT NULL DEFAULT '',
    auto_recalculate TEXT NOT NULL DEFAULT 'N',
    walk_in TEXT NOT NULL DEFAULT 'N',
    reference TEXT NOT NULL DEFAULT '',
    customer_name TEXT NOT NULL DEFAULT '',
    deposit TEXT NOT NULL DEFAULT '',
    deposit_method TEXT NOT NULL DEFAULT '',
    paid TEXT NOT NULL DEFAULT '',
    paid_channel TEXT NOT NULL DEFAULT '',
    refund TEXT NOT NULL DEFAULT '',
    settled TEXT NOT NULL DEFAULT 'N',
    address TEXT NOT NULL DEFAULT '',
    order_number TEXT NOT NULL DEFAULT '',
    phone TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    express TEXT NOT NULL DEFAULT 'N',
    insured TEXT NOT NULL DEFAULT 'N',
    priority TEXT NOT NULL DEFAULT 'N',
    item_checked_at TEXT NOT NULL DEFAULT '1900-01-01 00:00:00',
    delivered_at TEXT NOT NULL DEFAULT '1900-01-01 00:00:00',
    cancelled TEXT NOT NULL DEFAULT 'N',
    disputed TEXT NOT NULL DEFAULT 'N',
    pickup_site_kind_name TEXT NOT NULL DEFAULT '',
    pickup_site_name TEXT NOT NULL DEFAULT '',
    pickup_unit_name TEXT NOT NULL DEFAULT '',
    pickup_number TEXT NOT NULL DEFAULT '',
    pickup_contact TEXT NOT NULL DEFAULT '',
    pickup_note TEXT NOT NULL DEFAULT '',
    dropoff_site_kind_name TEXT NOT NULL DEFAULT '',
    dropoff_site_name TEXT NOT NULL DEFAULT '',
    dropoff_unit_name TEXT NOT NULL DEFAULT '',
    dropoff_number TEXT NOT NULL DEFAULT '',
    dropoff_contact TEXT NOT NULL DEFAULT '',
    dropoff_note TEXT NOT NULL DEFAULT '',
    started_at TEXT NOT NULL DEFAULT '1900-01-01 00:00:00',
    arrived_at TEXT NOT NULL DEFAULT '1900-01-01 00:00:00',
    distance TEXT NOT NULL DEFAULT '',
    finished_at TEXT NOT NULL DEFAULT '1900-01-01 00:00:00',
    vehicle TEXT NOT NULL DEFAULT '',
    remarks TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS bo_record_key ON bo_record (form_code, record_key);
-- The user's record list, newest first and bounded: read in this order, it stops at its bound
-- rather than sort every record.
CREATE INDEX IF NOT EXISTS bo_record_newest ON bo_record (created_at DESC, record_key, form_code);

-- Texts that lookup screens hand to a record form and that the form sends once the record is
-- loaded, kept as they came with who sent them for which record.
CREATE TABLE IF NOT EXISTS bo_record_extra (
    entry_id INTEGER PRIMARY KEY,
    record_id INTEGER NOT NULL,
    form_code TEXT NOT NULL,
    record_key TEXT NOT NULL,
    user_code TEXT NOT NULL,
    kind TEXT NOT NULL,
    caption TEXT NOT NULL DEFAULT '',
    text_a TEXT NOT NULL DEFAULT '',
    text_b TEXT NOT NULL DEFAULT '',
    setting TEXT NOT NULL DEFAULT '',
    sent_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
);

-- The next number of each kind of row that operations number themselves (record, history
-- entries). Neither engine numbers an INTEGER PRIMARY KEY the same way, so an operation takes
-- the next value with UPDATE ... RETURNING, which also keeps two writers from taking the same one.
CREATE TABLE IF NOT EXISTS bo_counter (
    counter_name TEXT PRIMARY KEY,
    last_value INTEGER NOT NULL
);

-- Who has a record open for editing: at most one holder per record, from one device. Opening
-- a record takes the lock, closing it gives the lock back.
CREATE TABLE IF NOT EXISTS bo_record_lock (
    record_id INTEGER PRIMARY KEY,
    user_code TEXT NOT NULL,
    device_address TEXT NOT NULL,
    locked_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
);

-- A record's history: every status it was given, and every field change, each with who and
-- when.
CREATE TABLE IF NOT EXISTS bo_record_history (
    entry_id INTEGER PRIMARY KEY,
    record_id INTEGER NOT NULL,
    changed_at TIMESTAMP NOT NULL,
    user_code TEXT NOT NULL,
    status TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS bo_record_history_record ON bo_record_history (record_id, changed_at);

CREATE TABLE IF NOT EXISTS bo_record_change (
    entry_id INTEGER PRIMARY KEY,
    record_id INTEGER NOT NULL,
    changed_at TIMESTAMP NOT NULL,
    user_code TEXT NOT NULL,
    field_name TEXT NOT NULL,
    old_value TEXT NOT NULL DEFAULT '',
    new_value TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS bo_record_change_record ON bo_record_change (record_id, changed_at);

-- Notes kept beside a record key when a form with the note switch on is saved: the key as typed
-- and the form's note at that moment, in the order they were noted.
CREATE TABLE IF NOT EXISTS bo_record_note (
    record_key TEXT NOT NULL,
    note_text TEXT NOT NULL DEFAULT '',
    user_code TEXT NOT NULL DEFAULT '',
    noted_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX IF NOT EXISTS bo_record_note_key ON bo_record_note (record_key);

-- Rights that the back office grants: to single users (unlocking records, changing the entries
-- of records: edit_entries) and to user levels
-- (changing a record's catalogue item and its variant). The operations that act check them.
CREATE TABLE IF NOT EXISTS bo_user_right (
    user_code TEXT NOT NULL,
    right_name TEXT NOT NULL,
    PRIMARY KEY (user_code, right_name)
);

CREATE TABLE IF NOT EXISTS bo_level_right (
    user_level INTEGER NOT NULL,
    right_name TEXT NOT NULL,
    PRIMARY KEY (user_level, right_name)
);

-- What a category costs per kind of site (decimal texts with a dot), and its fee: the record
-- form's recalculation and charge check read them.
CREATE TABLE IF NOT EXISTS bo_charge_rate (
    category_code TEXT NOT NULL,
    site_kind_code TEXT NOT NULL,
    amount TEXT NOT NULL,
    PRIMARY KEY (category_code, site_kind_code)
);

CREATE TABLE IF NOT EXISTS bo_category_fee (
    category_code TEXT PRIMARY KEY,
    fee TEXT NOT NULL
);

-- The outcome of the save that runs: one row, written and read inside the save's own
-- transaction. A save writes it first, so saves run one after the other and never see each
-- other's outcome. Slot 1 is the record save's, slot 2 the applying of lookup entries'.
CREATE TABLE IF NOT EXISTS bo_save_state (
    slot INTEGER PRIMARY KEY,
    status TEXT NOT NULL DEFAULT '',
    record_id INTEGER NOT NULL DEFAULT 0
);
INSERT INTO bo_save_state (slot, status, record_id) VALUES (1, '', 0) ON CONFLICT (slot) DO NOTHING;
INSERT INTO bo_save_state (slot, status, record_id) VALUES (2, '', 0) ON CONFLICT (slot) DO NOTHING;

-- How the clipboard's fields are found: one row per field, read in sort_order (a field that
-- several rows name takes the value of the first row that finds one). label_pattern is a
-- regular expression for the field's label, value_pattern an optional one that takes a part of
-- the found value, target the name of the control that receives it.
CREATE TABLE IF NOT EXISTS bo_field_definition (
    sort_order INTEGER PRIMARY KEY,
    label_pattern TEXT NOT NULL,
    value_pattern TEXT NOT NULL DEFAULT '',
    target TEXT NOT NULL
);

-- Per user, the catalogue items that the record form ranks by their distance from an entered
-- position: variant_name is what the position service's items are labelled with, item_name the
-- catalogue item's name; rows with in_ranking other than 'Y' are listed without a distance.
CREATE TABLE IF NOT EXISTS bo_soap_catalog (
    user_code TEXT NOT NULL,
    sort_order INTEGER NOT NULL,
    in_ranking TEXT NOT NULL DEFAULT 'Y',
    variant_name TEXT NOT NULL,
    item_name TEXT NOT NULL,
    PRIMARY KEY (user_code, sort_order)
);

-- The two rates of the calculation form, as fractions (0.2 for 20 %); the first row counts.
CREATE TABLE IF NOT EXISTS bo_calculation_rate (
    row_id INTEGER PRIMARY KEY,
    first_rate NUMERIC NOT NULL,
    second_rate NUMERIC NOT NULL
);

-- The long text the back office keeps for a record (notes, instructions), shown as formatted
-- text by the lookup table page. A record without a row has none.
CREATE TABLE IF NOT EXISTS bo_record_text (
    record_id INTEGER PRIMARY KEY,
    long_text TEXT NOT NULL
);

-- The sub-entries that the lookup list pages keep for a record: one list each for the kinds B,
-- C and D. Deleting or applying an entry keeps its row with the new state and who changed it,
-- so only open entries come back in a list.
CREATE TABLE IF NOT EXISTS bo_sub_entry (
    entry_id INTEGER PRIMARY KEY,
    record_id INTEGER NOT NULL,
    list_kind TEXT NOT NULL,
    choice_code TEXT NOT NULL DEFAULT '',
    quantity TEXT NOT NULL DEFAULT '',
    amount TEXT NOT NULL DEFAULT '0',
    remark TEXT NOT NULL DEFAULT '',
    flag INTEGER NOT NULL DEFAULT 0,
    user_code TEXT NOT NULL,
    created_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    entry_state TEXT NOT NULL DEFAULT 'open',
    changed_by TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS bo_sub_entry_record ON bo_sub_entry (record_id, list_kind);

-- What the entry form page sent: the check that the submit ran again before it changed the
-- record, kept with the inputs, so that the submit's answer is the check it acted on.
CREATE TABLE IF NOT EXISTS bo_entry_submission (
    submission_id INTEGER PRIMARY KEY,
    user_code TEXT NOT NULL,
    entry_mode INTEGER NOT NULL,
    record_key TEXT NOT NULL,
    new_key TEXT NOT NULL,
    caption TEXT NOT NULL,
    new_caption TEXT NOT NULL,
    form_code TEXT NOT NULL,
    new_form_code TEXT NOT NULL,
    entry_state TEXT NOT NULL,
    allowed TEXT NOT NULL,
    submitted_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
);

-- The schedule grid. Groups are the first filter's items; sources are the rows a plan row is
-- made from (kind_code is what the second filter narrows by, available what the check box
-- asks for); sides are the second list's values.
CREATE TABLE IF NOT EXISTS bo_schedule_group (
    group_code TEXT PRIMARY KEY,
    group_name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS bo_schedule_source (
    source_code TEXT PRIMARY KEY,
    source_name TEXT NOT NULL,
    kind_code TEXT NOT NULL,
    group_code TEXT NOT NULL,
    detail TEXT NOT NULL DEFAULT '',
    available INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS bo_schedule_side (
    side_code TEXT PRIMARY KEY,
    side_value TEXT NOT NULL
);

-- A user's plan for one date: one row per source, with its side value and its times (HH:mm:ss).
-- confirmed is 'Y' once the row command has been run on the row.
CREATE TABLE IF NOT EXISTS bo_schedule_plan (
    user_code TEXT NOT NULL,
    plan_date TEXT NOT NULL,
    source_code TEXT NOT NULL,
    source_detail TEXT NOT NULL DEFAULT '',
    side_value TEXT NOT NULL,
    start_time TEXT NOT NULL,
    end_time TEXT NOT NULL,
    group_code TEXT NOT NULL DEFAULT '',
    saved_at TEXT NOT NULL DEFAULT '',
    confirmed TEXT NOT NULL DEFAULT 'N',
    PRIMARY KEY (user_code, plan_date, source_code)
);

-- The dynamic list: records created within a range, each with flags (the first by position is
-- the record's), files and an address. closed_at holds 1900-01-01 00:00:00 for a record not yet
-- closed. Dates are texts in the yyyy-MM-dd HH:mm:ss format.
CREATE TABLE IF NOT EXISTS bo_dynamic_item (
    item_id TEXT PRIMARY KEY,
    subject TEXT NOT NULL,
    reference TEXT NOT NULL DEFAULT '',
    amount NUMERIC NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    closed_at TEXT NOT NULL DEFAULT '1900-01-01 00:00:00',
    target_address TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS bo_dynamic_flag (
    item_id TEXT NOT NULL,
    position INTEGER NOT NULL,
    flag_text TEXT NOT NULL,
    PRIMARY KEY (item_id, position)
);

CREATE TABLE IF NOT EXISTS bo_dynamic_file (
    item_id TEXT NOT NULL,
    position INTEGER NOT NULL,
    file_contents BYTEA NOT NULL,
    PRIMARY KEY (item_id, position)
);
-- What the workspace shows of a record beyond its key and status: a mark ('TOP' makes the row
-- purple), the row's colour as the back office names it ('0xAARRGGBB', '#RRGGBB' or a colour
-- name), how long the record has been waiting ('HH:mm:ss') and its state.
CREATE TABLE IF NOT EXISTS bo_workspace_value (
    record_id INTEGER PRIMARY KEY,
    mark TEXT NOT NULL DEFAULT '',
    colour TEXT NOT NULL DEFAULT '',
    duration TEXT NOT NULL DEFAULT '',
    state TEXT NOT NULL DEFAULT ''
);

-- A user's appointments, which the workspace's side list shows (due_at as an ISO text).
CREATE TABLE IF NOT EXISTS bo_workspace_side (
    entry_id INTEGER PRIMARY KEY,
    user_code TEXT NOT NULL,
    desk TEXT NOT NULL,
    due_at TEXT NOT NULL,
    subject TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS bo_workspace_side_user ON bo_workspace_side (user_code, due_at);

-- What the document issue view reads for a form's record: its two parties as compound texts (one
-- field a line, each line behind its marker, under a heading) with the issuer's address and the
-- customer's mail address beside them, and the texts that choose three catalogue defaults (the
-- issue mode, the currency and the customer's tax regime; empty chooses none).
CREATE TABLE IF NOT EXISTS bo_document_record (
    form_code TEXT PRIMARY KEY,
    issuer TEXT NOT NULL DEFAULT '',
    issuer_address TEXT NOT NULL DEFAULT '',
    customer TEXT NOT NULL DEFAULT '',
    customer_email TEXT NOT NULL DEFAULT '',
    issue_mode TEXT NOT NULL DEFAULT '',
    currency TEXT NOT NULL DEFAULT '',
    customer_regime TEXT NOT NULL DEFAULT ''
);

-- The electronic documents issued from the document issue view, by their reserved number (from
-- the counter 'issued_document'). A number is reserved before its document is built and sent,
-- with empty texts and files; the service's reply, its file, the attached file and the total
-- arrive with the outcome (issued_at set). file_requested_at: when its file was last requested.
CREATE TABLE IF NOT EXISTS bo_issued_document (
    number INTEGER PRIMARY KEY,
    record_key TEXT NOT NULL,
    series TEXT NOT NULL DEFAULT '',
    document_id TEXT NOT NULL DEFAULT '',
    reply_xml BYTEA,
    reply_file BYTEA,
    attached_file BYTEA,
    amount TEXT NOT NULL DEFAULT '',
    note TEXT NOT NULL DEFAULT '',
    form_kind TEXT NOT NULL DEFAULT '',
    user_code TEXT NOT NULL,
    reserved_at TIMESTAMP NOT NULL,
    issued_at TIMESTAMP,
    file_requested_at TIMESTAMP
);

-- What an issued document holds, one row per imported row: the number of a referred document
-- (variant A) or the matched code and unit price of an item (variant B).
CREATE TABLE IF NOT EXISTS bo_issued_document_row (
    entry_id INTEGER PRIMARY KEY,
    number INTEGER NOT NULL,
    ref_number TEXT NOT NULL DEFAULT '',
    row_code TEXT NOT NULL DEFAULT '',
    unit_price TEXT NOT NULL DEFAULT '',
    user_code TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS bo_issued_document_row_number ON bo_issued_document_row (number);

-- The requests for the file of an issued document, by the number of the imported document.
CREATE TABLE IF NOT EXISTS bo_document_file_request (
    entry_id INTEGER PRIMARY KEY,
    ref_number TEXT NOT NULL,
    requested_at TIMESTAMP NOT NULL
);

-- The catalogue that the document import matches its rows against: an imported row whose text
-- is an item's name takes the item's code and value (a name typed with line breaks, tabs, soft
-- hyphens or slashes matches the text without them, with - for /). Among items of one name the
-- last in sort order wins.
CREATE TABLE IF NOT EXISTS bo_import_item (
    item_code TEXT PRIMARY KEY,
    item_name TEXT NOT NULL,
    match_value TEXT NOT NULL DEFAULT '0',
    sort_order INTEGER NOT NULL DEFAULT 0
);

-- The demo organisation's day. Its rows are written as on that day (the demo files date them as
-- on Monday 9 March 2026) and are moved to the day the back office is made, and on to the day of
-- every later start of the embedded back office, so that the demo always shows today's business.
-- moving_days is non-zero only inside the move. One row, only in a back office with the demo.
CREATE TABLE IF NOT EXISTS bo_demo (
    row_id INTEGER PRIMARY KEY,
    demo_day TEXT NOT NULL,
    moving_days INTEGER NOT NULL DEFAULT 0
);

-- The rows the demo made, by table and key (keys as texts), which the move above dates anew:
-- rows that users make are never moved.
CREATE TABLE IF NOT EXISTS bo_demo_row (
    table_name TEXT NOT NULL,
    row_key TEXT NOT NULL,
    PRIMARY KEY (table_name, row_key)
);

-- Changes that a back office made by an earlier version takes once, by name: a name stands here
-- once its change is made, so that a later install never makes it again.
CREATE TABLE IF NOT EXISTS bo_upgrade (
    upgrade_name TEXT PRIMARY KEY
);

-- The entries of records (the lookup lists, the entry form) were open to every user before the
-- back office checked the right to change them: the users of such a back office keep what they
-- could do. A new back office has no users yet when this runs, so it grants nothing there.
INSERT INTO bo_user_right (user_code, right_name)
SELECT u.user_code, 'edit_entries'
FROM bo_user AS u
WHERE NOT EXISTS (SELECT 1 FROM bo_upgrade WHERE upgrade_name = 'edit_entries')
ON CONFLICT (user_code, right_name) DO NOTHING;

INSERT INTO bo_upgrade (upgrade_name) VALUES ('edit_entries')
ON CONFLICT (upgrade_name) DO NOTHING;
