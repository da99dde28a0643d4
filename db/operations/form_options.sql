-- The forms a record can belong to, for the option lists: the form's code and its title.
SELECT form_code AS code, title AS name
FROM bo_form_setting
ORDER BY form_code
