-- The demo record with entries on each lookup list page: order 100101 of the Order form, its
-- amounts, two B entries, two C entries and two D entries (all open), by the demo user. The
-- Order form shows no notes amount, so delivery 300101 (whose form shows it) has two C entries
-- of its own.
UPDATE bo_record SET note_amount = '250.00', credit = '80.00', debt = '40.00'
WHERE record_id = 1;
UPDATE bo_record SET note_amount = '90.00' WHERE record_id = 4;

INSERT INTO bo_sub_entry (entry_id, record_id, list_kind, choice_code, quantity, amount, remark,
                          flag, user_code, created_at)
VALUES
    (1, 1, 'B', '1', '', '15.00', 'Late delivery fee', 1, 'U0001', '2026-01-12 10:05:00'),
    (2, 1, 'B', '3', '', '7.50', 'Packing', 0, 'U0001', '2026-01-12 10:06:00'),
    (3, 1, 'C', '-1', '2', '30.00', 'Standard: two boxes', 0, 'U0001', '2026-01-12 10:07:00'),
    (4, 1, 'C', '-1', '1', '12.25', 'Express: one crate', 0, 'U0001', '2026-01-12 10:08:00'),
    (5, 1, 'D', '2', '', '20.00', 'Voucher', 1, 'U0001', '2026-01-12 10:09:00'),
    (6, 1, 'D', '4', '', '5.00', 'Goodwill', 0, 'U0001', '2026-01-12 10:10:00'),
    (7, 4, 'C', '-1', '3', '10.00', 'Collection: three bags', 0, 'U0001', '2026-01-13 08:05:00'),
    (8, 4, 'C', '-1', '1', '4.50', 'Standard: one envelope', 0, 'U0001', '2026-01-13 08:06:00')
ON CONFLICT (entry_id) DO NOTHING;

INSERT INTO bo_counter (counter_name, last_value)
VALUES ('sub_entry', 8)
ON CONFLICT (counter_name) DO NOTHING;
