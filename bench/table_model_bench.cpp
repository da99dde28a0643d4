// A result of 100,000 rows in a table view through the one table model over results, with a
// header row and colour hooks as the screens configure it: from setting the table until the
// view is painted, at the top and after a jump to the end, with and without a check box column.
// Goal: below 50 ms each (the lookup lists ask below 200 ms).

#include "brenlow/result_table.h"
#include "widgets/result_table_model.h"

#include <QApplication>
#include <QBrush>
#include <QPixmap>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RowCount = 100000;

brenlow::ResultTable History()
{
    QList<QVariant> cells;
    cells.reserve(RowCount * 4);
    for (int row = 0; row < RowCount; ++row) {
        cells << u"2026-01-01 10:%1:00"_s.arg(row % 60, 2, 10, QLatin1Char('0'))
              << u"user %1"_s.arg(row % 40) << u"status %1"_s.arg(row % 7) << row;
    }
    return brenlow::ResultTable::FromCells({ u"time"_s, u"user"_s, u"status"_s, u"id"_s },
                                           std::move(cells));
}

void BM_SetTableAndPaint(benchmark::State &state)
{
    const brenlow::ResultTable table = History();
    widgets::ResultTableModel model;
    model.SetHeaderRow(true);
    // The lookup lists' form: a check box in the first column, a few rows ticked.
    const bool checkColumn = state.range(1) == 1;
    if (checkColumn) {
        model.SetCheckColumn(0);
    }
    widgets::ResultTableModel::Hooks hooks;
    hooks.background = [](int row, int) {
        return QBrush(row == widgets::ResultTableModel::HeaderRow ? Qt::gray : Qt::white);
    };
    model.SetHooks(hooks);
    QTableView view;
    view.setModel(&model);
    view.resize(600, 400);
    view.show();
    const bool toEnd = state.range(0) == 1;
    for (auto _ : state) {
        model.SetTable(table);
        if (checkColumn) {
            model.SetChecked(1, true);
            model.SetChecked(RowCount - 1, true);
        }
        if (toEnd) {
            view.scrollToBottom();
        }
        // Painted into a picture, whether or not the window is exposed yet.
        benchmark::DoNotOptimize(view.grab());
    }
    state.SetLabel(std::to_string(RowCount) + " rows");
}
BENCHMARK(BM_SetTableAndPaint)
    ->ArgNames({ "end", "checks" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
