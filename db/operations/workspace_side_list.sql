-- A user's appointments of the day :day (yyyy-MM-dd, the client's today) for the workspace's
-- side list, earliest first: the list shows their times of day, so another day's appointment
-- does not belong in it. One whose time is no dated stamp is kept, shown as its text.
SELECT s.desk AS desk,
       s.due_at AS due_at,
       s.subject AS subject
FROM bo_workspace_side AS s
WHERE s.user_code = :usr
  AND CASE WHEN SUBSTR(s.due_at, 5, 1) = '-' AND SUBSTR(s.due_at, 8, 1) = '-'
           THEN SUBSTR(s.due_at, 1, 10) = CAST(:day AS TEXT)
           ELSE 1 = 1 END
ORDER BY s.due_at, s.entry_id
