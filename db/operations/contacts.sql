-- The people the organisation deals with, by name.
SELECT contact_name, contact_code
FROM bo_contact
ORDER BY contact_name, contact_code
