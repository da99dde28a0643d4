-- The open C entries of a record, by its identifier: code, quantity, amount and remark first
-- (the page copies the second to fourth cells into its inputs when it applies an entry), under
-- the captions the page shows.
SELECT e.entry_id AS "Entry", e.quantity AS "Quantity", e.amount AS "Amount",
       e.remark AS "Remark", e.user_code AS "Added by"
FROM bo_sub_entry AS e
WHERE e.record_id = CAST(:record_id AS INTEGER) AND e.list_kind = 'C' AND e.entry_state = 'open'
ORDER BY e.entry_id
