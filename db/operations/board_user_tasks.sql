-- The open tasks of a user, for the refreshing board's first list: every task of :user_code, the
-- soonest due first. The board shows every column under its name.
SELECT task.task_no AS "No.",
       task.subject AS "Task",
       SUBSTR(task.due_at, 1, 16) AS "Due",
       task.state AS "State"
FROM bo_board_task AS task
WHERE task.user_code = :user_code
ORDER BY task.due_at, task.task_no
