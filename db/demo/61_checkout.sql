-- Records to check out: 400101 is free, 400102 is held by the clerk and 400103 by a code that
-- has no user row (someone who has left). Record 400101 keeps a long text with highlight words,
-- line separators (|) and markup characters, which the lookup table page shows as plain text.
-- They take the catalogue codes of record 1, so the form shows them as it shows that one.
INSERT INTO bo_record (record_id, form_code, record_key, status, created_at, form_type_name,
                       subject_text, choice_code, contact_name, region_code, place_name,
                       record_year, period_name, item_code, variant_code, category_code,
                       pickup_site_kind_code, pickup_site_code, pickup_unit_code,
                       dropoff_site_kind_code, dropoff_site_code, dropoff_unit_code)
SELECT n.record_id, r.form_code, n.record_key, 'New', r.created_at,
       r.form_type_name,
       r.subject_text, r.choice_code, r.contact_name, r.region_code, r.place_name,
       r.record_year, r.period_name, r.item_code, r.variant_code, r.category_code,
       r.pickup_site_kind_code, r.pickup_site_code, r.pickup_unit_code,
       r.dropoff_site_kind_code, r.dropoff_site_code, r.dropoff_unit_code
FROM (
    SELECT 601 AS record_id, '400101' AS record_key
    UNION ALL SELECT 602, '400102'
    UNION ALL SELECT 603, '400103'
) AS n
CROSS JOIN bo_record AS r
WHERE r.record_id = 1
ON CONFLICT (record_id) DO NOTHING;
-- Their own creation times, as literals: both engines take a literal for a timestamp column.
UPDATE bo_record SET created_at = '2026-03-02 09:00:00' WHERE record_id = 601;
UPDATE bo_record SET created_at = '2026-03-02 09:10:00' WHERE record_id = 602;
UPDATE bo_record SET created_at = '2026-03-02 09:20:00' WHERE record_id = 603;

INSERT INTO bo_record_history (entry_id, record_id, changed_at, user_code, status)
VALUES (601, 601, '2026-03-02 09:00:00', 'U0001', 'New'),
       (602, 602, '2026-03-02 09:10:00', 'U0002', 'New'),
       (603, 603, '2026-03-02 09:20:00', 'U0001', 'New')
ON CONFLICT (entry_id) DO NOTHING;

-- New records and history entries are numbered after these.
UPDATE bo_counter
SET last_value = (SELECT MAX(record_id) FROM bo_record)
WHERE counter_name = 'record' AND last_value < (SELECT MAX(record_id) FROM bo_record);
UPDATE bo_counter
SET last_value = (SELECT MAX(entry_id) FROM bo_record_history)
WHERE counter_name = 'record_history'
  AND last_value < (SELECT MAX(entry_id) FROM bo_record_history);

UPDATE bo_record SET caption = 'Order ' || record_key WHERE record_id IN (601, 602, 603);

INSERT INTO bo_record_lock (record_id, user_code, device_address, locked_at)
VALUES
    (602, 'U0002', '10.0.0.42', '2026-03-02 09:10:00'),
    (603, 'U0099', '10.0.0.77', '2026-03-02 09:20:00')
ON CONFLICT (record_id) DO NOTHING;

INSERT INTO bo_record_text (record_id, long_text)
VALUES
    (601, 'Delivery instructions: the customer asked for a call before the driver leaves. '
          || 'The parcel is fragile and must be kept upright; a signature is required at the door. '
          || 'If nobody answers, leave a notice and return the next working day; keep the proof of delivery. '
          || 'Payment on delivery: 49.90 | cash or card. Customer note: "Please use the <b>side</b> '
          || 'gate & ring twice." The access code changes on Monday, which is urgent | ask the office.'),
    (1, 'Standing notes: deliveries before noon are urgent; a signature is required for every '
        || 'pallet.')
ON CONFLICT (record_id) DO NOTHING;

-- Until the record actions view opens the lookup table page, the records branch shows the
-- sample record's long text.
INSERT INTO bo_menu_entry (entry_id, menu_key, parent_key, caption, target, min_level, sort_order)
VALUES (1501, '16', '10', 'Record text (sample)', 'LookupTableSample', 0, 160)
ON CONFLICT (entry_id) DO NOTHING;
