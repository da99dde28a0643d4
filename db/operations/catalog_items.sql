-- Every catalogue item by name. The form loads them all at once and searches them itself.
SELECT item_name, item_code
FROM bo_catalog_item
ORDER BY item_name, item_code
