-- The modes a record can be handled in.
SELECT choice_text, choice_code
FROM bo_choice
ORDER BY sort_order, choice_code
