-- The units of one site (docks, counters, lockers), in their order; none for an unknown site.
SELECT unit_name, unit_code
FROM bo_site_unit
WHERE site_code = :site_code
ORDER BY sort_order, unit_name
