-- The picture of a user (the user table's avatar_user), as Base64 of its bytes; no row when the
-- user has none.
SELECT image
FROM bo_user_avatar
WHERE avatar_user = :avatar_user
