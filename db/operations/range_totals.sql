-- The total of every tile for the items stamped within [:range_start, :range_end] (texts in the
-- yyyy-MM-dd HH:mm:ss format, which sorts as it reads). Every tile has a row, 0 when nothing
-- falls in the range. :mode 0 counts every desk; no other mode exists yet.
SELECT tile.name AS name,
       CAST(COALESCE(SUM(entry.quantity), 0) AS TEXT) AS total_value
FROM bo_summary_tile AS tile
LEFT JOIN bo_summary_entry AS entry
       ON entry.tile_code = tile.code
      AND entry.entry_at >= :range_start
      AND entry.entry_at <= :range_end
WHERE :mode = 0
GROUP BY tile.code, tile.name, tile.sort_order
ORDER BY tile.sort_order, tile.code
