-- Keeps a settings text that a user sent from a record form, stamped with its arrival.
INSERT INTO bo_form_setting_upload (setting)
VALUES (:setting)
