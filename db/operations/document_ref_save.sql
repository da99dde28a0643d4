-- Keeps one document that an issued document (variant A) refers to, by the issued number and
-- the referred document's number.
INSERT INTO bo_counter (counter_name, last_value)
VALUES ('issued_document_row', 0)
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1 WHERE counter_name = 'issued_document_row';

INSERT INTO bo_issued_document_row (entry_id, number, ref_number)
SELECT c.last_value, CAST(:number AS INTEGER), CAST(:ref_num AS TEXT)
FROM bo_counter AS c
WHERE c.counter_name = 'issued_document_row'
