// The refreshing board: its options, the two lists and their look, the row colours, the tick
// chain that blinks and reloads, and the failures it shows, on both engines.
#include "boards/boards_screens.h"
#include "boards/boards_texts.h"
#include "boards/refreshing_board_view.h"
#include "brenlow/back_office_request.h"
#include "home/home_page.h"
#include "home/menu_node.h"
#include "home/menu_tree_view.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/clock.h"
#include "platform/date_picker.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "reports/reports_screens.h"
#include "reports/reports_texts.h"
#include "support/home_controls.h"
#include "support/hosted_view_fixture.h"
#include "support/platform_dialogs.h"
#include "support/scoped_globals.h"
#include "support/session_fixture.h"
#include "support/tab_order.h"
#include "support/wait.h"
#include "widgets/periodic_work.h"
#include "widgets/result_table_model.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <variant>

namespace {

namespace B = BoardsTexts;
namespace R = ReportsTexts;
using namespace testing_support;
using namespace Qt::StringLiterals;
using Model = widgets::ResultTableModel;

class RefreshingBoardTest : public HostedViewTest<>
{
protected:
    // A new board in a page of its own, once both lists have loaded.
    RefreshingBoardView *Show()
    {
        auto *page = new platform::Page;
        auto *view = new RefreshingBoardView(page);
        (new QVBoxLayout(page))->addWidget(view);
        view->SetHost(host.get());
        application->OpenWindow(page)->resize(1300, 700);
        EXPECT_TRUE(
            WaitUntil([view] { return view->ListALoads() >= 1 && view->ListBLoads() >= 1; }));
        return view;
    }

    static QVariant Cell(const Model *model, int modelRow, int column, int role = Qt::DisplayRole)
    {
        return model->data(model->index(modelRow, column), role);
    }

    static bool Centred(const Model *model, int modelRow, int column)
    {
        return (Cell(model, modelRow, column, Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter)
            != 0;
    }

    static bool Bold(const Model *model, int modelRow, int column)
    {
        return Cell(model, modelRow, column, Qt::FontRole).value<QFont>().bold();
    }

    static QColor Background(const Model *model, int modelRow, int column)
    {
        const QVariant value = Cell(model, modelRow, column, Qt::BackgroundRole);
        return value.canConvert<QBrush>() ? value.value<QBrush>().color() : value.value<QColor>();
    }

    // Reloads both lists with the button and waits until both have ended.
    static void Reload(RefreshingBoardView *view)
    {
        const int a = view->ListALoads();
        const int b = view->ListBLoads();
        QTest::mouseClick(view->RefreshButton, Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return view->ListALoads() > a && view->ListBLoads() > b; }));
    }
};

