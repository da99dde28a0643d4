-- The schedule grid's side list: two columns, shown under their names.
SELECT side_code AS "Code", side_value AS "Side"
FROM bo_schedule_side
ORDER BY side_code
