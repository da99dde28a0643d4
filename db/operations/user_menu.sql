-- The side menu of a user: the entries the user's level reaches, in menu order, every key as
-- text. An unknown user gets no entries.
SELECT CAST(e.menu_key AS TEXT) AS id, CAST(e.parent_key AS TEXT) AS parent, e.caption,
       e.target
FROM bo_menu_entry AS e
WHERE e.min_level <= (SELECT MAX(u.user_level) FROM bo_user AS u WHERE u.user_code = :user_code)
ORDER BY e.sort_order, e.entry_id
