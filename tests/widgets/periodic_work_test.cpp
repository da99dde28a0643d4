// Work a widget repeats: runs at once and on each tick, never overlaps, one loop however often it
// is started, and nothing once its owner is gone.
#include "platform/delay.h"
#include "support/wait.h"
#include "widgets/periodic_work.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::WaitUntil;

QCoro::Task<> CountRun(int *runs)
{
    ++*runs;
    co_return;
}

// Waits until a loop of `intervalMs`, started now, has ticked twice: by then a loop of the same
// interval that still ran would have run again as well.
bool TwoTicksOfAnotherLoop(int intervalMs)
{
    QWidget owner;
    int runs = 0;
    auto *pacer =
        new widgets::PeriodicWork(&owner, intervalMs, [&runs] { return CountRun(&runs); });
    pacer->Start();
    return WaitUntil([&] { return runs >= 3; });
}

TEST(PeriodicWorkTest, Start_RunsAtOnceThenOnEachTick)
{
    QWidget owner;
    int runs = 0;
    auto *work = new widgets::PeriodicWork(&owner, 50, [&runs] { return CountRun(&runs); });
    EXPECT_FALSE(work->IsActive());
    work->Start();
    EXPECT_EQ(runs, 1) << "the first run starts at once";
    EXPECT_TRUE(work->IsActive());
    ASSERT_TRUE(WaitUntil([&] { return runs >= 4; }));
}

TEST(PeriodicWorkTest, StartedAgain_KeepsOneLoop)
{
    QWidget owner;
    int runs = 0;
    auto *work = new widgets::PeriodicWork(&owner, 200, [&runs] { return CountRun(&runs); });
    work->Start();
    work->Start();
    work->Start();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(WaitUntil([&] { return runs >= 3; }));
    // Each tick starts one run: a second loop would start runs the count does not know of.
    EXPECT_EQ(runs, work->RunCount());
}

TEST(PeriodicWorkTest, RunStillPending_NoTickStartsAnother)
{
    QWidget owner;
    int started = 0;
    int running = 0;
    int mostAtOnce = 0;
    auto slowRun = [&]() -> QCoro::Task<> {
        ++started;
        ++running;
        mostAtOnce = std::max(mostAtOnce, running);
        co_await platform::Delay(400); // several ticks long
        --running;
    };
    auto *work = new widgets::PeriodicWork(&owner, 20, slowRun);
    work->Start();
    ASSERT_TRUE(WaitUntil([&] { return started >= 3; }));
    EXPECT_EQ(mostAtOnce, 1);
}

TEST(PeriodicWorkTest, OwnerGone_NoFurtherRun)
{
    auto owner = std::make_unique<QWidget>();
    int runs = 0;
    QPointer<widgets::PeriodicWork> work =
        new widgets::PeriodicWork(owner.get(), 20, [&runs] { return CountRun(&runs); });
    work->Start();
    ASSERT_TRUE(WaitUntil([&] { return runs >= 2; }));
    owner.reset();
    EXPECT_TRUE(work.isNull()) << "the work belongs to its owner";
    const int runsAtClose = runs;
    // Intervals pass; a loop that outlived its owner would run on.
    ASSERT_TRUE(TwoTicksOfAnotherLoop(20));
    EXPECT_EQ(runs, runsAtClose);
}

TEST(PeriodicWorkTest, Stop_StartsNoFurtherRun)
{
    QWidget owner;
    int runs = 0;
    auto *work = new widgets::PeriodicWork(&owner, 20, [&runs] { return CountRun(&runs); });
    work->Start();
    ASSERT_TRUE(WaitUntil([&] { return runs >= 2; }));
    work->Stop();
    const int runsAtStop = runs;
    ASSERT_TRUE(TwoTicksOfAnotherLoop(20));
    EXPECT_EQ(runs, runsAtStop);
    EXPECT_FALSE(work->IsActive());
}

} // namespace
