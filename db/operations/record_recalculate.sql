-- The amounts a record of a category costs: the rate for its pick-up site kind, the rate for
-- its drop-off site kind and the category's fee, as decimal texts ('0' where none is set). The
-- form takes the largest. The form, surcharge and recalculation flag are sent along and not
-- used by these rates.
SELECT COALESCE((SELECT r.amount FROM bo_charge_rate AS r
                 WHERE r.category_code = CAST(:category_code AS TEXT)
                   AND r.site_kind_code = CAST(:pickup_site_kind_code AS TEXT)), '0') AS pickup,
       COALESCE((SELECT r.amount FROM bo_charge_rate AS r
                 WHERE r.category_code = CAST(:category_code AS TEXT)
                   AND r.site_kind_code = CAST(:dropoff_site_kind_code AS TEXT)), '0') AS dropoff,
       COALESCE((SELECT f.fee FROM bo_category_fee AS f
                 WHERE f.category_code = CAST(:category_code AS TEXT)), '0') AS fee
