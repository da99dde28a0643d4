-- The open B entries of the record that the five record keys name (form code and key; the
-- other three are sent for the record form's sake and not needed to find it). The first
-- column is the entry's code, by which delete finds it. The page shows the column names as its
-- captions.
SELECT e.entry_id AS "Entry", c.choice_text AS "Charge type", e.amount AS "Amount",
       e.remark AS "Remark", CASE WHEN e.flag = 1 THEN 'Y' ELSE 'N' END AS "Billed separately",
       e.user_code AS "Added by"
FROM bo_sub_entry AS e
JOIN bo_record AS r ON r.record_id = e.record_id
LEFT JOIN bo_choice AS c ON c.choice_code = e.choice_code
WHERE r.form_code = CAST(:form_code AS TEXT) AND r.record_key = CAST(:record_key AS TEXT)
  AND e.list_kind = 'B' AND e.entry_state = 'open'
ORDER BY e.entry_id
