-- The demo side menu: every screen of the home page is reached from it, three captions open
-- record forms, and the archive branch goes five levels deep. Boards, tools and record actions
-- need level 2 or more, so the clerk (level 1) sees a shorter menu than the demo user (level 3).
INSERT INTO bo_menu_entry (entry_id, menu_key, parent_key, caption, target, min_level, sort_order)
VALUES
    (1, '10', '0', 'Records', '', 0, 100),
    (2, '11', '10', 'New order', '', 0, 110),
    (3, '12', '10', 'New payment', '', 0, 120),
    (4, '13', '10', 'Board record', 'OpenBoardRecordForm', 0, 130),
    (5, '14', '10', 'Record actions', 'ShowRecordActionsView', 2, 140),
    (6, '15', '10', 'Check-out', 'OpenCheckoutFormAsync', 0, 150),
    (7, '20', '0', 'Reports', '', 0, 200),
    (8, '21', '20', 'Date-range report', 'ShowDateRangeReportAsync', 0, 210),
    (9, '22', '20', 'Schedule grid', 'ShowScheduleGridView', 0, 220),
    (10, '23', '20', 'Remote files calendar', 'ShowRemoteFilesCalendarAsync', 0, 230),
    (11, '24', '20', 'Calculation form', 'OpenCalculationFormWindow', 0, 240),
    (12, '30', '0', 'Lists', '', 0, 300),
    (13, '31', '30', 'Dynamic list', 'ShowDynamicListAsync', 0, 310),
    (14, '32', '30', 'Filtered list', 'ShowFilteredListView', 0, 320),
    (15, '33', '30', 'Workspace', 'OpenWorkspaceWindow', 0, 330),
    (16, '34', '30', 'Workspace (in the background)', 'OpenWorkspaceWindowAsync', 0, 340),
    (17, '40', '0', 'Boards', '', 2, 400),
    (18, '41', '40', 'Refreshing board', 'ShowRefreshingBoardView', 2, 410),
    (19, '42', '40', 'Refreshing board (second)', 'ShowRefreshingBoardView2', 2, 420),
    (20, '43', '40', 'Live data', '', 2, 430),
    (21, '44', '43', 'Orders board', 'OpenLiveDataBoardA', 2, 440),
    (22, '45', '43', 'Stock board', 'OpenLiveDataBoardB', 2, 450),
    (23, '46', '43', 'Queue board', 'OpenLiveDataBoardC', 2, 460),
    (24, '50', '0', 'Documents', '', 0, 500),
    (25, '51', '50', 'Document issue', 'ShowDocumentIssueView', 0, 510),
    (26, '52', '50', 'Archive', '', 0, 520),
    (27, '53', '52', 'Archive store', 'ShowArchiveStoreView', 0, 530),
    (28, '54', '52', 'By year', '', 0, 540),
    (29, '55', '54', 'The year 2025, all branches', '', 0, 550),
    (30, '56', '55', 'Deliveries of 2025', '', 0, 560),
    (31, '57', '55', 'Archive store of 2025, all warehouses', 'ShowArchiveStoreView', 0, 570),
    (32, '60', '0', 'Tools', '', 2, 600),
    (33, '61', '60', 'Desktop program', 'StartDesktopProgram', 2, 610),
    (34, '70', '0', 'Exit', 'ExitAsync', 0, 700)
ON CONFLICT (entry_id) DO NOTHING;

INSERT INTO bo_menu_form (caption, form_code, title)
VALUES
    ('New order', 'A', 'Order'),
    ('New payment', 'B', 'Payment'),
    ('Deliveries of 2025', 'C', 'Delivery')
ON CONFLICT (caption) DO NOTHING;

-- One settings row per record form; the codes are those of the home view's tiles.
INSERT INTO bo_form_setting (form_code, title, back_color, caption, note)
VALUES
    ('A', 'Order', 'AliceBlue', 'Order', 'Order number'),
    ('B', 'Payment', 'Ivory', 'Payment', 'Receipt number'),
    ('C', 'Delivery', 'Honeydew', 'Delivery', 'Delivery note'),
    ('D', 'Return', 'MistyRose', 'Return', 'Return number'),
    ('E', 'Visit', 'Lavender', 'Visit', ''),
    ('F', 'Note', 'WhiteSmoke', 'Note', '')
ON CONFLICT (form_code) DO NOTHING;