TEST_P(RefreshingBoardTest, Opening_ShowsTheOptionsTheUsersTasksAndTheColouredTotals)
{
    RefreshingBoardView *view = Show();
    const QDate today = platform::Clock::Today();
    EXPECT_EQ(view->StartDatePicker->date(), today);
    EXPECT_EQ(view->EndDatePicker->date(), today);
    EXPECT_TRUE(view->AutoRefreshSwitch->isToggled());
    EXPECT_EQ(QApplication::focusWidget(), view->StartDatePicker);

    // The fixed first item, then every form, the first chosen.
    const QList<OptionItem> options = view->OptionPicker->ItemsAs<OptionItem>();
    ASSERT_GT(options.size(), 6);
    EXPECT_EQ(options[0].Code, B::AllOptionsCode);
    EXPECT_EQ(options[0].Text, B::AllOptionsText);
    EXPECT_EQ(options[1].Code, u"A"_s);
    EXPECT_EQ(view->OptionPicker->SelectedIndex(), 0);

    // List A: the demo user's five tasks under their column names, 0 and 2 centred, the names
    // bold, the columns as wide as their widest cell.
    const Model *a = view->ListAModel();
    ASSERT_EQ(view->ListATable().RowCount(), 5);
    EXPECT_EQ(Cell(a, 0, 1).toString(), u"Task"_s);
    EXPECT_EQ(Cell(a, 1, 0).toString(), u"T-101"_s);
    EXPECT_EQ(Cell(a, 1, 2).toString(), DemoStamp(u"2026-03-02 16:00:00"_s).left(16));
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Centred(a, 0, column), column == 0 || column == 2);
        EXPECT_EQ(Centred(a, 2, column), column == 0 || column == 2);
        EXPECT_TRUE(Bold(a, 0, column));
        EXPECT_FALSE(Bold(a, 1, column));
        EXPECT_GE(view->ListA->columnWidth(column),
                  static_cast<QAbstractItemView *>(view->ListA)->sizeHintForColumn(column));
    }

    // List B: the five leading columns of every tile, the header gray and centred, the rows bold
    // in their colours, centred in columns 2 and 3; the colour column does not show.
    const Model *b = view->ListBModel();
    const brenlow::ResultTable &totals = view->ListBTable();
    ASSERT_EQ(totals.RowCount(), 6);
    EXPECT_EQ(totals.Text(0, R::NameColumn), u"Orders"_s);
    EXPECT_EQ(totals.Text(0, R::TotalValueColumn), u"9"_s);
    for (int column = 0; column < b->columnCount(); ++column) {
        EXPECT_EQ(view->ListB->isColumnHidden(column), column >= B::TotalsShownColumns) << column;
    }
    for (int column = 0; column < B::TotalsShownColumns; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Background(b, 0, column), QColor(240, 240, 240));
        EXPECT_TRUE(Centred(b, 0, column));
        EXPECT_EQ(Centred(b, 1, column), column == 2 || column == 3);
        EXPECT_TRUE(Bold(b, 1, column));
    }
    // The demo's tiles name their colours in both notations.
    EXPECT_EQ(Background(b, 1, 0), QColor(0xBD, 0xD7, 0xEE)) << "0xFFBDD7EE";
    EXPECT_EQ(Background(b, 2, 0), QColor(0xFF, 0xE6, 0x99)) << "#FFE699";
    EXPECT_EQ(Background(b, 3, 0), QColor(144, 238, 144)) << "LightGreen";
}

TEST_P(RefreshingBoardTest, OptionAndDates_ChooseTheTotalsAndAReversedRangeSendsNothing)
{
    RefreshingBoardView *view = Show();
    // The trade payment form counts on the payments' tile alone.
    const QList<OptionItem> options = view->OptionPicker->ItemsAs<OptionItem>();
    const auto trade = std::find_if(options.begin(), options.end(),
                                    [](const OptionItem &item) { return item.Code == u"BX"_s; });
    ASSERT_NE(trade, options.end());
    view->OptionPicker->SetSelectedIndex(int(trade - options.begin()));
    const brenlow::BackOfficeRequest request = view->TotalsRequest();
    const brenlow::BackOfficeValue *mode = request.Parameters.Find(R::RangeModeParam);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(std::get<QString>(*mode), u"BX"_s) << "the option's code goes as text";
    Reload(view);
    ASSERT_EQ(view->ListBTable().RowCount(), 1);
    EXPECT_EQ(view->ListBTable().Text(0, R::NameColumn), u"Payments"_s);

    // A range of one day long ago holds no item of the demo's on that day but its undated ones.
    view->StartDatePicker->setDate(DemoDate(QDate(2026, 3, 2)));
    view->EndDatePicker->setDate(DemoDate(QDate(2026, 3, 2)));
    Reload(view);
    EXPECT_EQ(view->ListBTable().Text(0, R::TotalValueColumn), u"6"_s);

    // Reversed: said in the header, no request, the rows stay.
    const auto totalsCalls = BackOffice().CountCalls(R::RangeTotalsOperation);
    const int before = totalsCalls();
    view->StartDatePicker->setDate(DemoDate(QDate(2026, 3, 3)));
    Reload(view);
    EXPECT_EQ(totalsCalls(), before);
    EXPECT_TRUE(view->StatusLabel->text().contains(u"is after the end date"_s))
        << view->StatusLabel->text().toStdString();
    EXPECT_EQ(view->ListBTable().RowCount(), 1);

    // Put right, the next load clears the message.
    view->EndDatePicker->setDate(DemoDate(QDate(2026, 3, 3)));
    QTest::keyClick(view->EndDatePicker, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return totalsCalls() == before + 1; }));
    EXPECT_TRUE(WaitUntil([&] { return view->StatusLabel->text().isEmpty(); }));
}

