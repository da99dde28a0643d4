-- The periods a record can be booked to, in calendar order.
SELECT period_name
FROM bo_period
ORDER BY sort_order, period_name
