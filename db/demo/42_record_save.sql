-- Who may do what on the record forms. The staff who may unlock records are those of these 46
-- user codes; of the demo staff that is the clerk (U0002). The user levels 2, 7, 11 and 18 may
-- change a record's catalogue item and its variant (the twin desks are level 2).
INSERT INTO bo_user_right (user_code, right_name)
VALUES
    ('U0002', 'unlock_record'), ('U0100', 'unlock_record'), ('U0101', 'unlock_record'),
    ('U0102', 'unlock_record'), ('U0103', 'unlock_record'), ('U0104', 'unlock_record'),
    ('U0105', 'unlock_record'), ('U0106', 'unlock_record'), ('U0107', 'unlock_record'),
    ('U0108', 'unlock_record'), ('U0109', 'unlock_record'), ('U0111', 'unlock_record'),
    ('U0112', 'unlock_record'), ('U0113', 'unlock_record'), ('U0115', 'unlock_record'),
    ('U0116', 'unlock_record'), ('U0125', 'unlock_record'), ('U0127', 'unlock_record'),
    ('U0128', 'unlock_record'), ('U0129', 'unlock_record'), ('U0130', 'unlock_record'),
    ('U0141', 'unlock_record'), ('U0142', 'unlock_record'), ('U0145', 'unlock_record'),
    ('U0146', 'unlock_record'), ('U0150', 'unlock_record'), ('U0161', 'unlock_record'),
    ('U0163', 'unlock_record'), ('U0169', 'unlock_record'), ('U0176', 'unlock_record'),
    ('U0177', 'unlock_record'), ('U0178', 'unlock_record'), ('U0179', 'unlock_record'),
    ('U0180', 'unlock_record'), ('U0181', 'unlock_record'), ('U0182', 'unlock_record'),
    ('U0184', 'unlock_record'), ('U0189', 'unlock_record'), ('U0190', 'unlock_record'),
    ('U0192', 'unlock_record'), ('U0197', 'unlock_record'), ('U0198', 'unlock_record'),
    ('U0204', 'unlock_record'), ('U0210', 'unlock_record'), ('U0212', 'unlock_record'),
    ('U0216', 'unlock_record')
ON CONFLICT (user_code, right_name) DO NOTHING;

-- Every demo user may change the entries of records (the lookup lists and the entry form).
INSERT INTO bo_user_right (user_code, right_name)
VALUES ('U0001', 'edit_entries'), ('U0002', 'edit_entries'), ('U0003', 'edit_entries'),
       ('U0004', 'edit_entries')
ON CONFLICT (user_code, right_name) DO NOTHING;

INSERT INTO bo_level_right (user_level, right_name)
VALUES (2, 'edit_item'), (7, 'edit_item'), (11, 'edit_item'), (18, 'edit_item')
ON CONFLICT (user_level, right_name) DO NOTHING;

-- What each category costs from each kind of site, and the categories' fees: the record form
-- recalculates a new record's amount from them and checks its charges against them.
INSERT INTO bo_charge_rate (category_code, site_kind_code, amount)
SELECT c.category_code, k.site_kind_code,
       CAST(CAST(c.category_code AS INTEGER) * 5 + CAST(k.site_kind_code AS INTEGER) * 2 + 10
            AS TEXT) || '.50'
FROM bo_category AS c
CROSS JOIN bo_site_kind AS k
WHERE 1 = 1
ON CONFLICT (category_code, site_kind_code) DO NOTHING;

INSERT INTO bo_category_fee (category_code, fee)
VALUES ('1', '12.00'), ('2', '15.00'), ('3', '25.00'), ('4', '40.00'), ('5', '18.00'),
       ('6', '22.00'), ('7', '8.00')
ON CONFLICT (category_code) DO NOTHING;
