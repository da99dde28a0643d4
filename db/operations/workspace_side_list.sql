-- A user's appointments for the workspace's side list, earliest first.
SELECT s.desk AS desk,
       s.due_at AS due_at,
       s.subject AS subject
FROM bo_workspace_side AS s
WHERE s.user_code = :usr
ORDER BY s.due_at, s.entry_id
