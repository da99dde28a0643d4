-- The demo staff. Passwords are enciphered with the demo deployment's cipher settings
-- (deploy/demo.ini): demo / Demo.2026, clerk / Clerk.2026, twin / Twin.2026 (two desks). Every demo
-- user may see the home view's tiles (summary_flag), whatever the level.
INSERT INTO bo_user (row_id, user_code, login_name, full_name, password, scope, endpoint_set,
                     socket_host, avatar_user, info_user, user_level, messaging_id, summary_flag)
VALUES
    (1, 'U0001', 'demo', 'Dana Demo', 'c6VCwagEkQtqA1H74pKgtw==', 'HQ', 'Y', 'Y', 'demo', 'DD', 3,
     'dana.demo', 'Y'),
    (2, 'U0002', 'clerk', 'Chris Clerk', 'V13gi8o//L75sqCGsUzqIg==', 'HQ', 'N', 'N', 'clerk', 'CC', 1,
     'chris.clerk', 'Y'),
    (3, 'U0003', 'twin', 'Toni Twin (front desk)', 'HF7ZNVWPTxg+oTk7qgJ7uQ==', 'HQ', 'Y', 'N', 'twin',
     'TT', 2, 'toni.twin', 'Y'),
    (4, 'U0004', 'twin', 'Toni Twin (back office)', 'HF7ZNVWPTxg+oTk7qgJ7uQ==', 'HQ', 'N', 'Y',
     'twin', 'TT', 2, 'toni.twin', 'Y')
ON CONFLICT (row_id) DO NOTHING;
