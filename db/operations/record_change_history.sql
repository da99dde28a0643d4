-- The field changes of a record, oldest first: when, by whom, which field, and its value
-- before and after. The form shows the column names as the grid's headers. An unknown record
-- (or -1, a record not saved yet) gives no rows.
SELECT c.changed_at AS "Time",
       COALESCE((SELECT MAX(u.full_name) FROM bo_user AS u WHERE u.user_code = c.user_code),
                c.user_code) AS "User",
       c.field_name AS "Field",
       c.old_value AS "Old value",
       c.new_value AS "New value"
FROM bo_record_change AS c
WHERE c.record_id = :record_id
ORDER BY c.changed_at, c.entry_id
