-- Saves the record form: a new record (record_id below 1) is added under the next record
-- number, a loaded one is updated. Gives one row: status 'OK' and the record's number when it
-- was saved, else the reason it was not (and the number sent), and nothing is written. Refused:
-- a record without a key; a new record whose key the form already has; a record that is gone;
-- a record that another user holds open; a locked record (finished, cancelled or disputed); a
-- change of the catalogue item or its variant by a user whose level lacks the 'edit_item'
-- right; a catalogue text longer than 50 characters. Codes the form sends for "none" ('0',
-- '-1', '--' or an empty text) are stored as the empty text, switches as 'Y' or 'N', stamps
-- as ISO texts with seconds.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.

-- One save at a time: the outcome's row stays taken until this transaction ends.
UPDATE bo_save_state SET status = '', record_id = 0 WHERE slot = 1;

UPDATE bo_save_state
SET record_id = :record_id,
    status = CASE
        WHEN TRIM(CAST(:SearchEntry AS TEXT)) = '' THEN 'The record has no key; nothing was saved.'
        WHEN :record_id > 0 AND NOT EXISTS (
                 SELECT 1 FROM bo_record AS r
                 WHERE r.record_id = :record_id AND r.form_code = CAST(:form_code AS TEXT))
            THEN 'This record is not in the back office any more; nothing was saved.'
        WHEN :record_id > 0 AND EXISTS (
                 SELECT 1 FROM bo_record_lock AS l
                 WHERE l.record_id = :record_id AND l.user_code <> CAST(:user_code AS TEXT))
            THEN 'The record is open for editing by '
                 || COALESCE((SELECT MAX(u.full_name) FROM bo_user AS u
                              JOIN bo_record_lock AS l ON l.user_code = u.user_code
                              WHERE l.record_id = :record_id), 'another user')
                 || '; it was not saved.'
        WHEN :record_id > 0 AND EXISTS (
                 SELECT 1 FROM bo_record AS r
                 WHERE r.record_id = :record_id
                   AND (r.finished_at > '1901' OR r.cancelled = 'Y' OR r.disputed = 'Y'))
            THEN 'The record is locked; unlock it before saving. Nothing was saved.'
        WHEN :record_id < 1 AND EXISTS (
                 SELECT 1 FROM bo_record AS r
                 WHERE r.form_code = CAST(:form_code AS TEXT)
                   AND r.record_key = CAST(:SearchEntry AS TEXT))
            THEN 'A record with the key ' || CAST(:SearchEntry AS TEXT)
                 || ' exists already; the new record was not saved.'
        WHEN (CASE WHEN CAST(:Dropdown4Entry AS TEXT) IN ('0', '-1', '--') THEN ''
                   ELSE CAST(:Dropdown4Entry AS TEXT) END
                  <> COALESCE((SELECT r.item_code FROM bo_record AS r
                               WHERE r.record_id = :record_id), '')
              OR CASE WHEN CAST(:Dropdown5Entry AS TEXT) IN ('0', '-1', '--') THEN ''
                      ELSE CAST(:Dropdown5Entry AS TEXT) END
                  <> COALESCE((SELECT r.variant_code FROM bo_record AS r
                               WHERE r.record_id = :record_id), ''))
             AND NOT EXISTS (
                 SELECT 1 FROM bo_user AS u
                 JOIN bo_level_right AS g ON g.user_level = u.user_level
                 WHERE u.user_code = CAST(:user_code AS TEXT) AND g.right_name = 'edit_item')
            THEN 'Your user level may not change the item or its variant; the record was not saved.'
        WHEN LENGTH(CAST(:Dropdown3Entry AS TEXT)) > 50
            THEN 'The place has more than 50 characters; the record was not saved.'
        WHEN LENGTH(CAST(:Dropdown6Entry AS TEXT)) > 50
            THEN 'The pick-up site has more than 50 characters; the record was not saved.'
        WHEN LENGTH(CAST(:Dropdown7Entry AS TEXT)) > 50
            THEN 'The pick-up unit has more than 50 characters; the record was not saved.'
        WHEN LENGTH(CAST(:Dropdown8Entry AS TEXT)) > 50
            THEN 'The drop-off site has more than 50 characters; the record was not saved.'
        WHEN LENGTH(CAST(:Dropdown9Entry AS TEXT)) > 50
            THEN 'The drop-off unit has more than 50 characters; the record was not saved.'
        ELSE ''
    END
WHERE slot = 1;

-- A new record takes the next number; back offices without demo records start the count here.
INSERT INTO bo_counter (counter_name, last_value)
SELECT 'record', COALESCE(MAX(record_id), 0) FROM bo_record WHERE 1 = 1
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1
WHERE counter_name = 'record' AND :record_id < 1
  AND (SELECT s.status FROM bo_save_state AS s WHERE s.slot = 1) = '';

