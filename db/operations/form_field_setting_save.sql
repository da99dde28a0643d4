-- Keeps a field setting that a user set in the record form's settings popup: the field (a
-- control of the form, or a setting of the printed form that none shows), its value and an
-- extra value (empty when none). The latest setting of a field replaces the one before.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_field_setting (field_name, field_value, field_extra, set_at)
VALUES (CAST(:field_name AS TEXT), CAST(:field_value AS TEXT), CAST(:field_extra AS TEXT), :now)
ON CONFLICT (field_name) DO UPDATE
SET field_value = excluded.field_value, field_extra = excluded.field_extra,
    set_at = excluded.set_at
