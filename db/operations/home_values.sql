-- The values the home page keeps for the session's screens: the added and the deducted levy
-- rate, in percent.
SELECT added_levy_rate, deducted_levy_rate
FROM bo_home_value
ORDER BY row_id
