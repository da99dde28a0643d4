-- Whether a user may unlock records: may_unlock 'Y' for a user with the 'unlock_record'
-- right, else 'N'. The unlock checks the right again.
SELECT CASE WHEN EXISTS (SELECT 1 FROM bo_user_right AS g
                         WHERE g.user_code = CAST(:user_code AS TEXT)
                           AND g.right_name = 'unlock_record')
            THEN 'Y' ELSE 'N' END AS may_unlock
