// The refreshing board: list B of 100,000 totals rows from the result to the painted view (the
// rows' colours in the parser's notations, five columns of seven shown), a frame of scrolling it
// a page at a time, and one tick of the chain that only blinks the refresh button. Goals: below
// 200 ms, below 16 ms and below 1 ms.

#include "scroll_step.h"

#include "boards/refreshing_board_view.h"
#include "brenlow/result_table.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RowCount = 100000;

// Totals as the totals request gives them, with two columns past the colour.
brenlow::ResultTable Totals()
{
    const QStringList colours { u"0xFFBDD7EE"_s, u"#FFE699"_s, u"LightGreen"_s, u"Lavender"_s,
                                u"not a colour"_s };
    QList<QVariant> cells;
    cells.reserve(qsizetype(RowCount) * 7);
    for (int row = 0; row < RowCount; ++row) {
        cells << u"Tile %1"_s.arg(row) << QString::number(row % 977) << QString::number(row % 31)
              << u"08:%1"_s.arg(row % 60, 2, 10, QLatin1Char('0'))
              << u"17:%1"_s.arg(row % 60, 2, 10, QLatin1Char('0')) << colours.at(row % 5)
              << u"extra"_s;
    }
    return brenlow::ResultTable::FromCells({ u"name"_s, u"total_value"_s, u"entry_count"_s,
                                             u"first_time"_s, u"last_time"_s, u"row_colour"_s,
                                             u"extra"_s },
                                           std::move(cells));
}

void BM_ListBFillAndPaint(benchmark::State &state)
{
    const brenlow::ResultTable totals = Totals();
    RefreshingBoardView view;
    view.resize(1300, 800);
    for (auto _ : state) {
        view.FillListBItems(totals);
        // Painted into a picture, whether or not a window shows it.
        benchmark::DoNotOptimize(view.grab());
    }
    state.SetLabel(std::to_string(RowCount) + " rows");
}
BENCHMARK(BM_ListBFillAndPaint)->Unit(benchmark::kMillisecond);

void BM_ListBScrollOnePage(benchmark::State &state)
{
    RefreshingBoardView view;
    view.resize(1300, 800);
    view.show();
    view.FillListBItems(Totals());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrollOnePage(view.ListB));
    }
}
BENCHMARK(BM_ListBScrollOnePage)->Unit(benchmark::kMillisecond);

// A tick that blinks: the sixteenth, which would reload, is left out of the timing.
void BM_TickWithoutReload(benchmark::State &state)
{
    RefreshingBoardView view;
    view.resize(1300, 800);
    view.FillListBItems(Totals());
    for (auto _ : state) {
        if (view.TickCount() >= RefreshingBoardView::ReloadTick - 1) {
            state.PauseTiming();
            view.Tick();
            view.Tick();
            state.ResumeTiming();
        }
        view.Tick();
        // The button as the window would paint it next.
        benchmark::DoNotOptimize(view.RefreshButton->grab());
    }
}
BENCHMARK(BM_TickWithoutReload)->Unit(benchmark::kMicrosecond);

} // namespace
