-- The field definitions of the clipboard extraction, in the order that decides between rows
-- for the same control.
SELECT label_pattern, value_pattern, target
FROM bo_field_definition
ORDER BY sort_order