TEST_P(RefreshingBoardTest, Keyboard_TabFollowsTheHeaderAndReturnReloads)
{
    RefreshingBoardView *view = Show();
    const TabOrder order = TabOrderOf(view);
    EXPECT_EQ(WidgetNames(order.chain), WidgetNames(order.visual));
    ASSERT_FALSE(order.chain.isEmpty());
    EXPECT_EQ(order.chain.first(), view->StartDatePicker);
    EXPECT_TRUE(InvisibleStops(order.chain, view).isEmpty());

    // Return reloads both lists from the header's fields, the picker and the switch.
    for (QWidget *field : { static_cast<QWidget *>(view->StartDatePicker),
                            static_cast<QWidget *>(view->OptionPicker),
                            static_cast<QWidget *>(view->AutoRefreshSwitch) }) {
        SCOPED_TRACE(field->objectName().toStdString());
        const int a = view->ListALoads();
        const int b = view->ListBLoads();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(WaitUntil([&] { return view->ListALoads() > a && view->ListBLoads() > b; }));
    }
    EXPECT_TRUE(view->AutoRefreshSwitch->isToggled()) << "Return does not turn the switch";
}

TEST_P(RefreshingBoardTest, FontSizePreference_SizesTheCellsOfBothLists)
{
    platform::Preferences::Set(B::BoardFontSizePreference, 17);
    RefreshingBoardView *view = Show();
    for (QTableView *list : { view->ListA, view->ListB }) {
        EXPECT_EQ(list->font().pointSize(), 17) << list->objectName().toStdString();
        // The bold of the model's cells keeps the size.
        const QFont bold = Cell(qobject_cast<Model *>(list->model()), 0, 0, Qt::FontRole)
                               .value<QFont>()
                               .resolve(list->font());
        EXPECT_EQ(bold.pointSize(), 17);
        EXPECT_TRUE(bold.bold());
    }
}

TEST_P(RefreshingBoardTest, OddTotals_ShowTheirOwnColumnsAndBadColoursAsWhite)
{
    RefreshingBoardView *view = Show();
    // Seven columns, the colour column last and one colour that is none: five show, the bad
    // colour paints white and the row after it still has its colour.
    BackOffice().AddOperation(
        R::RangeTotalsOperation,
        u"SELECT 'x' AS name, '1' AS total_value, 'a' AS c2, 'b' AS c3, 'c' AS c4, 'd' AS c5, "
        "'no colour' AS row_colour UNION ALL "
        "SELECT 'y', '2', 'a', 'b', 'c', 'd', '0x80FF0000'"_s);
    Reload(view);
    const Model *b = view->ListBModel();
    ASSERT_EQ(b->columnCount(), 7);
    EXPECT_FALSE(view->ListB->isColumnHidden(4));
    EXPECT_TRUE(view->ListB->isColumnHidden(5));
    EXPECT_EQ(Background(b, 1, 0), QColor(Qt::white));
    EXPECT_EQ(Background(b, 2, 0), QColor(255, 0, 0, 128));

    // Fewer columns and no colour column: those it has, in white.
    BackOffice().AddOperation(R::RangeTotalsOperation, u"SELECT 'z' AS name, '3' AS total_value"_s);
    Reload(view);
    ASSERT_EQ(b->columnCount(), 2);
    EXPECT_EQ(Cell(b, 0, 1).toString(), u"Total value"_s) << "the column name in words";
    EXPECT_FALSE(view->ListB->isColumnHidden(1));
    EXPECT_EQ(Background(b, 1, 0), QColor(Qt::white));
}

TEST_P(RefreshingBoardTest, ALoadThatEndsAfterANewerOne_DropsItsRows)
{
    RefreshingBoardView *view = Show();
    view->AutoRefreshSwitch->setToggled(false);
    BackOffice().SlowDown(R::RangeTotalsOperation, 1.5);
    const int before = view->ListBLoads();
    view->ReloadLists();
    BackOffice().AddOperation(R::RangeTotalsOperation,
                              u"SELECT 'newer' AS name, '1' AS total_value"_s);
    view->ReloadLists();
    // The newer one ends first; the slow one ends later and changes nothing.
    ASSERT_TRUE(WaitUntil([&] { return view->ListBLoads() == before + 2; }, 20000));
    ASSERT_EQ(view->ListBTable().RowCount(), 1);
    EXPECT_EQ(view->ListBTable().Text(0, R::NameColumn), u"newer"_s);
}

