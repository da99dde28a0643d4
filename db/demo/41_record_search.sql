-- What the demo records show beyond their catalogue codes, and a few more records: one of every
-- banner (all its switches set), one whose key carries the typed-key prefix, and sites whose
-- names have several words and an accented letter, for the live board's field filling.
UPDATE bo_record
SET caption = 'Order ' || record_key, amount = '125.50', opened_at = '2026-01-12 09:30:00',
    recorded_at = '2026-01-12 09:32:00', reference = 'REF-100101', customer_name = 'ANNA BERG',
    address = '12 HIGH STREET', order_number = 'PO-7781', phone = '+44 20 7946 0018',
    email = 'anna.berg@example.org', express = 'Y', insured = 'N',
    item_checked_at = '2026-01-12 09:45:00', pickup_site_kind_name = 'WAREHOUSE',
    pickup_site_name = 'ALDERTON WAREHOUSE', pickup_unit_name = 'DOCK 2', pickup_number = '4',
    pickup_contact = '+44 20 7946 0100', pickup_note = 'RING AT GATE',
    dropoff_site_kind_name = 'RETAIL STORE', dropoff_site_name = 'ALDERTON RETAIL STORE',
    dropoff_unit_name = 'CLICK AND COLLECT DESK', dropoff_number = '1',
    started_at = '2026-01-12 11:00:00', distance = '18', vehicle = 'VAN 3',
    remarks = 'Customer asked for a call before delivery.'
WHERE record_id = 1;

UPDATE bo_record
SET caption = 'Order ' || record_key, amount = '980.00', opened_at = '2026-02-03 14:05:00',
    recorded_at = '2026-02-03 14:06:00', reference = 'REF-100102', customer_name = 'BEN CARTER',
    phone = '+44 20 7946 0022', insured = 'Y', pickup_site_kind_name = 'REGIONAL DISTRIBUTION HUB',
    pickup_site_name = 'ALDERTON REGIONAL DISTRIBUTION HUB', pickup_unit_name = 'CROSS-DOCK',
    dropoff_site_kind_name = 'PARCEL LOCKER', dropoff_site_name = 'COLDHARBOUR PARCEL LOCKER',
    dropoff_unit_name = 'LOCKER BANK B', remarks = 'Bulk order, two pallets.'
WHERE record_id = 2;

UPDATE bo_record
SET caption = 'Payment ' || record_key, amount = '49.90', opened_at = '2026-01-20 11:15:00',
    recorded_at = '2026-01-20 11:15:00', deposit = '10.00', paid = '39.90', settled = 'Y'
WHERE record_id = 3;

UPDATE bo_record
SET caption = 'Delivery ' || record_key, opened_at = '2026-01-13 08:00:00',
    recorded_at = '2026-01-13 08:00:00', delivered_at = '2026-01-13 15:10:00',
    pickup_site_kind_name = 'WAREHOUSE', pickup_site_name = 'ALDERTON WAREHOUSE',
    pickup_unit_name = 'DOCK 2', dropoff_site_kind_name = 'POST OFFICE',
    dropoff_site_name = 'ALDERTON POST OFFICE', dropoff_unit_name = 'PARCEL DESK',
    started_at = '2026-01-13 08:45:00', arrived_at = '2026-01-13 15:00:00',
    vehicle = 'VAN 1'
WHERE record_id = 4;

UPDATE bo_record
SET caption = 'Return ' || record_key, amount = '-35.00', opened_at = '2026-01-27 16:40:00',
    recorded_at = '2026-01-27 16:40:00', refund = '35.00', pickup_site_kind_name = 'RETAIL STORE',
    pickup_site_name = 'ALDERTON RETAIL STORE', pickup_unit_name = 'STOCKROOM',
    dropoff_site_kind_name = 'WAREHOUSE', dropoff_site_name = 'ALDERTON WAREHOUSE',
    dropoff_unit_name = 'RETURNS BAY'
