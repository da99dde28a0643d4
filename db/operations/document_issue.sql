-- Reserves the number of an electronic document, or records the outcome of one that was issued:
-- one operation for both, told apart by :number.
--   :number '0' reserves: a new number from the counter, kept with the record, the note, the
--           form's kind and the user; gives the row `number`. The other values are the empty
--           placeholders of a document not yet sent.
--   any other :number records that number's outcome: its series, the service's document id,
--           the reply (:reply_xml), the file it carried (:reply_file), the attached file
--           (:attached_file, bytes, may be empty), the total (:amount) and the kind; gives no
--           row. A number that was never reserved records nothing.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_counter (counter_name, last_value)
VALUES ('issued_document', 1000)
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1
WHERE counter_name = 'issued_document' AND CAST(:number AS TEXT) = '0';

INSERT INTO bo_issued_document (number, record_key, series, document_id, reply_xml, reply_file,
                                attached_file, amount, note, form_kind, user_code, reserved_at)
SELECT c.last_value, CAST(:record_key AS TEXT), '', '', :reply_xml, :reply_file, :attached_file,
       CAST(:amount AS TEXT), CAST(:note AS TEXT), CAST(:form_kind AS TEXT),
       CAST(:user_code AS TEXT), :now
FROM bo_counter AS c
WHERE c.counter_name = 'issued_document' AND CAST(:number AS TEXT) = '0';

UPDATE bo_issued_document SET
    series = CAST(:series AS TEXT),
    document_id = CAST(:document_id AS TEXT),
    reply_xml = :reply_xml,
    reply_file = :reply_file,
    attached_file = :attached_file,
    amount = CAST(:amount AS TEXT),
    note = CAST(:note AS TEXT),
    form_kind = CAST(:form_kind AS TEXT),
    issued_at = :now
WHERE CAST(number AS TEXT) = CAST(:number AS TEXT) AND CAST(:number AS TEXT) <> '0'
  AND record_key = CAST(:record_key AS TEXT);

SELECT d.number AS number
FROM bo_issued_document AS d
JOIN bo_counter AS c ON c.counter_name = 'issued_document' AND d.number = c.last_value
WHERE CAST(:number AS TEXT) = '0'
