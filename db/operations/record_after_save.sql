-- Runs after a record of the form was saved, with its key: the reservation of the records of
-- that key is renewed, so that it counts from the last save. Gives no rows.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
UPDATE bo_record_lock
SET locked_at = :now
WHERE record_id IN (SELECT r.record_id FROM bo_record AS r
                    WHERE r.record_key = CAST(:record_key AS TEXT))
