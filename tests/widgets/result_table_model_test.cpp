// The table model over a back-office result: the header row, the hooks that screens configure it
// with, and a result of 100,000 rows that opens without work for each row.
#include "brenlow/result_table.h"
#include "widgets/result_table_model.h"

#include <QBrush>
#include <QFont>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using widgets::ResultTableModel;

// Every cell and column name differs, so a read shifted by one row or column gives a wrong text
// instead of passing by chance.
brenlow::ResultTable TwoRows()
{
    return brenlow::ResultTable::FromText({ u"time"_s, u"user"_s },
                                          { { u"10:00"_s, u"ann"_s }, { u"11:00"_s, u"bob"_s } });
}

// Reads the display role, the default of data(). An index outside the model also yields an empty
// string here, so row and column counts have to be checked on their own.
QString Text(const ResultTableModel &model, int row, int column)
{
    return model.index(row, column).data().toString();
}

TEST(ResultTableModelTest, HeaderRow_ShowsTheColumnNamesAboveTheRows)
{
    ResultTableModel model;
    model.SetTable(TwoRows());
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(Text(model, 0, 1), u"ann"_s);

    // Turning the header on moves each result row down by one: "ann" was at model row 0 and is now
    // at row 1, while row 0 shows the column names.
    model.SetHeaderRow(true);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(Text(model, 0, 0), u"time"_s);
    EXPECT_EQ(Text(model, 0, 1), u"user"_s);
    EXPECT_EQ(Text(model, 1, 1), u"ann"_s);
    EXPECT_EQ(Text(model, 2, 0), u"11:00"_s);
    // TableRow goes from model row to result row: 0 gives the HeaderRow marker, 2 gives 2 - 1 = 1.
    EXPECT_EQ(model.TableRow(0), ResultTableModel::HeaderRow);
    EXPECT_EQ(model.TableRow(2), 1);

    // A result without rows still names its columns.
    model.SetTable(brenlow::ResultTable({ u"time"_s, u"user"_s }));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Text(model, 0, 1), u"user"_s);
}

// The back office's "no date" (the year 1900) shows as no date; real dates and other texts that
// look alike show as they are.
TEST(ResultTableModelTest, UnsetDates_ShowEmpty)
{
    ResultTableModel model;
    model.SetTable(brenlow::ResultTable::FromText({ u"closed"_s },
                                                  { { u"1900-01-01 00:00:00"_s },
                                                    { u"1900-01-01"_s },
                                                    { u"2026-03-09 10:15:00"_s },
                                                    { u"1900"_s },
                                                    { u"1900-01-01 00:00:00 and more"_s } }));
    EXPECT_EQ(Text(model, 0, 0), QString());
    EXPECT_EQ(Text(model, 1, 0), QString());
    EXPECT_EQ(Text(model, 2, 0), u"2026-03-09 10:15:00"_s);
    // The whole text has to match for a cell to be blanked. A bare year and a longer text that
    // begins with the unset date both stay visible.
    EXPECT_EQ(Text(model, 3, 0), u"1900"_s);
    EXPECT_EQ(Text(model, 4, 0), u"1900-01-01 00:00:00 and more"_s);
}

