-- The colour of a tile code, as the tile list gives it; no row for an unknown code.
SELECT colour AS tile_colour
FROM bo_summary_tile
WHERE code = :colour_code
