-- The address value of a record of the dynamic list, by its identifier (:rid); the client puts
-- it, percent-encoded, after its fixed address prefix. No row when there is no such record.
SELECT d.target_address AS target_address
FROM bo_dynamic_item AS d
WHERE d.item_id = CAST(:rid AS TEXT)
