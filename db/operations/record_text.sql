-- A record's text as it is copied: its key, status and catalogue item with variant, by the
-- record's id as text. No row when there is no such record.
SELECT r.record_key || ' - ' || r.status
       || COALESCE(' - ' || i.item_name, '')
       || COALESCE(' (' || v.variant_name || ')', '') AS record_text
FROM bo_record AS r
LEFT JOIN bo_catalog_item AS i ON i.item_code = r.item_code
LEFT JOIN bo_item_variant AS v ON v.variant_code = r.variant_code
WHERE CAST(r.record_id AS TEXT) = CAST(:record_id AS TEXT)
