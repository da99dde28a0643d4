-- The demo organisation. Demo files may run again on an installed back office, so they leave
-- rows that are already there alone.
INSERT INTO bo_organisation (organisation_code, name)
VALUES ('DEMO', 'Demo Organisation')
ON CONFLICT (organisation_code) DO NOTHING;
