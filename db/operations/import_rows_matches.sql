-- The catalogue items that the rows of a document import match, in the catalogue's order (the
-- client takes the last item of a name). :lookup is a JSON array of the rows' texts as they were
-- read, the header row's title first, e.g. ["Looked up as","Oak pallet 1200/800"]; it is split
-- with json_each (PostgreSQL's comes with the back office's functions), so a text with quotes,
-- commas, % or _ is compared exactly as it stands. Both sides are compared as the client
-- compares them: without CR, LF, tab and soft hyphen, and with - for /. The characters are
-- written as JSON escapes, which both engines read alike.
WITH marks AS (
    SELECT (SELECT c.value FROM json_each(CAST('["\r"]' AS TEXT)) AS c) AS cr,
           (SELECT c.value FROM json_each(CAST('["\n"]' AS TEXT)) AS c) AS lf,
           (SELECT c.value FROM json_each(CAST('["\t"]' AS TEXT)) AS c) AS tab,
           (SELECT c.value FROM json_each(CAST('["\u00ad"]' AS TEXT)) AS c) AS shy
),
wanted AS (
    SELECT DISTINCT
           REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(j.value AS TEXT), m.cr, ''), m.lf, ''),
                                   m.tab, ''), m.shy, ''), '/', '-') AS lookup_key
    FROM json_each(CAST(:lookup AS TEXT)) AS j
    CROSS JOIN marks AS m
)
SELECT i.item_name AS catalogue_lookup,
       i.item_code AS item_key,
       i.match_value AS match_value
FROM bo_import_item AS i
CROSS JOIN marks AS m
WHERE REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(i.item_name, m.cr, ''), m.lf, ''), m.tab, ''),
                      m.shy, ''), '/', '-') IN (SELECT w.lookup_key FROM wanted AS w)
ORDER BY i.sort_order, i.item_code
