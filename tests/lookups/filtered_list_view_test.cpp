// The filtered list: its load by itself after construction, the three switches that exclude
// each other, the parameters its filters send, the table of rows under the column names, a
// failed load, and its operation on both engines.
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "home/home_page.h"
#include "lookups/filtered_list_view.h"
#include "lookups/lookups_texts.h"
#include "platform/delay.h"
#include "platform/entry.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "record_form/catalog_items.h"
#include "support/home_controls.h"
#include "support/platform_dialogs.h"
#include "support/session_fixture.h"
#include "support/tab_order.h"
#include "support/wait.h"

#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <gtest/gtest.h>
#include <variant>
#include <vector>

namespace {

namespace L = LookupsTexts;
using namespace testing_support;
using namespace Qt::StringLiterals;

// One load as the back office received it, each value as text.
struct Call
{
    QString State;
    QString Form;
    QString From;
    QString To;
    QString Text;
};

// The view in a page of its own, hosted by a home page that is never shown, on a back office
// whose list operation notes every call before it answers as the real one does.
template<typename Param = std::string> class FilteredListFixture : public SessionTest<Param>
{
protected:
    // Puts a recording version in place of the list operation, so the tests can count the requests
    // that reached the back office and read their values, not just what the view reports about
    // itself.
    void SetUp() override
    {
        SessionTest<Param>::SetUp();
        // The base class depends on the template parameter, so its members are found only through
        // this->.
        if (this->IsSkipped()) {
            return;
        }
        SignIn(u"demo"_s, u"Demo.2026"_s);
        host = std::make_unique<HomePage>();
        // The real SQL is read from the built-in source and appended to the recording statement,
        // so the view still gets genuine rows.
        QFile original(brenlow::BackOfficeInstaller::BuiltInSource() + u"/operations/"_s
                       + L::FilteredListOperation + u".sql"_s);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        this->BackOffice().RunSql(
            u"CREATE TABLE test_list_calls (call_no INTEGER, state TEXT, form_code TEXT, "
            "from_day TEXT, to_day TEXT, filter_text TEXT)"_s);
        // The number is the count so far plus one, so the first call gets 1 and sorting by it
        // gives the order of arrival. State and form are cast because the form may come as the
        // number 0 or as a code such as A, while both columns hold text.
        this->BackOffice().AddOperation(
            L::FilteredListOperation,
            u"INSERT INTO test_list_calls VALUES ((SELECT COUNT(*) FROM test_list_calls) + 1, "
            "CAST(:state AS TEXT), CAST(:form_code AS TEXT), :from_day, :to_day, :FilterText);\n"_s
                + QString::fromUtf8(original.readAll()));
        // Reading the calls has an operation of its own. Through the list operation, each look
        // would add a call.
        this->BackOffice().AddOperation(
            u"test_list_calls"_s,
            u"SELECT state, form_code, from_day, to_day, filter_text FROM test_list_calls "
            "ORDER BY call_no"_s);
    }

    void TearDown() override
    {
        CloseStrayDialogs();
        // The application takes the windows and the view down first. The view was given a plain
        // pointer to the host, so the host is released after it.
        this->application.reset();
        host.reset();
        SessionTest<Param>::TearDown();
    }

    // Shows a new view and waits until its first load and the option list are there.
    FilteredListView *Show()
    {
        auto *page = new platform::Page;
        auto *view = new FilteredListView(page);
        (new QVBoxLayout(page))->addWidget(view);
        // The host is handed over before the window opens, so it is known by the time the view is
        // shown.
        view->SetHost(host.get());
        this->application->OpenWindow(page)->resize(1200, 700);
        // The rows and the forms arrive separately, in either order, so both are awaited. The
        // option list has its fixed first item from the start, which is why more than one item is
        // asked for.
        EXPECT_TRUE(
            WaitUntil([&] { return view->LoadCount() == 1 && view->FilterOption->count() > 1; }));
        return view;
    }

    // The loads so far, in order.
    static std::vector<Call> Calls()
    {
        brenlow::BackOfficeRequest request;
        request.OperationName = u"test_list_calls"_s;
        const brenlow::ResultTable table = request.Execute();
        std::vector<Call> calls;
        for (int row = 0; row < table.RowCount(); ++row) {
            calls.push_back({ table.Text(row, 0), table.Text(row, 1), table.Text(row, 2),
                              table.Text(row, 3), table.Text(row, 4) });
        }
        return calls;
    }

    // The states alone, for tests where the order of the loads matters and the filters do not.
    static std::vector<QString> States()
    {
        std::vector<QString> states;
        for (const Call &call : Calls()) {
            states.push_back(call.State);
        }
        return states;
    }

    // Waits out what a pending switch change would take to load (ten of its scaled pauses) and
    // checks that no load came meanwhile. The check is that something does not happen: load can
    // only delay such a load past it, never make it fail; the counts the test checks next are
    // those of loads it has already waited for.
    static void WaitOutThePause()
    {
        const size_t seen = Calls().size();
        EXPECT_TRUE(StaysFalse(
            [seen] { return Calls().size() > seen; },
            std::max(50,
                     int(std::lround(10 * FilteredListView::ListDelayMs * platform::TimeScale())))))
            << "a load came after the pause";
    }

    std::unique_ptr<HomePage> host;
};

using FilteredListTest = FilteredListFixture<>;

// A parameter as text, with its type: "int:2" for a whole number.
QString Value(const brenlow::BackOfficeRequest &request, const QString &name)
{
    const brenlow::BackOfficeValue *value = request.Parameters.Find(name);
    if (!value) {
        // A parameter that was not sent reads differently from one sent with an empty text.
        return u"(none)"_s;
    }
    if (const auto *text = std::get_if<QString>(value)) {
        return *text;
    }
    if (const auto *number = std::get_if<qint32>(value)) {
        return u"int:"_s + QString::number(*number);
    }
    // Any other type lands here, so a state sent as a wider integer would fail the comparison with
    // "int:2".
    return u"(other)"_s;
}

TEST_P(FilteredListTest, Construction_LoadsOnceByItselfWithThePendingState)
{
    FilteredListView *view = Show();
    // Show returns as soon as one load is counted. The extra pause gives an unwanted second load
    // the time to turn up.
    WaitOutThePause();
    const std::vector<Call> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(calls[0].State, u"2"_s);
    EXPECT_EQ(calls[0].Form, u"0"_s);
    // The default range runs from the first of January of the current year to today, both as year,
    // month and day.
    EXPECT_EQ(calls[0].From, QDate(today.year(), 1, 1).toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(calls[0].To, today.toString(u"yyyy-MM-dd"_s));
    // Qt treats a null and an empty string as equal, so this accepts either form of no text.
    EXPECT_EQ(calls[0].Text, QString());

    // The five parameters in their order, the state and the "all" option as whole numbers.
    const brenlow::BackOfficeRequest request = view->ListRequest();
    QStringList names;
    for (const auto &parameter : request.Parameters) {
        names.append(parameter.Name);
    }
    EXPECT_EQ(names,
              (QStringList { L::FilteredStateParam, L::FilteredFormParam, L::FilteredFromParam,
                             L::FilteredToParam, u"FilterText"_s }));
    EXPECT_EQ(Value(request, L::FilteredStateParam), u"int:2"_s);
    EXPECT_EQ(Value(request, L::FilteredFormParam), u"int:0"_s);

    // The demo's pending records this year, under the column names.
    EXPECT_TRUE(view->FirstStateSwitch->isToggled());
    const brenlow::ResultTable &result = view->Result();
    ASSERT_GT(result.RowCount(), 0);
    for (int row = 0; row < result.RowCount(); ++row) {
        // State 2 stands for the records that are still new, so no other status may appear.
        EXPECT_EQ(result.Text(row, u"Status"), u"New"_s);
    }
    const QAbstractItemModel *model = view->ResultList->model();
    // The column names are the model's row 0, not a header of the table view. Result row n is
    // therefore model row n + 1.
    EXPECT_EQ(model->rowCount(), result.RowCount() + 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), u"Record no."_s);
    // The name row has a darker grey than the first row of data below it.
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(200, 200, 200));
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));

    // Each column as wide as its widest cell, its padding included.
    const QFontMetrics metrics = view->ResultList->fontMetrics();
    for (int column = 0; column < model->columnCount(); ++column) {
        int widest = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            widest = std::max(
                widest, metrics.horizontalAdvance(model->index(row, column).data().toString()));
        }
        // The widest text is measured over the whole column, the name row included, and 30 pixels
        // are asked for on top. A wider column passes as well.
        EXPECT_GE(view->ResultList->columnWidth(column), widest + 30) << "column " << column;
    }

    // The forms behind the fixed first item; the focus in the text entry.
    const auto options = view->FilterOption->ItemsAs<OptionItem>();
    EXPECT_EQ(options.first().Text, L::AllFormsText);
    EXPECT_EQ(options.at(1).Code, u"A"_s);
    EXPECT_EQ(view->FilterOption->SelectedIndex(), 0);
    // The window is asked for its focus widget because that answer does not depend on the window
    // being active, which a test run cannot count on.
    EXPECT_EQ(view->window()->focusWidget(), view->FilterText);
}

