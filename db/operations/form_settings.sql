-- The settings row of a record form, or none for an unknown form.
SELECT form_code, title, back_color, picture, caption, note
FROM bo_form_setting
WHERE form_code = :form_code
