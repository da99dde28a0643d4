// The workspace page on the demo back office, with the tests' small time scale: the lists and
// their colours, the clock's reload at 16 and the refresh button, one reload at a time while a
// slow back office answers, nothing after the window closes, the week number, the blinking
// rules, and the row actions (hover, selection, second taps, column widths, the side list and
// the context menu).
#include "brenlow/back_office_call.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "lookups/lookup_table_page.h"
#include "lookups/lookups_screens.h"
#include "lookups/lookups_texts.h"
#include "lookups/selection_form_page.h"
#include "lookups/workspace_list_model.h"
#include "lookups/workspace_page.h"
#include "platform/application.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_screens.h"
#include "session/color_option.h"
#include "session/session_texts.h"
#include "support/backoffice_fixture.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/session_fixture.h"
#include "support/wait.h"
#include "widgets/periodic_work.h"
#include "widgets/result_table_model.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>

namespace {

using namespace testing_support;
using namespace Qt::StringLiterals;
namespace T = LookupsTexts;
using Model = WorkspaceListModel;

// Tests the page in a real window, where two loops run on their own: a clock that counts ticks and
// starts reloads, and a blinking pass that changes row colours. Open waits for the first load;
// tests that look at single rows then call Hold, which stops both loops, and Reload starts the
// clock again, so Hold must follow it where the rows have to stay still. Model row 0 is the
// header, so a record's model row is its table row plus one. The week number and the blink rules
// are tested without a page, from lists of cases.
const QColor White { Qt::white };
// The colours a blinking row changes to from white: violet for rule A, light salmon for B, coral
// for C and purple for D.
const QColor Violet { 238, 130, 238 };
const QColor Coral { 255, 127, 80 };
const QColor LightSalmon { 255, 160, 122 };
const QColor Purple { 128, 0, 128 };

// The fixture signs in but leaves the page closed, because several tests must first change data,
// operations or preferences that the first load reads. Page and window are held in QPointers,
// since closing the window deletes the page.
class WorkspacePageTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
    }

    void TearDown() override
    {
        // One test registers the record form, and the registry outlives it; left in place, the
        // registration would change what a second tap does in later tests.
        home::ScreenRegistry::Instance().Unregister(ScreenNames::RecordForm);
        SessionTest::TearDown();
    }

    // Opens the page in its window and waits for its first load.
    void Open()
    {
        page = new WorkspacePage;
        window = application->OpenWindow(page);
        // Mouse events are aimed at cell centres, which have to lie inside the visible list, so
        // the window is made large enough to show many rows.
        window->resize(1200, 700);
        ASSERT_TRUE(WaitUntil([this] { return page->LoadsFinished() >= 1; }, 20000));
        // A failed load counts as finished too, so the empty status text is what shows that this
        // one succeeded.
        ASSERT_TRUE(page->StatusLabel->text().isEmpty()) << page->StatusLabel->text().toStdString();
    }

    // Stops the clock and the blinking, so that no reload or pass changes the rows under a test.
    void Hold()
    {
        page->ClockLoop()->Stop();
        page->BlinkLoop()->Stop();
        // Stopping the loops does not end a load already under way. Without this wait its result
        // could still replace the rows in the middle of a test.
        ASSERT_TRUE(WaitUntil([this] { return !page->IsLoading() && page->isEnabled(); }));
    }

    // The model row of the record with `key` (record_key).
    int RowOf(const QString &key) const
    {
        const brenlow::ResultTable &table = page->MainModel()->Table();
        for (int row = 0; row < table.RowCount(); ++row) {
            if (table.Text(row, T::RecordListNumberColumn) == key) {
                // The header takes model row 0, so table row 0 is model row 1. A key that is not
                // in the list gives -1.
                return row + 1;
            }
        }
        return -1;
    }

    // The point is in viewport coordinates, which is what the mouse events below are sent with.
    QPoint CellCentre(int modelRow, int column = 0) const
    {
        return page->MainList->visualRect(page->MainModel()->index(modelRow, column)).center();
    }

    // Sends the move straight to the viewport, with no button held. sendEvent returns after the
    // page has handled it, so the hovered row and its colour can be checked on the next line.
    void MoveTo(int modelRow)
    {
        QWidget *viewport = page->MainList->viewport();
        const QPoint at = CellCentre(modelRow);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    // Only the leave event is sent; the real pointer does not move.
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(page->MainList->viewport(), &leave);
    }

    // One press and release. Two calls on the same cell make the second tap that opens a record or
    // asks about a column.
    void Tap(int modelRow, int column = 0)
    {
        QTest::mouseClick(page->MainList->viewport(), Qt::LeftButton, {},
                          CellCentre(modelRow, column));
    }

    // The colour as shown, with hover and selection laid over it. The model's RowColour gives the
    // row's own colour beneath them.
    QColor Background(int modelRow) const
    {
        return page->MainModel()
            ->data(page->MainModel()->index(modelRow, 0), Qt::BackgroundRole)
            .value<QColor>();
    }

    QColor Foreground(int modelRow) const
    {
        return page->MainModel()
            ->data(page->MainModel()->index(modelRow, 0), Qt::ForegroundRole)
            .value<QColor>();
    }

    // Waits for one more load to finish, started by the clock after Refresh.
    void Reload()
    {
        // Taken before the clock starts, so that a load finishing early is still counted as the
        // new one.
        const int before = page->LoadsFinished();
        // Refresh only moves the counter forward; the reload itself comes from a tick, and Hold
        // may have stopped the clock. The clock is left running afterwards.
        page->ClockLoop()->Start();
        page->OnRefreshClicked();
        ASSERT_TRUE(WaitUntil([&] { return page->LoadsFinished() > before; }, 20000));
        ASSERT_TRUE(WaitUntil([this] { return page->isEnabled(); }));
    }

    QPointer<WorkspacePage> page;
    QPointer<platform::Window> window;
};

