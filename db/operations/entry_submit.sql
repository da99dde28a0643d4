-- Submits the entry form's entry: runs the entry check again (see entry_check) and keeps it
-- with the inputs; only an entry the check allows changes the record (its key, caption or form
-- by the mode): the one record of the key in the form named, never one that another user holds,
-- and only for a user with the 'edit_entries' right. Gives the check it acted on, so that a refusal reaches the user.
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
        WHEN CAST(:EntryFormPicker AS TEXT) IN ('0', '--')
            THEN '5'
        WHEN NOT EXISTS (SELECT 1 FROM bo_user_right AS g
                         WHERE g.user_code = CAST(:user_code AS TEXT)
                           AND g.right_name = 'edit_entries')
            THEN '7'
        WHEN NOT EXISTS (SELECT 1 FROM bo_record AS r
                         WHERE r.record_key = CAST(:EntryFormKeyEntry AS TEXT)
                           AND r.form_code = CAST(:EntryFormPicker AS TEXT))
            THEN '1'
        WHEN EXISTS (SELECT 1 FROM bo_record AS r
                     JOIN bo_record_lock AS l ON l.record_id = r.record_id
                     WHERE r.record_key = CAST(:EntryFormKeyEntry AS TEXT)
                       AND r.form_code = CAST(:EntryFormPicker AS TEXT)
                       AND l.user_code <> CAST(:user_code AS TEXT))
            THEN '6'
        WHEN CAST(:KeyModeSwitch AS INTEGER) = 0
             AND CAST(:EntryFormEntryB AS TEXT) IN ('', '0', CAST(:EntryFormKeyEntry AS TEXT))
            THEN '4'
        WHEN CAST(:KeyModeSwitch AS INTEGER) = 0
             AND EXISTS (SELECT 1 FROM bo_record AS r
                         WHERE r.record_key = CAST(:EntryFormEntryB AS TEXT)
                           AND r.form_code = CAST(:EntryFormPicker AS TEXT))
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
  AND bo_record.form_code = s.form_code;

SELECT s.entry_state, s.allowed,
       CASE s.entry_state
           WHEN '1' THEN 'No record of this form has the key ' || CAST(:EntryFormKeyEntry AS TEXT)
                         || '; nothing was changed.'
           WHEN '2' THEN 'The key ' || CAST(:EntryFormEntryB AS TEXT)
                         || ' is taken in this form; nothing was changed.'
           WHEN '3' THEN 'The new form is no form, or the form the record has; nothing was changed.'
           WHEN '4' THEN 'The entry changes nothing.'
           WHEN '5' THEN 'Choose the form of the record; nothing was changed.'
           WHEN '6' THEN 'The record is open for editing by '
                         || COALESCE((SELECT MAX(u.full_name) FROM bo_user AS u
                                      JOIN bo_record_lock AS l ON l.user_code = u.user_code
                                      JOIN bo_record AS r ON r.record_id = l.record_id
                                      WHERE r.record_key = CAST(:EntryFormKeyEntry AS TEXT)
                                        AND r.form_code = CAST(:EntryFormPicker AS TEXT)),
                                     'another user')
                         || '; nothing was changed.'
           WHEN '7' THEN 'You may not change records by an entry; nothing was changed.'
           ELSE ''
       END AS message
FROM bo_entry_submission AS s
JOIN bo_counter AS c ON c.counter_name = 'entry_submission' AND c.last_value = s.submission_id