TEST_P(RefreshingBoardTest, FailedLoad_SaysSoAndKeepsTheRows)
{
    RefreshingBoardView *view = Show();
    BackOffice().AddOperation(R::RangeTotalsOperation, u"SELECT no_such_column FROM bo_user"_s);
    BackOffice().AddOperation(B::BoardTasksOperation, u"SELECT no_such_column FROM bo_user"_s);
    Reload(view);
    EXPECT_EQ(view->ListATable().RowCount(), 5);
    EXPECT_EQ(view->ListBTable().RowCount(), 6);
    const QString status = view->StatusLabel->text();
    EXPECT_TRUE(status.contains(u"tasks could not load"_s)
                && status.contains(u"totals could not load"_s)
                && status.contains(R::RangeTotalsOperation))
        << status.toStdString();
    EXPECT_EQ(VisibleAlert(), nullptr);
}

TEST_P(RefreshingBoardTest, Ticks_BlinkAndEverySixteenthReloads_TheSwitchStopsThem)
{
    // Ticks of 20 ms, so that a reload of both lists ends well within a tick or two.
    const TimeScaleGuard scale(0.02);
    const auto totalsCalls = BackOffice().CountCalls(R::RangeTotalsOperation);
    RefreshingBoardView *view = Show();
    widgets::PeriodicWork *ticks = view->TickLoop();
    ASSERT_NE(ticks, nullptr);
    // A second Loaded, as when the tab is shown again, starts no second chain.
    Q_EMIT view->Loaded();

    QList<QColor> seen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (seen.isEmpty() || seen.last() != view->RefreshButtonColour()) {
                seen.append(view->RefreshButtonColour());
            }
            return ticks->RunCount() >= 40;
        },
        20000));
    view->AutoRefreshSwitch->setToggled(false);
    const int runs = ticks->RunCount();
    EXPECT_FALSE(ticks->IsActive());
    EXPECT_EQ(view->RefreshButtonColour(), RefreshingBoardView::RestColour);
    EXPECT_TRUE(seen.contains(RefreshingBoardView::BlinkColour));

    // The two Loaded events loaded once each; then the 17th tick, the 33rd and so on.
    const int expected = 2 + (runs - 1) / RefreshingBoardView::ReloadTick;
    EXPECT_TRUE(WaitUntil([&] { return totalsCalls() >= expected; }));
    EXPECT_TRUE(WaitUntil([&] { return !ticks->IsPending(); }));
    EXPECT_EQ(totalsCalls(), expected) << runs << " ticks";
    EXPECT_EQ(ticks->RunCount(), runs) << "no tick after the switch went off";

    // On again: the same chain goes on.
    view->AutoRefreshSwitch->setToggled(true);
    EXPECT_EQ(view->TickLoop(), ticks);
    EXPECT_TRUE(WaitUntil([&] { return ticks->RunCount() > runs; }));
}

TEST_P(RefreshingBoardTest, FromTheSideMenu_OpensInATabWhoseCloseStopsTheChain)
{
    // The summary too, so the home page has its home tab to go back to.
    RegisterReportsScreens();
    RegisterBoardsScreens();
    auto *home = new HomePage;
    application->SetMainPage(home);
    application->MainWindow()->resize(1300, 800);
    ASSERT_TRUE(WaitUntil([home] { return !home->FirstLoadPending; }, 15000));
    const int tabs = TabCount(home);
    for (const QString &entry : { u"Refreshing board"_s, u"Refreshing board (second)"_s }) {
        SCOPED_TRACE(entry.toStdString());
        // The demo user's side menu, its Boards branch open.
        QTest::mouseClick(home->MenuButton, Qt::LeftButton);
        auto *menu = home->findChild<MenuTreeView *>();
        ASSERT_NE(menu, nullptr);
        MenuNode *node = FindMenuNode(menu->ItemsSource(), entry);
        ASSERT_NE(node, nullptr);
        if (!TapMenuCaption(menu, node)) {
            ASSERT_TRUE(TapMenuCaption(menu, FindMenuNode(menu->ItemsSource(), u"Boards"_s)));
            ASSERT_TRUE(WaitUntil([&] { return TapMenuCaption(menu, node); }));
        }
        ASSERT_TRUE(WaitUntil([home] { return home->findChild<RefreshingBoardView *>(); }));
        QPointer<RefreshingBoardView> view = home->findChild<RefreshingBoardView *>();
        ASSERT_TRUE(WaitUntil([&] { return view->TickLoop() && view->ListBLoads() >= 1; }));
        QPointer<widgets::PeriodicWork> ticks = view->TickLoop();
        EXPECT_TRUE(ticks->IsActive());
        ASSERT_EQ(TabCount(home), tabs + 1);
        QTest::mouseClick(TabClose(home, tabs), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return !view && !ticks; }));
        EXPECT_EQ(TabCount(home), tabs);
    }
    for (const QString &name :
         { ScreenNames::RefreshingBoard, ScreenNames::LiveData, ScreenNames::DateRangeSummary,
           ScreenNames::RemoteFilesCalendar, ScreenNames::DateRangeReport,
           ScreenNames::ScheduleGrid, ScreenNames::CalculationForm }) {
        home::ScreenRegistry::Instance().Unregister(name);
    }
}

