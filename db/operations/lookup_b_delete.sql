-- Deletes an open B entry of the record that the five record keys name: it leaves the list,
-- kept with who deleted it.
UPDATE bo_sub_entry
SET entry_state = 'deleted', changed_by = CAST(:deleted_by AS TEXT)
WHERE entry_id = CAST(:choice_code AS INTEGER) AND list_kind = 'B' AND entry_state = 'open'
  AND record_id IN (SELECT r.record_id FROM bo_record AS r
                    WHERE r.form_code = CAST(:form_code AS TEXT)
                      AND r.record_key = CAST(:record_key AS TEXT))
