-- The values the home page keeps for the session's screens: the added and the deducted levy
-- rate, as fractions (0.18 for 18 per cent), by which the documents multiply their amounts.
SELECT added_levy_rate, deducted_levy_rate
FROM bo_home_value
ORDER BY row_id
