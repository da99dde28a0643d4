-- The dynamic list's two runs, told apart by the parameters they send: each statement runs only
-- for the request that carries its :? names.
--
-- The records of the dynamic list created within a range, newest first. Each parameter is
-- named after the control of the list that supplies it:
--   :?FilterText       a text the subject or the reference holds (any case); '' for any
--   :?FromDatePicker, :?ToDatePicker   the range, texts in the yyyy-MM-dd HH:mm:ss format
-- The first column is the record's identifier, the second its subject and the last its closing
-- date (1900-01-01 00:00:00 while it is open); the reference names the files saved for it.
SELECT d.item_id AS "Record",
       d.subject AS "Subject",
       d.reference AS "Reference",
       CAST(d.amount AS TEXT) AS "Amount",
       d.created_at AS "Created",
       d.closed_at AS "Closed"
FROM bo_dynamic_item AS d
WHERE d.created_at >= CAST(:?FromDatePicker AS TEXT)
  AND d.created_at <= CAST(:?ToDatePicker AS TEXT)
  -- The typed text is found as it stands: its %, _ and ! are no wildcards.
  AND (CAST(:?FilterText AS TEXT) = ''
       OR UPPER(d.subject) LIKE '%' || REPLACE(REPLACE(REPLACE(UPPER(CAST(:?FilterText AS TEXT)), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!'
       OR UPPER(d.reference) LIKE '%' || REPLACE(REPLACE(REPLACE(UPPER(CAST(:?FilterText AS TEXT)), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!')
ORDER BY d.created_at DESC, d.item_id;

-- The flags of the records that :?id_list names, first flag of a record first. :?id_list is a
-- JSON array of the identifiers as texts, e.g. ["D-1001","D-1002"]; [] for none. It is split
-- into its identifiers once (json_each, which PostgreSQL gets from the back office's functions)
-- and the flags are found by their key, so the run grows with the records and an identifier
-- with quotes, commas, % or _ is matched exactly as it stands.
SELECT f.item_id AS id,
       f.flag_text AS flag_text
FROM bo_dynamic_flag AS f
WHERE f.item_id IN (SELECT j.value FROM json_each(CAST(:?id_list AS TEXT)) AS j)
ORDER BY f.item_id, f.position
