-- The calculation form's two rates, as fractions: the first row.
SELECT CAST(first_rate AS TEXT) AS first_rate, CAST(second_rate AS TEXT) AS second_rate
FROM bo_calculation_rate
ORDER BY row_id
LIMIT 1
