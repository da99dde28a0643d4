-- Who holds a record's lock: the holder's full name (or user code for a user who is gone).
-- No row when nobody holds it.
SELECT COALESCE((SELECT MAX(u.full_name) FROM bo_user AS u WHERE u.user_code = l.user_code),
                l.user_code) AS full_name
FROM bo_record_lock AS l
WHERE l.record_id = :record_id
