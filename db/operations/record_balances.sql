-- The balances of a record for the amount its form holds: the amount as the back office keeps
-- it (total), what is owed (the credit), noted, the debt, the deposit and what is paid. A record
-- the back office knows gives its own values, so a form that saves them unchanged stores what it
-- loaded; a new record (:record_id below 1) gives the balances its form starts with
-- (bo_form_balance). Texts may carry the marks # and ; (thousands), which the form drops.
--   :record_id  the record's number
--   :amount     the amount (a decimal text with a dot)
--   :form_code  the form
SELECT CAST(:amount AS TEXT) AS total, r.credit AS owed, r.note_amount AS noted, r.debt AS debt,
       r.deposit AS deposit, r.paid AS paid
FROM bo_record AS r
WHERE r.record_id = :record_id AND r.form_code = CAST(:form_code AS TEXT)
UNION ALL
SELECT CAST(:amount AS TEXT), b.owed, b.noted, b.debt, b.deposit, b.paid
FROM bo_form_balance AS b
WHERE b.form_code = CAST(:form_code AS TEXT)
  AND NOT EXISTS (SELECT 1 FROM bo_record AS r
                  WHERE r.record_id = :record_id AND r.form_code = CAST(:form_code AS TEXT))
