-- Finds a record of a form by its key and reserves it for the user on this device: the user
-- takes the record's lock unless someone holds it already (that lock stays). Gives the record
-- with every column the form shows, named as the form's controls know them, and who holds it:
-- locked_flag 'Y' with the holder's user code, or 'N' when nobody does. No row: no such record.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_record_lock (record_id, user_code, device_address, locked_at)
SELECT r.record_id, CAST(:user_code AS TEXT), CAST(:device_address AS TEXT), :now
FROM bo_record AS r
WHERE r.form_code = :form_code AND r.record_key = :record_key AND CAST(:user_code AS TEXT) <> ''
ON CONFLICT (record_id) DO NOTHING;

SELECT r.record_id, r.caption, r.record_key, r.status, r.form_type_name, r.amount,
       r.note_amount, r.credit, r.debt, r.opened_at, r.recorded_at, r.subject_text, r.surcharge,
       r.choice_code, r.auto_recalculate, r.contact_name, r.walk_in, r.reference,
       r.customer_name, r.deposit, r.paid, r.refund, r.settled, r.region_code, r.place_name,
       r.address, r.record_year, r.period_name, r.order_number, r.phone, r.email, r.express,
       r.insured, r.priority, r.item_checked_at, r.item_code, r.variant_code, r.category_code,
       r.delivered_at, r.cancelled, r.disputed, r.pickup_site_kind_name, r.pickup_site_name,
       r.pickup_unit_name, r.pickup_number, r.pickup_contact, r.pickup_note,
       r.dropoff_site_kind_name, r.dropoff_site_name, r.dropoff_unit_name, r.dropoff_number,
       r.dropoff_contact, r.dropoff_note, r.started_at, r.arrived_at, r.distance, r.finished_at,
       r.vehicle, r.remarks,
       CASE WHEN l.record_id IS NULL THEN 'N' ELSE 'Y' END AS locked_flag,
       COALESCE(l.user_code, '') AS lock_holder
FROM bo_record AS r
LEFT JOIN bo_record_lock AS l ON l.record_id = r.record_id
WHERE r.form_code = :form_code AND r.record_key = :record_key
