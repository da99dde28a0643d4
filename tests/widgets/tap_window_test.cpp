// The second-tap rule of lists: the same row within the window, and the header counting for
// nothing.
#include "widgets/tap_window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using widgets::TapWindow;

constexpr int Header = TapWindow::HeaderRow;

// Taps on rows at times, and which of them are second taps.
struct TapCase
{
    std::string name;
    std::vector<std::pair<int, qint64>> taps; // row, milliseconds
    std::vector<bool> seconds;
};

class TapWindowCases : public ::testing::TestWithParam<TapCase>
{
};

TEST_P(TapWindowCases, CountsOnlySecondTapsOnTheSameRowWithinTheWindow)
{
    TapWindow taps(600);
    std::vector<bool> seconds;
    for (const auto &[row, at] : GetParam().taps) {
        seconds.push_back(taps.Tap(row, at));
    }
    EXPECT_EQ(seconds, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TapWindowCases,
    ::testing::Values(
        TapCase { "one_tap", { { 3, 0 } }, { false } },
        TapCase { "same_row_within", { { 3, 0 }, { 3, 599 } }, { false, true } },
        TapCase { "same_row_at_the_edge", { { 3, 0 }, { 3, 600 } }, { false, true } },
        TapCase { "same_row_too_late", { { 3, 0 }, { 3, 601 } }, { false, false } },
        // The late tap arms the row again, so a prompt third tap is a second tap.
        TapCase {
            "late_tap_arms_again", { { 3, 0 }, { 3, 700 }, { 3, 900 } }, { false, false, true } },
        TapCase { "other_row", { { 3, 0 }, { 4, 100 } }, { false, false } },
        // The second tap acts on the row tapped: after a tap on row 4, row 3 is no longer armed.
        TapCase { "back_to_the_first_row",
                  { { 3, 0 }, { 4, 100 }, { 3, 200 } },
                  { false, false, false } },
        TapCase { "header_twice", { { Header, 0 }, { Header, 100 } }, { false, false } },
        TapCase { "header_between_taps",
                  { { 3, 0 }, { Header, 100 }, { 3, 200 } },
                  { false, false, true } },
        // A second tap disarms: a third one only arms.
        TapCase { "third_tap", { { 3, 0 }, { 3, 100 }, { 3, 200 } }, { false, true, false } }),
    [](const ::testing::TestParamInfo<TapCase> &info) { return info.param.name; });

TEST(TapWindowTest, Reset_ForgetsTheArmedRow)
{
    TapWindow taps(600);
    EXPECT_FALSE(taps.Tap(2, 0));
    EXPECT_EQ(taps.ArmedRow(), 2);
    taps.Reset();
    EXPECT_EQ(taps.ArmedRow(), Header);
    EXPECT_FALSE(taps.Tap(2, 10));
}

TEST(TapWindowTest, OwnClock_TwoPromptTapsAreASecondTap)
{
    TapWindow taps(60'000);
    EXPECT_FALSE(taps.Tap(1));
    EXPECT_TRUE(taps.Tap(1));
}

} // namespace
