-- Keeps the two texts that a lookup screen handed to a record form, once the record is loaded,
-- with who sent them for which record and the form's caption and setting.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_counter (counter_name, last_value)
VALUES ('record_extra', 0)
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1 WHERE counter_name = 'record_extra';

INSERT INTO bo_record_extra (entry_id, record_id, form_code, record_key, user_code, kind,
                             caption, text_a, text_b, setting, sent_at)
SELECT c.last_value, CAST(:record_id AS INTEGER), CAST(:form_code AS TEXT),
       CAST(:record_key AS TEXT), CAST(:user_code AS TEXT), CAST(:kind AS TEXT),
       CAST(:caption AS TEXT), CAST(:text_a AS TEXT), CAST(:text_b AS TEXT),
       CAST(:setting AS TEXT), :now
FROM bo_counter AS c
WHERE c.counter_name = 'record_extra'