UPDATE bo_save_state
SET record_id = (SELECT c.last_value FROM bo_counter AS c WHERE c.counter_name = 'record')
WHERE slot = 1 AND status = '' AND :record_id < 1;

INSERT INTO bo_record (record_id, form_code, record_key, status, created_at)
SELECT s.record_id, CAST(:form_code AS TEXT), CAST(:SearchEntry AS TEXT), 'New', :now
FROM bo_save_state AS s
WHERE s.slot = 1 AND s.status = '' AND :record_id < 1;

UPDATE bo_record
SET record_key = CAST(:SearchEntry AS TEXT),
    status = CASE WHEN :Sec14Switch1 = 1 THEN 'Cancelled'
                  WHEN :Sec14Switch2 = 1 THEN 'Disputed'
                  WHEN :finished_on = 1 THEN 'Finished'
                  WHEN :delivered_on = 1 THEN 'Delivered'
                  ELSE status END,
    form_type_name = CAST(:SearchPicker AS TEXT),
    subject_text = CAST(:Dropdown1Entry AS TEXT),
    choice_code = CASE WHEN CAST(:Sec6Picker AS TEXT) IN ('0', '-1', '--') THEN ''
                       ELSE CAST(:Sec6Picker AS TEXT) END,
    contact_name = CAST(:Dropdown2Entry AS TEXT),
    region_code = CASE WHEN CAST(:Sec9Picker AS TEXT) IN ('0', '-1', '--') THEN ''
                       ELSE CAST(:Sec9Picker AS TEXT) END,
    place_name = CAST(:Dropdown3Entry AS TEXT),
    record_year = CAST(:Sec10Picker1 AS TEXT),
    period_name = CAST(:Sec10Picker2 AS TEXT),
    item_code = CASE WHEN CAST(:Dropdown4Entry AS TEXT) IN ('0', '-1', '--') THEN ''
                     ELSE CAST(:Dropdown4Entry AS TEXT) END,
    variant_code = CASE WHEN CAST(:Dropdown5Entry AS TEXT) IN ('0', '-1', '--') THEN ''
                        ELSE CAST(:Dropdown5Entry AS TEXT) END,
    category_code = CASE WHEN CAST(:Sec13Picker AS TEXT) IN ('0', '-1', '--') THEN ''
                         ELSE CAST(:Sec13Picker AS TEXT) END,
    pickup_site_kind_code = CASE WHEN CAST(:pickup_site_kind_code AS TEXT) IN ('0', '-1', '--')
                                 THEN '' ELSE CAST(:pickup_site_kind_code AS TEXT) END,
    pickup_site_code = CASE WHEN CAST(:pickup_site_code AS TEXT) IN ('0', '-1', '--') THEN ''
                            ELSE CAST(:pickup_site_code AS TEXT) END,
    pickup_unit_code = CASE WHEN CAST(:pickup_unit_code AS TEXT) IN ('0', '-1', '--') THEN ''
                            ELSE CAST(:pickup_unit_code AS TEXT) END,
    dropoff_site_kind_code = CASE WHEN CAST(:dropoff_site_kind_code AS TEXT) IN ('0', '-1', '--')
                                  THEN '' ELSE CAST(:dropoff_site_kind_code AS TEXT) END,
    dropoff_site_code = CASE WHEN CAST(:dropoff_site_code AS TEXT) IN ('0', '-1', '--') THEN ''
                             ELSE CAST(:dropoff_site_code AS TEXT) END,
    dropoff_unit_code = CASE WHEN CAST(:dropoff_unit_code AS TEXT) IN ('0', '-1', '--') THEN ''
                             ELSE CAST(:dropoff_unit_code AS TEXT) END,
    -- A caption the form still words as new becomes the form's caption and the key.
    caption = CASE WHEN CAST(:Sec5Label1 AS TEXT) = '--'
                   THEN TRIM(COALESCE((SELECT f.caption FROM bo_form_setting AS f
                                       WHERE f.form_code = CAST(:form_code AS TEXT)), '')
                             || ' ' || CAST(:SearchEntry AS TEXT))
                   ELSE CAST(:Sec5Label1 AS TEXT) END,
    amount = CAST(:Sec3Entry AS TEXT),
    note_amount = CAST(:LookupCEntry AS TEXT),
    credit = CAST(:LookupDEntry AS TEXT),
    debt = CAST(:LookupBEntry AS TEXT),
    opened_at = CASE WHEN LENGTH(CAST(:Stamp1DatePicker AS TEXT)) = 16
                     THEN CAST(:Stamp1DatePicker AS TEXT) || ':00'
                     ELSE CAST(:Stamp1DatePicker AS TEXT) END,
    recorded_at = CASE WHEN LENGTH(CAST(:Sec4DatePicker AS TEXT)) = 16
                       THEN CAST(:Sec4DatePicker AS TEXT) || ':00'
                       ELSE CAST(:Sec4DatePicker AS TEXT) END,
    surcharge = CAST(:Sec5Entry AS TEXT),
    auto_recalculate = CASE WHEN CAST(:Sec6Switch1 AS TEXT) = 'true' THEN 'Y' ELSE 'N' END,
    walk_in = CASE WHEN CAST(:Sec6Switch2 AS TEXT) = 'true' THEN 'Y' ELSE 'N' END,
    reference = CAST(:Sec7Entry1 AS TEXT),
    customer_name = CAST(:Sec7Entry2 AS TEXT),
    deposit_method = CASE WHEN CAST(:Sec8Picker1 AS TEXT) = '0' THEN ''
                          ELSE CAST(:Sec8Picker1 AS TEXT) END,
    paid_channel = CASE WHEN CAST(:Sec8Picker2 AS TEXT) = '0' THEN ''
                        ELSE CAST(:Sec8Picker2 AS TEXT) END,
    settled = CASE WHEN :Sec8Switch = 1 THEN 'Y' ELSE 'N' END,
    address = CAST(:Sec9Entry AS TEXT),
    order_number = CAST(:Sec10Entry AS TEXT),
    phone = CAST(:phone AS TEXT),
    email = CAST(:Sec11Entry2 AS TEXT),
    insured = CASE WHEN :Sec13Switch2 = 1 THEN 'Y' ELSE 'N' END,
    item_checked_at = CAST(:Dropdown4AuxEntry AS TEXT),
    delivered_at = CAST(:Stamp2DatePicker AS TEXT),
    cancelled = CASE WHEN :Sec14Switch1 = 1 THEN 'Y' ELSE 'N' END,
    disputed = CASE WHEN :Sec14Switch2 = 1 THEN 'Y' ELSE 'N' END,
    pickup_site_kind_name = CAST(:Sec15Picker AS TEXT),
    pickup_site_name = CAST(:Dropdown6Entry AS TEXT),
    pickup_unit_name = CAST(:Dropdown7Entry AS TEXT),
    pickup_number = CAST(:Sec15Entry1 AS TEXT),
    pickup_contact = CAST(:Sec15Entry2 AS TEXT),
    pickup_note = CAST(:Sec15Entry3 AS TEXT),
    dropoff_site_kind_name = CAST(:Sec16Picker AS TEXT),
    dropoff_site_name = CAST(:Dropdown8Entry AS TEXT),
    dropoff_unit_name = CAST(:Dropdown9Entry AS TEXT),
    dropoff_number = CAST(:Sec16Entry1 AS TEXT),
    dropoff_contact = CAST(:Sec16Entry2 AS TEXT),
    dropoff_note = CAST(:Sec16Entry3 AS TEXT),
    started_at = CAST(:Stamp3DatePicker AS TEXT),
    arrived_at = CAST(:Stamp4DatePicker AS TEXT),
    distance = CAST(:Sec17Entry1 AS TEXT),
    finished_at = CAST(:Stamp5DatePicker AS TEXT),
    vehicle = CAST(:Sec17Entry2 AS TEXT),
    remarks = CAST(:FormEditor AS TEXT)
