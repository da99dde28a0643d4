// The date-range report: its filter lists, the search its filters give, the grid of at most 350
// rows under the column names, the busy state, and the second tap that opens a record.
#include "brenlow/back_office_request.h"
#include "home/home_page.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/activity_indicator.h"
#include "platform/date_picker.h"
#include "platform/delay.h"
#include "platform/entry.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "reports/date_range_report_view.h"
#include "reports/reports_texts.h"
#include "support/home_controls.h"
#include "support/platform_dialogs.h"
#include "support/scoped_globals.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <variant>

namespace {

namespace R = ReportsTexts;
using namespace testing_support;
using namespace Qt::StringLiterals;

// The view in a page of its own, hosted by a home page that is never shown, with a record form
// that only notes what it was opened with.
class ReportViewTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        SignIn(u"demo"_s, u"Demo.2026"_s);
        host = std::make_unique<HomePage>();
        home::ScreenRegistry::Instance().Register(ScreenNames::RecordForm,
                                                  home::ScreenPlacement::Window,
                                                  [this](const home::ScreenArguments &arguments) {
                                                      opened.append(arguments);
                                                      return new platform::Page;
                                                  });
    }

    void TearDown() override
    {
        CloseStrayDialogs();
        home::ScreenRegistry::Instance().Unregister(ScreenNames::RecordForm);
        application.reset();
        host.reset();
        SessionTest::TearDown();
    }

    // Shows a new view and waits until both filter lists are there.
    DateRangeReportView *Show()
    {
        auto *page = new platform::Page;
        auto *view = new DateRangeReportView(page);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(view);
        view->SetHost(host.get());
        application->OpenWindow(page)->resize(1100, 700);
        EXPECT_TRUE(WaitUntil([&] { return view->ChoicePicker->count() > 1; }));
        return view;
    }

    // Limits the report to the demo's January (as its files write it, moved to the day the back
    // office was made), where it holds three records of Anna's, so that records the demo gains
    // later leave these cases alone.
    void ShowJanuaryOnly(DateRangeReportView *view)
    {
        view->RangeSwitch->click();
        view->FromDatePicker->setDate(DemoDate(QDate(2026, 1, 1)));
        view->ToDatePicker->setDate(DemoDate(QDate(2026, 1, 31)));
    }

    // Runs a search and waits until the busy state ends.
    static void Search(DateRangeReportView *view)
    {
        QTest::mouseClick(view->SearchButton, Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return !view->BusyIndicator->IsRunning(); }));
    }

    // Taps the grid's row `modelRow` (0 is the header row).
    static void Tap(DateRangeReportView *view, int modelRow)
    {
        const QRect cell =
            view->ResultList->visualRect(view->ResultList->model()->index(modelRow, 1));
        QTest::mouseClick(view->ResultList->viewport(), Qt::LeftButton, {}, cell.center());
    }

    static QString Text(const brenlow::BackOfficeRequest &request, const QString &name)
    {
        const brenlow::BackOfficeValue *value = request.Parameters.Find(name);
        if (!value) {
            return u"(none)"_s;
        }
        if (const auto *text = std::get_if<QString>(value)) {
            return *text;
        }
        if (const auto *number = std::get_if<qint32>(value)) {
            return u"int:"_s + QString::number(*number);
        }
        return u"(other)"_s;
    }

    std::unique_ptr<HomePage> host;
    QList<home::ScreenArguments> opened;
};

TEST_P(ReportViewTest, Load_FillsBothListsBehindTheirFixedItemsOnce)
{
    DateRangeReportView *view = Show();
    const auto options = view->OptionPicker->ItemsAs<OptionItem>();
    ASSERT_GT(options.size(), 6);
    EXPECT_EQ(options.first().Code, R::FixedItemCode);
    EXPECT_EQ(options.first().Text, R::AllFormsText);
    EXPECT_EQ(options.at(1).Code, u"A"_s);
    EXPECT_EQ(options.at(1).Text, u"Order"_s);
    const auto choices = view->ChoicePicker->ItemsAs<ChoiceItem>();
    EXPECT_EQ(choices.first().Text, R::AllModesText);
    EXPECT_EQ(choices.size(), 6);
    EXPECT_EQ(TabCount(host.get()), 1);

    // Shown again: no second tab, no second filling. A load that comes again returns at once,
    // so once the view has raised Loaded again that load is over.
    QWidget *page = view->parentWidget();
    QSignalSpy loaded(view, &platform::ContentView::Loaded);
    view->setParent(nullptr);
    view->setParent(page);
    page->layout()->addWidget(view);
    view->show();
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() > 0; }));
    EXPECT_EQ(TabCount(host.get()), 1);
    EXPECT_EQ(view->OptionPicker->count(), options.size());
}

