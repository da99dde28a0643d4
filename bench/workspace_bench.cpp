// The workspace page: 100,000 records from the result to the painted main list (colours and
// blinking rules decided, the side list filled, the column widths applied), and one blinking
// pass over 10,000 records shown in the list. Goals: below 200 ms and below 10 ms.

#include "scroll_step.h"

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