BACKOFFICE_ENGINE_TEST_SUITE(RefreshingBoardTest);

// The totals operation as the board and the summary call it: the mode as the summary's whole
// number 0, the board's text "0", a form's code or a code that is no form's.
class BoardTotalsOperationTest : public BackOfficeEngineTest
{
};

TEST_P(BoardTotalsOperationTest, ModeAsNumberOrTextChoosesTheTiles)
{
    const QString day = platform::Clock::Today().toString(u"yyyy-MM-dd");
    const auto names = [&](const brenlow::BackOfficeValue &mode) {
        brenlow::BackOfficeRequest request;
        request.OperationName = R::RangeTotalsOperation;
        request.Parameters.Add(R::RangeStartParam, QString(day + u" 00:00:00"))
            .Add(R::RangeEndParam, QString(day + u" 23:59:59"));
        std::visit([&](const auto &value) { request.Parameters.Add(R::RangeModeParam, value); },
                   mode);
        const brenlow::ResultTable totals = request.Execute();
        EXPECT_EQ(totals.ColumnNames().mid(0, 2),
                  (QStringList { R::NameColumn, R::TotalValueColumn }));
        EXPECT_EQ(totals.ColumnIndex(B::RowColourColumn), B::TotalsShownColumns);
        QStringList found;
        for (int row = 0; row < totals.RowCount(); ++row) {
            found.append(totals.Text(row, 0) + u'=' + totals.Text(row, 1) + u'/'
                         + totals.Text(row, 2) + u'/' + totals.Text(row, 3) + u'-'
                         + totals.Text(row, 4));
        }
        return found.join(u' ').toStdString();
    };
    const std::string every = "Orders=9/3/08:30-14:40 Payments=6/2/09:10-16:20 "
                              "Deliveries=2/1/11:00-11:00 Returns=0/1/12:30-12:30 "
                              "Visits=3/2/09:45-15:15 Notes=0/0/-";
    EXPECT_EQ(names(qint32(0)), every);
    EXPECT_EQ(names(B::AllOptionsCode), every);
    EXPECT_EQ(names(u"CX"_s), "Deliveries=2/1/11:00-11:00");
    EXPECT_EQ(names(u"ZZ"_s), "");
}

BACKOFFICE_ENGINE_TEST_SUITE(BoardTotalsOperationTest);

TEST(RefreshingBoardColourTest, RowColours_ReadBothNotationsAndNamesElseWhite)
{
    const struct
    {
        const char *text;
        QColor expected;
    } cases[] = {
        { "0xFFBDD7EE", QColor(0xBD, 0xD7, 0xEE) }, { "0x80FF0000", QColor(255, 0, 0, 128) },
        { "#FFE699", QColor(0xFF, 0xE6, 0x99) },    { "LightGreen", QColor(144, 238, 144) },
        { " Lavender ", QColor(230, 230, 250) },    { "0xZZ", QColor(Qt::white) },
        { "no colour", QColor(Qt::white) },         { "", QColor(Qt::white) },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RefreshingBoardView::RowColour(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

} // namespace
