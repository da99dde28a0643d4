-- The files of a record of the dynamic list, by its identifier (:rid), in their order; no row
-- when it has none.
SELECT f.file_contents AS file_contents
FROM bo_dynamic_file AS f
WHERE f.item_id = CAST(:rid AS TEXT)
ORDER BY f.position
