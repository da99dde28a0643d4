-- The schedule grid's side list: two columns.
SELECT side_code, side_value
FROM bo_schedule_side
ORDER BY side_code
