-- Confirms one saved row of a user's plan for a date; gives the number of rows confirmed.
UPDATE bo_schedule_plan
SET confirmed = 'Y'
WHERE user_code = CAST(:usr AS TEXT) AND plan_date = CAST(:plan_date AS TEXT)
  AND source_code = CAST(:id AS TEXT);
SELECT COUNT(*) AS confirmed
FROM bo_schedule_plan
WHERE user_code = CAST(:usr AS TEXT) AND plan_date = CAST(:plan_date AS TEXT)
  AND source_code = CAST(:id AS TEXT) AND confirmed = 'Y'
