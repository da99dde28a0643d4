// The dynamic list with 100,000 records: from the two results (records and flags) to the list
// painted, with the flags joined by identifier, the records sorted and the boxes ticked.
// Goal: below 200 ms. And the flag run on an embedded back office holding 100,000 records: the
// identifiers sent, the flags found and read, and joined to the records. Goal: below 200 ms.
#include "bench_back_office.h"
#include "scroll_step.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "lookups/dynamic_list_view.h"
#include "lookups/lookups_texts.h"

#include <QApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RowCount = 100000;

// The records as the list request gives them, in no useful order.
brenlow::ResultTable Records()
{
    QRandomGenerator random(17);
    QList<QVariant> cells;
    cells.reserve(RowCount * 6);
    for (int row = 0; row < RowCount; ++row) {
        const int day = 1 + int(random.bounded(28));
        const int minute = int(random.bounded(60 * 24));
        cells << u"B-%1"_s.arg(row, 6, 10, QLatin1Char('0')) << u"Subject %1"_s.arg(row % 977)
              << u"REF/%1/%2"_s.arg(row % 13).arg(row) << u"%1.5"_s.arg(row % 1000)
              << u"2026-03-%1 %2:%3:00"_s.arg(day, 2, 10, QLatin1Char('0'))
                     .arg(minute / 60, 2, 10, QLatin1Char('0'))
                     .arg(minute % 60, 2, 10, QLatin1Char('0'))
              << (row % 3 == 0 ? u"1900-01-01 00:00:00"_s : u"2026-04-01 12:00:00"_s);
    }
    return brenlow::ResultTable::FromCells(
        { u"id"_s, u"Subject"_s, u"Reference"_s, u"Amount"_s, u"Created"_s, u"Closed"_s },
        std::move(cells));
}

// A flag for two records in three, a second (unread) flag for every fifth.
brenlow::ResultTable Flags()
{
    QList<QVariant> cells;
    for (int row = 0; row < RowCount; ++row) {
        const QString id = u"B-%1"_s.arg(row, 6, 10, QLatin1Char('0'));
        if (row % 3 != 2) {
            cells << id << (row % 2 == 0 ? LookupsTexts::DynamicListConfirmedFlag : u"file"_s);
        }
        if (row % 5 == 0) {
            cells << id << u"N"_s;
        }
    }
    return brenlow::ResultTable::FromCells({ u"id"_s, u"flag_text"_s }, std::move(cells));
}

void BM_ResultToPaintedList(benchmark::State &state)
{
    const brenlow::ResultTable records = Records();
    const brenlow::ResultTable flags = Flags();
    DynamicListView view;
    view.resize(1280, 800);
    view.show();
    for (auto _ : state) {
        view.ShowRows(DynamicListView::JoinAndSort(records, flags));
        const QPixmap painted = view.ResultList->grab();
        benchmark::DoNotOptimize(painted);
    }
    if (view.Rows().RowCount() != RowCount) {
        state.SkipWithError("the list does not show every record");
    }
    state.counters["rows"] = view.Rows().RowCount();
}
BENCHMARK(BM_ResultToPaintedList)->Unit(benchmark::kMillisecond)->Iterations(10);

// The join and the sort alone, the part of the above that grows with the result.
void BM_JoinAndSort(benchmark::State &state)
{
    const brenlow::ResultTable records = Records();
    const brenlow::ResultTable flags = Flags();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DynamicListView::JoinAndSort(records, flags));
    }
}
BENCHMARK(BM_JoinAndSort)->Unit(benchmark::kMillisecond)->Iterations(10);

// An embedded back office whose dynamic list holds RowCount records of today, flagged as Flags()
// flags them; made once for the run.
QString FlagBackOffice()
{
    static const QString url = MakeBenchBackOffice(uR"(
        INSERT INTO bo_dynamic_item (item_id, subject, reference, amount, created_at)
        WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1)
        SELECT 'B-' || substr('000000' || CAST(i AS TEXT), -6), 'Subject', 'REF', 1,
               '2026-03-09 09:00:00' FROM n;
        INSERT INTO bo_dynamic_flag (item_id, position, flag_text)
        SELECT item_id, 1, 'Y' FROM bo_dynamic_item
        WHERE CAST(substr(item_id, 3) AS INTEGER) % 3 <> 2;
        INSERT INTO bo_dynamic_flag (item_id, position, flag_text)
        SELECT item_id, 2, 'N' FROM bo_dynamic_item
        WHERE CAST(substr(item_id, 3) AS INTEGER) % 5 = 0)"_s.arg(RowCount));
    return url;
}

// The flag run as the list makes it once its records are in: their identifiers sent, the flags
// read on the secondary connection (here the same back office) and joined to the records.
void BM_FlagRunAndJoin(benchmark::State &state)
{
    brenlow::BackOfficeConnections::Configure(FlagBackOffice());
    const brenlow::ResultTable records = Records();
    qsizetype flagRows = 0;
    for (auto _ : state) {
        brenlow::BackOfficeRequest request;
        request.OperationName = LookupsTexts::DynamicListOperation;
        request.Parameters.Add(LookupsTexts::DynamicListIdListParam,
                               DynamicListView::IdListText(records));
        const brenlow::ResultTable flags = request.ExecuteSecondary();
        flagRows = flags.RowCount();
        benchmark::DoNotOptimize(DynamicListView::JoinAndSort(records, flags));
    }
    // Two records in three have a first flag and one in five a second.
    if (flagRows < RowCount * 2 / 3) {
        state.SkipWithError("the flag run missed flags");
    }
    state.counters["flags"] = double(flagRows);
    brenlow::BackOfficeConnections::Reset();
}
BENCHMARK(BM_FlagRunAndJoin)->Unit(benchmark::kMillisecond)->Iterations(10);

// Scrolling the shown 100,000 records a page at a time. Goal: a frame below 16 ms.
void BM_ScrollOnePage(benchmark::State &state)
{
    DynamicListView view;
    view.resize(1280, 800);
    view.show();
    view.ShowRows(DynamicListView::JoinAndSort(Records(), Flags()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrollOnePage(view.ResultList));
    }
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

} // namespace
