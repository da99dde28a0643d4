-- The rows of a user and scope, given only to whoever knows the password: :password is the typed
-- password, enciphered as the stored one is. A known user and scope with a wrong password gets
-- one row whose password is empty and which holds nothing of the user, so that the client can
-- tell a wrong password from an unknown account.
SELECT user_code, user_name, full_name, password, scope, endpoint_set, socket_host, avatar_user,
       info_user, user_level, messaging_id, summary_flag
FROM (
    SELECT row_id AS sort_key, user_code, login_name AS user_name, full_name, password, scope,
           endpoint_set, socket_host, avatar_user, info_user, user_level, messaging_id,
           summary_flag
    FROM bo_user
    WHERE login_name = :user AND scope = :scope AND password = :password
    UNION ALL
    SELECT 0, '', '', '', '', '', '', '', '', '', 0, '', ''
    WHERE EXISTS (SELECT 1 FROM bo_user WHERE login_name = :user AND scope = :scope)
      AND NOT EXISTS (SELECT 1 FROM bo_user
                      WHERE login_name = :user AND scope = :scope AND password = :password)
) AS matches
ORDER BY sort_key
