-- The variant proposed for an item: one row, or none when the item is unknown or names none.
SELECT v.variant_name, v.variant_code
FROM bo_catalog_item AS i
JOIN bo_item_variant AS v ON v.variant_code = i.default_variant_code
WHERE i.item_code = :item_code