TEST_P(WorkspacePageTest, Lists_ShowTheUsersRecordsAndAppointments)
{
    Open();
    Hold();
    // The colours as the fill gives them, before any blinking.
    WorkspaceListModel filled;
    filled.SetTable(page->MainModel()->Table());
    Model *model = &filled;
    const auto Background = [&](int row) {
        return model->data(model->index(row, 0), Qt::BackgroundRole).value<QColor>();
    };
    const auto Foreground = [&](int row) {
        return model->data(model->index(row, 0), Qt::ForegroundRole).value<QColor>();
    };
    // A header row over the records: the shown columns' names, white and bold on dark grey.
    ASSERT_GT(model->rowCount(), 10);
    EXPECT_EQ(model->columnCount(), 10);
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(),
              T::RecordListNumberColumn);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), T::RecordListIdColumn);
    EXPECT_EQ(Background(0), Model::HeaderColour);
    EXPECT_EQ(Foreground(0), White);
    Model *shown = page->MainModel();
    EXPECT_TRUE(shown->data(shown->index(0, 3), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(shown->data(shown->index(0, 3), Qt::FontRole).value<QFont>().pointSize(),
              T::WorkspaceDefaultFontSize);

    // Each record in its colour, in each of the parser's notations; a colour that is none, white.
    EXPECT_EQ(Background(RowOf(u"640105"_s)), Purple);
    EXPECT_EQ(Foreground(RowOf(u"640105"_s)), White) << "black text on purple is hard to read";
    EXPECT_EQ(Foreground(RowOf(u"640109"_s)), QColor(Qt::black));
    EXPECT_EQ(Background(RowOf(u"640106"_s)), ParseColorText(u"0xFFB0E0E6"_s));
    EXPECT_EQ(Background(RowOf(u"640107"_s)), QColor(u"#FFF3B0"_s));
    EXPECT_EQ(Background(RowOf(u"640108"_s)), QColor(u"lightgreen"_s));
    EXPECT_EQ(Background(RowOf(u"640109"_s)), White);
    EXPECT_EQ(Background(RowOf(u"640110"_s)), QColor(u"khaki"_s))
        << "the fill stopped at a bad colour";
    EXPECT_EQ(RowOf(u"400102"_s), -1) << "another user's record is shown";

    // Every column as wide as its caption and its records: the place shows whole.
    const QAbstractItemView *list = page->MainList;
    for (int column = 0; column < shown->columnCount(); ++column) {
        EXPECT_GE(page->MainList->columnWidth(column), list->sizeHintForColumn(column)) << column;
    }

    // The side list: the user's appointments, green, their time as HH:mm.
    widgets::ResultTableModel *side = page->SideModel();
    ASSERT_EQ(side->rowCount(), 3);
    EXPECT_EQ(side->data(side->index(0, 1), Qt::DisplayRole).toString(), u"09:30");
    EXPECT_EQ(side->data(side->index(2, 2), Qt::DisplayRole).toString(), u"Team meeting");
    EXPECT_EQ(side->data(side->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));

    // The window: the title with the week, the focus on the main list.
    EXPECT_EQ(window->Title(),
              T::WorkspaceWindowTitle
                  + QString::number(WorkspacePage::WeekNumber(QDate::currentDate())));
    EXPECT_TRUE(page->MainList->hasFocus() || !QApplication::activeWindow());
}

// The record list that reloads every few seconds holds the newest records up to the deployment's
// bound, and says that it is cut.
TEST_P(WorkspacePageTest, RecordList_IsBoundedByTheDeployment_NewestFirst_AndSaysSo)
{
    UseDeployment(Folder().path(), "[Workspace]\nRecordListLimit = 3\n");
    page = new WorkspacePage;
    window = application->OpenWindow(page);
    window->resize(1200, 700);
    ASSERT_TRUE(WaitUntil([this] { return page->LoadsFinished() >= 1; }, 20000));
    Hold();
    ASSERT_EQ(page->MainModel()->rowCount(), 3 + 1) << "three records under the header row";
    // The demo's newest three of the user: 640111, 640110 and 640109.
    EXPECT_NE(RowOf(u"640111"_s), -1);
    EXPECT_NE(RowOf(u"640109"_s), -1);
    EXPECT_EQ(RowOf(u"640101"_s), -1);
    EXPECT_EQ(page->StatusLabel->text(), T::RecordListCutMessage.arg(3));
}

TEST_P(WorkspacePageTest, SideTimeThatIsNoTime_KeepsItsText_AndEmptyRecords_GiveNoHeaderRow)
{
    // An appointment of the day before and one of the day after the demo's do not show: the
    // side list shows times of today.
    BackOffice().RunSql(
        u"INSERT INTO bo_workspace_side (entry_id, user_code, desk, due_at, subject) "
        "VALUES (99, 'U0001', 'D9', 'after lunch', 'Later'), "
        "(97, 'U0001', 'D9', '%1', 'Yesterday'), (98, 'U0001', 'D9', '%2', 'Tomorrow')"_s.arg(
            DemoStamp(u"2026-03-08 08:00:00"_s), DemoStamp(u"2026-03-10 08:00:00"_s)));
    BackOffice().RunSql(u"DELETE FROM bo_record_history WHERE user_code = 'U0001'"_s);
    Open();
    Hold();
    EXPECT_EQ(page->MainModel()->rowCount(), 0);
    widgets::ResultTableModel *side = page->SideModel();
    ASSERT_EQ(side->rowCount(), 4);
    EXPECT_EQ(side->data(side->index(3, 1), Qt::DisplayRole).toString(), u"after lunch");
    EXPECT_EQ(side->data(side->index(0, 1), Qt::DisplayRole).toString(), u"09:30");
}

TEST_P(WorkspacePageTest, Clock_ReloadsOnTheSixteenthTick_AndRefreshOnTheNext)
{
    const std::function<int()> mainCalls = BackOffice().CountCalls(T::UserRecordListOperation);
    Open();
    // The clock counts to 16 and reloads there: on the 16th tick, not the 17th.
    ASSERT_TRUE(WaitUntil([this] { return page->LoadsFinished() >= 2; }, 20000));
    EXPECT_EQ(page->LastReloadTick(), WorkspacePage::ReloadTick);
    EXPECT_GE(mainCalls(), 2);
    ASSERT_TRUE(WaitUntil([this] {
        return !page->IsLoading() && page->ClockCounter() >= 1 && page->ClockCounter() <= 8;
    }));
    // Refresh: 15 now, 16 and the reload at the next tick.
    const int ticks = page->ClockTicks();
    page->RefreshButton->click();
    EXPECT_EQ(page->ClockCounter(), 15);
    const int loads = page->LoadsFinished();
    ASSERT_TRUE(WaitUntil([&] { return page->LoadsFinished() > loads; }, 20000));
    EXPECT_EQ(page->LastReloadTick(), ticks + 1);
}

TEST_P(WorkspacePageTest, SlowBackOffice_OneReloadAtATime_WhileTheClockGoesOn)
{
    // The side list takes a while to answer: a count that the engine must run through.
    BackOffice().AddOperation(
        T::WorkspaceSideListOperation,
        u"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1500000) "
        "SELECT s.desk AS desk, s.due_at AS due_at, s.subject AS subject "
        "FROM bo_workspace_side AS s "
        "WHERE s.user_code = :usr AND (SELECT COUNT(*) FROM c) > 0 ORDER BY s.due_at"_s);
    const std::function<int()> mainCalls = BackOffice().CountCalls(T::UserRecordListOperation);
    Open();
    // LastReloadTick stays 0 until the clock starts a reload; the first load on opening does not
    // set it.
    ASSERT_TRUE(WaitUntil([this] { return page->LastReloadTick() > 0; }, 20000))
        << "no reload started";
    const int reloadTick = page->LastReloadTick();
    // The clock goes on during the reload, and starts no second one: one call of the main
    // operation per load.
    ASSERT_TRUE(WaitUntil([&] { return page->LoadsFinished() >= 2; }, 30000));
    // One call for the load on opening and one for the clock's reload. A second reload started
    // during the slow one would make it three.
    EXPECT_EQ(mainCalls(), 2);
    EXPECT_EQ(page->LastReloadTick(), reloadTick);
    // The clock must have gone on for at least five ticks between the start of the reload and its
    // end.
    EXPECT_GE(page->ClockTicks(), reloadTick + 5) << "the clock waited for the reload";
    ASSERT_TRUE(WaitUntil([this] { return page->isEnabled(); }));
}

TEST_P(WorkspacePageTest, FailedReload_SaysSo_KeepsTheLists_AndTriesAgain)
{
    Open();
    const int rows = page->MainModel()->rowCount();
    // Only the side list's query fails, yet the main list must keep its rows too: a reload
    // replaces both lists or neither.
    BackOffice().AddOperation(T::WorkspaceSideListOperation, u"SELECT * FROM no_such_table"_s);
    const int loads = page->LoadsFinished();
    page->OnRefreshClicked();
    ASSERT_TRUE(WaitUntil([this] { return !page->StatusLabel->text().isEmpty(); }, 20000));
    EXPECT_EQ(page->MainModel()->rowCount(), rows);
    // With the clock held, the failed reload is seen to leave the page enabled.
    page->ClockLoop()->Stop();
    ASSERT_TRUE(WaitUntil([this] { return !page->IsLoading(); }));
    EXPECT_TRUE(page->isEnabled());
    // After a failure the counter stays at 16 and does not start over, so the next tick tries
    // again at once.
    EXPECT_EQ(page->ClockCounter(), WorkspacePage::ReloadTick);
    // The next ticks try again, and once the back office answers the message goes.
    page->ClockLoop()->Start();
    // Failed loads count as finished, so three more of them show that the page keeps trying.
    ASSERT_TRUE(WaitUntil([&] { return page->LoadsFinished() >= loads + 3; }, 20000));
    BackOffice().AddOperation(T::WorkspaceSideListOperation,
                              u"SELECT desk, due_at, subject FROM bo_workspace_side "
                              "WHERE user_code = :usr"_s);
    ASSERT_TRUE(WaitUntil([this] { return page->StatusLabel->text().isEmpty(); }, 20000));
    EXPECT_EQ(page->MainModel()->rowCount(), rows);
}

TEST_P(WorkspacePageTest, WindowClosed_NoFurtherTicks_AndLoadedAgain_StartsNoSecondLoop)
{
    Open();
    // Loaded again (the page put back into its window) makes no second clock.
    window->hide();
    window->show();
    ASSERT_TRUE(WaitUntil([this] { return page->IsLoaded(); }));
    EXPECT_EQ(page->findChildren<widgets::PeriodicWork *>().size(), 2);

    QPointer<widgets::PeriodicWork> clock = page->ClockLoop();
    QPointer<widgets::PeriodicWork> blink = page->BlinkLoop();
    ASSERT_TRUE(WaitUntil([&] { return page->ClockTicks() >= 3; }));
    window->close();
    EXPECT_TRUE(clock.isNull() || !clock->IsActive());
    EXPECT_TRUE(blink.isNull() || !blink->IsActive());
    const int ticks = page ? page->ClockTicks() : 0;
    // The loops are stopped (above); no tick comes while the page is still there. Load can only
    // make fewer ticks come, never make this check fail.
    EXPECT_TRUE(StaysFalse([&] { return page && page->ClockTicks() != ticks; }, 200));
    EXPECT_TRUE(WaitUntil([&] { return page.isNull(); })) << "the page outlived its window";
}

TEST_P(WorkspacePageTest, BackgroundColourPreference_ReplacesTheImage)
{
    const ColorOption option { QColor(10, 20, 30), u"Night"_s };
    // Both preferences are set before Open, because the page takes them up when it loads.
    platform::Preferences::Set(SessionTexts::BackgroundColorPreference, option.ToJson());
    platform::Preferences::Set(T::WorkspaceFontSizePreference, 14);
    Open();
    EXPECT_EQ(page->BackgroundColor(), QColor(10, 20, 30));
    Model *model = page->MainModel();
    EXPECT_EQ(model->data(model->index(1, 0), Qt::FontRole).value<QFont>().pointSize(), 14);
}

TEST_P(WorkspacePageTest, HoverAndSelection_EachGiveTheRowItsOwnColourBack)
{
    Open();
    Hold();
    const int blue = RowOf(u"640106"_s); // powder blue, no blinking
    const int blinking = RowOf(u"640101"_s);
    const QColor own = Background(blue);

    // Hover darkens; leaving restores.
    MoveTo(blue);
    EXPECT_EQ(page->HoveredRow(), blue);
    // Hover takes each channel times 0.7 and cuts off the fraction: powder blue's red of 176
    // becomes 123 and its green of 224 becomes 156.
    EXPECT_EQ(Background(blue),
              QColor(int(own.red() * 0.7), int(own.green() * 0.7), int(own.blue() * 0.7)));
    Leave();
    EXPECT_EQ(Background(blue), own);
    // The row stays remembered although its colour is back, because the menu's actions work on the
    // hovered row and the pointer leaves the list to reach the menu.
    EXPECT_EQ(page->HoveredRow(), blue) << "the hovered row is forgotten on leaving";

    // The header row is remembered as hovered but keeps its colours.
    MoveTo(0);
    EXPECT_EQ(page->HoveredRow(), 0);
    EXPECT_EQ(Background(0), Model::HeaderColour);

    // Selection: blue with white text; another selection gives the first row back its colour,
    // whatever the blinking did to it meanwhile.
    MoveTo(blinking);
    // Selects whichever row was hovered last, so MoveTo has to come first.
    page->SelectHoveredRow();
    EXPECT_EQ(Background(blinking), Model::SelectedColour);
    EXPECT_EQ(Foreground(blinking), White);
    const QColor before = page->MainModel()->RowColour(blinking);
    // The blink loop is held, so the pass is run by hand. It changes the row's own colour while
    // the selection still covers it.
    page->MainModel()->BlinkPass();
    const QColor blinked = page->MainModel()->RowColour(blinking);
    EXPECT_NE(blinked, before);
    // Hold may have stopped the blinking in either phase, so the pass can end on violet or on
    // white.
    EXPECT_TRUE(blinked == Violet || blinked == White);
    EXPECT_EQ(Background(blinking), Model::SelectedColour);
    MoveTo(blue);
    page->SelectHoveredRow();
    Leave();
    // The row comes back in the colour it has now, after the pass, and not in the one it had when
    // it was selected.
    EXPECT_EQ(Background(blinking), blinked);
    EXPECT_EQ(Foreground(blinking), QColor(Qt::black));
    EXPECT_EQ(Background(blue), Model::SelectedColour);

    // A reload forgets the selection.
    Reload();
    EXPECT_EQ(page->MainModel()->SelectedRow(), -1);
}

TEST_P(WorkspacePageTest, SecondTapOnARecord_OpensItsFormOnce_AndTheDisabledPageComesBack)
{
    RegisterRecordFormScreens();
    Open();
    Hold();
    const int row = RowOf(u"640105"_s);
    const int windowsBefore = int(application->Windows().size());
    // A double click: three presses in a row act once.
    Tap(row, 2);
    EXPECT_EQ(page->MainModel()->SelectedRow(), row);
    // The second press starts opening the form, and the third falls into that opening and must do
    // nothing.
    Tap(row, 2);
    Tap(row, 2);
    ASSERT_TRUE(WaitUntil([&] { return application->Windows().size() == windowsBefore + 1; }));
    // The page is disabled from the second tap until the form is ready, which is what keeps
    // further input from opening another.
    EXPECT_FALSE(page->isEnabled());
    auto *form = application->Windows().last()->findChild<RecordFormPage *>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FormCode, u"A");
    ASSERT_TRUE(WaitUntil([this] { return page->isEnabled(); }, 20000));
    // Counted again once the page is enabled, so that a second window that came late would be
    // noticed.
    EXPECT_EQ(application->Windows().size(), windowsBefore + 1) << "a second form opened";

    // Return opens the current row's record as well.
    page->MainList->setFocus();
    // Return goes by the list's current row and not by the hovered one, so another record is made
    // current here.
    page->MainList->setCurrentIndex(page->MainModel()->index(RowOf(u"640101"_s), 0));
    QTest::keyClick(page->MainList, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return application->Windows().size() == windowsBefore + 2; }));
    ASSERT_TRUE(WaitUntil([this] { return page->isEnabled(); }, 20000));
}

