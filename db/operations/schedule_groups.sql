-- The schedule grid's first filter: the groups of sources.
SELECT group_code, group_name
FROM bo_schedule_group
ORDER BY group_code
