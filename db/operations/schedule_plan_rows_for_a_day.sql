-- A user's plan for one date (yyyy-MM-dd), one row per source; the schedule grid shows the
-- column names as its captions.
SELECT source_code AS "Source", source_detail AS "Detail", side_value AS "Side",
       start_time AS "Start", end_time AS "End", confirmed AS "Confirmed"
FROM bo_schedule_plan
WHERE user_code = CAST(:user_code AS TEXT) AND plan_date = CAST(:plan_date AS TEXT)
ORDER BY start_time, source_code
