-- Until the record actions view opens the selection form page, the records branch opens it on
-- the sample record, whose catalogue item and variant it sets.
INSERT INTO bo_menu_entry (entry_id, menu_key, parent_key, caption, target, min_level, sort_order)
VALUES (1502, '17', '10', 'Catalogue values (sample)', 'SelectionFormSample', 0, 161)
ON CONFLICT (entry_id) DO NOTHING;
