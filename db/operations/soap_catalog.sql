-- The catalogue items that the user's record form ranks by distance, in the user's order.
SELECT in_ranking, variant_name, item_name
FROM bo_soap_catalog
WHERE user_code = :user_code
ORDER BY sort_order