TEST_P(FilteredListTest, ColumnFit_TakesAWideCellFarBelowTheRowsShown)
{
    FilteredListView *view = Show();
    // Qt itself measures only the rows near the ones on screen; the widest cell lies far below.
    const QString wide = u"A PLACE NAME FAR WIDER THAN EVERY OTHER CELL OF ITS COLUMN"_s;
    QList<QVariant> cells;
    for (int row = 0; row < 5000; ++row) {
        // The cells form one flat list, row after row, two to a row. The wide text of row 4321 is
        // thus cell 8643.
        cells << QString::number(row) << (row == 4321 ? wide : u"PLACE"_s);
    }
    // The table is shown directly, without a load, so the test controls every cell.
    view->ShowResult(brenlow::ResultTable::FromCells({ u"Record no."_s, u"Place"_s }, cells));
    const int textWidth = view->ResultList->fontMetrics().horizontalAdvance(wide);
    EXPECT_GE(view->ResultList->columnWidth(1), textWidth + 30);
    // The first column holds short numbers. It guards against passing the test above by making all
    // columns wide.
    EXPECT_LT(view->ResultList->columnWidth(0), textWidth) << "a narrow column stays narrow";
}

TEST_P(FilteredListTest, FilterChanges_LoadNothingAndGoWithTheNextLoad)
{
    FilteredListView *view = Show();
    view->FilterOption->SetSelectedIndex(1);
    QTest::keyClicks(view->FilterText, u"anna"_s);
    view->FromDate->setDate(QDate(2026, 1, 1));
    view->ToDate->setDate(QDate(2026, 1, 31));
    WaitOutThePause();
    EXPECT_EQ(Calls().size(), 1u) << "a text, an option or a date alone loads nothing";

    // ListRequest builds the request from the inputs as they stand and sends nothing, so it can be
    // inspected without adding a call.
    const brenlow::BackOfficeRequest request = view->ListRequest();
    EXPECT_EQ(Value(request, L::FilteredFormParam), u"A"_s) << "a form sends its code as text";
    EXPECT_EQ(Value(request, u"FilterText"_s), u"anna"_s);
    // No choice has to mean the same as the fixed first item, the whole number 0. The form is
    // chosen again afterwards for the load below.
    view->FilterOption->SetSelectedIndex(-1);
    EXPECT_EQ(Value(view->ListRequest(), L::FilteredFormParam), u"int:0"_s) << "none chosen";
    view->FilterOption->SetSelectedIndex(1);

    // Return in the entry loads at once, with the values as they are.
    QTest::keyClick(view->FilterText, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return view->LoadCount() == 2; }));
    const std::vector<Call> calls = Calls();
    // Exactly two calls: the first load and the one Return asked for. The earlier edits have left
    // no load of their own behind.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].State, u"2"_s);
    EXPECT_EQ(calls[1].Form, u"A"_s);
    EXPECT_EQ(calls[1].From, u"2026-01-01"_s);
    EXPECT_EQ(calls[1].To, u"2026-01-31"_s);
    EXPECT_EQ(calls[1].Text, u"anna"_s);
}

