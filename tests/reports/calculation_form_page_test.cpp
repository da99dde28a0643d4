// The calculation form: its recomputations as the user types and toggles, its rates from the
// back office, and what a rates request that fails, a rate of 0 and a rate that is no number
// show.
#include "platform/deployment.h"
#include "platform/entry.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "reports/calculation_form_page.h"
#include "reports/calculation_settings.h"
#include "reports/reports_texts.h"
#include "support/platform_dialogs.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace R = ReportsTexts;
using namespace testing_support;
using namespace Qt::StringLiterals;

// Shown where a figure cannot be worked out. It comes from the page's own texts, so the
// expectations follow when that text changes.
const QString Dash = R::NoNumberText;

// The page with known rates and factors, in a number format with `,` between thousands.
void Prepare(CalculationFormPage &page, double firstRate = 0.2, double secondRate = 0.01)
{
    // Given directly, so the figures do not hang on the back office. With the default rates an
    // amount of 100 gives 100 + 20 - 1 = 119: the first part is added and the second taken off.
    page.FirstRate = firstRate;
    page.SecondRate = secondRate;
    // Deliberately not 1 plus the first rate. A total of 150 gives 150 / 1.25 = 120, where 1.2
    // would give 125, so a page that used the rate instead of the divisor would be caught.
    page.TotalDivisor = 1.25;
    page.AdjustedFactor = 1.2;
    // Fixed here so that the expected texts do not change with the regional settings of the
    // machine.
    page.NumberLocale = QLocale(QLocale::English, QLocale::UnitedStates);
}

// One thing a person does on the form: type into an entry (replacing its text), clear an entry
// by code, or flip a switch.
struct Step
{
    // Type sends key presses as a person would, SetByCode replaces the text in one call, and Flip
    // reverses a switch whatever its state, so two flips bring it back.
    enum Kind { Type, SetByCode, Flip } kind;
    QString control;
    QString text {};
};

Step Type(const QString &control, const QString &text)
{
    return { Step::Type, control, text };
}
Step Flip(const QString &control)
{
    return { Step::Flip, control };
}

// A failed assertion in here leaves only this function, not the test that called it, so the
// remaining steps would still run.
void Do(CalculationFormPage &page, const Step &step)
{
    switch (step.kind) {
    case Step::Type: {
        auto *entry = page.findChild<platform::Entry *>(step.control);
        ASSERT_NE(entry, nullptr) << step.control.toStdString();
        // What a person does: select what is there and type over it.
        entry->selectAll();
        // Removes the selected text before typing. The keys then arrive one by one, so the page
        // also meets the texts in between: for 100 it sees "1" and "10" first.
        QTest::keyClick(entry, Qt::Key_Backspace);
        QTest::keyClicks(entry, step.text);
        return;
    }
    case Step::SetByCode:
        page.findChild<platform::Entry *>(step.control)->setText(step.text);
        return;
    case Step::Flip:
        page.findChild<platform::Switch *>(step.control)->click();
        return;
    }
}

struct RecomputeCase
{
    std::string name;
    std::vector<Step> steps;
    // Holds just the entries a case cares about. Those left out are not checked.
    std::map<QString, QString> expected; // entry name → text
    // A case that leaves the rates out gets these. Giving only the second rate is not possible:
    // the first has to be written before it.
    double firstRate = 0.2;
    double secondRate = 0.01;
};

class CalculationRecomputeTest : public ::testing::TestWithParam<RecomputeCase>
{
};

