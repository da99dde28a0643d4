-- The dynamic list's records, all created on the demo's own day (moved to today), so that the list's
-- default range shows them. D-1001 and D-1006 are confirmed (light green); D-1002 and D-1005
-- are closed and not confirmed (red); D-1003 and D-1004 are open (closed on 1900-01-01, white).
-- D-1004 and D-1005 have a file, which a second tap saves; the others open their address.
INSERT INTO bo_dynamic_item (item_id, subject, reference, amount, created_at, closed_at,
                             target_address)
VALUES
    ('D-1001', 'Pallet delivery', 'PO/2026/118', 1250, '2026-03-09 08:05:00',
     '2026-03-09 11:40:00', 'PO/2026/118'),
    ('D-1002', 'Cold store check', 'QC/2026/044', 310.5, '2026-03-09 08:45:00',
     '2026-03-09 12:10:00', 'QC/2026/044'),
    ('D-1003', 'Dock B repair', 'WO/2026/207', 880, '2026-03-09 09:20:00',
     '1900-01-01 00:00:00', 'WO 2026 207 & parts'),
    ('D-1004', 'Customs papers', 'CU/2026/019', 42, '2026-03-09 10:00:00',
     '1900-01-01 00:00:00', ''),
    ('D-1005', 'Delivery note', 'DN/2026/733', 96.25, '2026-03-09 10:30:00',
     '2026-03-09 13:00:00', ''),
    ('D-1006', 'Return of crates', 'RT/2026/012', 75, '2026-03-09 11:15:00',
     '1900-01-01 00:00:00', 'RT/2026/012')
ON CONFLICT (item_id) DO NOTHING;

-- A record's first flag is its flag; D-1001's second one is not read.
INSERT INTO bo_dynamic_flag (item_id, position, flag_text)
VALUES ('D-1001', 1, 'Y'), ('D-1001', 2, 'N'), ('D-1004', 1, 'FILE'), ('D-1005', 1, 'file'),
       ('D-1006', 1, 'Y')
ON CONFLICT (item_id, position) DO NOTHING;

INSERT INTO bo_dynamic_file (item_id, position, file_contents)
VALUES ('D-1004', 1, 'Customs papers CU/2026/019: export declaration for 12 crates, cleared.'),
       ('D-1005', 1, 'Delivery note DN/2026/733: 4 pallets delivered to dock A, signed by the driver.')
ON CONFLICT (item_id, position) DO NOTHING;