TEST_P(WorkspacePageTest, SecondTapWithoutARecordForm_LeavesThePageEnabled)
{
    home::ScreenRegistry::Instance().Unregister(ScreenNames::RecordForm);
    Open();
    Hold();
    const int windowsBefore = int(application->Windows().size());
    auto open = Start(page->OpenRecordAsync(RowOf(u"640101"_s)));
    ASSERT_TRUE(WaitUntil([&] { return open.Done(); }));
    // The page is disabled while a record opens; with no form to wait for, it has to be enabled
    // again all the same.
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(application->Windows().size(), windowsBefore);
}

TEST_P(WorkspacePageTest, SecondTapOnAHeaderCell_HidesOrResizesTheColumn_AcrossReloads)
{
    Open();
    Hold();
    // Accepted: the column is hidden, and stays hidden after a reload.
    Tap(0, 1);
    Tap(0, 1);
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(DialogMessage(question).contains(T::RecordListIdColumn));
    ASSERT_TRUE(ClickDialogButton(question, T::WorkspaceYesText));
    ASSERT_TRUE(WaitUntil([this] { return page->MainList->isColumnHidden(1); }));
    Reload();
    Hold();
    EXPECT_TRUE(page->MainList->isColumnHidden(1));

    // Declined: a width; one that is no number or not above 0 changes nothing.
    const int contentWidth = page->MainList->columnWidth(2);
    ASSERT_NE(contentWidth, 120);
    for (const QString &answer : { u"abc"_s, u"0"_s, u"120"_s }) {
        ASSERT_TRUE(WaitUntil([] { return VisibleDialogs().isEmpty(); }));
        Tap(0, 2);
        Tap(0, 2);
        question = WaitForAlert();
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(ClickDialogButton(question, T::WorkspaceNoText));
        QDialog *prompt = WaitForPrompt();
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(TypeIntoPrompt(prompt, answer));
        ASSERT_TRUE(ClickDialogButton(prompt, T::WorkspaceYesText));
        const int expected = answer == u"120" ? 120 : contentWidth;
        if (expected == contentWidth) {
            // A refused answer changes nothing: a check that something does not happen, which
            // load can only make pass more easily, never fail.
            EXPECT_TRUE(
                StaysFalse([&] { return page->MainList->columnWidth(2) != contentWidth; }, 100));
        } else {
            EXPECT_TRUE(WaitUntil([&] { return page->MainList->columnWidth(2) != contentWidth; }));
        }
        EXPECT_EQ(page->MainList->columnWidth(2), expected) << answer.toStdString();
    }
    Reload();
    EXPECT_EQ(page->MainList->columnWidth(2), 120);
    EXPECT_TRUE(page->MainList->isColumnHidden(1));
    EXPECT_EQ(page->ColumnWidths().value(1), 0.0);
}

