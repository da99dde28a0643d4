-- Saves a record's catalogue item and its variant, by the record's id as text, with the names
-- the record form's save sends them under. The codes sent for "none" ('0', '-1', '--' or an
-- empty text) are stored as the empty text. Gives the record's id and the codes stored; no row
-- when there is no such record or another user holds it open in a record form (whose save
-- would undo this one), and then nothing is written.
UPDATE bo_record
SET item_code = CASE WHEN CAST(:Dropdown4Entry AS TEXT) IN ('0', '-1', '--') THEN ''
                     ELSE CAST(:Dropdown4Entry AS TEXT) END,
    variant_code = CASE WHEN CAST(:Dropdown5Entry AS TEXT) IN ('0', '-1', '--') THEN ''
                        ELSE CAST(:Dropdown5Entry AS TEXT) END
WHERE CAST(record_id AS TEXT) = CAST(:record_id AS TEXT)
  AND NOT EXISTS (
      SELECT 1 FROM bo_record_lock AS l
      WHERE CAST(l.record_id AS TEXT) = CAST(:record_id AS TEXT)
        AND l.user_code <> CAST(:user_code AS TEXT))
RETURNING record_id, item_code, variant_code
