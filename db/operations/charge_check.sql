-- Says what a new record would be charged: the category, the site kind of the charge and its
-- rate, or that no rate is set. One row; its first cell is shown to the user. The form, zone,
-- recalculation flag and surcharge are sent along and not used by these rates.
SELECT COALESCE((SELECT c.category_name FROM bo_category AS c
                 WHERE c.category_code = CAST(:category_code AS TEXT)), 'This category')
       || ' from '
       || COALESCE((SELECT k.site_kind_name FROM bo_site_kind AS k
                    WHERE k.site_kind_code = CAST(:charge_code AS TEXT)), 'this kind of site')
       || COALESCE(': ' || (SELECT r.amount FROM bo_charge_rate AS r
                             WHERE r.category_code = CAST(:category_code AS TEXT)
                               AND r.site_kind_code = CAST(:charge_code AS TEXT))
                        || ' per record (amount entered: ' || CAST(:amount AS TEXT) || ').',
                   ' has no rate set.') AS charge