// Nothing found: the list gives way to a line that says so, with the range; rows found again
// bring the list back.
TEST_P(FilteredListTest, EmptyResult_SaysNothingMatchesTheRange)
{
    FilteredListView *view = Show();
    ASSERT_FALSE(view->ResultList->isHidden());
    EXPECT_TRUE(view->EmptyLabel->isHidden());
    QTest::keyClicks(view->FilterText, u"no record holds this"_s);
    QTest::keyClick(view->FilterText, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return view->LoadCount() == 2; }));
    const QAbstractItemModel *model = view->ResultList->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->columnCount(), 7);
    EXPECT_EQ(model->index(0, 2).data().toString(), u"Status"_s);
    EXPECT_TRUE(view->ResultList->isHidden());
    EXPECT_FALSE(view->EmptyLabel->isHidden());
    EXPECT_EQ(view->EmptyLabel->text(),
              L::FilteredListEmptyMessage.arg(view->FromDate->text(), view->ToDate->text()));

    view->FilterText->clear();
    QTest::keyClick(view->FilterText, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return view->LoadCount() == 3; }));
    EXPECT_FALSE(view->ResultList->isHidden());
    EXPECT_TRUE(view->EmptyLabel->isHidden());
}

TEST_P(FilteredListTest, FailedLoad_TellsAndKeepsTheRows)
{
    FilteredListView *view = Show();
    const int rows = view->ResultList->model()->rowCount();
    ASSERT_GT(rows, 1);
    // Replaces the recording operation with one that must fail, as the column does not exist.
    // Calls are no longer noted from here on, so the test relies on the view's own count.
    BackOffice().AddOperation(L::FilteredListOperation, u"SELECT no_such_column FROM bo_record"_s);

    view->SecondStateSwitch->click();
    QDialog *alert = WaitForAlert();
    // Fatal, because the lines below use the dialog.
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(u"could not give the list"_s))
        << DialogMessage(alert).toStdString();
    ASSERT_TRUE(ClickDialogButton(alert, L::AlertDismiss));
    ASSERT_TRUE(WaitUntil([] { return VisibleAlert() == nullptr; }));
    EXPECT_EQ(view->ResultList->model()->rowCount(), rows);
    // LoadCount counts the loads that succeeded, so the failed one leaves it at 1.
    EXPECT_EQ(view->LoadCount(), 1);
    // The switch keeps the user's choice although the rows still belong to the earlier state.
    EXPECT_TRUE(view->SecondStateSwitch->isToggled());
}

