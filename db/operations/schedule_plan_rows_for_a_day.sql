-- A user's plan for one date (yyyy-MM-dd), one row per source.
SELECT source_code AS id, source_detail AS src_note, side_value AS side, start_time AS starts,
       end_time AS ends_at, confirmed AS confirmed
FROM bo_schedule_plan
WHERE user_code = CAST(:user_code AS TEXT) AND plan_date = CAST(:plan_date AS TEXT)
ORDER BY start_time, source_code
