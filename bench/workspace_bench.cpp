// The workspace page: 100,000 records from the result to the painted main list (colours and
// blinking rules decided, the side list filled, the column widths applied), and one blinking
// pass over 10,000 records shown in the list. Goals: below 200 ms and below 10 ms. And a reload
// from an embedded back office holding 100,000 of the user's records and 100,000 appointments:
// the bounded record list and the day's side list asked for and shown. Goal: below 200 ms.

#include "bench_back_office.h"
#include "scroll_step.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "lookups/lookups_texts.h"
#include "lookups/workspace_list_model.h"
#include "lookups/workspace_page.h"

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
namespace T = LookupsTexts;

namespace {

// The user's records as the record list gives them: every fifth blinks by one rule or another,
// the colours in the parser's three notations.
brenlow::ResultTable Records(int count)
{
    const QStringList colours { u"0xFFB0E0E6"_s, u"#FFF3B0"_s, u"LightGreen"_s, u""_s,
                                u"not a colour"_s };
    const QStringList durations { u"01:15:00"_s, u""_s, u"05:00:00"_s, u"00:00:00"_s, u""_s };
    const QStringList states { u"Open"_s, u"Late"_s, u"Open"_s, u"Late"_s, u"Done"_s };
    const QStringList statuses { u"New"_s, u"Ready"_s, u"Paid"_s, u"New"_s, u"Confirmed"_s };
    QList<QVariant> cells;
    cells.reserve(qsizetype(count) * 13);
    for (int row = 0; row < count; ++row) {
        const int kind = row % 5;
        cells << (row % 97 == 0 ? T::WorkspaceMarkText : QString()) << QString::number(100000 + row)
              << QString::number(row) << statuses.at(kind) << states.at(kind)
              << colours.at((row / 5) % 5) << u"A"_s << durations.at(kind)
              << u"CUSTOMER %1"_s.arg(row % 300) << u"PLACE %1"_s.arg(row % 40)
              << u"SUBJECT OF THE RECORD %1"_s.arg(row) << u"Phone order"_s
              << u"2026-03-09 08:%1:00"_s.arg(row % 60, 2, 10, QLatin1Char('0'));
    }
    return brenlow::ResultTable::FromCells(
        { T::WorkspaceMarkColumn, T::RecordListNumberColumn, T::RecordListIdColumn,
          T::RecordListStatusColumn, T::WorkspaceStateColumn, T::WorkspaceColourColumn,
          T::RecordListKindColumn, T::WorkspaceDurationColumn, u"customer"_s, u"place"_s,
          u"subject"_s, u"form_type"_s, u"created"_s },
        std::move(cells));
}

brenlow::ResultTable Appointments()
{
    return brenlow::ResultTable::FromText(
        { u"desk"_s, T::WorkspaceSideTimeColumn, u"subject"_s },
        { { u"D1"_s, u"2026-03-09 09:30:00"_s, u"Call Anna Berg"_s },
          { u"D2"_s, u"2026-03-09 11:00:00"_s, u"Pick-up at Langham"_s },
          { u"D1"_s, u"2026-03-09 14:15:00"_s, u"Team meeting"_s } });
}

void BM_FillAndPaint(benchmark::State &state)
{
    const brenlow::ResultTable records = Records(int(state.range(0)));
    const brenlow::ResultTable side = Appointments();
    WorkspacePage page;
    page.resize(1200, 800);
    for (auto _ : state) {
        page.FillLists(records, side);
        // Painted into a picture, whether or not a window shows it.
        benchmark::DoNotOptimize(page.grab());
    }
    state.SetLabel(std::to_string(state.range(0)) + " records");
}
BENCHMARK(BM_FillAndPaint)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BlinkPass(benchmark::State &state)
{
    WorkspacePage page;
    page.resize(1200, 800);
    page.FillLists(Records(int(state.range(0))), Appointments());
    benchmark::DoNotOptimize(page.grab());
    int changed = 0;
    for (auto _ : state) {
        changed = page.MainModel()->BlinkPass();
        benchmark::DoNotOptimize(changed);
    }
    state.counters["rows_changed"] = changed;
    state.SetLabel(std::to_string(state.range(0)) + " records");
}
BENCHMARK(BM_BlinkPass)->Arg(10000)->Unit(benchmark::kMillisecond);

// The user's 100,000 records, each with a history entry of theirs, and 100,000 appointments of
// theirs over 100 days, a thousand on each.
QString FullBackOffice()
{
    static const QString url = MakeBenchBackOffice(uR"(
        INSERT INTO bo_record (record_id, form_code, record_key, created_at, customer_name,
                               place_name, subject_text)
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
        SELECT 900000 + i, 'A', CAST(500000 + i AS TEXT),
               datetime('2025-11-29 08:00:00', '+' || (i / 1000) || ' days',
                        '+' || (i % 1000) || ' minutes'),
               'CUSTOMER', 'PLACE', 'SUBJECT' FROM n;
        INSERT INTO bo_record_history (record_id, changed_at, user_code, status)
        SELECT record_id, created_at, 'U-BENCH', 'New' FROM bo_record WHERE record_id > 900000;
        INSERT INTO bo_workspace_side (user_code, desk, due_at, subject)
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
        SELECT 'U-BENCH', 'D1', datetime('2026-01-01 08:00:00', '+' || (i / 1000) || ' days',
                                         '+' || (i % 600) || ' minutes'), 'Appointment' FROM n)"_s);
    return url;
}

// A reload as the page makes it: the record list at the deployment's default bound and the side
// list of the demo's day, then both shown.
void BM_ReloadFromBackOffice(benchmark::State &state)
{
    brenlow::BackOfficeConnections::Configure(FullBackOffice());
    WorkspacePage page;
    page.resize(1200, 800);
    qsizetype records = 0;
    qsizetype appointments = 0;
    for (auto _ : state) {
        brenlow::BackOfficeRequest main;
        main.OperationName = T::UserRecordListOperation;
        main.Parameters.Add(T::UserRecordListUserParam, u"U-BENCH"_s)
            .Add(T::UserRecordListLimitParam, qint32(1000));
        brenlow::ResultTable mainTable = main.Execute();
        brenlow::BackOfficeRequest side;
        side.OperationName = T::WorkspaceSideListOperation;
        side.Parameters.Add(T::UserRecordListUserParam, u"U-BENCH"_s)
            .Add(T::WorkspaceSideDayParam, u"2026-03-09"_s);
        const brenlow::ResultTable sideTable = side.Execute();
        records = mainTable.RowCount();
        appointments = sideTable.RowCount();
        page.FillLists(std::move(mainTable), sideTable);
        benchmark::DoNotOptimize(page.grab());
    }
    if (records != 1000 || appointments != 1000) {
        state.SkipWithError("the lists are not the bounded record list and one day's side list");
    }
    state.counters["records"] = double(records);
    state.counters["appointments"] = double(appointments);
    brenlow::BackOfficeConnections::Reset();
}
BENCHMARK(BM_ReloadFromBackOffice)->Unit(benchmark::kMillisecond)->Iterations(10);

// Scrolling the main list of 100,000 records a page at a time, a blinking pass between frames
// as the page does. Goal: a frame below 16 ms.
void BM_ScrollOnePage(benchmark::State &state)
{
    WorkspacePage page;
    page.resize(1200, 800);
    page.show();
    page.FillLists(Records(100000), Appointments());
    for (auto _ : state) {
        page.MainModel()->BlinkPass();
        benchmark::DoNotOptimize(ScrollOnePage(page.MainList));
    }
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

} // namespace
