-- Keeps a settings text that a user sent from a record form, stamped with its arrival.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_form_setting_upload (setting, uploaded_at)
VALUES (:setting, :now)
