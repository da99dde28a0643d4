-- The form types of a catalogue set, in their order. Each type's own code comes under the name
-- settings_code, which is where the form reads an item's code.
SELECT type_code AS settings_code, type_name
FROM bo_form_type
WHERE settings_code = :settings_code
ORDER BY sort_order, type_code
