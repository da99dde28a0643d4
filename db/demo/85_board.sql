-- The refreshing board of the demo: which forms each summary tile counts when the board asks for
-- one form (the trade forms count on the tiles of their plain forms), and the demo users' open
-- tasks, dated as on the demo's day (99_demo_day.sql lists them, so they keep their distance to
-- today): one overdue since last week, two due today, one tomorrow and one next week.
INSERT INTO bo_summary_tile_form (tile_code, form_code)
VALUES ('A', 'A'), ('A', 'AX'), ('B', 'B'), ('B', 'BX'), ('C', 'C'), ('C', 'CX'), ('D', 'D'),
       ('E', 'E'), ('F', 'F')
ON CONFLICT (tile_code, form_code) DO NOTHING;

INSERT INTO bo_board_task (task_id, user_code, task_no, subject, due_at, state)
VALUES
    (1, 'U0001', 'T-101', 'Call back the Harbour Street customer', '2026-03-02 16:00:00',
     'Overdue'),
    (2, 'U0001', 'T-102', 'Check the morning deliveries', '2026-03-09 09:30:00', 'Open'),
    (3, 'U0001', 'T-103', 'Approve the returns of the week', '2026-03-09 15:00:00', 'Open'),
    (4, 'U0001', 'T-104', 'Order labels', '2026-03-10 11:00:00', 'Planned'),
    (5, 'U0001', 'T-105', 'Quarterly stock count', '2026-03-16 08:00:00', 'Planned'),
    (6, 'U0002', 'T-201', 'File the payment receipts', '2026-03-09 12:00:00', 'Open')
ON CONFLICT (task_id) DO NOTHING;
