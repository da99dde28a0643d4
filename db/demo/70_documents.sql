-- The document records of the forms, which the document issue view loads: Order (A) has both
-- parties in full (the customer's name holds the tax id's marker inside a word), Payment (B)
-- lacks the issuer's tax id line and writes the customer's address without its marker, and
-- Delivery (C) names an issue mode, a currency and a tax regime that no catalogue line holds.
-- The other forms have no document record.
INSERT INTO bo_document_record (form_code, issuer, issuer_address, customer, customer_email,
                                issue_mode, currency, customer_regime)
VALUES
    ('A',
'ISSUER DATA:
Name: Northwind Trading Ltd
TIN GB-284 5519 03',
     '12 Quay Street, Bristol BS1 4DJ',
'CUSTOMER DATA:
Name: AUSTIN MOTORS LIMITED
TIN GB-771 2093 48
Address for deliveries: Unit 4, Dock Road, Liverpool L20 8EF',
     'accounts@austin-motors.example', 'Normal issue', 'GBP', 'R02'),
    ('B',
'ISSUER DATA:
Name: Northwind Trading Ltd',
     '12 Quay Street, Bristol BS1 4DJ',
'CUSTOMER DATA:
Name: Café Lumière SARL
TIN FR-40 303 265 045
8 rue des Lilas, 69003 Lyon',
     'compta@cafe-lumiere.example', 'Issue without connection', 'EUR', 'R08'),
    ('C',
'ISSUER DATA:
Name: Northwind Trading Ltd
TIN GB-284 5519 03',
     '12 Quay Street, Bristol BS1 4DJ',
'CUSTOMER DATA:
Name: Harbour Freight BV
TIN NL-8521 44 907 B01
Address for deliveries: Kade 17, 3011 Rotterdam',
     'inbox@harbour-freight.example', 'Express', 'XAU', 'R99')
ON CONFLICT (form_code) DO NOTHING;

-- The catalogue of the document import: the items of the sample delivery lines
-- (deploy/samples/delivery-lines.html) and of the sample workbook
-- (deploy/samples/order-lines.xlsx).
-- "Returnable crate, blue" of the delivery lines and "Gift wrap, gold" of the workbook are in
-- no catalogue, so they show red.
INSERT INTO bo_import_item (item_code, item_name, match_value, sort_order)
VALUES
    ('PAL-1208', 'Oak pallet 1200/800', '1250.00', 10),
    ('FLM-0500', 'Stretch film & core', '18.40', 20),
    ('CRN-0050', 'Corner board 50 mm', '0.35', 30),
    ('STR-1200', 'Strapping coil 12 mm', '42.50', 40),
    ('LBL-0100', 'Pallet label roll', '3.20', 50)
ON CONFLICT (item_code) DO NOTHING;
