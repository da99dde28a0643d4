-- The open D entries of a record, by its identifier: code, choice, amount (the third cell, which
-- applying subtracts), remark, under the captions the page shows.
SELECT e.entry_id AS "Entry", c.choice_text AS "Credit", e.amount AS "Amount",
       e.remark AS "Remark", CASE WHEN e.flag = 1 THEN 'Y' ELSE 'N' END AS "Marked"
FROM bo_sub_entry AS e
LEFT JOIN bo_choice AS c ON c.choice_code = e.choice_code
WHERE e.record_id = CAST(:record_id AS INTEGER) AND e.list_kind = 'D' AND e.entry_state = 'open'
ORDER BY e.entry_id
