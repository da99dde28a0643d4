-- The web address of one live data board; no row for an unknown board.
SELECT address
FROM bo_board
WHERE board_key = :board
