-- Gives back the lock on a record when its form closes. Only the holder's own lock goes: the
-- same user from the same device; a lock someone else holds stays, and so does one the user
-- took on another device, which that device gives back.
DELETE FROM bo_record_lock
WHERE record_id = :record_id AND user_code = :user_code AND device_address = :device_address