TEST_P(ReportViewTest, SearchRequest_NamesItsParametersAfterTheControls)
{
    DateRangeReportView *view = Show();
    const QDate today = QDate::currentDate();
    const QString start = today.toString(u"yyyy-MM-dd 00:00:00"_s);
    const QString end = today.toString(u"yyyy-MM-dd 23:59:59"_s);

    // Range off, no text: today, as both ends; the fixed first items send their code and text.
    brenlow::BackOfficeRequest request = view->SearchRequest();
    EXPECT_EQ(request.OperationName, R::ReportSearchOperation);
    EXPECT_EQ(Text(request, u"SearchEntry"_s), QString());
    EXPECT_EQ(Text(request, u"OptionPicker"_s), R::FixedItemCode);
    EXPECT_EQ(Text(request, u"FromDatePicker"_s).left(10), start.left(10));
    EXPECT_TRUE(Text(request, u"FromDatePicker"_s) <= end);
    EXPECT_EQ(Text(request, u"ToDatePicker"_s), end);
    EXPECT_EQ(Text(request, u"ChoicePicker"_s), R::AllModesText);
    EXPECT_EQ(Text(request, u"FirstFlagSwitch"_s), u"int:0"_s);
    EXPECT_EQ(Text(request, u"ShortEntry"_s), u"int:0"_s);

    // A text: every record up to today.
    QTest::keyClicks(view->SearchEntry, u"anna"_s);
    view->OptionPicker->SetSelectedIndex(3);
    view->ChoicePicker->SetSelectedIndex(-1);
    view->SecondFlagSwitch->click();
    QTest::keyClicks(view->ShortEntry, u"12"_s);
    request = view->SearchRequest();
    EXPECT_EQ(Text(request, u"SearchEntry"_s), u"anna"_s);
    EXPECT_EQ(Text(request, u"OptionPicker"_s),
              view->OptionPicker->ItemsAs<OptionItem>().at(3).Code);
    EXPECT_EQ(Text(request, u"FromDatePicker"_s), R::EarliestDateText);
    EXPECT_EQ(Text(request, u"ChoicePicker"_s), u"int:0"_s) << "nothing chosen sends 0";
    EXPECT_EQ(Text(request, u"SecondFlagSwitch"_s), u"int:1"_s);
    EXPECT_EQ(Text(request, u"ShortEntry"_s), u"12"_s);

    // The range on: its own dates, the first day from its start, the last to its end.
    view->RangeSwitch->click();
    view->FromDatePicker->setDate(QDate(2026, 1, 10));
    view->ToDatePicker->setDate(QDate(2026, 1, 20));
    request = view->SearchRequest();
    EXPECT_EQ(Text(request, u"FromDatePicker"_s), u"2026-01-10 00:00:00"_s);
    EXPECT_EQ(Text(request, u"ToDatePicker"_s), u"2026-01-20 23:59:59"_s);
}

// A date typed whole over the selected text is taken, as one picked from the calendar is, and
// turns the range on by itself; a date set by code leaves the switch as it is.
TEST_P(ReportViewTest, DatesTyped_AreTaken_AndTurnTheRangeOn)
{
    DateRangeReportView *view = Show();
    view->FromDatePicker->setDate(QDate(2026, 2, 2));
    EXPECT_FALSE(view->RangeSwitch->isToggled());

    QWidget *window = view->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    view->FromDatePicker->setFocus();
    view->FromDatePicker->selectAll();
    QTest::keyClicks(view->FromDatePicker, u"2026-01-10"_s);
    view->ToDatePicker->setFocus();
    view->ToDatePicker->selectAll();
    QTest::keyClicks(view->ToDatePicker, u"2026-01-20"_s);
    EXPECT_EQ(view->FromDatePicker->date(), QDate(2026, 1, 10));
    EXPECT_EQ(view->ToDatePicker->date(), QDate(2026, 1, 20));
    EXPECT_TRUE(view->RangeSwitch->isToggled());
    const brenlow::BackOfficeRequest request = view->SearchRequest();
    EXPECT_EQ(Text(request, u"FromDatePicker"_s), u"2026-01-10 00:00:00"_s);
    EXPECT_EQ(Text(request, u"ToDatePicker"_s), u"2026-01-20 23:59:59"_s);
}

