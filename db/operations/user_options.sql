-- The connection options of a user, for whoever knows the password (:password enciphered as the
-- stored one is); one row per desk of the user.
SELECT endpoint_set, socket_host, password
FROM bo_user
WHERE login_name = :user AND password = :password
ORDER BY row_id
