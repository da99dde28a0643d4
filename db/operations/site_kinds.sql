-- The kinds of site goods are picked up from or dropped off at, in their order.
SELECT site_kind_name, site_kind_code
FROM bo_site_kind
ORDER BY sort_order, site_kind_code
