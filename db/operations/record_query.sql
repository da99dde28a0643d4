-- Keeps a query about a record that a user sent from the record form's query popup, and answers
-- it. A first note that starts with a keyword of bo_query_reply (any case, blanks before it
-- allowed) gets that reply in the column message; a first note that starts with HISTORY gets the
-- record's statuses as rows (message empty); anything else gets no rows, and the form then asks
-- for the query's follow-up (query_follow_up).
--   :query         the record's number
--   :form_code     the form
--   :record_key    the record's key as the form shows it
--   :asked_at      when the popup was opened (yyyy-MM-dd HH:mm:ss, the client's clock)
--   :note, :second_note   the two notes
--   :user_code     who asked
INSERT INTO bo_record_query (record_id, form_code, record_key, asked_at, note, second_note,
                             user_code)
VALUES (:query, CAST(:form_code AS TEXT), CAST(:record_key AS TEXT), :asked_at,
        CAST(:note AS TEXT), CAST(:second_note AS TEXT), CAST(:user_code AS TEXT));

SELECT q.message AS message, '' AS changed_at, '' AS changed_by, '' AS status
FROM bo_query_reply AS q
WHERE UPPER(TRIM(CAST(:note AS TEXT))) LIKE q.keyword || '%'
UNION ALL
SELECT '', CAST(h.changed_at AS TEXT),
       COALESCE((SELECT MAX(u.full_name) FROM bo_user AS u WHERE u.user_code = h.user_code),
                h.user_code),
       h.status
FROM bo_record_history AS h
WHERE h.record_id = :query AND UPPER(TRIM(CAST(:note AS TEXT))) LIKE 'HISTORY%'
ORDER BY 2, 4
