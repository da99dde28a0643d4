-- Who holds a record's lock: the holder's full name. No row when nobody holds it, or when the
-- holder's code has no user row (a user who is gone); callers then say the record is in use.
SELECT MAX(u.full_name) AS full_name
FROM bo_record_lock AS l
JOIN bo_user AS u ON u.user_code = l.user_code
WHERE l.record_id = :record_id
GROUP BY l.record_id
