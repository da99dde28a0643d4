-- The code of a record's catalogue item that the form puts on the clipboard: the record's key
-- and the item's code. No row for a record without an item.
SELECT r.record_key || '/' || r.item_code AS code
FROM bo_record AS r
WHERE r.record_id = :record_id AND r.item_code <> ''
