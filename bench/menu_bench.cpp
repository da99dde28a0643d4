// Costs of the side menu with 2,000 entries: building the tree from the menu table and showing
// it (laid out and painted), and expanding one node until it is painted. Goal: an expansion
// below 50 ms, for a node of ten children and for one that holds nearly the whole menu.

#include "brenlow/result_table.h"
#include "home/menu_node.h"
#include "home/menu_texts.h"
#include "home/menu_tree_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int EntryCount = 2000;

// `folders` top-level entries sharing the rest as their children, in table order.
brenlow::ResultTable Menu(int folders)
{
    QList<QStringList> rows;
    rows.reserve(EntryCount);
    for (int folder = 1; folder <= folders; ++folder) {
        rows.append({ QString::number(folder), MenuTexts::ZeroText, u"Folder %1"_s.arg(folder),
                      QString() });
    }
    for (int entry = folders + 1; entry <= EntryCount; ++entry) {
        const int folder = 1 + (entry % folders);
        rows.append({ QString::number(entry), QString::number(folder),
                      u"Entry %1 of folder %2"_s.arg(entry).arg(folder),
                      u"ShowScheduleGridView"_s });
    }
    return brenlow::ResultTable::FromText({ MenuTexts::MenuIdColumn, MenuTexts::MenuParentColumn,
                                            MenuTexts::MenuCaptionColumn,
                                            MenuTexts::MenuTargetColumn },
                                          rows);
}

void Show(MenuTreeView &view)
{
    view.resize(320, 800);
    view.show();
    view.viewport()->repaint();
}

void BM_BuildAndShow(benchmark::State &state)
{
    const brenlow::ResultTable table = Menu(int(state.range(0)));
    MenuTreeView view;
    for (auto _ : state) {
        view.BuildMenuTree(table);
        view.doItemsLayout();
        Show(view);
    }
    state.SetLabel(std::to_string(EntryCount) + " entries");
}
BENCHMARK(BM_BuildAndShow)->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExpandNode(benchmark::State &state)
{
    MenuTreeView view;
    view.BuildMenuTree(Menu(int(state.range(0))));
    Show(view);
    MenuNode *first = view.ItemsSource().first();
    for (auto _ : state) {
        first->SetIsExpanded(true);
        view.viewport()->repaint();
        state.PauseTiming();
        first->SetIsExpanded(false);
        view.viewport()->repaint();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(first->Children.size()) + " children");
}
BENCHMARK(BM_ExpandNode)->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