TEST_P(FilteredListTest, SecondLoaded_AddsNoSecondBarAndLoadsNothing)
{
    FilteredListView *view = Show();
    EXPECT_EQ(TabCount(host.get()), 1);
    QWidget *page = view->parentWidget();
    // Taking the view out of its page and putting it back makes it appear a second time. Changing
    // the parent hides a widget and drops it from its layout, so it has to be added and shown
    // again.
    view->setParent(nullptr);
    view->setParent(page);
    page->layout()->addWidget(view);
    view->show();
    WaitOutThePause();
    EXPECT_EQ(TabCount(host.get()), 1);
    // One call in all: coming back into view does not repeat the first load.
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_P(FilteredListTest, Keyboard_TabFollowsThePanelAndSpaceTurnsASwitchOn)
{
    FilteredListView *view = Show();
    const TabOrder order = TabOrderOf(view);
    EXPECT_EQ(order.chain, order.visual);
    // Seven is the number of the panel's inputs: the text, the option, two dates and three
    // switches.
    ASSERT_GE(order.chain.size(), 7);
    EXPECT_EQ(order.chain.first(), view->FilterText);

    view->ThirdStateSwitch->setFocus();
    QTest::keyClick(view->ThirdStateSwitch, Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([&] { return view->LoadCount() == 2; }));
    // The third switch sends state 0, after the 2 of the first load.
    EXPECT_EQ(States(), (std::vector<QString> { u"2"_s, u"0"_s }));
}

BACKOFFICE_ENGINE_TEST_SUITE(FilteredListTest);

// Switches turned in a row, after the first load: which loads follow and which switch is on.
struct SwitchCase
{
    std::string Name;
    // The switches clicked (0 first, 1 second, 2 third), one after the other at once.
    std::vector<int> Clicks;
    // The states that the loads sent, the first load's included.
    std::vector<QString> States;
    // The switch that is on at the end, or -1 for none.
    int OnSwitch;
};

// A class of its own because the parameter type differs: here it pairs the engine with a case.
class FilteredListSwitchTest : public FilteredListFixture<std::tuple<std::string, SwitchCase>>
{
};

TEST_P(FilteredListSwitchTest, Switches_ExcludeEachOtherAndTheLastOnLoads)
{
    const SwitchCase &c = std::get<1>(GetParam());
    FilteredListView *view = Show();
    // The position in this list is the number used in Clicks and OnSwitch. The states run the
    // other way: the first switch sends 2, the second 1, the third 0.
    const std::vector<platform::Switch *> switches { view->FirstStateSwitch,
                                                     view->SecondStateSwitch,
                                                     view->ThirdStateSwitch };
    for (int index : c.Clicks) {
        // The clicks follow each other without returning to the event loop, so they all fall
        // within one pause.
        switches[index]->click();
    }
    ASSERT_TRUE(WaitUntil([&] { return view->LoadCount() == int(c.States.size()); }));
    // Where no further load is expected, the count is right before anything could happen. This
    // pause is what would reveal a load too many.
    WaitOutThePause();
    EXPECT_EQ(States(), c.States);
    EXPECT_EQ(view->LoadCount(), int(c.States.size()));
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(switches[index]->isToggled(), index == c.OnSwitch) << "switch " << index;
    }
}

