-- The day the demo files above are written for, and the rows they made. Every date in them is
-- written as on Monday 9 March 2026, the demo's own "today": a record "of last week" is dated
-- 2026-03-02, the day's plan 2026-03-09. The installer then moves every row listed here to the
-- day the back office is made, and the embedded back office moves them on at every start
-- (demo_move_forward.sql), so the demo's rows keep their distance to today. A demo row with a
-- date must be listed here, or it stays on its day in 2026.
-- Run again on a back office that has its demo day, this file changes nothing: rows made by
-- users since are never taken for the demo's.
INSERT INTO bo_demo_row (table_name, row_key)
SELECT 'bo_record', CAST(record_id AS TEXT) FROM bo_record
WHERE NOT EXISTS (SELECT 1 FROM bo_demo)
ON CONFLICT (table_name, row_key) DO NOTHING;

INSERT INTO bo_demo_row (table_name, row_key)
SELECT 'bo_record_history', CAST(entry_id AS TEXT) FROM bo_record_history
WHERE NOT EXISTS (SELECT 1 FROM bo_demo)
ON CONFLICT (table_name, row_key) DO NOTHING;

INSERT INTO bo_demo_row (table_name, row_key)
SELECT 'bo_record_change', CAST(entry_id AS TEXT) FROM bo_record_change
WHERE NOT EXISTS (SELECT 1 FROM bo_demo)
ON CONFLICT (table_name, row_key) DO NOTHING;

INSERT INTO bo_demo_row (table_name, row_key)
SELECT 'bo_record_lock', CAST(record_id AS TEXT) FROM bo_record_lock
WHERE NOT EXISTS (SELECT 1 FROM bo_demo)
ON CONFLICT (table_name, row_key) DO NOTHING;

INSERT INTO bo_demo_row (table_name, row_key)
SELECT 'bo_sub_entry', CAST(entry_id AS TEXT) FROM bo_sub_entry
WHERE NOT EXISTS (SELECT 1 FROM bo_demo)
ON CONFLICT (table_name, row_key) DO NOTHING;

-- A plan row is the user's and the source's on the demo's day.
INSERT INTO bo_demo_row (table_name, row_key)
SELECT 'bo_schedule_plan', user_code || '|' || source_code FROM bo_schedule_plan
WHERE plan_date = '2026-03-09' AND NOT EXISTS (SELECT 1 FROM bo_demo)
ON CONFLICT (table_name, row_key) DO NOTHING;

INSERT INTO bo_demo_row (table_name, row_key)
SELECT 'bo_dynamic_item', item_id FROM bo_dynamic_item
WHERE NOT EXISTS (SELECT 1 FROM bo_demo)
ON CONFLICT (table_name, row_key) DO NOTHING;

INSERT INTO bo_demo_row (table_name, row_key)
SELECT 'bo_workspace_side', CAST(entry_id AS TEXT) FROM bo_workspace_side
WHERE NOT EXISTS (SELECT 1 FROM bo_demo)
ON CONFLICT (table_name, row_key) DO NOTHING;

INSERT INTO bo_demo_row (table_name, row_key)
SELECT 'bo_board_task', CAST(task_id AS TEXT) FROM bo_board_task
WHERE NOT EXISTS (SELECT 1 FROM bo_demo)
ON CONFLICT (table_name, row_key) DO NOTHING;

INSERT INTO bo_demo (row_id, demo_day)
VALUES (1, '2026-03-09')
ON CONFLICT (row_id) DO NOTHING;
