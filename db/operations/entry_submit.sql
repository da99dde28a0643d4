-- Submits the entry form's entry: runs the entry check again (see entry_check) and keeps it
-- with the inputs; only an entry the check allows changes the record (its key, caption or form
-- by the mode). Gives the check it acted on, so that a refusal reaches the user.
-- :now, the client's clock (yyyy-MM-dd HH:mm:ss, local time), stamps what it writes.
INSERT INTO bo_counter (counter_name, last_value)
VALUES ('entry_submission', 0)
ON CONFLICT (counter_name) DO NOTHING;

UPDATE bo_counter SET last_value = last_value + 1 WHERE counter_name = 'entry_submission';

INSERT INTO bo_entry_submission (submission_id, user_code, entry_mode, record_key, new_key,
                                 caption, new_caption, form_code, new_form_code, entry_state,
                                 allowed, submitted_at)
SELECT c.last_value, CAST(:user_code AS TEXT), CAST(:KeyModeSwitch AS INTEGER),
       CAST(:EntryFormKeyEntry AS TEXT), CAST(:EntryFormEntryB AS TEXT),
       CAST(:EntryFormEntryC AS TEXT), CAST(:EntryFormEntryD AS TEXT),
       CAST(:EntryFormPicker AS TEXT), CAST(:EntryFormSecondPicker AS TEXT), x.entry_state,
       CASE WHEN x.entry_state = '0' THEN 'Y' ELSE 'N' END, :now
FROM bo_counter AS c
CROSS JOIN (
    SELECT CASE
        WHEN NOT EXISTS (SELECT 1 FROM bo_record AS r
                         WHERE r.record_key = CAST(:EntryFormKeyEntry AS TEXT)
                           AND (r.form_code = CAST(:EntryFormPicker AS TEXT)
                                OR CAST(:EntryFormPicker AS TEXT) IN ('0', '--')))
            THEN '1'
        WHEN CAST(:KeyModeSwitch AS INTEGER) = 0
             AND CAST(:EntryFormEntryB AS TEXT) IN ('', '0', CAST(:EntryFormKeyEntry AS TEXT))
            THEN '4'
        WHEN CAST(:KeyModeSwitch AS INTEGER) = 0
             AND EXISTS (SELECT 1 FROM bo_record AS r
                         WHERE r.record_key = CAST(:EntryFormEntryB AS TEXT)
                           AND (r.form_code = CAST(:EntryFormPicker AS TEXT)
                                OR CAST(:EntryFormPicker AS TEXT) IN ('0', '--')))
            THEN '2'
        WHEN CAST(:KeyModeSwitch AS INTEGER) = 1
             AND CAST(:EntryFormEntryD AS TEXT) IN ('0', CAST(:EntryFormEntryC AS TEXT))
            THEN '4'
        WHEN CAST(:KeyModeSwitch AS INTEGER) = -1
             AND (CAST(:EntryFormSecondPicker AS TEXT) = CAST(:EntryFormPicker AS TEXT)
                  OR NOT EXISTS (SELECT 1 FROM bo_form_setting AS f
                                 WHERE f.form_code = CAST(:EntryFormSecondPicker AS TEXT)))
            THEN '3'
        ELSE '0'
    END AS entry_state
) AS x
WHERE c.counter_name = 'entry_submission';

UPDATE bo_record
SET record_key = CASE WHEN s.entry_mode = 0 THEN s.new_key ELSE bo_record.record_key END,
    caption = CASE WHEN s.entry_mode = 1 THEN s.new_caption ELSE bo_record.caption END,
    form_code = CASE WHEN s.entry_mode = -1 THEN s.new_form_code ELSE bo_record.form_code END
FROM bo_entry_submission AS s
JOIN bo_counter AS c ON c.counter_name = 'entry_submission' AND c.last_value = s.submission_id
WHERE s.allowed = 'Y' AND bo_record.record_key = s.record_key
  AND (bo_record.form_code = s.form_code OR s.form_code IN ('0', '--'));

SELECT s.entry_state, s.allowed
FROM bo_entry_submission AS s
JOIN bo_counter AS c ON c.counter_name = 'entry_submission' AND c.last_value = s.submission_id