// Two engines times six cases. With clicks 1 and 2, the second switch goes on and the third takes
// over before the pause ends, so only state 0 follows the first 2. With 1 and 1, the second goes
// on and off again: the first is on at the end and nothing is loaded. With 0 and 0, the first goes
// off and on, and state 2 is sent again.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilteredListSwitchTest,
    ::testing::Combine(
        ::testing::Values(std::string("sqlite"), std::string("postgresql")),
        ::testing::Values(
            SwitchCase { "second_on", { 1 }, { u"2"_s, u"1"_s }, 1 },
            SwitchCase { "third_on", { 2 }, { u"2"_s, u"0"_s }, 2 },
            SwitchCase { "turning_off_loads_nothing", { 0 }, { u"2"_s }, -1 },
            SwitchCase { "two_on_in_the_pause_the_later_wins", { 1, 2 }, { u"2"_s, u"0"_s }, 2 },
            SwitchCase { "on_and_off_in_the_pause_loads_nothing", { 1, 1 }, { u"2"_s }, 0 },
            SwitchCase { "off_then_on_again", { 0, 0 }, { u"2"_s, u"2"_s }, 0 })),
    [](const ::testing::TestParamInfo<std::tuple<std::string, SwitchCase>> &info) {
        return std::get<0>(info.param) + "_" + std::get<1>(info.param).Name;
    });

// The operation alone, on records of its own in May 2020, where the demo has none.
struct OperationCase
{
    std::string Name;
    // 2 selects New, 1 selects Confirmed and Paid, 0 selects Delivered and Closed.
    qint32 State;
    // A form code, or empty for the whole number 0.
    QString Form;
    // The two days are both part of the range. With 2020-05-31 as the last day, a record made at
    // 23:30 that evening still counts.
    QString From;
    QString To;
    QString Text;
    // In the order the operation returns them, the newest first: FL2 of 31 May comes before FL1 of
    // 1 May.
    QStringList RecordNumbers;
};

// Built on the session test directly, since the operation is called without a view and needs no
// recording.
class FilteredListOperationTest : public SessionTest<std::tuple<std::string, OperationCase>>
{
};