TEST_P(WorkspacePageTest, EverySecondSideTap_AsksToHideTheSideList)
{
    Open();
    Hold();
    QWidget *viewport = page->SideList->viewport();
    const QPoint cell = page->SideList->visualRect(page->SideModel()->index(0, 0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
    // The question opens within the tap that asks it.
    EXPECT_EQ(VisibleAlert(), nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(DialogMessage(question), T::WorkspaceHideSideListMessage);
    ASSERT_TRUE(ClickDialogButton(question, T::WorkspaceYesText));
    ASSERT_TRUE(WaitUntil([this] { return page->SideList->isHidden(); }));
}

TEST_P(WorkspacePageTest, ContextMenu_NothingHovered_SaysSelectFirst_HeaderHovered_DoesNothing)
{
    Open();
    Hold();
    // Nothing has been hovered since the page opened, so the action has no record and says so. Its
    // task ends only after the alert is dismissed.
    auto run = Start(page->OpenLookupTable());
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), T::NoSelectionMessage);
    ASSERT_TRUE(ClickDialogButton(alert, T::AlertDismiss));
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));

    MoveTo(0);
    // The header counts as hovered but is no record: the action ends without a message, a page or
    // a selection.
    auto header = Start(page->OpenSelectionForm());
    ASSERT_TRUE(WaitUntil([&] { return header.Done(); }));
    EXPECT_EQ(VisibleAlert(), nullptr);
    EXPECT_TRUE(page->Navigation().ModalStack().isEmpty());
    EXPECT_EQ(page->MainModel()->SelectedRow(), -1);
}

