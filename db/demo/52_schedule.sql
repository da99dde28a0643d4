-- The schedule grid's demo data: groups, sources, sides and a plan of the demo user for today.
-- Demo files may run again on an installed back office, so they leave rows that are there alone.
INSERT INTO bo_schedule_group (group_code, group_name)
VALUES ('G1', 'Day crew'), ('G2', 'Night crew')
ON CONFLICT (group_code) DO NOTHING;

INSERT INTO bo_schedule_source (source_code, source_name, kind_code, group_code, detail, available)
VALUES
    ('S101', 'Van 101', 'VAN', 'G1', 'Fleet north', 1),
    ('S102', 'Van 102', 'VAN', 'G1', 'Fleet north', 1),
    ('S103', 'Truck 103', 'TRK', 'G1', 'Fleet south', 1),
    ('S104', 'Truck 104', 'TRK', 'G1', 'Fleet south', 0),
    ('S201', 'Van 201', 'VAN', 'G2', 'Night pool', 1),
    ('S202', 'Truck 202', 'TRK', 'G2', 'Night pool', 1)
ON CONFLICT (source_code) DO NOTHING;

INSERT INTO bo_schedule_side (side_code, side_value)
VALUES ('1', 'Dock A'), ('2', 'Dock B'), ('3', 'Dock C'), ('4', 'Yard')
ON CONFLICT (side_code) DO NOTHING;

INSERT INTO bo_schedule_plan (user_code, plan_date, source_code, source_detail, side_value,
                              start_time, end_time, group_code, saved_at, confirmed)
VALUES
    ('U0001', '2026-03-09', 'S101', 'Fleet north', 'Dock A', '07:00:00',
     '15:00:00', 'G1', '', 'Y'),
    ('U0001', '2026-03-09', 'S103', 'Fleet south', 'Dock B', '08:30:00',
     '17:00:00', 'G1', '', 'N')
ON CONFLICT (user_code, plan_date, source_code) DO NOTHING;