// Each case starts with a fresh page and plays its steps in order, since the same steps in another
// order can give other figures. Only the texts after the last step are compared.
TEST_P(CalculationRecomputeTest, EntriesShowWhatTheEditsGive)
{
    const RecomputeCase &c = GetParam();
    CalculationFormPage page;
    Prepare(page, c.firstRate, c.secondRate);
    for (const Step &step : c.steps) {
        Do(page, step);
    }
    for (const auto &[name, text] : c.expected) {
        auto *entry = page.findChild<platform::Entry *>(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        EXPECT_EQ(entry->text(), text) << name.toStdString();
    }
}

// These constants are the object names by which the controls are found on the page, so renaming a
// control there breaks the lookup here.
const QString A = u"AmountEntry"_s;
// Works in both directions. It is the amount times the first rate, and typing 20 into it gives the
// amount back as 20 / 0.2 = 100.00. With a rate of 0 that division has no result, and the other
// entries show the dash.
const QString B = u"FirstRateAmountEntry"_s;
const QString W = u"SecondRateAmountEntry"_s;
// Typed into, it sets the amount through the divisor and keeps the user's own text. 150 gives an
// amount of 120.00 with parts of 24.00 and 1.20, which would add up to 142.80, yet the entry still
// reads "150".
const QString T = u"TotalEntry"_s;
const QString P = u"PercentEntry"_s;
// The amount changed by the percentage: 200 and 10 give 220.00 with the increase switch on and
// 180.00 with the decrease switch on.
const QString D = u"AdjustedEntry"_s;
// The adjusted amount times its factor, less the second rate's part: 220 * 1.2 - 220 * 0.01 =
// 261.80. With the second rate off nothing is taken away, so 180 gives 216.00.
const QString E = u"AdjustedTotalEntry"_s;
// Switching it off puts 0 in the second part but leaves the total as it is, so 119.00 stays. The
// next edit works without the rate, and an amount of 100 then gives 120.00.
const QString S = u"SecondRateSwitch"_s;
// Decrease and increase exclude each other: turning one on turns the other off, so the last one
// flipped decides the direction.
const QString Dec = u"DecreaseSwitch"_s;
const QString Inc = u"IncreaseSwitch"_s;

// The entry the user types in keeps its text as typed, while the computed ones get two decimals
// and group separators: "12345" stays, and its first part reads "2,469.00". A text that is no
// number is left standing as well, and the figures that depend on it turn into dashes. The cases
// with a fourth value change the first rate, and the last one sets the second rate to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalculationRecomputeTest,
    ::testing::Values(
        RecomputeCase {
            "amount",
            { Type(A, u"100"_s) },
            { { A, u"100"_s }, { B, u"20.00"_s }, { W, u"1.00"_s }, { T, u"119.00"_s } } },
        RecomputeCase { "amount_in_thousands",
                        { Type(A, u"12345"_s) },
                        { { B, u"2,469.00"_s }, { W, u"123.45"_s }, { T, u"14,690.55"_s } } },
        // A typed text with group separators reads as the number it shows.
        RecomputeCase { "amount_with_separators",
                        { Type(A, u"1,000"_s) },
                        { { B, u"200.00"_s }, { T, u"1,190.00"_s } } },
        RecomputeCase { "first_rate_part",
                        { Type(B, u"20"_s) },
                        { { A, u"100.00"_s }, { W, u"1.00"_s }, { T, u"119.00"_s } } },
        RecomputeCase { "second_rate_part",
                        { Type(W, u"1"_s) },
                        { { A, u"100.00"_s }, { B, u"20.00"_s }, { T, u"119.00"_s } } },
        // The amount is the total over the divisor, whatever the first rate.
        RecomputeCase {
            "total",
            { Type(T, u"150"_s) },
            { { A, u"120.00"_s }, { B, u"24.00"_s }, { W, u"1.20"_s }, { T, u"150"_s } } },
        RecomputeCase { "total_other_first_rate",
                        { Type(T, u"150"_s) },
                        { { A, u"120.00"_s }, { B, u"60.00"_s } },
                        0.5 },
        // Turning the second rate off shows 0 in its part and wipes nothing else.
        RecomputeCase { "second_rate_off_keeps_the_amounts",
                        { Type(A, u"100"_s), Flip(S) },
                        { { A, u"100"_s }, { B, u"20.00"_s }, { W, u"0"_s }, { T, u"119.00"_s } } },
        RecomputeCase { "second_rate_off_then_amount",
                        { Flip(S), Type(A, u"100"_s) },
                        { { W, u"0"_s }, { T, u"120.00"_s } } },
        RecomputeCase { "second_rate_back_on",
                        { Type(A, u"100"_s), Flip(S), Flip(S) },
                        { { W, u"1.00"_s }, { T, u"119.00"_s } } },
        RecomputeCase { "increase",
                        { Type(A, u"200"_s), Type(P, u"10"_s), Flip(Inc) },
                        { { D, u"220.00"_s }, { E, u"261.80"_s } } },
        RecomputeCase { "decrease_turns_increase_off",
                        { Type(A, u"200"_s), Type(P, u"10"_s), Flip(Inc), Flip(Dec) },
                        { { D, u"180.00"_s }, { E, u"214.20"_s } } },
        RecomputeCase { "increase_turns_decrease_off",
                        { Type(A, u"200"_s), Type(P, u"10"_s), Flip(Dec), Flip(Inc) },
                        { { D, u"220.00"_s } } },
        RecomputeCase { "adjusted_total_without_second_rate",
                        { Flip(S), Type(A, u"200"_s), Type(P, u"10"_s), Flip(Dec) },
                        { { D, u"180.00"_s }, { E, u"216.00"_s } } },
        RecomputeCase { "cleared_amount_reads_zero",
                        { Type(A, u"100"_s), { Step::SetByCode, A, QString() }, Type(P, u"5"_s) },
                        { { A, u"0"_s }, { D, u"0"_s } } },
        // Texts that are no number, and divisions by a rate of 0, show a dash and fail nothing.
        RecomputeCase { "amount_no_number",
                        { Type(A, u"abc"_s) },
                        { { A, u"abc"_s }, { B, Dash }, { W, Dash }, { T, Dash } } },
        RecomputeCase { "percent_no_number",
                        { Type(A, u"200"_s), Flip(Inc), Type(P, u"x"_s) },
                        { { D, Dash }, { E, Dash } } },
        RecomputeCase {
            "first_rate_zero", { Type(B, u"20"_s) }, { { A, Dash }, { W, Dash }, { T, Dash } }, 0 },
        RecomputeCase {
            "second_rate_zero", { Type(W, u"5"_s) }, { { A, Dash }, { B, Dash } }, 0.2, 0 }),
    [](const ::testing::TestParamInfo<RecomputeCase> &info) { return info.param.name; });

