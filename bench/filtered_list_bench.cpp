// The filtered list with a result of 100,000 rows: from the result to the list painted, its
// columns fitted to their cells, at the top and after a jump to the end. Goal: below 200 ms.
#include "scroll_step.h"

#include "brenlow/result_table.h"
#include "lookups/filtered_list_view.h"
#include "platform/application.h"
#include "platform/page.h"
#include "platform/window.h"

#include <QApplication>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RowCount = 100000;

// The operation's seven columns, with texts of varying length.
brenlow::ResultTable Records()
{
    QList<QVariant> cells;
    cells.reserve(RowCount * 7);
    for (int row = 0; row < RowCount; ++row) {
        cells << QString::number(500000 + row) << (row % 3 == 0 ? u"Order"_s : u"Standing order"_s)
              << u"New"_s
              << u"2026-03-%1 10:%2:00"_s.arg(1 + row % 28, 2, 10, QLatin1Char('0'))
                     .arg(row % 60, 2, 10, QLatin1Char('0'))
              << u"SUBJECT OF RECORD %1"_s.arg(row) << u"CONTACT %1"_s.arg(row % 97)
              << (row == RowCount / 2 ? u"A PLACE NAME MUCH LONGER THAN ANY OTHER IN THE LIST"_s
                                      : u"PLACE %1"_s.arg(row % 13));
    }
    return brenlow::ResultTable::FromCells({ u"Record no."_s, u"Form"_s, u"Status"_s, u"Created"_s,
                                             u"Subject"_s, u"Contact"_s, u"Place"_s },
                                           std::move(cells));
}

void BM_ShowResult(benchmark::State &state)
{
    const brenlow::ResultTable table = Records();
    auto application = std::make_unique<platform::Application>();
    auto *page = new platform::Page;
    auto *view = new FilteredListView(page);
    (new QVBoxLayout(page))->addWidget(view);
    platform::Window *window = application->OpenWindow(page);
    window->Resize(1280, 800);
    const bool toEnd = state.range(0) == 1;
    for (auto _ : state) {
        view->ShowResult(table);
        if (toEnd) {
            view->ResultList->scrollToBottom();
        }
        benchmark::DoNotOptimize(window->grab());
    }
    state.SetLabel(std::to_string(RowCount) + " rows");
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ShowResult)->ArgName("end")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Scrolling the shown 100,000 rows a page at a time. Goal: a frame below 16 ms.
void BM_ScrollOnePage(benchmark::State &state)
{
    auto application = std::make_unique<platform::Application>();
    auto *page = new platform::Page;
    auto *view = new FilteredListView(page);
    (new QVBoxLayout(page))->addWidget(view);
    platform::Window *window = application->OpenWindow(page);
    window->Resize(1280, 800);
    view->ShowResult(Records());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrollOnePage(view->ResultList));
    }
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

} // namespace
