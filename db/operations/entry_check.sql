-- Whether the entry form may submit its entry, and why not. The mode says what changes: 0 the
-- record's key (EntryFormKeyEntry to EntryFormEntryB), 1 its caption (EntryFormEntryC to
-- EntryFormEntryD), -1 its form (EntryFormPicker to EntryFormSecondPicker). The record is the
-- one with the key in EntryFormKeyEntry, in the form EntryFormPicker names: a key is unique
-- only within its form, so no form named ('0' or '--') names no record. entry_state: '0' may go
-- ahead, '1' no such record, '2' the new key is taken, '3' the new form is not a form or is the
-- same, '4' nothing to change, '5' no form named, '6' another user holds the record, '7' the
-- user lacks the 'edit_entries' right; allowed 'Y' or 'N'.
SELECT x.entry_state, CASE WHEN x.entry_state = '0' THEN 'Y' ELSE 'N' END AS allowed,
       CASE x.entry_state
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
FROM (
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
