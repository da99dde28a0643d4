// The demo on any day: with the clock on a New Year's Day just after midnight, on a 29 February
// and on a 31 December late in the evening, a demo back office made on that day gives every
// screen with a default range at least one row in it, on both engines.
#include "boards/refreshing_board_view.h"
#include "brenlow/back_office_request.h"
#include "home/home_page.h"
#include "lookups/dynamic_list_view.h"
#include "lookups/filtered_list_view.h"
#include "lookups/workspace_list_model.h"
#include "lookups/workspace_page.h"
#include "platform/clock.h"
#include "platform/page.h"
#include "reports/date_range_report_view.h"
#include "reports/date_range_summary_view.h"
#include "reports/reports_texts.h"
#include "reports/schedule_grid_view.h"
#include "support/platform_dialogs.h"
#include "support/session_fixture.h"
#include "support/wait.h"
#include "widgets/result_table_model.h"

#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

namespace {

using namespace testing_support;
using namespace Qt::StringLiterals;

struct Day
{
    const char *name;
    QDateTime instant;
};

using DayParam = std::tuple<std::string, Day>;

class DemoDaysTest : public SessionTest<DayParam>
{
protected:
    void SetUp() override
    {
        // The clock first: the back office is made on its day.
        clock.emplace(std::get<1>(GetParam()).instant);
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        SignIn(u"demo"_s, u"Demo.2026"_s);
        host = std::make_unique<HomePage>();
    }

    void TearDown() override
    {
        CloseStrayDialogs();
        application.reset();
        host.reset();
        SessionTest::TearDown();
        clock.reset();
    }

    // Shows `view` in a page of its own, hosted by the home page.
    template<typename View> View *Show(View *view)
    {
        auto *page = new platform::Page;
        view->setParent(page);
        (new QVBoxLayout(page))->addWidget(view);
        view->SetHost(host.get());
        application->OpenWindow(page)->resize(1200, 800);
        return view;
    }

    std::optional<platform::ScopedClock> clock;
    std::unique_ptr<HomePage> host;
};

// Each screen's default, and how many rows it gave.
struct Screen
{
    const char *name;
    std::function<int()> rows;
};

TEST_P(DemoDaysTest, EveryScreensDefaultShowsTheDemosRows)
{
    ASSERT_EQ(BackOffice().Day(), std::get<1>(GetParam()).instant.date());
    constexpr int Bound = 30000;
    const auto showRows = [](DemoDaysTest &test, auto *view) {
        return test.Show(view);
    };
    const Screen screens[] {
        { "summary tiles",
          [&] {
              auto *view = Show(new DateRangeSummaryView);
              // The totals come after the tiles, from the back office in the background.
              WaitUntil([&] { return view->FirstLoadDone(); }, Bound);
              int counted = 0;
              for (QLabel *total :
                   view->TilePanel->findChildren<QLabel *>(ReportsTexts::TileTotalLabelName)) {
                  counted += total->text().mid(ReportsTexts::TotalPrefix.size()).toInt();
              }
              return counted;
          } },
        { "date-range report",
          [&] {
              auto *view = Show(new DateRangeReportView);
              return view->SearchRequest().Execute().RowCount();
          } },
        { "filtered list",
          [&] {
              auto *view = Show(new FilteredListView);
              WaitUntil([&] { return view->LoadCount() == 1; }, Bound);
              return view->Result().RowCount();
          } },
        { "dynamic list",
          [&] {
              auto *view = Show(new DynamicListView);
              return view->ListRequest().Execute().RowCount();
          } },
        { "schedule grid",
          [&] {
              auto *view = Show(new ScheduleGridView);
              WaitUntil([&] { return view->PlanTable().RowCount() > 0; }, Bound);
              return view->PlanTable().RowCount();
          } },
        { "refreshing board tasks",
          [&] {
              auto *view = Show(new RefreshingBoardView);
              WaitUntil([&] { return view->ListALoads() >= 1; }, Bound);
              return view->ListATable().RowCount();
          } },
        { "refreshing board totals",
          [&] {
              auto *view = Show(new RefreshingBoardView);
              WaitUntil([&] { return view->ListBLoads() >= 1; }, Bound);
              int counted = 0;
              const brenlow::ResultTable &totals = view->ListBTable();
              for (int row = 0; row < totals.RowCount(); ++row) {
                  counted += totals.Text(row, ReportsTexts::TotalValueColumn).toInt();
              }
              return counted;
          } },
        { "workspace records",
          [&] {
              auto *page = new WorkspacePage;
              application->OpenWindow(page)->resize(1200, 700);
              WaitUntil([&] { return page->LoadsFinished() >= 1; }, Bound);
              return page->MainModel()->Table().RowCount();
          } },
        { "workspace appointments",
          [&] {
              auto *page = new WorkspacePage;
              application->OpenWindow(page)->resize(1200, 700);
              WaitUntil([&] { return page->LoadsFinished() >= 1; }, Bound);
              return page->SideModel()->Table().RowCount();
          } },
    };
    for (const Screen &screen : screens) {
        SCOPED_TRACE(screen.name);
        EXPECT_GT(screen.rows(), 0);
        CloseStrayDialogs();
    }
}

std::string DayCaseName(const ::testing::TestParamInfo<DayParam> &info)
{
    return std::get<0>(info.param) + '_' + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    Days, DemoDaysTest,
    ::testing::Combine(::testing::Values(std::string("sqlite"), std::string("postgresql")),
                       ::testing::Values(Day { "new_years_day_just_after_midnight",
                                               QDateTime(QDate(2027, 1, 1), QTime(0, 5)) },
                                         Day { "leap_day_at_noon",
                                               QDateTime(QDate(2028, 2, 29), QTime(12, 0)) },
                                         Day { "new_years_eve_late",
                                               QDateTime(QDate(2027, 12, 31), QTime(23, 55)) })),
    DayCaseName);

} // namespace
