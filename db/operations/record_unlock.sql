-- Unlocks a record for a user with the 'unlock_record' right: another user's reservation of it
-- is given back, and a finished, cancelled or disputed record is open again (its stamp of
-- finishing cleared, the two flags off, status 'Reopened', written to its history). Gives one
-- row whose message says what happened; without the right nothing changes.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
DELETE FROM bo_record_lock
WHERE record_id = :record_id AND user_code <> CAST(:user_code AS TEXT)
  AND EXISTS (SELECT 1 FROM bo_user_right AS g
              WHERE g.user_code = CAST(:user_code AS TEXT) AND g.right_name = 'unlock_record');

INSERT INTO bo_counter (counter_name, last_value)
SELECT 'record_history', COALESCE(MAX(entry_id), 0) FROM bo_record_history WHERE 1 = 1
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1
WHERE counter_name = 'record_history'
  AND EXISTS (SELECT 1 FROM bo_user_right AS g
              WHERE g.user_code = CAST(:user_code AS TEXT) AND g.right_name = 'unlock_record')
  AND EXISTS (SELECT 1 FROM bo_record AS r
              WHERE r.record_id = :record_id
                AND (r.finished_at > '1901' OR r.cancelled = 'Y' OR r.disputed = 'Y'));

INSERT INTO bo_record_history (entry_id, record_id, changed_at, user_code, status)
SELECT (SELECT c.last_value FROM bo_counter AS c WHERE c.counter_name = 'record_history'),
       r.record_id, :now, CAST(:user_code AS TEXT), 'Reopened'
FROM bo_record AS r
WHERE r.record_id = :record_id
  AND (r.finished_at > '1901' OR r.cancelled = 'Y' OR r.disputed = 'Y')
  AND EXISTS (SELECT 1 FROM bo_user_right AS g
              WHERE g.user_code = CAST(:user_code AS TEXT) AND g.right_name = 'unlock_record');

UPDATE bo_record
SET finished_at = '1900-01-01 00:00:00', cancelled = 'N', disputed = 'N', status = 'Reopened'
WHERE record_id = :record_id
  AND (finished_at > '1901' OR cancelled = 'Y' OR disputed = 'Y')
  AND EXISTS (SELECT 1 FROM bo_user_right AS g
              WHERE g.user_code = CAST(:user_code AS TEXT) AND g.right_name = 'unlock_record');

SELECT CASE
           WHEN NOT EXISTS (SELECT 1 FROM bo_user_right AS g
                            WHERE g.user_code = CAST(:user_code AS TEXT)
                              AND g.right_name = 'unlock_record')
               THEN 'You may not unlock records; the record stays locked.'
           WHEN NOT EXISTS (SELECT 1 FROM bo_record AS r WHERE r.record_id = :record_id)
               THEN 'This record is not in the back office.'
           ELSE 'The record ' || (SELECT r.record_key FROM bo_record AS r
                                  WHERE r.record_id = :record_id)
                || ' is unlocked and open for editing.'
       END AS message
