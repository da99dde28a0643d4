-- The organisation the back office serves.
SELECT organisation_code, name
FROM bo_organisation
ORDER BY organisation_code
