-- Replaces a user's password (both enciphered) when the current one is right; gives the rows it
-- changed, so an empty answer means the change was refused.
UPDATE bo_user
SET password = :new_password
WHERE user_code = :user_code AND password = :current_password
RETURNING user_code