WHERE record_id = 5;

UPDATE bo_record
SET caption = 'Standing order ' || record_key, amount = '300.00',
    opened_at = '2026-02-10 10:20:00', recorded_at = '2026-02-10 10:20:00',
    pickup_site_kind_name = 'SUPPLIER YARD', pickup_site_name = 'ALDERTON SUPPLIER YARD',
    pickup_unit_name = 'BAY 1', dropoff_site_kind_name = 'DEPOT',
    dropoff_site_name = 'FAIRHAVEN DEPOT', dropoff_unit_name = 'GATE A'
WHERE record_id = 6;

-- Record 7 has every switch of the status banners set: disputed, cancelled, finished with a
-- walk-in contact and automatic recalculation, started and arrived. Its banner is the last
-- one that applies, and the form stays locked.
INSERT INTO bo_record (record_id, form_code, record_key, status, created_at, form_type_name,
                       subject_text, choice_code, contact_name, region_code, place_name,
                       record_year, period_name, category_code, caption, amount, opened_at,
                       recorded_at, auto_recalculate, walk_in, disputed, cancelled,
                       finished_at, started_at, arrived_at, delivered_at, remarks)
VALUES (7, 'A', '100103', 'Closed', '2026-02-14 09:00:00', 'Phone order', 'NEW ORDER BY PHONE',
        '1', 'ANNA BERG', '2', 'FAIRHAVEN NORTH', '2026', 'February', '3', 'Order 100103',
        '75.00', '2026-02-14 09:00:00', '2026-02-14 09:01:00', 'Y', 'Y', 'Y', 'Y',
        '2026-02-14 17:30:00', '2026-02-14 10:00:00', '2026-02-14 16:45:00',
        '2026-02-14 17:00:00', 'Disputed after a late delivery.')
ON CONFLICT (record_id) DO NOTHING;

-- Record 8 was entered with the key prefix: on the standing-order form a typed 100202 finds
-- it on the second try.
INSERT INTO bo_record (record_id, form_code, record_key, status, created_at, form_type_name,
                       subject_text, caption, amount, opened_at, recorded_at)
VALUES (8, 'AX', 'NR100202', 'New', '2026-02-20 08:15:00', 'Standing order', 'STANDING ORDER',
        'Standing order NR100202', '120.00', '2026-02-20 08:15:00', '2026-02-20 08:15:00')
ON CONFLICT (record_id) DO NOTHING;

INSERT INTO bo_record_history (entry_id, record_id, changed_at, user_code, status)
VALUES (12, 7, '2026-02-14 09:00:00', 'U0001', 'New'),
       (13, 7, '2026-02-14 17:40:00', 'U0004', 'Closed'),
       (14, 8, '2026-02-20 08:15:00', 'U0001', 'New')
ON CONFLICT (entry_id) DO NOTHING;

UPDATE bo_counter SET last_value = 8 WHERE counter_name = 'record' AND last_value < 8;
UPDATE bo_counter SET last_value = 14
WHERE counter_name = 'record_history' AND last_value < 14;

-- Sites whose names the live board sends spelled its own way: several words, an accented
-- letter (which may arrive as U+FFFD), a name inside another.
INSERT INTO bo_site (site_code, site_kind_code, site_name)
VALUES ('S2-ETI', '2', 'SAINT ÉTIENNE DEPOT'),
       ('S2-ETN', '2', 'SAINT ÉTIENNE NORTH DEPOT')
ON CONFLICT (site_code) DO NOTHING;

INSERT INTO bo_site_unit (unit_code, site_code, unit_name, sort_order)
VALUES ('S2-ETI-GA', 'S2-ETI', 'GATE A', 1), ('S2-ETI-GB', 'S2-ETI', 'GATE B', 2),
       ('S2-ETN-GA', 'S2-ETN', 'GATE A', 1)
ON CONFLICT (unit_code) DO NOTHING;
