-- Keeps one item of an issued document (variant B): its matched code and unit price, by the
-- issued number and the user.
INSERT INTO bo_counter (counter_name, last_value)
VALUES ('issued_document_row', 0)
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1 WHERE counter_name = 'issued_document_row';

INSERT INTO bo_issued_document_row (entry_id, number, row_code, unit_price, user_code)
SELECT c.last_value, CAST(:number AS INTEGER), CAST(:row_code AS TEXT), CAST(:amount AS TEXT),
       CAST(:user_code AS TEXT)
FROM bo_counter AS c
WHERE c.counter_name = 'issued_document_row'
