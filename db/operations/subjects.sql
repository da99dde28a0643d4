-- The subjects that a catalogue set offers, in their order.
SELECT subject_text
FROM bo_subject
WHERE settings_code = :settings_code
ORDER BY sort_order, subject_text
