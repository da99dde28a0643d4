// The schedule grid: its three lists from the back office, selection, the edit panel with its
// times and duplicate checks, save (one request per plan row) and the row command's reload.
#include "brenlow/back_office_call.h"
#include "brenlow/back_office_request.h"
#include "home/home_page.h"
#include "home/home_texts.h"
#include "platform/navigation.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/popup_host_page.h"
#include "platform/window.h"
#include "reports/reports_texts.h"
#include "reports/schedule_grid_view.h"
#include "support/backoffice_fixture.h"
#include "support/home_controls.h"
#include "support/hosted_view_fixture.h"
#include "support/platform_dialogs.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

namespace R = ReportsTexts;
using namespace testing_support;
using namespace Qt::StringLiterals;

// Row numbers come in two kinds here: the tables the view returns count data rows from 0, while
// the list models put the header at row 0, so table row n is model row n + 1.
class ScheduleGridTest : public HostedViewTest<>
{
protected:
    // Shows a new view and waits until its lists and filters are there.
    ScheduleGridView *Show()
    {
        auto *page = new platform::Page;
        auto *view = new ScheduleGridView(page);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(view);
        view->SetHost(host.get());
        application->OpenWindow(page)->resize(1200, 900);
        // Tests read the plan and side tables right after this without waiting again, so the
        // second filter picker serves as the sign that the whole first load is over. EXPECT is
        // used because an ASSERT cannot stand in a function that returns a value; on a timeout the
        // failure is recorded and the view is still returned.
        EXPECT_TRUE(WaitUntil([&] { return view->SecondFilterPicker->count() > 0; }));
        return view;
    }

