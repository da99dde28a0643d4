-- Whether the back office records an item of a live data site already: one row whose state is
-- 0 while no record holds the item, else the number of records that hold it (a record holds an
-- item whose number is its key, in any form). The item comes twice, as the site spells it and
-- as the form would keep it; the user's code and five whole numbers (0: none) come too, room
-- for rules an office may add, and change nothing here.
SELECT COUNT(r.record_id) AS state
FROM bo_record AS r
WHERE TRIM(CAST(:item_key AS TEXT)) <> ''
  AND (r.record_key = CAST(:item_key AS TEXT) OR r.record_key = CAST(:item_text AS TEXT))