TEST_P(ReportViewTest, Search_ShowsTheColumnNamesAboveTheRowsFound)
{
    DateRangeReportView *view = Show();
    ShowJanuaryOnly(view);
    QTest::keyClicks(view->SearchEntry, u"anna"_s);
    Search(view);
    ASSERT_EQ(view->Result().RowCount(), 3);
    const QAbstractItemModel *model = view->ResultList->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(0, 7).data().toString(), u"Record no."_s) << "names shown unchanged";
    EXPECT_EQ(model->index(1, 7).data().toString(), u"400101"_s) << "newest first";
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(70, 70, 70));
    EXPECT_FALSE(view->BusyIndicator->isVisible());
    EXPECT_EQ(view->StatusLabel->text(), QString());

    // The range and the filters narrow it.
    view->FromDatePicker->setDate(DemoDate(QDate(2026, 1, 13)));
    view->ToDatePicker->setDate(DemoDate(QDate(2026, 1, 27)));
    Search(view);
    EXPECT_EQ(view->Result().RowCount(), 2);
    view->ChoicePicker->SetSelectedIndex(2); // Express
    Search(view);
    ASSERT_EQ(view->Result().RowCount(), 1);
    EXPECT_EQ(view->Result().Text(0, 7), u"300101"_s);

    // Nothing found: the column names alone, and a word that says so.
    view->SearchEntry->setText(QString(10'000, u'x'));
    Search(view);
    EXPECT_EQ(view->Result().RowCount(), 0);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(view->StatusLabel->text(), R::NoRowsText);
    EXPECT_EQ(view->SearchEntry->text().size(), 10'000) << "the filter is kept";
}

TEST_P(ReportViewTest, Search_ShowsTheFirst350Rows)
{
    BackOffice().AddOperation(R::ReportSearchOperation, uR"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)
        SELECT 'A' AS code, CAST(i AS TEXT) AS "No." FROM n ORDER BY i)"_s);
    DateRangeReportView *view = Show();
    Search(view);
    ASSERT_EQ(view->Result().RowCount(), DateRangeReportView::MaxRows);
    EXPECT_EQ(view->ResultList->model()->rowCount(), 351);
    EXPECT_EQ(view->Result().Text(349, 1), u"350"_s);
    EXPECT_EQ(view->StatusLabel->text(), R::CappedText.arg(350).arg(400));
}

TEST_P(ReportViewTest, FailedSearch_EndsTheBusyStateWithTheBackOfficesMessage)
{
    BackOffice().AddOperation(R::ReportSearchOperation, u"SELECT no_such_column FROM bo_record"_s);
    DateRangeReportView *view = Show();
    QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(R::ReportSearchOperation))
        << DialogMessage(alert).toStdString();
    ClickDialogButton(alert, DialogButtons(alert).value(0));
    ASSERT_TRUE(WaitUntil([&] { return !view->BusyIndicator->IsRunning(); }));
    EXPECT_EQ(view->StatusLabel->text(), R::SearchFailedText);
}

TEST_P(ReportViewTest, ReversedRange_SaysSoAndDoesNotSearch)
{
    const auto calls = BackOffice().CountCalls(R::ReportSearchOperation);
    DateRangeReportView *view = Show();
    view->RangeSwitch->click();
    view->FromDatePicker->setDate(QDate(2026, 2, 1));
    view->ToDatePicker->setDate(QDate(2026, 1, 1));
    QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), R::ReversedRangeMessage.arg(u"2026-02-01"_s, u"2026-01-01"_s));
    ClickDialogButton(alert, R::ReportDismiss);
    EXPECT_EQ(calls(), 0);
    EXPECT_FALSE(view->BusyIndicator->IsRunning());
}