    // Takes a model row, so 0 taps the header and 1 the first data row. visualRect answers in
    // viewport coordinates, which is why the click goes to the viewport and not to the list
    // itself.
    static void Tap(QTableView *list, int modelRow)
    {
        const QRect cell = list->visualRect(list->model()->index(modelRow, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Loads every source, selects side `sideRow` and double-taps source `sourceRow`, then waits
    // for the panel.
    static void OpenPanel(ScheduleGridView *view, int sideRow, int sourceRow)
    {
        // Both row arguments are table rows, counted without the header. A failed ASSERT in this
        // helper leaves only the helper, and the calling test goes on.
        QTest::mouseClick(view->SourceButton, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return view->SourceTable().RowCount() > 0; }));
        // The side has to be selected before the source is tapped: a source tap with no side
        // selected brings up an alert instead of the panel.
        Tap(view->SideList, sideRow + 1);
        Tap(view->SourceList, sourceRow + 1);
        Tap(view->SourceList, sourceRow + 1);
        // The entry can still be null before a panel has been built, so the pointer is tested
        // before its visibility.
        ASSERT_TRUE(WaitUntil([&] { return view->StartEntry && view->StartEntry->isVisible(); }));
    }

    // Answers one alert and checks its whole text. It returns once no alert is visible, so that a
    // second call straight after it cannot pick up the same dialog again.
    static void Dismiss(const QString &expectedMessage)
    {
        QDialog *alert = WaitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(DialogMessage(alert), expectedMessage);
        ClickDialogButton(alert, R::ScheduleDismiss);
        EXPECT_TRUE(WaitUntil([] { return VisibleAlert() == nullptr; }));
    }

    // Asks the back office itself rather than the view, so it counts what is stored for today and
    // not what the screen holds. Despite its name, the argument is no query condition: it is
    // compared with the "confirmed" column, and an empty one counts every row returned.
    static int PlanRowsInBackOffice(const QString &where = QString())
    {
        const brenlow::ResultTable rows =
            brenlow::Run(u"schedule_plan_rows_for_a_day"_s,
                         brenlow::BackOfficeParameters()
                             .Add(u"group_code"_s, qint32(0))
                             .Add(u"user_code"_s, u"U0001"_s)
                             .Add(u"plan_date"_s, QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
        int count = 0;
        for (int row = 0; row < rows.RowCount(); ++row) {
            // The || yields a bool, so each row adds 0 or 1.
            count += where.isEmpty() || rows.Text(row, u"confirmed"_s) == where;
        }
        return count;
    }
};

TEST_P(ScheduleGridTest, Load_ShowsPlanSidesAndFiltersUnderHeaders)
{
    ScheduleGridView *view = Show();
    EXPECT_EQ(TabCount(host.get()), 1);
    ASSERT_EQ(view->PlanTable().RowCount(), 2);
    EXPECT_EQ(view->PlanTable().Text(0, R::PlanIdColumn), u"S101"_s);
    EXPECT_EQ(view->PlanList->model()->rowCount(), 3); // the header row first
    EXPECT_EQ(view->PlanList->model()->index(0, 0).data().toString(), R::PlanIdColumn);
    EXPECT_EQ(view->SideTable().RowCount(), 4);
    EXPECT_EQ(view->FirstFilterPicker->count(), 2);
    EXPECT_EQ(view->SecondFilterPicker->count(), 6);
    // A widget has keyboard focus only while its window is active, and a test desktop may never
    // activate it; the focus is therefore required only in an active window.
    EXPECT_TRUE(view->PlanDatePicker->hasFocus() || !view->window()->isActiveWindow());

    // The check box asks for available sources only.
    view->FilterCheckBox->setChecked(true);
    EXPECT_TRUE(WaitUntil([&] { return view->SecondFilterPicker->count() == 5; }));
}

TEST_P(ScheduleGridTest, Tap_SelectsARowAndTheHeaderClearsTheSelection)
{
    ScheduleGridView *view = Show();
    // Model row 2 is table row 1, because the header takes row 0.
    Tap(view->PlanList, 2);
    EXPECT_EQ(view->SelectedPlanRow(), 1);
    const QModelIndex selected = view->PlanList->model()->index(2, 0);
    // The colours are read through the model's roles, so the check depends on neither painting nor
    // the widget style.
    EXPECT_EQ(selected.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(selected.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    Tap(view->PlanList, 0);
    EXPECT_EQ(view->SelectedPlanRow(), -1);
    Tap(view->SideList, 3);
    EXPECT_EQ(view->SelectedSideRow(), 2);
}

TEST_P(ScheduleGridTest, SourceTap_WithoutASide_SaysSoAndOpensNothing)
{
    ScheduleGridView *view = Show();
    QTest::mouseClick(view->SourceButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view->SourceTable().RowCount() > 0; }));
    // One tap is enough to bring up the message; no second tap is needed as it is for opening the
    // panel.
    Tap(view->SourceList, 1);
    Dismiss(R::NoSideMessage);
    EXPECT_TRUE(view->EditPanel.isNull());
}

TEST_P(ScheduleGridTest, Panel_AddsARowOfTheSourceSideAndTimes)
{
    ScheduleGridView *view = Show();
    // Side "Dock C" and source S102 (the second source): both are new to the plan.
    OpenPanel(view, 2, 1);
    view->StartEntry->setText(u"09:00:00"_s);
    view->EndEntry->setText(u"12:30:00"_s);
    QTest::mouseClick(view->AddButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view->PlanTable().RowCount() == 3; }));
    const brenlow::ResultTable &plan = view->PlanTable();
    // The added row is read at index 0, ahead of the two rows that were loaded.
    EXPECT_EQ(plan.Text(0, R::PlanIdColumn), u"S102"_s);
    EXPECT_EQ(plan.Text(0, R::PlanDetailColumn), u"Fleet north"_s);
    EXPECT_EQ(plan.Text(0, R::PlanSideColumn), u"Dock C"_s);
    EXPECT_EQ(plan.Text(0, R::PlanStartColumn), u"09:00:00"_s);
    EXPECT_EQ(plan.Text(0, R::PlanEndColumn), u"12:30:00"_s);
    // The panel may still be there when the row has already appeared, so its closing gets a wait
    // of its own.
    EXPECT_TRUE(WaitUntil([&] { return view->EditPanel.isNull(); }));
}

TEST_P(ScheduleGridTest, SourceDoubleClick_OpensThePanelOnceForTheRowClicked)
{
    ScheduleGridView *view = Show();
    QTest::mouseClick(view->SourceButton, Qt::LeftButton);
    // Model row 3 is tapped below, which is table row 2, so at least three sources must be there
    // first.
    ASSERT_TRUE(WaitUntil([&] { return view->SourceTable().RowCount() > 2; }));
    Tap(view->SideList, 3);
    // A double click as a person makes it: the first click, then the double-click event.
    const QRect cell = view->SourceList->visualRect(view->SourceList->model()->index(3, 0));
    QTest::mouseClick(view->SourceList->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->SourceList->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(WaitUntil([&] { return view->StartEntry && view->StartEntry->isVisible(); }));
    EXPECT_EQ(view->SelectedSourceRow(), 2);
    platform::Page *page = view->GetPage();
    // The two clicks and the double-click event together must leave a single modal page; a panel
    // opened for each would make the stack deeper.
    EXPECT_EQ(page->Navigation().ModalStack().size(), 1);
}

TEST_P(ScheduleGridTest, Panel_RefusesASourceOrSideThePlanHoldsAlready)
{
    ScheduleGridView *view = Show();
    // Source S101 and side "Dock A" are both in the demo plan: both alerts show, nothing is
    // added, and the panel closes.
    OpenPanel(view, 0, 0);
    QTest::mouseClick(view->AddButton, Qt::LeftButton);
    // The order of these two calls matters: the source message comes first, and the side message
    // only after it is dismissed.
    Dismiss(R::DuplicateSourceMessage);
    Dismiss(R::DuplicateSideMessage);
    EXPECT_EQ(view->PlanTable().RowCount(), 2);
    EXPECT_TRUE(WaitUntil([&] { return view->EditPanel.isNull(); }));

    // A side that a row added on the screen holds counts too.
    OpenPanel(view, 3, 1);
    // The times are left as the panel filled them in. The row is still added, so the defaults pass
    // the panel's own time check.
    QTest::mouseClick(view->AddButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view->PlanTable().RowCount() == 3; }));
    // The old panel must be gone before the next OpenPanel, whose wait for a visible start entry
    // could otherwise be met by the old entry.
    ASSERT_TRUE(WaitUntil([&] { return view->EditPanel.isNull(); }));
    // The side is repeated but the source is a different one, so only the side message is
    // expected.
    OpenPanel(view, 3, 4);
    QTest::mouseClick(view->AddButton, Qt::LeftButton);
    Dismiss(R::DuplicateSideMessage);
    EXPECT_EQ(view->PlanTable().RowCount(), 3);
}

