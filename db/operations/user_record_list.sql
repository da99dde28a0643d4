-- The records of a user: each record that has a history entry by the user, the newest first (then
-- by key, and by form within a key, which only a form makes unique), at most :row_limit of them. The
-- record actions view reads the record number, the id, record_kind and the status; the
-- workspace shows columns 1 to 4 and 7 to 12 under their names and reads the mark, the colour
-- and the mode code (record_kind) apart.
SELECT COALESCE(w.mark, '') AS mark,
       r.record_key AS "Record no.",
       CAST(r.record_id AS TEXT) AS "Id",
       r.status AS "Status",
       COALESCE(w.state, '') AS "State",
       COALESCE(w.colour, '') AS record_colour,
       r.form_code AS record_kind,
       COALESCE(w.duration, '') AS "Duration",
       r.customer_name AS "Customer",
       r.place_name AS "Place",
       r.subject_text AS "Subject",
       r.form_type_name AS "Form type",
       CAST(r.created_at AS TEXT) AS "Created"
FROM bo_record AS r
LEFT JOIN bo_workspace_value AS w ON w.record_id = r.record_id
WHERE EXISTS (SELECT 1 FROM bo_record_history AS h
              WHERE h.record_id = r.record_id AND h.user_code = :usr)
ORDER BY r.created_at DESC, r.record_key, r.form_code
LIMIT CAST(:row_limit AS INTEGER)
