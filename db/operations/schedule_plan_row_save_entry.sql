-- Saves one plan row of a user's date: a new source is added, a known one takes the new side,
-- times and group. Times are HH:mm:ss; a source that does not exist saves nothing (saved 0).
INSERT INTO bo_schedule_plan (user_code, plan_date, source_code, source_detail, side_value,
                              start_time, end_time, group_code, saved_at)
SELECT CAST(:user_code AS TEXT), CAST(:plan_date AS TEXT), s.source_code, s.detail,
       CAST(:side AS TEXT), CAST(:starts AS TEXT), CAST(:ends_at AS TEXT),
       CAST(:group_code AS TEXT), CAST(:saved_at AS TEXT)
FROM bo_schedule_source s
WHERE s.source_code = CAST(:id AS TEXT)
ON CONFLICT (user_code, plan_date, source_code) DO UPDATE
SET side_value = excluded.side_value, start_time = excluded.start_time,
    end_time = excluded.end_time, group_code = excluded.group_code,
    saved_at = excluded.saved_at;
SELECT COUNT(*) AS saved
FROM bo_schedule_plan
WHERE user_code = CAST(:user_code AS TEXT) AND plan_date = CAST(:plan_date AS TEXT)
  AND source_code = CAST(:id AS TEXT) AND saved_at = CAST(:saved_at AS TEXT)