TEST(ResultTableModelTest, Hooks_GiveEachRoleForTheirCell_HeaderRowIncluded)
{
    ResultTableModel model;
    model.SetTable(TwoRows());
    model.SetHeaderRow(true);
    // Without hooks every role but the text is the view's.
    for (const int role : { int(Qt::BackgroundRole), int(Qt::ForegroundRole),
                            int(Qt::TextAlignmentRole), int(Qt::FontRole) }) {
        // An invalid QVariant makes the view fall back to its own palette, alignment and font.
        EXPECT_FALSE(model.index(1, 0).data(role).isValid()) << role;
    }

    QList<std::pair<int, int>> asked;
    ResultTableModel::Hooks hooks;
    hooks.background = [&](int row, int column) -> QVariant {
        // Hooks are handed result rows, not model rows, so a screen's hook needs no change when
        // the header row is switched on or off.
        asked.append({ row, column });
        return QBrush(row == ResultTableModel::HeaderRow ? Qt::gray : Qt::white);
    };
    hooks.foreground = [](int, int column) -> QVariant {
        return column == 1 ? QVariant(QColor(Qt::red)) : QVariant();
    };
    hooks.alignment = [](int, int column) -> QVariant {
        return column == 0 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    };
    hooks.bold = [](int row, int) {
        return row == ResultTableModel::HeaderRow;
    };
    model.SetHooks(hooks);

    EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::gray));
    EXPECT_EQ(model.index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::white));
    // Model row 2 arrives as result row 1. The exact list also shows that each of the two reads
    // ran the hook once and that setting the hooks ran it not at all.
    EXPECT_EQ(asked, (QList<std::pair<int, int>> { { ResultTableModel::HeaderRow, 1 }, { 1, 0 } }));
    EXPECT_EQ(model.index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(model.index(1, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.index(1, 0).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    // Bold sets the weight only: the view's family and size stay.
    const QFont viewFont(u"Serif"_s, 21);
    // resolve() takes from viewFont only what the model's font leaves unset. Had the hook's font
    // carried a size of its own, that size would win over 21.
    const QFont header = model.index(0, 0).data(Qt::FontRole).value<QFont>().resolve(viewFont);
    EXPECT_TRUE(header.bold());
    EXPECT_EQ(header.pointSize(), 21);
    EXPECT_EQ(header.family(), viewFont.family());
    const QFont cell = model.index(1, 0).data(Qt::FontRole).value<QFont>().resolve(viewFont);
    EXPECT_FALSE(cell.bold());
    EXPECT_EQ(cell.pointSize(), 21);
}

TEST(ResultTableModelTest, HundredThousandRows_OpenWithHooksRunOnlyForTheCellsShown)
{
    constexpr int Rows = 100000;
    QList<QVariant> cells;
    // Cells form one flat list, row after row, with three values for each row to match the three
    // column names given to FromCells.
    cells.reserve(Rows * 3);
    for (int row = 0; row < Rows; ++row) {
        cells << row << u"user %1"_s.arg(row) << u"status"_s;
    }
    ResultTableModel model;
    int calls = 0;
    QSet<int> rowsAsked;
    ResultTableModel::Hooks hooks;
    hooks.background = [&](int row, int) -> QVariant {
        ++calls;
        rowsAsked.insert(row);
        return QBrush(Qt::white);
    };
    // The hooks go in before the table, so any hook run by SetTable itself would show up in the
    // count.
    model.SetHooks(hooks);
    model.SetHeaderRow(true);
    model.SetTable(brenlow::ResultTable::FromCells({ u"id"_s, u"user"_s, u"status"_s }, cells));
    EXPECT_EQ(calls, 0) << "setting the table runs no hook";

    // Declared after the model and the counters, the view is destroyed first and cannot paint
    // through a hook whose captured variables are gone.
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // grab() renders the view right away, so the counters are read after a paint that surely took
    // place.
    view.grab();
    ASSERT_EQ(model.rowCount(), Rows + 1);
    EXPECT_GT(calls, 0) << "the view painted its cells";
    EXPECT_LT(rowsAsked.size(), 100) << "only the rows in sight";

    view.scrollToBottom();
    view.grab();
    // With the header at model row 0, the last model row, 100000, is result row 99999.
    EXPECT_TRUE(rowsAsked.contains(Rows - 1));
    // The set still holds the rows of the first paint, so the limit covers two screens. Painting
    // the rows scrolled past would exceed it by far.
    EXPECT_LT(rowsAsked.size(), 200);
}

TEST(ResultTableModelTest, CheckColumn_TicksRowsByClick_AndANewTableUnticksThem)
{
    ResultTableModel model;
    model.SetHeaderRow(true);
    model.SetCheckColumn(0);
    model.SetTable(brenlow::ResultTable::FromText(
        { u"code"_s, u"amount"_s },
        { { u"7"_s, u"1.50"_s }, { u"8"_s, u"2"_s }, { u"9"_s, u"3"_s } }));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).isValid())
        << "the header row has no box";
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.flags(model.index(1, 1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).value<Qt::CheckState>(),
              Qt::Unchecked);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), u"7"_s)
        << "the box stands beside the cell's text";

    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // A click on the box of the third result row, then one on the first.
    for (int modelRow : { 3, 1 }) {
        const QRect cell = view.visualRect(model.index(modelRow, 0));
        QStyleOptionViewItem option;
        option.initFrom(&view);
        // Set after initFrom, which fills in the rectangle of the whole view. The style places the
        // box within this rectangle, and only when HasCheckIndicator is among the features.
        option.rect = cell;
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view around it.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    }
    // The clicks hit model rows 3 and 1, which are result rows 2 and 0 below the header.
    EXPECT_EQ(model.CheckedRows(), (QList<int> { 0, 2 })) << "in row order, not click order";
    EXPECT_TRUE(model.IsChecked(2));

    // SetChecked counts in result rows as well: 0 is the row with code "7", not the header.
    model.SetChecked(0, false);
    EXPECT_EQ(model.CheckedRows(), (QList<int> { 2 }));
    model.SetChecked(5, true);
    EXPECT_EQ(model.CheckedRows(), (QList<int> { 2 })) << "a row outside the result stays out";

    model.SetTable(brenlow::ResultTable::FromText({ u"code"_s }, { { u"7"_s } }));
    EXPECT_TRUE(model.CheckedRows().isEmpty());
}

} // namespace
