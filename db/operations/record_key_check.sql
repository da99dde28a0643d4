-- How many records of the form already carry a key: the form asks before it opens one of them in
-- place of a new record, and its search then finds the same record. The key may come in two
-- spellings (the order forms also look for it with their prefix); both count.
SELECT COUNT(*) AS found
FROM bo_record
WHERE form_code = CAST(:form_code AS TEXT)
  AND (record_key = CAST(:record_key AS TEXT) OR record_key = CAST(:other_key AS TEXT))
