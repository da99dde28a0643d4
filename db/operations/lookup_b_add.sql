-- Adds a B entry to the record that the five record keys and the record identifier name: its
-- choice, amount, remark and flag, by the user. A record that the keys and the identifier do
-- not both name gets nothing, and so does a record that another user holds, or a user without the
-- 'edit_entries' right. Gives one row: status 'OK', or why nothing was added.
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
  AND NOT EXISTS (SELECT 1 FROM bo_record_lock AS l
                  WHERE l.record_id = r.record_id AND l.user_code <> CAST(:user_code AS TEXT))
  AND EXISTS (SELECT 1 FROM bo_user_right AS g
              WHERE g.user_code = CAST(:user_code AS TEXT) AND g.right_name = 'edit_entries');

SELECT CASE
           WHEN NOT EXISTS (SELECT 1 FROM bo_user_right AS g
                            WHERE g.user_code = CAST(:user_code AS TEXT)
                              AND g.right_name = 'edit_entries')
               THEN 'You may not change the entries of records; nothing was added.'
           WHEN NOT EXISTS (SELECT 1 FROM bo_record AS r
                            WHERE r.record_id = CAST(:record_id AS INTEGER)
                              AND r.form_code = CAST(:form_code AS TEXT)
                              AND r.record_key = CAST(:record_key AS TEXT))
               THEN 'This record is not in the back office any more; nothing was added.'
           WHEN EXISTS (SELECT 1 FROM bo_record_lock AS l
                        JOIN bo_record AS r ON r.record_id = l.record_id
                        WHERE r.record_id = CAST(:record_id AS INTEGER)
                          AND r.form_code = CAST(:form_code AS TEXT)
                          AND r.record_key = CAST(:record_key AS TEXT)
                          AND l.user_code <> CAST(:user_code AS TEXT))
               THEN 'The record is open for editing by '
                    || COALESCE((SELECT MAX(u.full_name) FROM bo_user AS u
                                 JOIN bo_record_lock AS l ON l.user_code = u.user_code
                                 JOIN bo_record AS r ON r.record_id = l.record_id
                                 WHERE r.record_id = CAST(:record_id AS INTEGER)
                                   AND r.form_code = CAST(:form_code AS TEXT)
                                   AND r.record_key = CAST(:record_key AS TEXT)),
                                'another user')
                    || '; nothing was added.'
           ELSE 'OK'
       END AS status
