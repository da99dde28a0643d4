// The blink of a control: its looks in turn, its resting look, and one loop per control.
#include "support/wait.h"
#include "widgets/blink.h"

#include <QWidget>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using testing_support::WaitUntil;

// Runs a whole blink to its natural end and compares every look painted on the way.
TEST(BlinkTest, Blink_PaintsItsLooksInTurnThenRests)
{
    QWidget target;
    std::vector<bool> looks;
    widgets::Blink(&target, { .toggles = 4, .intervalMs = 100 },
                   [&looks](bool lit) { looks.push_back(lit); });
    EXPECT_TRUE(widgets::IsBlinking(&target));
    // No event has been processed yet, so this look came from inside Blink itself.
    ASSERT_EQ(looks.size(), 1U) << "the first look is painted at once";
    ASSERT_TRUE(WaitUntil([&] { return !widgets::IsBlinking(&target); }));
    // Four toggles give true, false, true, false; the fifth entry is the resting look, painted
    // although the last toggle was unlit already.
    EXPECT_EQ(looks, (std::vector<bool> { true, false, true, false, false }));
}

TEST(BlinkTest, BlinkAgainWhileBlinking_KeepsOneLoopAndStartsItsCountAnew)
{
    QWidget target;
    int firstPaints = 0;
    std::vector<bool> looks;
    widgets::Blink(&target, { .toggles = 6, .intervalMs = 100 },
                   [&firstPaints](bool) { ++firstPaints; });
    widgets::Blink(&target, { .toggles = 3, .intervalMs = 100 },
                   [&looks](bool lit) { looks.push_back(lit); });
    // The loop's timer is a child of the control, so counting the timers counts the loops.
    EXPECT_EQ(target.findChildren<QTimer *>().size(), 1);
    ASSERT_TRUE(WaitUntil([&] { return !widgets::IsBlinking(&target); }));
    EXPECT_EQ(firstPaints, 1) << "the first loop was replaced, not left running";
    // Three toggles end lit, so here the resting look is what turns the control off.
    EXPECT_EQ(looks, (std::vector<bool> { true, false, true, false }));
}

TEST(BlinkTest, StopBlink_PaintsTheRestingLookAtOnce)
{
    QWidget target;
    std::vector<bool> looks;
    widgets::Blink(&target, { .toggles = 6, .intervalMs = 10'000 },
                   [&looks](bool lit) { looks.push_back(lit); });
    // Nothing processes events in this test, so the second look can only come from this call.
    widgets::StopBlink(&target);
    EXPECT_FALSE(widgets::IsBlinking(&target));
    EXPECT_EQ(looks, (std::vector<bool> { true, false }));
}

TEST(BlinkTest, TargetGoes_TheLoopGoesWithIt)
{
    auto target = std::make_unique<QWidget>();
    int paints = 0;
    widgets::Blink(target.get(), { .toggles = 6, .intervalMs = 100 },
                   [&paints](bool) { ++paints; });
    target.reset();
    const int before = paints;
    // A loop of the same pace started after it: once that one has stepped, a loop that outlived
    // its control would have stepped too.
    QWidget other;
    int otherPaints = 0;
    widgets::Blink(&other, { .toggles = 6, .intervalMs = 100 },
                   [&otherPaints](bool) { ++otherPaints; });
    // Blink paints the first look at once; the second needs a timer step, which is the proof that
    // time has passed.
    ASSERT_TRUE(WaitUntil([&] { return otherPaints >= 2; }));
    EXPECT_EQ(paints, before);
}

} // namespace
