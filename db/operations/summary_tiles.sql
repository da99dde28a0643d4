-- The tiles of the home view, in their order.
SELECT code, name, image, colour
FROM bo_summary_tile
ORDER BY sort_order, code
