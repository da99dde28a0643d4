-- Whether the entry form may submit its entry, and why not. The mode says what changes: 0 the
-- record's key (EntryFormKeyEntry to EntryFormEntryB), 1 its caption (EntryFormEntryC to
-- EntryFormEntryD), -1 its form (EntryFormPicker to EntryFormSecondPicker). The record is the
-- one with the key in EntryFormKeyEntry, in the form EntryFormPicker names (in any form when it
-- names none). entry_state: '0' may go ahead, '1' no such record, '2' the new key is taken, '3'
-- the new form is not a form or is the same, '4' nothing to change; allowed 'Y' or 'N'.
SELECT x.entry_state, CASE WHEN x.entry_state = '0' THEN 'Y' ELSE 'N' END AS allowed
FROM (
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
