-- The document record of a form, by the form's code: the parties and the default texts of the
-- document issue view. No row when the form has none.
SELECT issuer, issuer_address, customer, customer_email, issue_mode, currency, customer_regime
FROM bo_document_record
WHERE form_code = :form_code
