-- The reference of an item of live data site A, which its import writes into the record (the
-- customer's reference): one row for every item number, with the office's reference for the
-- items it knows (bo_live_item) and one made from the number for the others. An item the
-- office holds back has an empty reference, and the import passes it over. No row for an empty
-- number.
SELECT COALESCE((SELECT i.reference FROM bo_live_item AS i
                 WHERE i.item_key = CAST(:record_key AS TEXT)),
                'REF-' || CAST(:record_key AS TEXT)) AS reference,
       CAST(:record_key AS TEXT) AS item_key
FROM (SELECT 1 AS one) AS single_row
WHERE TRIM(CAST(:record_key AS TEXT)) <> ''
