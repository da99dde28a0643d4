-- The sources of a group (every group for '0'), of one kind unless the kind is empty; with
-- only_available 1 only the available ones, with -1 all of them. The second filter lists them
-- all (empty kind), the source list those of the chosen kind under the column names.
SELECT source_code AS "Source", source_name AS "Name", kind_code AS "Kind",
       group_code AS "Group", detail AS "Detail"
FROM bo_schedule_source
WHERE (CAST(:group_code AS TEXT) = '0' OR group_code = CAST(:group_code AS TEXT))
  AND (CAST(:kind_code AS TEXT) = '' OR kind_code = CAST(:kind_code AS TEXT))
  AND (CAST(:only_available AS INTEGER) = -1 OR available = 1)
ORDER BY source_code
