-- The choices of the lookup list pages' picker: code and text, in the back office's order.
SELECT choice_code, choice_text
FROM bo_choice
ORDER BY sort_order, choice_code
