-- The demo data of the record form's popups and side flows: the back office's answers to a
-- query (a message for a keyword, the history for HISTORY, nothing with a follow-up text for the
-- clipboard otherwise), the balances a new record of each form starts with, and an order of the
-- twin desks whose item is still to choose from the ranked list (the twins' level may choose the
-- item; their ranked items come with the services' demo data).

INSERT INTO bo_query_reply (keyword, message)
VALUES
    ('WHEN', 'The dispatcher plans this record for tomorrow morning and calls the customer an hour before.'),
    ('PRICE', 'The price stays as it was ordered; a discount needs a supervisor''s approval.'),
    ('STATUS', 'The back office has the record as the form shows it; nothing is waiting for you.')
ON CONFLICT (keyword) DO NOTHING;

INSERT INTO bo_query_follow_up (record_id, clipboard_text)
VALUES
    (1, 'Order 100101: call ANNA BERG on +44 20 7946 0018 before the delivery leaves.'),
    (9, 'Order 100104: the twin desks choose the item from the ranked list.')
ON CONFLICT (record_id) DO NOTHING;

-- What a new record of each form owes and has paid before the back office knows it: a trade
-- order starts with the account's debt (written with the marks the form drops), a payment with
-- a deposit and a first payment.
INSERT INTO bo_form_balance (form_code, owed, noted, debt, deposit, paid)
VALUES
    ('A', '0.00', '0.00', '0.00', '', ''),
    ('AX', '150.00', '0.00', '#1;250.00', '', ''),
    ('B', '25.00', '0.00', '0.00', '10.50', '2.25'),
    ('BX', '0.00', '0.00', '0.00', '100.00', '0.00'),
    ('C', '0.00', '4.50', '', '', ''),
    ('CX', '0.00', '9.00', '', '', ''),
    ('D', '0.00', '0.00', '', '', ''),
    ('DX', '0.00', '0.00', '', '', '')
ON CONFLICT (form_code) DO NOTHING;

-- Order 100104 of the twin desks: no item chosen yet, and a pick-up position that the position
-- service ranks the catalogue items from (Manchester, inside the demo's service area); its
-- drop-off position lies outside (Paris).
INSERT INTO bo_record (record_id, form_code, record_key, status, created_at, form_type_name,
                       subject_text, choice_code, contact_name, region_code, place_name,
                       record_year, period_name, category_code, caption, amount, opened_at,
                       recorded_at, pickup_site_kind_code, pickup_site_code, pickup_site_kind_name,
                       pickup_site_name, pickup_contact, dropoff_contact, remarks)
VALUES (9, 'A', '100104', 'New', '2026-03-06 10:15:00', 'Web order', 'NEW ORDER BY E-MAIL',
        '2', 'GRACE HUGHES', '1', 'ALDERTON NORTH', '2026', 'March', '1', 'Order 100104',
        '64.00', '2026-03-06 10:15:00', '2026-03-06 10:16:00', '1', 'S1-ALD', 'WAREHOUSE',
        'ALDERTON WAREHOUSE', '53.4808,-2.2426', '48.8566,2.3522',
        'Choose the item from the ranked list.')
ON CONFLICT (record_id) DO NOTHING;

INSERT INTO bo_record_history (entry_id, record_id, changed_at, user_code, status)
VALUES (15, 9, '2026-03-06 10:15:00', 'U0003', 'New')
ON CONFLICT (entry_id) DO NOTHING;

UPDATE bo_counter SET last_value = 9 WHERE counter_name = 'record' AND last_value < 9;
UPDATE bo_counter SET last_value = 15
WHERE counter_name = 'record_history' AND last_value < 15;
