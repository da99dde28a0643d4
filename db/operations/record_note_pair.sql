-- Keeps the form's note beside a record key, when the form is saved with its note switch on.
--   :record_key   the key as the form holds it
--   :note_text    the form's note
--   :user_code    who saved
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_record_note (record_key, note_text, user_code, noted_at)
VALUES (CAST(:record_key AS TEXT), CAST(:note_text AS TEXT), CAST(:user_code AS TEXT),
        :now)
