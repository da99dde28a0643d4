-- The demo user's workspace: records that show each way a row is coloured and blinks, and the
-- side list's appointments.
INSERT INTO bo_record (record_id, form_code, record_key, status, created_at, form_type_name,
                       subject_text, customer_name, region_code, place_name)
VALUES
    (6401, 'A', '640101', 'New', '2026-03-09 08:10:00', 'Phone order', 'URGENT ORDER',
     'ANNA BERG', '1', 'ALDERTON CENTRE'),
    (6402, 'A', '640102', 'Ready', '2026-03-09 08:20:00', 'Web order', 'BACK ORDER',
     'BEN CARTER', '1', 'ALDERTON NORTH'),
    (6403, 'A', '640103', 'New', '2026-03-09 08:30:00', 'Phone order', 'REPEAT ORDER',
     'CHLOE DAVIES', '1', 'BRAMWICK CENTRE'),
    (6404, 'A', '640104', 'New', '2026-03-09 08:40:00', 'Phone order', 'PRE-ORDER',
     'GRACE HUGHES', '1', 'ALDERTON SOUTH'),
    (6405, 'A', '640105', 'Confirmed', '2026-03-09 08:50:00', 'Standing order',
     'CORPORATE ORDER', 'ANNA BERG', '1', 'ALDERTON CENTRE'),
    (6406, 'A', '640106', 'Confirmed', '2026-03-09 09:00:00', 'Web order', 'BULK ORDER',
     'BEN CARTER', '1', 'BRAMWICK NORTH'),
    (6407, 'A', '640107', 'Paid', '2026-03-09 09:10:00', 'Counter order',
     'NEW ORDER AT THE COUNTER', 'CHLOE DAVIES', '1', 'ALDERTON EAST'),
    (6408, 'A', '640108', 'Delivered', '2026-03-09 09:20:00', 'Web order', 'GIFT ORDER',
     'GRACE HUGHES', '1', 'ALDERTON RETAIL PARK'),
    (6409, 'A', '640109', 'New', '2026-03-09 09:30:00', 'Phone order', 'ORDER CHANGE',
     'ANNA BERG', '1', 'ALDERTON CENTRE'),
    (6410, 'A', '640110', 'New', '2026-03-09 09:40:00', 'Phone order', 'SAMPLE REQUEST',
     'BEN CARTER', '1', 'ALDERTON WEST'),
    (6411, 'A', '640111', 'New', '2026-03-09 09:50:00', 'Web order', 'NEW ORDER BY E-MAIL',
     'CHLOE DAVIES', '1', 'BRAMWICK SOUTH')
ON CONFLICT (record_id) DO NOTHING;

-- 640101 blinks violet (due within two hours), 640102 light salmon (late and ready), 640103
-- coral (late, not ready), 640104 violet only (due soon and late), 640105 is purple and blinks
-- purple (marked); the next three are coloured in the three notations and do not blink, 640109's
-- colour is no colour (white), 640110's duration has no hours (the row is left out of the
-- blinking) and 640111 took no time.
INSERT INTO bo_workspace_value (record_id, mark, colour, duration, state)
VALUES (6401, '', '', '01:15:00', 'Open'),
       (6402, '', '', '', 'Late'),
       (6403, '', '', '', 'Late'),
       (6404, '', '', '00:40:00', 'Late'),
       (6405, 'TOP', '', '', 'Open'),
       (6406, '', '0xFFB0E0E6', '05:00:00', 'Open'),
       (6407, '', '#FFF3B0', '', 'Open'),
       (6408, '', 'LightGreen', '', 'Done'),
       (6409, '', 'not a colour', '', 'Open'),
       (6410, '', 'Khaki', '90', 'Late'),
       (6411, '', '', '00:00:00', 'Open')
ON CONFLICT (record_id) DO NOTHING;

INSERT INTO bo_record_history (entry_id, record_id, changed_at, user_code, status)
VALUES (6401, 6401, '2026-03-09 08:10:00', 'U0001', 'New'),
       (6402, 6402, '2026-03-09 08:20:00', 'U0001', 'Ready'),
       (6403, 6403, '2026-03-09 08:30:00', 'U0001', 'New'),
       (6404, 6404, '2026-03-09 08:40:00', 'U0001', 'New'),
       (6405, 6405, '2026-03-09 08:50:00', 'U0001', 'Confirmed'),
       (6406, 6406, '2026-03-09 09:00:00', 'U0001', 'Confirmed'),
       (6407, 6407, '2026-03-09 09:10:00', 'U0001', 'Paid'),
       (6408, 6408, '2026-03-09 09:20:00', 'U0001', 'Delivered'),
       (6409, 6409, '2026-03-09 09:30:00', 'U0001', 'New'),
       (6410, 6410, '2026-03-09 09:40:00', 'U0001', 'New'),
       (6411, 6411, '2026-03-09 09:50:00', 'U0001', 'New')
ON CONFLICT (entry_id) DO NOTHING;

INSERT INTO bo_workspace_side (entry_id, user_code, desk, due_at, subject)
VALUES (1, 'U0001', 'D1', '2026-03-09 09:30:00', 'Call Anna Berg'),
       (2, 'U0001', 'D2', '2026-03-09 11:00:00', 'Pick-up at Langham'),
       (3, 'U0001', 'D1', '2026-03-09 14:15:00', 'Team meeting'),
       (4, 'U0002', 'D3', '2026-03-09 10:00:00', 'Clerk''s own appointment')
ON CONFLICT (entry_id) DO NOTHING;

-- New records and history entries are numbered after these.
UPDATE bo_counter
SET last_value = (SELECT MAX(record_id) FROM bo_record)
WHERE counter_name = 'record' AND last_value < (SELECT MAX(record_id) FROM bo_record);
UPDATE bo_counter
SET last_value = (SELECT MAX(entry_id) FROM bo_record_history)
WHERE counter_name = 'record_history'
  AND last_value < (SELECT MAX(entry_id) FROM bo_record_history);
