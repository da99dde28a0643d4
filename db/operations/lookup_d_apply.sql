-- Marks an open D entry as applied to its record: it leaves the list.
UPDATE bo_sub_entry
SET entry_state = 'applied'
WHERE entry_id = CAST(:choice_code AS INTEGER) AND list_kind = 'D' AND entry_state = 'open'