WHERE record_id = (SELECT s.record_id FROM bo_save_state AS s WHERE s.slot = 1 AND s.status = '');

-- A status the record had not had last is added to its history, with who gave it.
INSERT INTO bo_counter (counter_name, last_value)
SELECT 'record_history', COALESCE(MAX(entry_id), 0) FROM bo_record_history WHERE 1 = 1
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1
WHERE counter_name = 'record_history'
  AND EXISTS (
      SELECT 1 FROM bo_record AS r
      JOIN bo_save_state AS s ON s.record_id = r.record_id AND s.slot = 1 AND s.status = ''
      WHERE r.status <> COALESCE((SELECT h.status FROM bo_record_history AS h
                                  WHERE h.record_id = r.record_id
                                  ORDER BY h.changed_at DESC, h.entry_id DESC LIMIT 1), ''));

INSERT INTO bo_record_history (entry_id, record_id, changed_at, user_code, status)
SELECT (SELECT c.last_value FROM bo_counter AS c WHERE c.counter_name = 'record_history'),
       r.record_id, :now, CAST(:user_code AS TEXT), r.status
FROM bo_record AS r
JOIN bo_save_state AS s ON s.record_id = r.record_id AND s.slot = 1 AND s.status = ''
WHERE r.status <> COALESCE((SELECT h.status FROM bo_record_history AS h
                            WHERE h.record_id = r.record_id
                            ORDER BY h.changed_at DESC, h.entry_id DESC LIMIT 1), '');

SELECT CASE WHEN s.status = '' THEN 'OK' ELSE s.status END AS status, s.record_id
FROM bo_save_state AS s
WHERE s.slot = 1
