-- The services' demo data: the field definitions of the record form's Paste data (the sample
-- text deploy/sample_order.txt fills them), and the catalogue items that the demo users rank by
-- distance from a position, labelled as the demo position service (backdesk-service-peers)
-- labels its items.

-- Patterns are PCRE2 over the upper-cased, accent-free clipboard text; each label pattern is
-- followed by " *: *(.*)", the rest of the label's line. Two rows fill the phone entry: a
-- phone number wins over a mobile one. The order number keeps only its digits; the customer goes
-- into the contact entry.
INSERT INTO bo_field_definition (sort_order, label_pattern, value_pattern, target)
VALUES
    (10, '\bREFERENCE', '', 'Sec7Entry1'),
    (20, '\bORDER NO\.?', '(\d+)', 'Sec10Entry'),
    (30, '\bCUSTOMER', '', 'Dropdown2Entry'),
    (40, '\bPHONE', '', 'Sec11Entry1'),
    (50, '\bMOBILE', '', 'Sec11Entry1'),
    (60, '\bE-?MAIL', '', 'Sec11Entry2'),
    (70, '\bADDRESS', '', 'Sec9Entry'),
    (80, '\bREGION', '', 'Sec9Picker'),
    (90, '\bDELIVERY', '', 'Sec6Picker'),
    (100, '\bCATEGORY', '', 'Sec13Picker'),
    (110, '\bPICK-UP AT', '', 'Sec15Picker'),
    (120, '\bNOTE', '', 'Sec15Entry3')
ON CONFLICT (sort_order) DO NOTHING;

-- The demo user's ranked items: four take part, one is listed without a distance (not in the
-- ranking), one has no labelled item in the service's reply, and one names no catalogue item.
INSERT INTO bo_soap_catalog (user_code, sort_order, in_ranking, variant_name, item_name)
VALUES
    ('U0001', 1, 'Y', 'STANDARD', 'ELECTRIC KETTLE WHITE 102'),
    ('U0001', 2, 'Y', 'ECONOMY', 'TOASTER BLACK 105'),
    ('U0001', 3, 'Y', 'PREMIUM', 'COFFEE MAKER CHROME 110'),
    ('U0001', 4, 'N', 'REFURBISHED', 'DESK LAMP OAK 103'),
    ('U0001', 5, 'Y', 'ASSEMBLED', 'OFFICE CHAIR BLACK 110'),
    ('U0001', 6, 'Y', 'SINGLE', 'BLENDER RED 101'),
    ('U0001', 7, 'Y', 'GIFT', 'GIFT CARD 50')
ON CONFLICT (user_code, sort_order) DO NOTHING;

-- The twin desks rank the same items, so that their order 100104 (record form demo data) offers
-- them in its ranked list.
WITH desk (user_code) AS (VALUES ('U0003'), ('U0004'))
INSERT INTO bo_soap_catalog (user_code, sort_order, in_ranking, variant_name, item_name)
SELECT d.user_code, c.sort_order, c.in_ranking, c.variant_name, c.item_name
FROM bo_soap_catalog AS c
CROSS JOIN desk AS d
WHERE c.user_code = 'U0001'
ON CONFLICT (user_code, sort_order) DO NOTHING;