TEST_P(WorkspacePageTest, ContextMenu_ActsOnTheHoveredRecord)
{
    Open();
    Hold();
    const QStringList texts { page->SelectionFormItem->text(), page->CopyTextItem->text(),
                              page->LongTextItem->text() };
    EXPECT_EQ(
        texts,
        (QStringList { T::OpenSelectionFormText, T::CopyRecordValueText, T::OpenLookupTableText }));

    // The selection form, pushed on the workspace's own window.
    MoveTo(RowOf(u"100101"_s));
    page->SelectionFormItem->trigger();
    ASSERT_TRUE(WaitUntil([this] { return page->Navigation().ModalStack().size() == 1; }));
    auto *selection = qobject_cast<SelectionFormPage *>(page->Navigation().ModalStack().last());
    ASSERT_NE(selection, nullptr);
    // The form gets the record's id, which is 1, and as its title the key the list shows, 100101.
    EXPECT_EQ(selection->RecordId, u"1");
    EXPECT_EQ(selection->RecordTitle, u"100101");
    EXPECT_EQ(page->MainModel()->SelectedRow(), RowOf(u"100101"_s));
    // The form is popped first, because the wait for the long text page below expects a single
    // page on the stack.
    auto pop = Start(page->Navigation().PopModalAsync());
    ASSERT_TRUE(WaitUntil([&] { return pop.Done(); }));

    // The record's text on the clipboard, and the message with its key and status.
    QGuiApplication::clipboard()->clear();
    // No new move is needed; the row hovered before the form was pushed is still the one acted on.
    page->CopyTextItem->trigger();
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert),
              T::CopiedMessageStart + u"100101" + T::CopiedMessageMiddle + u"Confirmed"
                  + T::CopiedMessageEnd);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(u"100101 - Confirmed"));
    ASSERT_TRUE(ClickDialogButton(alert, T::EntryDismiss));

    // The long text page.
    ASSERT_TRUE(WaitUntil([] { return VisibleDialogs().isEmpty(); }));
    page->LongTextItem->trigger();
    ASSERT_TRUE(WaitUntil([this] { return page->Navigation().ModalStack().size() == 1; }));
    auto *longText = qobject_cast<LookupTablePage *>(page->Navigation().ModalStack().last());
    ASSERT_NE(longText, nullptr);
    EXPECT_EQ(longText->RecordId, u"1");
    EXPECT_EQ(longText->RecordTitle, u"100101");
}