TEST_P(ScheduleGridTest, Panel_ATimeThatDoesNotParseIsKeptFlaggedAndAddsNothing)
{
    ScheduleGridView *view = Show();
    OpenPanel(view, 2, 1);
    // Half-typed: nothing resets the text while typing.
    view->StartEntry->clear();
    // Typed key by key, so that whatever reacts to user edits runs on each half-finished text,
    // which a single setText would not bring about.
    QTest::keyClicks(view->StartEntry, u"9:"_s);
    EXPECT_EQ(view->StartEntry->text(), u"9:"_s);
    QTest::mouseClick(view->AddButton, Qt::LeftButton);
    Dismiss(R::BadTimeMessage.arg(R::StartCaption.toLower(), u"9:"_s));
    EXPECT_EQ(view->StartEntry->text(), u"9:"_s);
    // A bad time leaves the panel open for correction, whereas a duplicate source or side closes
    // it.
    EXPECT_FALSE(view->EditPanel.isNull());
    EXPECT_EQ(view->PlanTable().RowCount(), 2);
    // Corrected, it adds.
    view->StartEntry->setText(u"09:15:00"_s);
    QTest::mouseClick(view->AddButton, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return view->PlanTable().RowCount() == 3; }));
}

TEST_P(ScheduleGridTest, Save_SendsEveryPlanRowOnceWithOneStampAndSaysSaved)
{
    ScheduleGridView *view = Show();
    // The counter is set up before the save, so that it sees each request the button sends.
    const std::function<int()> calls = BackOffice().CountCalls(R::SchedulePlanSaveOperation);
    OpenPanel(view, 2, 1);
    view->StartEntry->setText(u"09:00:00"_s);
    QTest::mouseClick(view->AddButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view->PlanTable().RowCount() == 3; }));
    ASSERT_TRUE(WaitUntil([&] { return view->EditPanel.isNull(); }));

    QTest::mouseClick(view->SaveButton, Qt::LeftButton);
    Dismiss(R::SavedMessage.arg(3));
    // Two loaded rows and one added row make three requests: the save sends the whole plan, not
    // just what is new.
    EXPECT_EQ(calls(), 3);
    // Still three rows and not five: saving a loaded row again replaces the stored one instead of
    // adding a copy.
    EXPECT_EQ(PlanRowsInBackOffice(), 3);
    // All three rows carry the one time stamp taken when the save began.
    BackOffice().AddOperation(u"test_plan_stamps"_s,
                              u"SELECT COUNT(DISTINCT saved_at) AS stamps FROM bo_schedule_plan "
                              "WHERE saved_at <> ''"_s);
    // COUNT(DISTINCT) gives one row with one column, read as text. A stamp taken anew for each row
    // could give up to 3 here.
    EXPECT_EQ(brenlow::Run(u"test_plan_stamps"_s).Text(0, 0), u"1"_s);
}

