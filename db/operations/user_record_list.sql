-- The records of a user: each record that has a history entry by the user, with its key, id,
-- form (the record form's mode) and status, in key order.
SELECT r.record_key AS record_key,
       CAST(r.record_id AS TEXT) AS id,
       r.form_code AS record_kind,
       r.status AS status
FROM bo_record AS r
WHERE EXISTS (SELECT 1 FROM bo_record_history AS h
              WHERE h.record_id = r.record_id AND h.user_code = :usr)
ORDER BY r.record_key
