-- The settings row of a record form, or none for an unknown form. The picture is Base64 text
-- (empty when the form has none). A form's catalogue set is its own code.
SELECT s.form_code, s.title, s.back_color, COALESCE(p.image, '') AS picture, s.caption, s.note,
       s.form_code AS settings_code
FROM bo_form_setting AS s
LEFT JOIN bo_form_picture AS p ON p.form_code = s.form_code
WHERE s.form_code = :form_code