// The workspace's window and the catalogue values pushed over it: a choice not saved asks before
// the window closes; a save that another connection holds up is waited for, and kept.
TEST_P(WorkspacePageTest, Closing_AsksAboutAChoiceNotSaved_AndWaitsForTheSave)
{
    Open();
    Hold();
    MoveTo(RowOf(u"100101"_s));
    page->SelectionFormItem->trigger();
    ASSERT_TRUE(WaitUntil([this] { return page->Navigation().ModalStack().size() == 1; }));
    auto *selection = qobject_cast<SelectionFormPage *>(page->Navigation().ModalStack().last());
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(WaitUntil([selection] { return selection->CatalogPicker->count() > 0; }));

    selection->CatalogPicker->setFocus();
    QTest::keyClick(selection->CatalogPicker, Qt::Key_Down);
    ASSERT_TRUE(selection->HasUnsavedEdits());
    QPointer<platform::Window> closing = window;
    window->close();
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(DialogMessage(question), platform::kUnsavedEditsMessage);
    ClickDialogButton(question, platform::kUnsavedEditsKeep);
    ASSERT_TRUE(WaitUntil([&] { return !window->IsClosing(); }));
    EXPECT_TRUE(closing && closing->isVisible());

    qsizetype chosen = -1;
    for (qsizetype index = 0; index < selection->CatalogItems.size(); ++index) {
        if (selection->CatalogItems.at(index).Code == u"TST-BK-105") {
            chosen = index;
        }
    }
    ASSERT_GE(chosen, 0);
    selection->CatalogPicker->SetSelectedIndex(int(chosen));
    HeldWrites held(BackOffice(), u"bo_record"_s);
    QTest::mouseClick(selection->SaveButton, Qt::LeftButton);
    window->close();
    EXPECT_TRUE(closing && closing->isVisible()) << "the window closed before its save ended";
    held.Release();
    EXPECT_TRUE(WaitUntil([&] { return closing.isNull(); }, 10000));
    BackOffice().AddOperation(u"test_item"_s,
                              u"SELECT item_code FROM bo_record WHERE record_id = 1"_s);
    EXPECT_EQ(brenlow::Run(u"test_item"_s).Text(0, 0), u"TST-BK-105");
}