// While the second rate is off its part cannot be typed into, as an amount worked back from it
// would make no sense. The switch must undo this when it is turned on again.
TEST(CalculationFormTest, SecondRateOff_MakesItsPartReadOnly)
{
    CalculationFormPage page;
    Prepare(page);
    EXPECT_FALSE(page.SecondRateAmountEntry->isReadOnly());
    page.SecondRateSwitch->click();
    EXPECT_TRUE(page.SecondRateAmountEntry->isReadOnly());
    page.SecondRateSwitch->click();
    EXPECT_FALSE(page.SecondRateAmountEntry->isReadOnly());
}

// German numbers: the comma is the decimal mark and the point groups thousands, only where a
// point belongs; anything else is no number, never a number with a mark dropped.
TEST(CalculationFormTest, GermanNumbers_AreReadWithTheirOwnMarks)
{
    CalculationFormPage page;
    Prepare(page);
    page.NumberLocale = QLocale(QLocale::German, QLocale::Germany);
    // Clears the flag that leaves group separators out, so the locale groups thousands whatever
    // its default options are.
    page.NumberLocale.setNumberOptions(page.NumberLocale.numberOptions()
                                       & ~QLocale::OmitGroupSeparator);
    // With a first rate of 0.2, "1,5" gives 0,30 and "1.500" is fifteen hundred and gives 300,00.
    // In "1.5" the point has one digit after it and so groups nothing: the text is refused, not
    // read as 15 or as one and a half.
    const std::pair<QString, QString> cases[] = { { u"1,5"_s, u"0,30"_s },
                                                  { u"1.500"_s, u"300,00"_s },
                                                  { u"1.5"_s, Dash },
                                                  { u"12,5"_s, u"2,50"_s },
                                                  { u"1.2.3"_s, Dash } };
    // One page serves all the texts, so a number that follows a refused text also shows that the
    // dash goes away again.
    for (const auto &[typed, firstRatePart] : cases) {
        Do(page, Type(A, typed));
        EXPECT_EQ(page.FirstRateAmountEntry->text(), firstRatePart) << typed.toStdString();
    }
}

// The fixed factors, as the deployment file gives them.
struct SettingsCase
{
    std::string name;
    QByteArray file;
    double divisor; // NaN: the file is refused
    // Not looked at when the divisor is NaN, so refused cases can put 0 here.
    double factor;
};

class CalculationSettingsTest : public ::testing::TestWithParam<SettingsCase>
{
};

