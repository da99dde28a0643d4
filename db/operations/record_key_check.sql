-- How many records already carry a key, in any form: the form asks before it opens one of
-- them in place of a new record. The key may come in two spellings; both count.
SELECT COUNT(*) AS found
FROM bo_record
WHERE record_key = :record_key OR record_key = :other_key
