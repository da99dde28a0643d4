-- Marks an open C entry as applied to its record by the user: it leaves the list.
UPDATE bo_sub_entry
SET entry_state = 'applied', changed_by = CAST(:user_code AS TEXT)
WHERE entry_id = CAST(:choice_code AS INTEGER) AND list_kind = 'C' AND entry_state = 'open'
