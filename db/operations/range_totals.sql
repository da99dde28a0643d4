-- The totals of every tile for the items stamped within [:range_start, :range_end] (texts in the
-- yyyy-MM-dd HH:mm:ss format, which sorts as it reads). Every tile has a row, 0 when nothing
-- falls in the range. The demo's items, which have no date, count as stamped on the range's last
-- day at their time of day.
--   :mode  which tiles: 0 (the whole number the summary sends) or the text '0' (the refreshing
--          board's first option) for every tile; a form's code for the tiles that count that
--          form (bo_summary_tile_form). Read as text, so both engines take either kind.
-- Columns: the tile's name, its total, how many items it counted, the time (HH:mm) of the first
-- and of the last of them ('' for none), and the tile's colour, which the board paints the row
-- with. The summary reads name and total_value by name; the board shows the first five.
SELECT tile.name AS name,
       CAST(COALESCE(SUM(item.quantity), 0) AS TEXT) AS total_value,
       CAST(COUNT(item.quantity) AS TEXT) AS entry_count,
       COALESCE(MIN(SUBSTR(item.stamped_at, 12, 5)), '') AS first_time,
       COALESCE(MAX(SUBSTR(item.stamped_at, 12, 5)), '') AS last_time,
       tile.colour AS row_colour
FROM bo_summary_tile AS tile
LEFT JOIN (SELECT entry.tile_code AS tile_code, entry.entry_at AS stamped_at,
                  entry.quantity AS quantity
           FROM bo_summary_entry AS entry
           WHERE entry.entry_at >= :range_start
             AND entry.entry_at <= :range_end
           UNION ALL
           SELECT demo.tile_code, SUBSTR(:range_end, 1, 10) || ' ' || demo.entry_time,
                  demo.quantity
           FROM bo_summary_demo_entry AS demo
           WHERE SUBSTR(:range_end, 1, 10) || ' ' || demo.entry_time >= :range_start
             AND SUBSTR(:range_end, 1, 10) || ' ' || demo.entry_time <= :range_end) AS item
       ON item.tile_code = tile.code
WHERE CAST(:mode AS TEXT) = '0'
   OR tile.code IN (SELECT chosen.tile_code FROM bo_summary_tile_form AS chosen
                    WHERE chosen.form_code = CAST(:mode AS TEXT))
GROUP BY tile.code, tile.name, tile.colour, tile.sort_order
ORDER BY tile.sort_order, tile.code
