-- Moves the demo organisation's rows (bo_demo_row) from the day they are dated on to another,
-- keeping each one's distance to that day: the installer runs it when it makes a back office with
-- the demo, and the embedded back office at every start on a new day. Not an operation: the
-- client never asks for it.
--   :from_day  the demo's day now (bo_demo), yyyy-MM-dd; nothing moves unless it still is, so
--              two clients starting at once move the demo once
--   :to_day    the client's today, yyyy-MM-dd
--   :days      the days from :from_day to :to_day
-- The first statement marks the move as this run's (moving_days); the others move only then.
-- Dates of 1900 (the back office's "not set") stay as they are; bo_move_day leaves them alone.
UPDATE bo_demo SET moving_days = CAST(:days AS INTEGER), demo_day = CAST(:to_day AS TEXT)
WHERE row_id = 1 AND demo_day = CAST(:from_day AS TEXT);

UPDATE bo_record SET
    created_at = bo_move_day(created_at, CAST(:days AS INTEGER)),
    opened_at = bo_move_day(opened_at, CAST(:days AS INTEGER)),
    recorded_at = bo_move_day(recorded_at, CAST(:days AS INTEGER)),
    item_checked_at = bo_move_day(item_checked_at, CAST(:days AS INTEGER)),
    delivered_at = bo_move_day(delivered_at, CAST(:days AS INTEGER)),
    started_at = bo_move_day(started_at, CAST(:days AS INTEGER)),
    arrived_at = bo_move_day(arrived_at, CAST(:days AS INTEGER)),
    finished_at = bo_move_day(finished_at, CAST(:days AS INTEGER))
WHERE EXISTS (SELECT 1 FROM bo_demo WHERE row_id = 1 AND moving_days <> 0)
  AND CAST(record_id AS TEXT) IN (SELECT row_key FROM bo_demo_row WHERE table_name = 'bo_record');

UPDATE bo_record_history SET
    changed_at = bo_move_day(changed_at, CAST(:days AS INTEGER))
WHERE EXISTS (SELECT 1 FROM bo_demo WHERE row_id = 1 AND moving_days <> 0)
  AND CAST(entry_id AS TEXT) IN (SELECT row_key FROM bo_demo_row WHERE table_name = 'bo_record_history');

UPDATE bo_record_change SET
    changed_at = bo_move_day(changed_at, CAST(:days AS INTEGER))
WHERE EXISTS (SELECT 1 FROM bo_demo WHERE row_id = 1 AND moving_days <> 0)
  AND CAST(entry_id AS TEXT) IN (SELECT row_key FROM bo_demo_row WHERE table_name = 'bo_record_change');

UPDATE bo_record_lock SET
    locked_at = bo_move_day(locked_at, CAST(:days AS INTEGER))
WHERE EXISTS (SELECT 1 FROM bo_demo WHERE row_id = 1 AND moving_days <> 0)
  AND CAST(record_id AS TEXT) IN (SELECT row_key FROM bo_demo_row WHERE table_name = 'bo_record_lock');

UPDATE bo_sub_entry SET
    created_at = bo_move_day(created_at, CAST(:days AS INTEGER))
WHERE EXISTS (SELECT 1 FROM bo_demo WHERE row_id = 1 AND moving_days <> 0)
  AND CAST(entry_id AS TEXT) IN (SELECT row_key FROM bo_demo_row WHERE table_name = 'bo_sub_entry');

UPDATE bo_workspace_side SET
    due_at = bo_move_day(due_at, CAST(:days AS INTEGER))
WHERE EXISTS (SELECT 1 FROM bo_demo WHERE row_id = 1 AND moving_days <> 0)
  AND CAST(entry_id AS TEXT) IN (SELECT row_key FROM bo_demo_row WHERE table_name = 'bo_workspace_side');

UPDATE bo_board_task SET
    due_at = bo_move_day(due_at, CAST(:days AS INTEGER))
WHERE EXISTS (SELECT 1 FROM bo_demo WHERE row_id = 1 AND moving_days <> 0)
  AND CAST(task_id AS TEXT) IN (SELECT row_key FROM bo_demo_row WHERE table_name = 'bo_board_task');

UPDATE bo_dynamic_item SET
    created_at = bo_move_day(created_at, CAST(:days AS INTEGER)),
    closed_at = bo_move_day(closed_at, CAST(:days AS INTEGER))
WHERE EXISTS (SELECT 1 FROM bo_demo WHERE row_id = 1 AND moving_days <> 0)
  AND item_id IN (SELECT row_key FROM bo_demo_row WHERE table_name = 'bo_dynamic_item');

-- A plan row moves unless the user already has a plan row for its source on the new day.
UPDATE bo_schedule_plan SET
    plan_date = bo_move_day(plan_date, CAST(:days AS INTEGER)),
    saved_at = bo_move_day(saved_at, CAST(:days AS INTEGER))
WHERE EXISTS (SELECT 1 FROM bo_demo WHERE row_id = 1 AND moving_days <> 0)
  AND user_code || '|' || source_code IN (SELECT row_key FROM bo_demo_row WHERE table_name = 'bo_schedule_plan')
  AND plan_date = CAST(:from_day AS TEXT)
  AND NOT EXISTS (SELECT 1 FROM bo_schedule_plan AS other
                  WHERE other.user_code = bo_schedule_plan.user_code
                    AND other.source_code = bo_schedule_plan.source_code
                    AND other.plan_date = CAST(:to_day AS TEXT));

UPDATE bo_demo SET moving_days = 0 WHERE row_id = 1;
