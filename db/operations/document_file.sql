-- Notes that the file of an imported document, by its number, was requested from the file
-- request service.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_counter (counter_name, last_value)
VALUES ('document_file_request', 0)
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1 WHERE counter_name = 'document_file_request';

INSERT INTO bo_document_file_request (entry_id, ref_number, requested_at)
SELECT c.last_value, CAST(:num AS TEXT), :now
FROM bo_counter AS c
WHERE c.counter_name = 'document_file_request';

UPDATE bo_issued_document SET file_requested_at = :now
WHERE CAST(number AS TEXT) = CAST(:num AS TEXT)
