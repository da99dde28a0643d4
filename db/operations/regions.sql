-- The regions the organisation serves.
SELECT region_name, region_code
FROM bo_region
ORDER BY sort_order, region_code