TEST_P(ReportViewTest, SlowSearch_TheIndicatorCyclesItsColoursUntilTheRowsAreThere)
{
    // A search that counts for a while on either engine, and colour steps slow enough to see
    // each one.
    BackOffice().AddOperation(R::ReportSearchOperation, uR"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
        SELECT 'A' AS code, CAST(COUNT(*) AS TEXT) AS "Count" FROM n)"_s);
    DateRangeReportView *view = nullptr;
    {
        const TimeScaleGuard slowSteps(0.2);
        view = Show();
    }
    QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    EXPECT_TRUE(view->BusyIndicator->isVisible());
    EXPECT_EQ(view->StatusLabel->text(), R::SearchingText);
    QList<QColor> colours { view->BusyIndicator->Color() };
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (colours.last() != view->BusyIndicator->Color()) {
                colours.append(view->BusyIndicator->Color());
            }
            return !view->BusyIndicator->IsRunning();
        },
        20000));
    ASSERT_GE(colours.size(), 3) << "the search ended too soon to see the colours change";
    const QList<QColor> cycle { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (qsizetype step = 0; step < colours.size(); ++step) {
        EXPECT_EQ(colours.at(step), cycle.at(step % 4)) << "step " << step;
    }
    EXPECT_FALSE(view->BusyIndicator->isVisible());
    EXPECT_EQ(view->Result().Text(0, 1), u"1000000"_s);
}

TEST_P(ReportViewTest, NewerSearch_SupersedesTheRunningOne)
{
    DateRangeReportView *view = Show();
    QTest::keyClicks(view->SearchEntry, u"anna"_s);
    QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    view->SearchEntry->setText(u"100102"_s);
    Search(view);
    // The first search's answer, if it comes later, changes nothing. Load can only delay it past
    // this check, which then passes without it, never make the check fail.
    EXPECT_TRUE(StaysFalse(
        [view] {
            return view->Result().RowCount() != 1 || view->Result().Text(0, 7) != u"100102"_s;
        },
        50));
    ASSERT_EQ(view->Result().RowCount(), 1);
    EXPECT_EQ(view->Result().Text(0, 7), u"100102"_s);
    EXPECT_FALSE(view->BusyIndicator->IsRunning());
}

TEST_P(ReportViewTest, SecondTapOnARow_OpensItsRecordAndTheHeaderOpensNothing)
{
    DateRangeReportView *view = Show();
    ShowJanuaryOnly(view);
    QTest::keyClicks(view->SearchEntry, u"anna"_s);
    Search(view);
    ASSERT_EQ(view->Result().RowCount(), 3);

    // The header highlights nothing and counts for nothing.
    Tap(view, 0);
    Tap(view, 0);
    EXPECT_EQ(view->HighlightedRow(), -1);

    // A tap on another row in between: the second tap is the other row's first.
    Tap(view, 1);
    EXPECT_EQ(view->HighlightedRow(), 0);
    Tap(view, 2);
    EXPECT_EQ(view->HighlightedRow(), 1);
    // A tap counted wrongly would open a record after the open pause (9 ms at the tests' time
    // scale). Load can only delay that past this check, never make the check fail.
    EXPECT_TRUE(StaysFalse([&] { return !opened.isEmpty(); }, 50));

    // The second tap on the row: its form (Delivery is C) and its record number.
    Tap(view, 2);
    ASSERT_TRUE(WaitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.first().value(ScreenNames::FormCodeArgument).toString(), u"C"_s);
    EXPECT_EQ(opened.first().value(ScreenNames::RecordNumberArgument).toString(), u"300101"_s);
    EXPECT_EQ(view->ResultList->model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::blue));

    // From the keyboard: Return opens the current row.
    view->ResultList->setFocus();
    view->ResultList->setCurrentIndex(view->ResultList->model()->index(3, 0));
    QTest::keyClick(view->ResultList, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened.last().value(ScreenNames::FormCodeArgument).toString(), u"A"_s);
    EXPECT_EQ(opened.last().value(ScreenNames::RecordNumberArgument).toString(), u"100101"_s);
}

BACKOFFICE_ENGINE_TEST_SUITE(ReportViewTest);

} // namespace
