-- The categories of goods, in their order.
SELECT category_name, category_code
FROM bo_category
ORDER BY sort_order, category_code