// A date picked in the calendar changes the picker without finishing an edit: the plan follows
// it, and a save sends the date whose rows it shows.
TEST_P(ScheduleGridTest, APickedDate_ReloadsThePlan_AndSaveSendsTheDateShown)
{
    ScheduleGridView *view = Show();
    ASSERT_EQ(view->PlanTable().RowCount(), 2);
    const QDate today = view->PlanDatePicker->date();
    view->PlanDatePicker->setDate(today.addDays(1));
    // Waiting for the empty plan proves that the first reload happened; without it, the later wait
    // for two rows could be met by the rows still on the screen.
    ASSERT_TRUE(WaitUntil([&] { return view->PlanTable().RowCount() == 0; }))
        << "the next day's plan is empty";
    view->PlanDatePicker->setDate(today);
    ASSERT_TRUE(WaitUntil([&] { return view->PlanTable().RowCount() == 2; }));

    // Save sends the rows under their own day.
    QTest::mouseClick(view->SaveButton, Qt::LeftButton);
    Dismiss(R::SavedMessage.arg(2));
    BackOffice().AddOperation(u"test_plan_days"_s,
                              u"SELECT COUNT(DISTINCT plan_date) FROM bo_schedule_plan"_s);
    // A row stored under the neighbouring day would make this 2.
    EXPECT_EQ(brenlow::Run(u"test_plan_days"_s).Text(0, 0), u"1"_s);
}

// The grid hosted in the home page of the main window. Closing that window asks the Exit question
// and then about the rows added and not saved; a save that another connection holds up is waited
// for, every row of it, before the window asks anything.
TEST_P(ScheduleGridTest, InTheMainWindow_ClosingAsksAboutRowsNotSaved_AndWaitsForTheSave)
{
    auto *home = new HomePage;
    application->SetMainPage(home);
    // The home page's own first load has to end before a view is placed in it; it gets 15 seconds.
    ASSERT_TRUE(WaitUntil([home] { return !home->FirstLoadPending; }, 15000));
    auto *view = new ScheduleGridView;
    view->SetHost(home);
    home->ShowHostedView(view);
    ASSERT_TRUE(WaitUntil([&] { return view->SecondFilterPicker->count() > 0; }));
    OpenPanel(view, 2, 1);
    view->StartEntry->setText(u"09:00:00"_s);
    QTest::mouseClick(view->AddButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view->PlanTable().RowCount() == 3; }));
    ASSERT_TRUE(WaitUntil([&] { return view->EditPanel.isNull(); }));
    // A QPointer turns null when the window is destroyed, which is how the end of this test sees
    // that the window has really closed.
    QPointer<platform::Window> main = application->MainWindow();
    // Looks for the dialog by its message among all those visible, so an unexpected question is
    // never answered in place of the expected one. If none matches in time, the failure is
    // recorded and nothing is clicked.
    const auto answer = [](const QString &message, const QString &button) {
        QDialog *question = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            for (QDialog *shown : VisibleDialogs()) {
                if (DialogMessage(shown) == message) {
                    question = shown;
                }
            }
            return question != nullptr;
        })) << message.toStdString();
        if (question) {
            ClickDialogButton(question, button);
        }
    };

    main->close();
    answer(HomeTexts::ExitMessage, HomeTexts::ExitAcceptText);
    // Accepting the exit is not enough while an added row is unsaved. Choosing to keep the edits
    // calls the closing off.
    answer(platform::kUnsavedEditsMessage, platform::kUnsavedEditsKeep);
    // The first attempt must have ended before close() is called again, so that the second one
    // starts afresh.
    ASSERT_TRUE(WaitUntil([&] { return !main->IsClosing(); }));
    EXPECT_EQ(application->MainWindow(), main.data());

    // Holds up writes to the plan table until Release, so the save is surely still running when
    // the window is asked to close.
    HeldWrites held(BackOffice(), u"bo_schedule_plan"_s);
    QTest::mouseClick(view->SaveButton, Qt::LeftButton);
    main->close();
    EXPECT_TRUE(VisibleDialogs().isEmpty()) << "asked while the save still ran";
    held.Release();
    // Only the Exit question is answered this time: once the save has finished, no unsaved rows
    // are left to ask about.
    answer(HomeTexts::ExitMessage, HomeTexts::ExitAcceptText);
    EXPECT_TRUE(WaitUntil([&] { return main.isNull(); }, 10000));
    // The window is gone by now, so the view must not be touched any more; the count comes from
    // the back office.
    EXPECT_EQ(PlanRowsInBackOffice(), 3);
}

