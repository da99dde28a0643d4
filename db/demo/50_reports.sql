-- The reports' demo data: the calculation form's rates. Demo files may run again on an installed
-- back office, so they leave rows that are already there alone.
INSERT INTO bo_calculation_rate (row_id, first_rate, second_rate)
VALUES (1, 0.2, 0.01)
ON CONFLICT (row_id) DO NOTHING;