TEST_P(WorkspacePageTest, ShiftF10_OpensTheMenuOnTheCurrentRow)
{
    Open();
    Hold();
    window->activateWindow();
    const int row = RowOf(u"100101"_s);
    page->MainList->setFocus();
    // The shortcut works from the current row, as the pointer has hovered nothing here.
    page->MainList->setCurrentIndex(page->MainModel()->index(row, 0));
    QTest::keyClick(page->MainList, Qt::Key_F10, Qt::ShiftModifier);
    auto *menu = page->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
    // The shortcut hovers and selects the row just as the pointer would, so the menu's actions
    // find their record.
    EXPECT_EQ(page->HoveredRow(), row);
    EXPECT_EQ(page->MainModel()->SelectedRow(), row);
    // An open popup takes the input, so it is closed before the test ends.
    menu->close();
}

TEST_P(WorkspacePageTest, AfterAReload_TheMenuActsOnTheRecordNowUnderThePointer)
{
    Open();
    Hold();
    const int row = RowOf(u"100101"_s);
    MoveTo(row);
    Leave();
    // A record that sorts first (the newest) moves every row down by one.
    BackOffice().RunSql(u"INSERT INTO bo_record (record_id, form_code, record_key, status, "
                        "created_at) VALUES (6499, 'A', '000001', 'New', '%1')"_s.arg(
                            DemoStamp(u"2026-03-10 08:00:00"_s)));
    BackOffice().RunSql(u"INSERT INTO bo_record_history (entry_id, record_id, changed_at, "
                        "user_code, status) VALUES (6499, 6499, '2026-03-10 08:00:00', 'U0001', "
                        "'New')"_s);
    Reload();
    Hold();
    ASSERT_EQ(RowOf(u"100101"_s), row + 1);
    EXPECT_EQ(page->HoveredRow(), row);
    page->LongTextItem->trigger();
    ASSERT_TRUE(WaitUntil([this] { return page->Navigation().ModalStack().size() == 1; }));
    auto *longText = qobject_cast<LookupTablePage *>(page->Navigation().ModalStack().last());
    ASSERT_NE(longText, nullptr);
    const brenlow::ResultTable &table = page->MainModel()->Table();
    EXPECT_EQ(longText->RecordTitle, table.Text(Model::TableRow(row), T::RecordListNumberColumn));
}

TEST_P(WorkspacePageTest, Registered_AsAWindowOfItsOwn)
{
    RegisterLookupsScreens();
    const home::Screen *screen = home::ScreenRegistry::Instance().Find(ScreenNames::Workspace);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->placement, home::ScreenPlacement::Window);
    std::unique_ptr<QWidget> made(screen->factory({}));
    EXPECT_NE(qobject_cast<WorkspacePage *>(made.get()), nullptr);
}

BACKOFFICE_ENGINE_TEST_SUITE(WorkspacePageTest);

// The week of the year: Monday first, the first week the first with four days in the year.
struct WeekCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ between cases.
    const char *name;
    QDate date;
    int week;
};

class WeekNumberTest : public ::testing::TestWithParam<WeekCase>
{
};

TEST_P(WeekNumberTest, CountsAsTheWorkspaceDoes)
{
    EXPECT_EQ(WorkspacePage::WeekNumber(GetParam().date), GetParam().week);
}

// Week 1 of 2024 starts on Monday 1 January, so 30 December, 364 days later, opens week 53. 1
// January 2027 is a Friday, which leaves its week three days in the new year; that is fewer than
// four, so it still counts as week 53 of 2026.
INSTANTIATE_TEST_SUITE_P(
    Dates, WeekNumberTest,
    ::testing::Values(
        // Late December stays in its year where the ISO week is already 1.
        WeekCase { "dec30_2024_is_53_not_1", QDate(2024, 12, 30), 53 },
        WeekCase { "dec31_2024_is_53_not_1", QDate(2024, 12, 31), 53 },
        WeekCase { "dec31_2019_is_53_not_1", QDate(2019, 12, 31), 53 },
        WeekCase { "dec29_2025_is_53_not_1", QDate(2025, 12, 29), 53 },
        WeekCase { "dec31_2026_is_53", QDate(2026, 12, 31), 53 },
        WeekCase { "dec27_2026_is_52", QDate(2026, 12, 27), 52 },
        WeekCase { "dec28_2026_is_53", QDate(2026, 12, 28), 53 },
        // Early January before the first week belongs to the last week of the year before.
        WeekCase { "jan1_2027_is_53", QDate(2027, 1, 1), 53 },
        WeekCase { "jan3_2027_is_53", QDate(2027, 1, 3), 53 },
        WeekCase { "jan4_2027_is_1", QDate(2027, 1, 4), 1 },
        WeekCase { "jan1_2021_is_53", QDate(2021, 1, 1), 53 },
        WeekCase { "jan1_2023_is_52", QDate(2023, 1, 1), 52 },
        WeekCase { "jan1_2026_thursday_is_1", QDate(2026, 1, 1), 1 },
        WeekCase { "jan1_2024_monday_is_1", QDate(2024, 1, 1), 1 },
        WeekCase { "mar9_2026_is_11", QDate(2026, 3, 9), 11 }),
    [](const ::testing::TestParamInfo<WeekCase> &info) { return std::string(info.param.name); });

// The blinking rules: what two passes show, from white, for each rule and mix of rules.
struct BlinkCase
{
    const char *name;
    // Hours, minutes and seconds with colons; empty stands for no duration.
    QString duration;
    QString state;
    QString status;
    QString mark;
    // The colour after one pass from white, and in the next field the colour after a second pass
    // from there.
    QColor first;
    QColor second;
    // The value RulesOf must give for the row: 0 for no rule, or SkipRow when the duration cannot
    // be read.
    quint8 rules;
};

