-- The total of every tile for the items stamped within [:range_start, :range_end] (texts in the
-- yyyy-MM-dd HH:mm:ss format, which sorts as it reads). Every tile has a row, 0 when nothing
-- falls in the range. :mode 0 counts every desk; no other mode exists yet. The demo's items,
-- which have no date, count as stamped on the range's last day at their time of day.
SELECT tile.name AS name,
       CAST(COALESCE(SUM(entry.quantity), 0)
            + (SELECT COALESCE(SUM(demo.quantity), 0)
               FROM bo_summary_demo_entry AS demo
               WHERE demo.tile_code = tile.code
                 AND SUBSTR(:range_end, 1, 10) || ' ' || demo.entry_time >= :range_start
                 AND SUBSTR(:range_end, 1, 10) || ' ' || demo.entry_time <= :range_end)
            AS TEXT) AS total_value
FROM bo_summary_tile AS tile
LEFT JOIN bo_summary_entry AS entry
       ON entry.tile_code = tile.code
      AND entry.entry_at >= :range_start
      AND entry.entry_at <= :range_end
WHERE :mode = 0
GROUP BY tile.code, tile.name, tile.sort_order
ORDER BY tile.sort_order, tile.code
