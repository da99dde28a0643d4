-- The records of the filtered list, newest first.
--   :state      2: pending records (status New); 1: records in progress (any other status that
--               is not a completed one); 0: completed records (Delivered, Returned, Closed)
--   :form_code  a form code; anything that is no form's code (the list's "all" item sends 0)
--               means every form
--   :from_day, :to_day   the days the records were created on, texts in the yyyy-MM-dd format,
--               both days included
--   :FilterText a text the record number, subject, contact, customer or place holds (any
--               case); '' for any
SELECT r.record_key AS "Record no.",
       COALESCE(f.title, r.form_code) AS "Form",
       r.status AS "Status",
       CAST(r.created_at AS TEXT) AS "Created",
       r.subject_text AS "Subject",
       r.contact_name AS "Contact",
       r.place_name AS "Place"
FROM bo_record AS r
LEFT JOIN bo_form_setting AS f ON f.form_code = r.form_code
WHERE SUBSTR(CAST(r.created_at AS TEXT), 1, 10) >= CAST(:from_day AS TEXT)
  AND SUBSTR(CAST(r.created_at AS TEXT), 1, 10) <= CAST(:to_day AS TEXT)
  AND CASE
        WHEN :state = 2 THEN r.status = 'New'
        WHEN :state = 1 THEN r.status NOT IN ('New', 'Delivered', 'Returned', 'Closed')
        ELSE r.status IN ('Delivered', 'Returned', 'Closed')
      END
  AND (NOT EXISTS (SELECT 1 FROM bo_form_setting AS o
                   WHERE o.form_code = CAST(:form_code AS TEXT))
       OR r.form_code = CAST(:form_code AS TEXT))
  -- The typed text is found as it stands: its %, _ and ! are no wildcards.
  AND (CAST(:FilterText AS TEXT) = ''
       OR UPPER(r.record_key) LIKE '%' || REPLACE(REPLACE(REPLACE(UPPER(CAST(:FilterText AS TEXT)), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!'
       OR UPPER(r.subject_text) LIKE '%' || REPLACE(REPLACE(REPLACE(UPPER(CAST(:FilterText AS TEXT)), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!'
       OR UPPER(r.contact_name) LIKE '%' || REPLACE(REPLACE(REPLACE(UPPER(CAST(:FilterText AS TEXT)), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!'
       OR UPPER(r.customer_name) LIKE '%' || REPLACE(REPLACE(REPLACE(UPPER(CAST(:FilterText AS TEXT)), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!'
       OR UPPER(r.place_name) LIKE '%' || REPLACE(REPLACE(REPLACE(UPPER(CAST(:FilterText AS TEXT)), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!')
ORDER BY r.created_at DESC, r.record_id DESC
