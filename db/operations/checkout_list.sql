-- The forms whose records can be checked out, for the pickers of the check-out form and the
-- entry form: a placeholder row first (no form chosen), then every record form in code order.
SELECT form_code, form_name
FROM (
    SELECT 0 AS sort_group, '--' AS form_code, 'Choose a form' AS form_name
    UNION ALL
    SELECT 1, form_code, title
    FROM bo_form_setting
) AS forms
ORDER BY sort_group, form_code
