-- The live data sites of the demo (backdesk-service-peers serves them on loopback): the
-- references of site A's sample items, one of them held back. Item 300101 of site A and item
-- 200101 of site B are the keys of demo records (40_record_form.sql), so their imports pass them
-- over. No row here carries a date.
INSERT INTO bo_live_item (item_key, reference)
VALUES ('300201', 'ANNA BERG'), ('300202', 'BEN CARTER'), ('300203', ''),
       ('300204', 'GRACE HUGHES')
ON CONFLICT (item_key) DO NOTHING;

-- The forms of the live data sites in the side menu: site A's two (its deliveries and its trade
-- deliveries) and site B's (trade payments).
INSERT INTO bo_menu_entry (entry_id, menu_key, parent_key, caption, target, min_level, sort_order)
VALUES
    (35, '47', '43', 'Site A deliveries', '', 2, 470),
    (36, '48', '43', 'Site A trade deliveries', '', 2, 480),
    (37, '49', '43', 'Site B trade payments', '', 2, 490)
ON CONFLICT (entry_id) DO NOTHING;

INSERT INTO bo_menu_form (caption, form_code, title)
VALUES
    ('Site A deliveries', 'C', 'Delivery'),
    ('Site A trade deliveries', 'CX', 'Trade delivery'),
    ('Site B trade payments', 'BX', 'Trade payment')
ON CONFLICT (caption) DO NOTHING;
