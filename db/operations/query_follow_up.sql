-- What a query about a record that the back office answered with nothing leaves on the asker's
-- clipboard: one row with the text, or none.
SELECT clipboard_text
FROM bo_query_follow_up
WHERE record_id = :record_id
