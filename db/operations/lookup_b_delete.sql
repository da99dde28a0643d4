-- Deletes an open B entry of the record that the five record keys name: it leaves the list,
-- kept with who deleted it. Nothing changes on a record that another user holds, or for a user
-- without the 'edit_entries' right. Gives one row: status 'OK', or why nothing was deleted.
UPDATE bo_sub_entry
SET entry_state = 'deleted', changed_by = CAST(:deleted_by AS TEXT)
WHERE entry_id = CAST(:choice_code AS INTEGER) AND list_kind = 'B' AND entry_state = 'open'
  AND record_id IN (SELECT r.record_id FROM bo_record AS r
                    WHERE r.form_code = CAST(:form_code AS TEXT)
                      AND r.record_key = CAST(:record_key AS TEXT)
                      AND NOT EXISTS (SELECT 1 FROM bo_record_lock AS l
                                      WHERE l.record_id = r.record_id
                                        AND l.user_code <> CAST(:deleted_by AS TEXT)))
  AND EXISTS (SELECT 1 FROM bo_user_right AS g
              WHERE g.user_code = CAST(:deleted_by AS TEXT) AND g.right_name = 'edit_entries');

SELECT CASE
           WHEN NOT EXISTS (SELECT 1 FROM bo_user_right AS g
                            WHERE g.user_code = CAST(:deleted_by AS TEXT)
                              AND g.right_name = 'edit_entries')
               THEN 'You may not change the entries of records; nothing was deleted.'
           WHEN EXISTS (SELECT 1 FROM bo_record_lock AS l
                        JOIN bo_record AS r ON r.record_id = l.record_id
                        WHERE r.form_code = CAST(:form_code AS TEXT)
                          AND r.record_key = CAST(:record_key AS TEXT)
                          AND l.user_code <> CAST(:deleted_by AS TEXT))
               THEN 'The record is open for editing by '
                    || COALESCE((SELECT MAX(u.full_name) FROM bo_user AS u
                                 JOIN bo_record_lock AS l ON l.user_code = u.user_code
                                 JOIN bo_record AS r ON r.record_id = l.record_id
                                 WHERE r.form_code = CAST(:form_code AS TEXT)
                                   AND r.record_key = CAST(:record_key AS TEXT)),
                                'another user')
                    || '; nothing was deleted.'
           WHEN NOT EXISTS (SELECT 1 FROM bo_sub_entry AS e
                            JOIN bo_record AS r ON r.record_id = e.record_id
                            WHERE e.entry_id = CAST(:choice_code AS INTEGER)
                              AND e.list_kind = 'B' AND e.entry_state = 'deleted'
                              AND r.form_code = CAST(:form_code AS TEXT)
                              AND r.record_key = CAST(:record_key AS TEXT))
               THEN 'The entry ' || CAST(:choice_code AS TEXT)
                    || ' is not in the list of this record; nothing was deleted.'
           ELSE 'OK'
       END AS status
