-- Whether a menu caption stands for a record form: one row with the form's code and title, or
-- none.
SELECT form_code, title
FROM bo_menu_form
WHERE caption = :caption
