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
