-- The statuses a record was given, oldest first: when, by whom (the user's name, or the code of
-- a user who is gone) and which. The form shows the column names as the grid's headers. An
-- unknown record (or -1, a record not saved yet) gives no rows.
SELECT h.changed_at AS "Time",
       COALESCE((SELECT MAX(u.full_name) FROM bo_user AS u WHERE u.user_code = h.user_code),
                h.user_code) AS "User",
       h.status AS "Status"
FROM bo_record_history AS h
WHERE h.record_id = :record_id
ORDER BY h.changed_at, h.entry_id