class BlinkRulesTest : public ::testing::TestWithParam<BlinkCase>
{
};

TEST_P(BlinkRulesTest, TwoPassesFromWhite)
{
    const BlinkCase &c = GetParam();
    // The values must follow the order of these column names, which is the reverse of the order in
    // BlinkCase.
    const brenlow::ResultTable table =
        brenlow::ResultTable::FromText({ T::WorkspaceMarkColumn, T::RecordListStatusColumn,
                                         T::WorkspaceStateColumn, T::WorkspaceDurationColumn },
                                       { { c.mark, c.status, c.state, c.duration } });
    const quint8 rules = Model::RulesOf(table, 0);
    EXPECT_EQ(rules, c.rules);
    const QColor first = Model::Blink(rules, White);
    EXPECT_EQ(first, c.first);
    // The second pass starts from the first one's colour, since blinking keeps no other state than
    // the colour itself.
    EXPECT_EQ(Model::Blink(rules, first), c.second);
}

// Rule A needs a duration above zero and below two hours, so 01:59:00 blinks and 02:00:00 does
// not. A late row falls under B when its status is Ready and under C otherwise, and A goes before
// C. A duration that cannot be read skips the row, even where its state or mark would call for a
// colour.
INSTANTIATE_TEST_SUITE_P(
    Rules, BlinkRulesTest,
    ::testing::Values(
        BlinkCase {
            "a_due_soon", u"01:59:00"_s, u"Open"_s, u"New"_s, {}, Violet, White, Model::RuleA },
        BlinkCase { "a_not_two_hours", u"02:00:00"_s, u"Open"_s, u"New"_s, {}, White, White, 0 },
        BlinkCase { "a_zero_duration", u"00:00:00"_s, u"Open"_s, u"New"_s, {}, White, White, 0 },
        BlinkCase {
            "b_late_and_ready", {}, u"Late"_s, u"Ready"_s, {}, LightSalmon, White, Model::RuleB },
        BlinkCase { "c_late_not_ready", {}, u"Late"_s, u"New"_s, {}, Coral, White, Model::RuleC },
        BlinkCase { "a_with_c_blinks_violet_only",
                    u"00:40:00"_s,
                    u"Late"_s,
                    u"New"_s,
                    {},
                    Violet,
                    White,
                    Model::RuleA },
        BlinkCase { "d_marked", {}, u"Open"_s, u"New"_s, u"TOP"_s, Purple, White, Model::RuleD },
        BlinkCase { "no_separator_skips_the_row", u"90"_s, u"Late"_s, u"New"_s, u"TOP"_s, White,
                    White, Model::SkipRow },
        BlinkCase { "hours_not_a_number_skip_the_row",
                    u"x:10:00"_s,
                    u"Late"_s,
                    u"New"_s,
                    {},
                    White,
                    White,
                    Model::SkipRow },
        BlinkCase { "nothing", {}, u"Open"_s, u"New"_s, {}, White, White, 0 }),
    [](const ::testing::TestParamInfo<BlinkCase> &info) { return std::string(info.param.name); });

TEST(WorkspaceListModelTest, BlinkPass_TogglesOnlyTheRulesRows_AndGoesPastARowItSkips)
{
    WorkspaceListModel model;
    model.SetTable(brenlow::ResultTable::FromText(
        { T::WorkspaceMarkColumn, T::RecordListNumberColumn, T::RecordListIdColumn,
          T::RecordListStatusColumn, T::WorkspaceStateColumn, T::WorkspaceColourColumn,
          T::RecordListKindColumn, T::WorkspaceDurationColumn },
        { { {}, u"1"_s, u"1"_s, u"New"_s, u"Late"_s, u"Coral"_s, u"A"_s, u"90"_s },
          { {}, u"2"_s, u"2"_s, u"New"_s, u"Late"_s, {}, u"A"_s, {} },
          { u"TOP"_s, u"3"_s, u"3"_s, u"New"_s, u"Open"_s, {}, u"A"_s, {} },
          { {}, u"4"_s, u"4"_s, u"New"_s, u"Open"_s, u"#123456"_s, u"A"_s, {} } }));
    // The mark colours the row already when the table is filled, before any pass.
    EXPECT_EQ(model.RowColour(3), Purple);
    // The pass returns how many rows it changed: rows 2 and 3. Row 1 is skipped for its duration
    // of 90, and row 4 meets no rule.
    EXPECT_EQ(model.BlinkPass(), 2);
    // Coral is this row's own colour and also that of rule C, so a pass that did not skip it would
    // have turned it white.
    EXPECT_EQ(model.RowColour(1), Coral) << "the skipped row changed";
    EXPECT_EQ(model.RowColour(2), Coral);
    EXPECT_EQ(model.RowColour(3), White);
    EXPECT_EQ(model.RowColour(4), QColor(u"#123456"_s));
    // The second pass takes rows 2 and 3 back to the colours they were filled with.
    model.BlinkPass();
    EXPECT_EQ(model.RowColour(2), White);
    EXPECT_EQ(model.RowColour(3), Purple);
}

} // namespace
