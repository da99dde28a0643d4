#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "support/backoffice_fixture.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeParameters;
using testing_support::Start;
using testing_support::WaitUntil;

// Awaits the count on a worker and notes the thread it resumed on. A plain function, since a
// coroutine lambda's captures die with the lambda.
QCoro::Task<brenlow::ResultTable> CountOnWorker(QString tag, QThread **resumedOn)
{
    brenlow::ResultTable table =
        co_await brenlow::RunAsync(u"scratch_count"_s, BackOfficeParameters().Add(u"tag"_s, tag));
    *resumedOn = QThread::currentThread();
    co_return table;
}

class BackOfficeCallTest : public testing_support::BackOfficeEngineTest
{
protected:
    void SetUp() override
    {
        BackOfficeEngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // A temporary table lives in one connection only, so its count tells connections apart.
        BackOffice().AddOperation(u"scratch_count"_s, uR"(
            CREATE TEMP TABLE IF NOT EXISTS scratch (x INTEGER);
            INSERT INTO scratch (x) VALUES (1);
            SELECT count(*) AS n, CAST(:tag AS TEXT) AS tag FROM scratch)"_s);
    }
};

TEST_P(BackOfficeCallTest, Run_BindsTheParametersAndReturnsTheTable)
{
    const brenlow::ResultTable table =
        brenlow::Run(u"scratch_count"_s, BackOfficeParameters().Add(u"tag"_s, u"é'; --"_s));
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Text(0, u"n"), u"1");
    EXPECT_EQ(table.Text(0, u"tag"), u"é'; --");
}

// The awaited form runs on a worker's connection, resumes on the calling thread, and leaves the
// calling thread free meanwhile; a second call reuses the worker's connection.
TEST_P(BackOfficeCallTest, RunAsync_RunsOnAWorkerAndResumesOnTheCaller)
{
    EXPECT_EQ(brenlow::Run(u"scratch_count"_s, BackOfficeParameters().Add(u"tag"_s, u"ui"_s))
                  .Text(0, u"n"),
              u"1");

    QThread *resumedOn = nullptr;
    auto first = Start(CountOnWorker(u"a"_s, &resumedOn));
    ASSERT_TRUE(WaitUntil([&] { return first.Done(); }));
    ASSERT_FALSE(first.Error()) << first.ErrorText().toStdString();
    EXPECT_EQ(resumedOn, QThread::currentThread());
    EXPECT_EQ(first.Value().Text(0, u"tag"), u"a");
    // Not the calling thread's connection, which has counted one row already.
    EXPECT_EQ(first.Value().Text(0, u"n"), u"1");

    // The UI thread's own connection is untouched.
    EXPECT_EQ(brenlow::Run(u"scratch_count"_s, BackOfficeParameters().Add(u"tag"_s, u"ui"_s))
                  .Text(0, u"n"),
              u"2");
}

TEST_P(BackOfficeCallTest, RunAsync_SlowQueryLeavesTheEventLoopRunning)
{
    BackOffice().AddOperation(u"slow_count"_s, uR"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000000)
        SELECT count(*) AS total FROM n)"_s);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&ticks] { ++ticks; });
    timer.start();
    auto run = Start(brenlow::RunAsync(u"slow_count"_s));
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 60000));
    ASSERT_FALSE(run.Error()) << run.ErrorText().toStdString();
    EXPECT_EQ(run.Value().Text(0, u"total"), u"3000000");
    EXPECT_GT(ticks, 0) << "the timer ran while the query did";
}

TEST_P(BackOfficeCallTest, RunAsync_FailureArrivesAsTheBackOfficeError)
{
    auto run = Start(brenlow::RunAsync(u"no_such_operation"_s));
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
    ASSERT_TRUE(run.Error());
    try {
        std::rethrow_exception(run.Error());
    } catch (const brenlow::BackOfficeError &error) {
        EXPECT_EQ(error.OperationName(), u"no_such_operation");
    } catch (...) {
        ADD_FAILURE() << "not a BackOfficeError: " << run.ErrorText().toStdString();
    }
}

BACKOFFICE_ENGINE_TEST_SUITE(BackOfficeCallTest);

} // namespace