TEST_P(CalculationSettingsTest, ReadsOrRefusesTheFactors)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"deployment.ini"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().file);
    // Closing writes out what the file object still buffers. Without it the settings could be read
    // from an incomplete file.
    file.close();
    const platform::Deployment deployment = platform::Deployment::Load(path);
    // NaN is not equal even to itself, so a comparison with the marker would never be true.
    if (std::isnan(GetParam().divisor)) {
        try {
            CalculationSettings::Load(deployment);
            // Reached only if the settings were accepted. It records the failure and returns from
            // the test, so it throws nothing that the handler below could catch.
            FAIL() << "the file was taken";
        } catch (const platform::DeploymentError &error) {
            // The message has to name the settings group, so that whoever edits the file can find
            // the entry that was refused.
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"Calculation/"_s))
                << error.what();
        }
        return;
    }
    const CalculationSettings settings = CalculationSettings::Load(deployment);
    EXPECT_DOUBLE_EQ(settings.TotalDivisor, GetParam().divisor);
    EXPECT_DOUBLE_EQ(settings.AdjustedFactor, GetParam().factor);
}

constexpr double Refused = std::numeric_limits<double>::quiet_NaN();

// An entry that is absent or left empty keeps its default, so an empty file gives 1.2 and 1.18. A
// divisor of exactly 1 is refused, and so are a factor below 1, a decimal comma, a word and an
// infinite value.
INSTANTIATE_TEST_SUITE_P(
    Files, CalculationSettingsTest,
    ::testing::Values(
        SettingsCase { "defaults", "", 1.2, 1.18 },
        SettingsCase { "given", "[Calculation]\nTotalDivisor=1.5\nAdjustedFactor=2\n", 1.5, 2 },
        SettingsCase { "empty_keeps_default", "[Calculation]\nTotalDivisor=\n", 1.2, 1.18 },
        SettingsCase { "one", "[Calculation]\nTotalDivisor=1\n", Refused, 0 },
        SettingsCase { "below_one", "[Calculation]\nAdjustedFactor=0.5\n", Refused, 0 },
        SettingsCase { "comma_mark", "[Calculation]\nTotalDivisor=1,2\n", Refused, 0 },
        SettingsCase { "words", "[Calculation]\nAdjustedFactor=much\n", Refused, 0 },
        SettingsCase { "infinite", "[Calculation]\nTotalDivisor=inf\n", Refused, 0 }),
    [](const ::testing::TestParamInfo<SettingsCase> &info) { return info.param.name; });

// The page in a window of its own, on the back office of the test.
class CalculationFormBackOfficeTest : public SessionTest<>
{
protected:
    void TearDown() override
    {
        // Runs before the base class takes the session down, so no dialog left by a failed test
        // outlives the session it belongs to.
        CloseStrayDialogs();
        SessionTest::TearDown();
    }

    CalculationFormPage *Open()
    {
        auto *page = new CalculationFormPage;
        // Set before the window opens, so the page has the test's number format from the start.
        page->NumberLocale = QLocale(QLocale::English, QLocale::UnitedStates);
        application->OpenWindow(page);
        return page;
    }
};

TEST_P(CalculationFormBackOfficeTest, Load_ReadsTheRatesInAWindowOfItsOwn)
{
    CalculationFormPage *page = Open();
    // A finite first rate is taken as the sign that the rates have arrived. The second is compared
    // straight after, so both must be in place by then.
    ASSERT_TRUE(WaitUntil([&] { return std::isfinite(page->FirstRate); }));
    EXPECT_DOUBLE_EQ(page->FirstRate, 0.2);
    EXPECT_DOUBLE_EQ(page->SecondRate, 0.01);
    EXPECT_EQ(page->GetWindow()->Width(), 400);
    EXPECT_EQ(page->GetWindow()->Title(), R::CalculationWindowTitle);
    EXPECT_EQ(VisibleAlert(), nullptr);

    QTest::keyClicks(page->AmountEntry, u"100"_s);
    EXPECT_EQ(page->FirstRateAmountEntry->text(), u"20.00"_s);
    EXPECT_EQ(page->SecondRateAmountEntry->text(), u"1.00"_s);
    EXPECT_EQ(page->TotalEntry->text(), u"119.00"_s);
}