TEST_P(ScheduleGridTest, Save_AFailingBackOfficeSaysHowFarItGot)
{
    ScheduleGridView *view = Show();
    // Registered under the save operation's own name, this query takes its place and fails,
    // because the table does not exist.
    BackOffice().AddOperation(R::SchedulePlanSaveOperation, u"SELECT * FROM no_such_table"_s);
    QTest::mouseClick(view->SaveButton, Qt::LeftButton);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    // Only the start of the message is compared, as the rest can vary. The first of the two loaded
    // rows already fails, hence 0 of 2.
    EXPECT_TRUE(DialogMessage(alert).startsWith(u"The plan was not saved completely: 0 of 2"_s))
        << DialogMessage(alert).toStdString();
    ClickDialogButton(alert, R::ScheduleDismiss);
    // The button has to come back after a failure, or the save could not be tried again.
    EXPECT_TRUE(view->SaveButton->isEnabled());
}

TEST_P(ScheduleGridTest, RowCommand_ConfirmsTheSelectedRowReloadsAndForgetsTheSelection)
{
    ScheduleGridView *view = Show();
    QTest::mouseClick(view->RowCommandButton, Qt::LeftButton);
    Dismiss(R::NoPlanRowMessage);

    EXPECT_EQ(view->PlanTable().Text(1, u"confirmed"_s), u"N"_s);
    Tap(view->PlanList, 2); // S103, not yet confirmed
    ASSERT_EQ(view->SelectedPlanRow(), 1);
    QTest::mouseClick(view->RowCommandButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view->PlanTable().Text(1, u"confirmed"_s) == u"Y"_s; }));
    EXPECT_EQ(view->SelectedPlanRow(), -1);
    // One row was confirmed from the start and the command confirmed the other, which makes two.
    EXPECT_EQ(PlanRowsInBackOffice(u"Y"_s), 2);

    // A second press sends no stale row.
    QTest::mouseClick(view->RowCommandButton, Qt::LeftButton);
    Dismiss(R::NoPlanRowMessage);
}

// TEST_P only defines the cases; this line supplies the parameters they run with.
BACKOFFICE_ENGINE_TEST_SUITE(ScheduleGridTest);

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct TimeCase
{
    const char *name;
    QTime now;
    const char *end;
};

class DefaultEndTimeTest : public ::testing::TestWithParam<TimeCase>
{
};

// 08:00:00 gives 18:00:00 and 13:59:59 gives 23:59:59, the last sum that fits. From 14:00:00 on,
// ten hours more would reach 24:00:00 or the next day, so the result stays at 23:59:59. The
// default start is checked for its form only.
TEST_P(DefaultEndTimeTest, IsTenHoursOnButNeverPastMidnight)
{
    const TimeCase &c = GetParam();
    EXPECT_EQ(ScheduleGridView::DefaultEndTime(c.now), QString::fromUtf8(c.end));
    EXPECT_TRUE(ScheduleGridView::IsTime(ScheduleGridView::DefaultStartTime(c.now)));
}

INSTANTIATE_TEST_SUITE_P(Times, DefaultEndTimeTest,
                         ::testing::Values(TimeCase { "morning", QTime(8, 0, 0), "18:00:00" },
                                           TimeCase { "last_full", QTime(13, 59, 59), "23:59:59" },
                                           TimeCase { "afternoon", QTime(14, 0, 0), "23:59:59" },
                                           TimeCase { "late", QTime(22, 30, 5), "23:59:59" }),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScheduleTimeTest, OnlyAWholeTimeOfDayCounts)
{
    EXPECT_TRUE(ScheduleGridView::IsTime(u"07:30:00"_s));
    // The refused texts cover an empty entry, a half-typed one, an hour of one digit, an hour past
    // 23, a letter among the digits and a trailing character after a valid time.
    for (const QString &text :
         { u""_s, u"9:"_s, u"7:30:00"_s, u"24:00:00"_s, u"07:3a:00"_s, u"07:30:00x"_s }) {
        EXPECT_FALSE(ScheduleGridView::IsTime(text)) << text.toStdString();
    }
}

} // namespace
