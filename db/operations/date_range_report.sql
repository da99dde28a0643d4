-- The records of the date-range report, newest first. Each parameter is named after the control
-- of the report that supplies it:
--   :SearchEntry       a text the record number, subject or contact holds (any case); '' for any
--   :OptionPicker      a form code; anything that is no form's code (the report's "all" item, 0)
--                      means every form
--   :FromDatePicker, :ToDatePicker   the range, texts in the yyyy-MM-dd HH:mm:ss format
--   :ChoicePicker      a mode's text; anything that is no mode's text means every mode
--   :FirstFlagSwitch   1: new records only
--   :SecondFlagSwitch  1: records someone holds open only
--   :ThirdFlagSwitch   1: records with field changes only
--   :ShortEntry        a region code; 0 for every region
-- The report shows the column names as its captions. The first column is the form's code, the
-- sixth the form's title and the eighth the record number, which the report opens the record
-- form with.
SELECT r.form_code AS "Form code",
       CAST(r.created_at AS TEXT) AS "Created",
       r.status AS "Status",
       r.subject_text AS "Subject",
       r.contact_name AS "Contact",
       COALESCE(f.title, r.form_code) AS "Form",
       COALESCE(c.choice_text, '') AS "Mode",
       r.record_key AS "Record no."
FROM bo_record AS r
LEFT JOIN bo_form_setting AS f ON f.form_code = r.form_code
LEFT JOIN bo_choice AS c ON c.choice_code = r.choice_code
WHERE CAST(r.created_at AS TEXT) >= CAST(:FromDatePicker AS TEXT)
  AND CAST(r.created_at AS TEXT) <= CAST(:ToDatePicker AS TEXT)
  -- The typed text is found as it stands: its %, _ and ! are no wildcards.
  AND (CAST(:SearchEntry AS TEXT) = ''
       OR r.record_key LIKE '%' || REPLACE(REPLACE(REPLACE(CAST(:SearchEntry AS TEXT), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!'
       OR UPPER(r.subject_text) LIKE '%' || REPLACE(REPLACE(REPLACE(UPPER(CAST(:SearchEntry AS TEXT)), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!'
       OR UPPER(r.contact_name) LIKE '%' || REPLACE(REPLACE(REPLACE(UPPER(CAST(:SearchEntry AS TEXT)), '!', '!!'), '%', '!%'), '_', '!_')
                 || '%' ESCAPE '!')
  AND (NOT EXISTS (SELECT 1 FROM bo_form_setting AS o
                   WHERE o.form_code = CAST(:OptionPicker AS TEXT))
       OR r.form_code = CAST(:OptionPicker AS TEXT))
  AND (NOT EXISTS (SELECT 1 FROM bo_choice AS m WHERE m.choice_text = CAST(:ChoicePicker AS TEXT))
       OR r.choice_code IN (SELECT m.choice_code FROM bo_choice AS m
                            WHERE m.choice_text = CAST(:ChoicePicker AS TEXT)))
  AND (:FirstFlagSwitch = 0 OR r.status = 'New')
  AND (:SecondFlagSwitch = 0
       OR EXISTS (SELECT 1 FROM bo_record_lock AS l WHERE l.record_id = r.record_id))
  AND (:ThirdFlagSwitch = 0
       OR EXISTS (SELECT 1 FROM bo_record_change AS ch WHERE ch.record_id = r.record_id))
  AND (CAST(:ShortEntry AS TEXT) = '0' OR r.region_code = CAST(:ShortEntry AS TEXT))
ORDER BY r.created_at DESC, r.record_id DESC