TEST_P(CalculationFormBackOfficeTest, EscapeClosesTheWindow)
{
    CalculationFormPage *page = Open();
    // Becomes null when the window is deleted, where a plain pointer would dangle. The wait
    // therefore asks for the window to be gone, not just hidden.
    QPointer<platform::Window> window = page->GetWindow();
    ASSERT_TRUE(WaitUntil([&] { return std::isfinite(page->FirstRate); }));
    QTest::keyClick(page->AmountEntry, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
}

// The calculation form stores nothing: figures typed into it are no unsaved edit, and the read of
// its rates is no write. Its window closes at once.
TEST_P(CalculationFormBackOfficeTest, Closing_NeitherWaitsNorAsks_ItSavesNothing)
{
    CalculationFormPage *page = Open();
    QPointer<platform::Window> window = page->GetWindow();
    // There is no wait for the rates first, so the close may come while they are still being read.
    // That must not hold it up.
    QTest::keyClicks(page->AmountEntry, u"100"_s);
    EXPECT_FALSE(page->HasUnsavedEdits());
    // close answers true only if the window agreed to close, so a page that asked about unsaved
    // figures would fail here.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(VisibleAlert(), nullptr);
}

BACKOFFICE_ENGINE_TEST_SUITE(CalculationFormBackOfficeTest);

// What the back office sends instead of two usable rates.
struct RatesCase
{
    std::string Name;
    QString Sql;
    QString MessagePart;
    QString FirstRatePart; // B after typing 100 into A
    QString SecondRatePart; // W likewise
};

// Each case runs once per database engine. The first part of the parameter names the engine and
// the second describes the unusable answer.
class CalculationRatesTest : public SessionTest<std::tuple<std::string, RatesCase>>
{
protected:
    void TearDown() override
    {
        CloseStrayDialogs();
        SessionTest::TearDown();
    }
};

TEST_P(CalculationRatesTest, UnusableRates_ToldOnceAndShownAsADash)
{
    const RatesCase &c = std::get<1>(GetParam());
    // Must come before the page opens, so that its request for the rates meets the replaced
    // statement.
    BackOffice().AddOperation(R::CalculationRatesOperation, c.Sql);
    auto *page = new CalculationFormPage;
    page->NumberLocale = QLocale(QLocale::English, QLocale::UnitedStates);
    application->OpenWindow(page);

    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(c.MessagePart)) << DialogMessage(alert).toStdString();
    // Even when both rates are unusable the user gets a single dialog.
    EXPECT_EQ(VisibleDialogs().size(), 1);
    ASSERT_TRUE(ClickDialogButton(alert, R::RatesDismiss));
    ASSERT_TRUE(WaitUntil([] { return VisibleAlert() == nullptr; }));

    QTest::keyClicks(page->AmountEntry, u"100"_s);
    EXPECT_EQ(page->FirstRateAmountEntry->text(), c.FirstRatePart);
    EXPECT_EQ(page->SecondRateAmountEntry->text(), c.SecondRatePart);
    // The percentage sets off another computation with the same unusable rates, which must not
    // bring the message back.
    QTest::keyClicks(page->PercentEntry, u"5"_s);
    EXPECT_EQ(VisibleAlert(), nullptr) << "the user is told once, not at every edit";
}

template<typename Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::string, Case>> &info)
{
    // Puts the engine before the case, as in "sqlite_no_row", because a case name alone would
    // occur once for each engine.
    return std::get<0>(info.param) + "_" + std::get<1>(info.param).Name;
}

// A missing row or a failing request leaves both parts as dashes, while one bad rate spoils only
// its own part. A first rate of 0 is reported too, yet its part reads 0.00: multiplying by 0
// works, and only working back from the part would need a division.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalculationRatesTest,
    ::testing::Combine(
        ::testing::Values(std::string("sqlite"), std::string("postgresql")),
        ::testing::Values(
            RatesCase { "request_fails", u"SELECT no_such_column FROM bo_calculation_rate"_s,
                        u"could not be read"_s, Dash, Dash },
            RatesCase { "no_row",
                        u"SELECT first_rate, second_rate FROM bo_calculation_rate WHERE 1 = 0"_s,
                        u"gave no rates"_s, Dash, Dash },
            RatesCase { "first_rate_zero", u"SELECT '0' AS first_rate, '0.01' AS second_rate"_s,
                        u"first rate is 0"_s, u"0.00"_s, u"1.00"_s },
            RatesCase { "first_rate_no_number",
                        u"SELECT 'twenty' AS first_rate, '0.01' AS second_rate"_s,
                        u"\"twenty\" is not a number"_s, Dash, u"1.00"_s },
            RatesCase { "second_rate_missing", u"SELECT '0.2' AS first_rate"_s,
                        u"gave no second rate"_s, u"20.00"_s, Dash })),
    CaseName<RatesCase>);

} // namespace
