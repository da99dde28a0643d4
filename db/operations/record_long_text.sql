-- The long text kept for a record, by the record's id as text. No row when the record has none.
SELECT long_text
FROM bo_record_text
WHERE CAST(record_id AS TEXT) = :record_id