TEST_P(FilteredListOperationTest, Operation_SelectsByStateFormDaysAndText)
{
    const OperationCase &c = std::get<1>(GetParam());
    // FL1 lies on the first instant of May and FL2 late on its last evening, so both ends of the
    // range are tried. FL7 lies on the first instant of June, just outside. The statuses cover all
    // three states, and the names and places are spread so that each searched text fits one
    // record.
    BackOffice().RunSql(
        u"INSERT INTO bo_record (record_id, form_code, record_key, status, created_at, "
        "subject_text, contact_name, customer_name, place_name) VALUES "
        "(9001, 'A', 'FL1', 'New', '2020-05-01 00:00:00', 'FIRST', 'ANNA', '', ''), "
        "(9002, 'B', 'FL2', 'New', '2020-05-31 23:30:00', 'SECOND', '', 'Bay Stores', ''), "
        "(9003, 'A', 'FL3', 'Confirmed', '2020-05-10 10:00:00', 'THIRD', '', '', 'HARBOUR'), "
        "(9004, 'A', 'FL4', 'Paid', '2020-05-11 10:00:00', 'FOURTH', '', '', ''), "
        "(9005, 'B', 'FL5', 'Delivered', '2020-05-12 10:00:00', 'FIFTH', '', '', ''), "
        "(9006, 'A', 'FL6', 'Closed', '2020-05-13 10:00:00', 'SIXTH', '', '', ''), "
        "(9007, 'A', 'FL7', 'New', '2020-06-01 00:00:00', 'SEVENTH', '', '', '')"_s);
    brenlow::BackOfficeRequest request;
    request.OperationName = L::FilteredListOperation;
    request.Parameters.Add(L::FilteredStateParam, c.State);
    // The form goes out in the two types the view uses: the number 0 for all forms, a text for a
    // code.
    if (c.Form.isEmpty()) {
        request.Parameters.Add(L::FilteredFormParam, qint32(0));
    } else {
        request.Parameters.Add(L::FilteredFormParam, c.Form);
    }
    request.Parameters.Add(L::FilteredFromParam, c.From)
        .Add(L::FilteredToParam, c.To)
        .Add(u"FilterText"_s, c.Text);
    const brenlow::ResultTable table = request.Execute();
    // Checked for every case, the one without rows included, because the view builds its name row
    // from these.
    EXPECT_EQ(table.ColumnNames(),
              (QStringList { u"Record no."_s, u"Form"_s, u"Status"_s, u"Created"_s, u"Subject"_s,
                             u"Contact"_s, u"Place"_s }));
    QStringList numbers;
    for (int row = 0; row < table.RowCount(); ++row) {
        numbers.append(table.Text(row, 0));
    }
    // Compares the order too, so a change in the sorting fails here.
    EXPECT_EQ(numbers, c.RecordNumbers);
}

// Kept above the table in the same source file, so that both are initialised before the cases that
// copy them.
const QString May1 = u"2020-05-01"_s;
const QString May31 = u"2020-05-31"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases, FilteredListOperationTest,
    ::testing::Combine(
        ::testing::Values(std::string("sqlite"), std::string("postgresql")),
        ::testing::Values(
            OperationCase {
                "pending_both_days_included", 2, {}, May1, May31, {}, { u"FL2"_s, u"FL1"_s } },
            OperationCase { "in_progress", 1, {}, May1, May31, {}, { u"FL4"_s, u"FL3"_s } },
            OperationCase { "completed", 0, {}, May1, May31, {}, { u"FL6"_s, u"FL5"_s } },
            OperationCase { "one_form", 2, u"B"_s, May1, May31, {}, { u"FL2"_s } },
            OperationCase {
                "a_code_of_no_form_means_all", 2, u"0"_s, May1, May31, {}, { u"FL2"_s, u"FL1"_s } },
            OperationCase { "one_day", 2, {}, u"2020-06-01"_s, u"2020-06-01"_s, {}, { u"FL7"_s } },
            OperationCase { "text_in_any_case_and_column",
                            2,
                            {},
                            May1,
                            u"2020-06-30"_s,
                            u"bay"_s,
                            { u"FL2"_s } },
            OperationCase { "text_in_the_place", 1, {}, May1, May31, u"Harb"_s, { u"FL3"_s } },
            OperationCase {
                "text_with_quotes_is_only_a_text", 2, {}, May1, May31, u"' OR '1'='1"_s, {} },
            // A typed % or _ is a character to find, not a wildcard.
            OperationCase { "percent_is_only_a_text", 2, {}, May1, May31, u"%"_s, {} },
            OperationCase { "underscore_is_only_a_text", 2, {}, May1, May31, u"FL_"_s, {} },
            OperationCase { "escape_mark_is_only_a_text", 2, {}, May1, May31, u"!%"_s, {} })),
    [](const ::testing::TestParamInfo<std::tuple<std::string, OperationCase>> &info) {
        return std::get<0>(info.param) + "_" + std::get<1>(info.param).Name;
    });

} // namespace
