-- Marks an open C entry of the record that the identifier names as applied by the user: it
-- leaves the list. The client saves the amounts that the entry changes right after, so nothing
-- is applied where that save would be refused: a record that another user holds, or a finished,
-- cancelled or disputed one; nor by a user without the 'edit_entries' right, nor an entry that
-- another user applied meanwhile. Gives one row: status 'OK', or why nothing was applied.

-- One apply at a time: the outcome's row stays taken until this transaction ends, so the checks
-- below see what an apply that ran meanwhile wrote.
INSERT INTO bo_save_state (slot, status, record_id) VALUES (2, '', 0) ON CONFLICT (slot) DO NOTHING;
UPDATE bo_save_state SET status = '', record_id = 0 WHERE slot = 2;

UPDATE bo_save_state
SET record_id = CAST(:record_id AS INTEGER),
    status = CASE
        WHEN NOT EXISTS (SELECT 1 FROM bo_user_right AS g
                         WHERE g.user_code = CAST(:user_code AS TEXT)
                           AND g.right_name = 'edit_entries')
            THEN 'You may not change the entries of records; nothing was applied.'
        WHEN EXISTS (SELECT 1 FROM bo_record_lock AS l
                     WHERE l.record_id = CAST(:record_id AS INTEGER)
                       AND l.user_code <> CAST(:user_code AS TEXT))
            THEN 'The record is open for editing by '
                 || COALESCE((SELECT MAX(u.full_name) FROM bo_user AS u
                              JOIN bo_record_lock AS l ON l.user_code = u.user_code
                              WHERE l.record_id = CAST(:record_id AS INTEGER)),
                             'another user')
                 || '; nothing was applied.'
        WHEN EXISTS (SELECT 1 FROM bo_record AS r
                     WHERE r.record_id = CAST(:record_id AS INTEGER)
                       AND (r.finished_at > '1901' OR r.cancelled = 'Y' OR r.disputed = 'Y'))
            THEN 'The record is locked; unlock it before applying. Nothing was applied.'
        WHEN NOT EXISTS (SELECT 1 FROM bo_sub_entry AS e
                         WHERE e.entry_id = CAST(:choice_code AS INTEGER)
                           AND e.list_kind = 'C' AND e.entry_state = 'open'
                           AND e.record_id = CAST(:record_id AS INTEGER))
            THEN 'The entry ' || CAST(:choice_code AS TEXT)
                 || ' is not open in the list of this record; nothing was applied.'
        ELSE ''
    END
WHERE slot = 2;

UPDATE bo_sub_entry
SET entry_state = 'applied', changed_by = CAST(:user_code AS TEXT)
WHERE entry_id = CAST(:choice_code AS INTEGER) AND list_kind = 'C' AND entry_state = 'open'
  AND record_id = CAST(:record_id AS INTEGER)
  AND (SELECT s.status FROM bo_save_state AS s WHERE s.slot = 2) = '';

SELECT CASE WHEN s.status = '' THEN 'OK' ELSE s.status END AS status
FROM bo_save_state AS s
WHERE s.slot = 2
