-- Adds a B entry to the record that the five record keys and the record identifier name: its
-- choice, amount, remark and flag, by the user. A record that the keys and the identifier do
-- not both name gets nothing.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_counter (counter_name, last_value)
VALUES ('sub_entry', 0)
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1 WHERE counter_name = 'sub_entry';

INSERT INTO bo_sub_entry (entry_id, record_id, list_kind, choice_code, quantity, amount, remark,
                          flag, user_code, created_at)
SELECT c.last_value, r.record_id, 'B', CAST(:choice_code AS TEXT), '', CAST(:amount AS TEXT),
       CAST(:remark AS TEXT), CAST(:flag AS INTEGER), CAST(:user_code AS TEXT), :now
FROM bo_counter AS c
JOIN bo_record AS r ON r.record_id = CAST(:record_id AS INTEGER)
WHERE c.counter_name = 'sub_entry'
  AND r.form_code = CAST(:form_code AS TEXT) AND r.record_key = CAST(:record_key AS TEXT)
