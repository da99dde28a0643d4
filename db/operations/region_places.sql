-- The places of one region by name; none for an unknown region (the form asks with '--' when
-- no region is chosen).
SELECT place_name, place_code
FROM bo_region_place
WHERE region_code = :region_code
ORDER BY place_name, place_code
