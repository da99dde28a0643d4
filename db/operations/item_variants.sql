-- The variants an item can come in, in their order.
SELECT variant_name, variant_code
FROM bo_item_variant
ORDER BY sort_order, variant_code
