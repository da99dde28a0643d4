-- The sites of one kind by name; none for an unknown kind.
SELECT site_name, site_code
FROM bo_site
WHERE site_kind_code = :site_kind_code
ORDER BY site_name, site_code
