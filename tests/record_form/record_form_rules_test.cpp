// The rules of the record form's side flows that need no form: exact amounts, the service area,
// the preview and map addresses, the prompts' answers, the query popup's answer and the
// deployment settings of the form.
#include "brenlow/result_table.h"
#include "platform/deployment.h"
#include "record_form/record_form_amounts.h"
#include "record_form/record_form_rules.h"
#include "record_form/record_form_settings.h"
#include "record_form/record_form_texts.h"
#include "support/files.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using namespace RecordFormRules;
namespace Amounts = RecordFormAmounts;
using brenlow::Decimal;

// --- Amounts
// --------------------------------------------------------------------------------------

struct AmountCase
{
    // Becomes the last part of the test's name through the lambda at the instantiation, so it must
    // be unique within the list and hold only letters, digits and underscores.
    const char *name;
    QString a;
    QString b;
    QString sum;
    QString difference;
};

class AmountTest : public ::testing::TestWithParam<AmountCase>
{
};

// The results are compared as text, so the number of decimal places counts as well as the value. A
// result keeps the places of the operand that has more: 1.5 and 0.25 give 1.75, and
// 999999999999.99 plus 0.01 gives 1000000000000.00 with both zeros.
TEST_P(AmountTest, SumAndDifferenceAreExact)
{
    const AmountCase &c = GetParam();
    EXPECT_EQ(Amounts::Sum(Decimal(c.a), Decimal(c.b)).Text(), c.sum);
    EXPECT_EQ(Amounts::Difference(Decimal(c.a), Decimal(c.b)).Text(), c.difference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AmountTest,
    ::testing::Values(AmountCase { "payments", "10.50", "2.25", "12.75", "8.25" },
                      AmountCase { "a_double_would_drift", "10.10", "0.20", "10.30", "9.90" },
                      AmountCase { "places_differ", "1.5", "0.25", "1.75", "1.25" },
                      AmountCase { "below_zero", "-3", "4.10", "1.10", "-7.10" },
                      AmountCase { "whole", "7", "5", "12", "2" },
                      AmountCase { "large", "999999999999.99", "0.01", "1000000000000.00",
                                   "999999999999.98" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AmountRulesTest, RoundsHalfAwayFromZero_PadsAndRefusesWhatDoesNotFit)
{
    // A half moves away from zero on either side: 2.345 becomes 2.35 and -2.345 becomes -2.35, not
    // -2.34.
    EXPECT_EQ(Amounts::Rounded(Decimal(u"2.345"), 2).Text(), u"2.35");
    EXPECT_EQ(Amounts::Rounded(Decimal(u"-2.345"), 2).Text(), u"-2.35");
    EXPECT_EQ(Amounts::Rounded(Decimal(u"2.344"), 2).Text(), u"2.34");
    EXPECT_EQ(Amounts::Rounded(Decimal(u"12"), 2).Text(), u"12.00");
    // A negative amount that rounds to nothing loses its sign, so no "-0.00" comes out.
    EXPECT_EQ(Amounts::Rounded(Decimal(u"-0.001"), 2).Text(), u"0.00");
    EXPECT_EQ(Amounts::PlacesOf(RecordFormTexts::AmountFormat), 2);
    // The first number is the largest a signed 64-bit integer holds, so one more has to throw
    // instead of wrapping round to a negative amount.
    EXPECT_THROW(Amounts::Sum(Decimal(u"9223372036854775807"), Decimal(u"1")), std::overflow_error);
    // Small values can overflow too: written with the 19 places of the second number, 1 needs the
    // digits of 10^19, more than a signed 64-bit integer can hold.
    EXPECT_THROW(Amounts::Sum(Decimal(u"1"), Decimal(u"0.0000000000000000001")),
                 std::overflow_error);
    for (const QString &text : { u" 12.50 "_qs, u"-3"_qs }) {
        EXPECT_TRUE(Amounts::Read(text).has_value()) << text.toStdString();
    }
    // Unreadable text gives no value instead of 0, and a decimal comma is refused, not guessed at.
    // An exponent is refused here, although ReadNumberOrZero accepts one.
    for (const QString &text : { u"12,50"_qs, u"abc"_qs, QString(), u"1e3"_qs }) {
        EXPECT_FALSE(Amounts::Read(text).has_value()) << text.toStdString();
    }
}

// --- Service area
// ---------------------------------------------------------------------------------

const ServiceArea Area { 10, 11, 20, 21 };

struct AreaCase
{
    const char *name;
    // State of the switch before the call; it comes back unchanged when neither point lies outside
    // the area.
    bool before;
    QString pickUp;
    QString dropOff;
    bool after;
};

class ServiceAreaTest : public ::testing::TestWithParam<AreaCase>
{
};

// A pick-up outside the area turns the switch on and a drop-off outside turns it off. With both
// outside the drop-off decides, so 11.5,20.5 and 12,20 end off.
TEST_P(ServiceAreaTest, TheSwitchFollowsThePointsOutside)
{
    const AreaCase &c = GetParam();
    EXPECT_EQ(ServiceAreaSwitch(c.before, c.pickUp, c.dropOff, Area), c.after);
}

// Area spans latitudes 10 to 11 and longitudes 20 to 21, edges included. A latitude of 0 means
// there is no point to test, so "0,99" leaves the switch alone despite its longitude. A missing
// longitude does count as 0: "10.5" lies west of 20 and turns the switch on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceAreaTest,
    ::testing::Values(
        AreaCase { "pick_up_inside_leaves_it", false, u"10.5,20.5"_qs, {}, false },
        AreaCase { "pick_up_inside_with_the_list_mark", true, u"10.5;20.5"_qs, {}, true },
        AreaCase { "pick_up_north_of_it_turns_it_on", false, u"11.5,20.5"_qs, {}, true },
        AreaCase { "the_same_point_dropped_off_turns_it_off", true, {}, u"11.5,20.5"_qs, false },
        AreaCase { "both_outside_end_off", false, u"11.5,20.5"_qs, u"12,20"_qs, false },
        AreaCase { "bounds_belong_to_it", false, u"11,21"_qs, {}, false },
        AreaCase { "latitude_0_is_not_tested", false, u"0,99"_qs, {}, false },
        AreaCase { "minus_0_is_not_tested", true, u"-0"_qs, u"-0"_qs, true },
        AreaCase { "letters_only_are_no_point", false, u"abc"_qs, {}, false },
        AreaCase { "a_comma_between_the_numbers", false, u"47,5.2"_qs, {}, true },
        AreaCase { "out_of_the_world", true, {}, u"91,200"_qs, false },
        AreaCase { "typed_with_words", false, u"lat 10.5, lon 25"_qs, {}, true },
        AreaCase { "a_phone_number_reads_as_no_latitude", true, u"+44 20 7946 0100"_qs, {}, true },
        AreaCase { "a_missing_longitude_is_0", false, u"10.5"_qs, {}, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CoordinatesTest, KeepsTheCharactersOfCoordinatesOnly)
{
    // The blank before E and the one after the comma make a double blank, which goes.
    EXPECT_EQ(CoordinatesText(u"N 10.5, E 20.5"_qs), u" 10.5,20.5"_qs);
    // Text without any coordinate character comes out empty, whereas the single leading blank in
    // the result above stays.
    EXPECT_EQ(CoordinatesText(u"abc"_qs), QString());
    EXPECT_EQ(CoordinatesText(u"10.5;-2/3"_qs), u"10.5;-2/3"_qs);
    const std::optional<GeoPoint> point = ReadPoint(u"10.5;20.5"_qs);
    // Stops the test here if there is no point, because reading through an empty optional below
    // would be undefined.
    ASSERT_TRUE(point);
    EXPECT_DOUBLE_EQ(point->Latitude, 10.5);
    EXPECT_DOUBLE_EQ(point->Longitude, 20.5);
}

// --- Addresses and answers
// ------------------------------------------------------------------------

TEST(LocationAddressTest, PlaceAndTypedTextCannotChangeWhatOpens)
{
    // Place and typed text are joined by a comma and must be percent-encoded, while prefix and
    // suffix go in as they are. An unencoded & in the place would begin another query item, and
    // the & of the suffix has to do just that.
    const QUrl address = LocationAddress(u"https://maps.example.org/search?q="_qs, u"A&B #2?"_qs,
                                         u"50% off/ÉTÉ"_qs, u"&zoom=9"_qs);
    ASSERT_TRUE(address.isValid());
    EXPECT_EQ(address.host(), u"maps.example.org"_qs);
    EXPECT_EQ(address.path(), u"/search"_qs);
    EXPECT_TRUE(address.fragment().isNull()) << "a # of the place starts no fragment";
    const QUrlQuery query(address);
    // The full decoding is needed for the comparison: the default one leaves some characters, such
    // as the percent sign, in their encoded form.
    EXPECT_EQ(query.queryItemValue(u"q"_qs, QUrl::FullyDecoded), u"A&B #2?,50% off/ÉTÉ"_qs);
    EXPECT_EQ(query.queryItemValue(u"zoom"_qs), u"9"_qs);
    // Just q and zoom: a third item would mean that the & of "A&B" had split the place.
    EXPECT_EQ(query.queryItems().size(), 2);
}

TEST(PromptAnswerTest, NumbersHeightsAndWhatCountsAsZero)
{
    struct Case
    {
        QString answer;
        double number;
    };
    // Blanks around the number are ignored. Unreadable, empty and non-finite answers all give 0,
    // so a caller can't tell them from a typed 0.
    for (const Case &c :
         { Case { u"12"_qs, 12 }, Case { u" 14.5 "_qs, 14.5 }, Case { u"abc"_qs, 0 },
           Case { u"0"_qs, 0 }, Case { u"-3"_qs, -3 }, Case { u"1e9"_qs, 1e9 },
           Case { QString(), 0 }, Case { u"nan"_qs, 0 }, Case { u"inf"_qs, 0 } }) {
        EXPECT_DOUBLE_EQ(ReadNumberOrZero(c.answer), c.number) << c.answer.toStdString();
    }
    // Both limits are themselves allowed. A height beyond them is refused and not moved to the
    // nearest limit, so 39 and 2001 give no value.
    EXPECT_EQ(ReadHeight(u"40"_qs, 40, 2000), 40);
    EXPECT_EQ(ReadHeight(u"2000"_qs, 40, 2000), 2000);
    EXPECT_EQ(ReadHeight(u" 300 "_qs, 40, 2000), 300);
    for (const QString &answer :
         { u"-5"_qs, u"99999"_qs, u"39"_qs, u"2001"_qs, u"12.5"_qs, u"tall"_qs, QString() }) {
        EXPECT_FALSE(ReadHeight(answer, 40, 2000).has_value()) << answer.toStdString();
    }
}

TEST(QueryAnswerTest, MessageTableOrDone)
{
    using Kind = QueryAnswer::Kind;
    const QString message = RecordFormTexts::MessageColumn;
    const QueryAnswer said = ClassifyQueryAnswer(
        brenlow::ResultTable::FromText({ message, u"x"_qs }, { { u"<b>Call</b> back"_qs, {} } }),
        message, 4000);
    EXPECT_EQ(said.kind, Kind::Message);
    // The message comes back as it was, tags included; escaping it is not part of the
    // classification.
    EXPECT_EQ(said.text, u"<b>Call</b> back"_qs);

    // A message column without rows, and no table at all: nothing to tell but that it is done.
    EXPECT_EQ(ClassifyQueryAnswer(brenlow::ResultTable({ message }), message, 4000).kind,
              Kind::Done);
    EXPECT_EQ(ClassifyQueryAnswer({}, message, 4000).kind, Kind::Done);

    // Rows: one object per row, keys in column order, the empty message column left out.
    const QueryAnswer table = ClassifyQueryAnswer(
        brenlow::ResultTable::FromText({ message, u"z"_qs, u"a"_qs },
                                       { { {}, u"1"_qs, u"one"_qs }, { {}, u"2"_qs, u"two"_qs } }),
        message, 4000);
    EXPECT_EQ(table.kind, Kind::Table);
    // Compared as text because parsing into nlohmann::json would sort the keys and hide a lost
    // column order. Cells made from text stay JSON strings, even "1".
    EXPECT_EQ(table.text, uR"([{"z":"1","a":"one"},{"z":"2","a":"two"}])"_qs);
}

TEST(QueryAnswerTest, AHundredThousandRowsAreCutToWholeRowsAndSaySo)
{
    // One flat list, row after row: two cells for each row, the first being the row's number
    // counted from 0.
    QList<QVariant> cells;
    for (int row = 0; row < 100000; ++row) {
        cells.append(row);
        cells.append(u"row text"_qs);
    }
    const brenlow::ResultTable rows =
        brenlow::ResultTable::FromCells({ u"n"_qs, u"text"_qs }, std::move(cells));
    const QueryAnswer told = ClassifyQueryAnswer(rows, RecordFormTexts::MessageColumn, 4000);
    ASSERT_EQ(told.kind, QueryAnswer::Kind::Table);
    // A blank line parts the JSON from the note about the cut. Line breaks inside JSON strings are
    // escaped, so cell text can't produce one.
    const qsizetype end = told.text.indexOf(u"\n\n"_qs);
    // Must hold before the cut below: with an end of -1, left() would return the whole text, note
    // included.
    ASSERT_GT(end, 0);
    // The limit applies to the JSON part; the note comes on top of it.
    EXPECT_LE(end, 4000);
    // Parsing throws if the cut fell in the middle of a row.
    const nlohmann::json shown = nlohmann::json::parse(told.text.left(end).toStdString());
    ASSERT_TRUE(shown.is_array());
    EXPECT_GT(shown.size(), 10U);
    // Rows are numbered from 0, so the last one shown carries the count less one: with 50 rows
    // shown, it is 49. This also shows that number cells stay numbers in the JSON.
    EXPECT_EQ(shown.back()["n"], int(shown.size()) - 1);
    EXPECT_TRUE(told.text.contains(
        RecordFormTexts::QueryAnswerCutNote.arg(100000).arg(qsizetype(shown.size()))));
}

// --- Deployment settings
// --------------------------------------------------------------------------

struct SettingsCase
{
    const char *name;
    QByteArray lines;
    const char *refusedKey; // null: accepted
};

class RecordFormSettingsTest : public ::testing::TestWithParam<SettingsCase>
{
protected:
    // GoogleTest builds a new fixture for each case, so every case writes its deployment into a
    // folder of its own, which is deleted with the fixture.
    QTemporaryDir folder;
};

TEST_P(RecordFormSettingsTest, BoundsAndAddressesAreCheckedNamingTheKey)
{
    const SettingsCase &c = GetParam();
    const platform::Deployment deployment =
        testing_support::WriteDeployment(folder.path(), "[RecordForm]\n" + c.lines);
    if (!c.refusedKey) {
        EXPECT_NO_THROW(RecordFormSettings::Load(deployment));
        return;
    }
    try {
        RecordFormSettings::Load(deployment);
        // Records the failure without throwing, so the handler below doesn't take it for a
        // refusal. An exception of another type passes the handler and fails the test as well.
        ADD_FAILURE() << "accepted";
    } catch (const platform::DeploymentError &error) {
        // The message has to name both the key and the file, so that whoever set up the deployment
        // can find the line to correct.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(c.refusedKey)))
            << error.what();
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"deployment.ini"_qs)) << error.what();
    }
}

// The cases below edit copies of this text. replace() changes every occurrence, so a searched text
// such as "= 11" must stay unique here, or a case would alter a second bound.
const QByteArray Bounds = "ServiceAreaLatMin = 10\nServiceAreaLatMax = 11\n"
                          "ServiceAreaLonMin = 20\nServiceAreaLonMax = 21\n";

// The four bounds go together: none is accepted, three are refused under the name of the missing
// one. Equal bounds are refused like crossed ones, under the minimum's key: 11 to 11 names
// ServiceAreaLatMin. A minimum latitude of -1 would take in latitude 0, which the switch doesn't
// test.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFormSettingsTest,
    ::testing::Values(
        SettingsCase { "none", "", nullptr }, SettingsCase { "all_four", Bounds, nullptr },
        SettingsCase { "addresses",
                       "LocationPreviewPrefix = http://127.0.0.1:1/p?place=\n"
                       "LocationPreviewSuffix = &units=metric\n"
                       "MapLinkPrefix = https://maps.example.org/?q=\n",
                       nullptr },
        SettingsCase { "one_missing",
                       "ServiceAreaLatMin = 10\nServiceAreaLatMax = 11\n"
                       "ServiceAreaLonMin = 20\n",
                       "ServiceAreaLonMax" },
        SettingsCase { "not_a_number", QByteArray(Bounds).replace("= 11", "= 11,5"),
                       "ServiceAreaLatMax" },
        SettingsCase { "not_finite", QByteArray(Bounds).replace("= 21", "= inf"),
                       "ServiceAreaLonMax" },
        SettingsCase { "minimum_not_below", QByteArray(Bounds).replace("= 10", "= 11"),
                       "ServiceAreaLatMin" },
        SettingsCase { "latitude_not_above_0",
                       QByteArray(Bounds).replace("LatMin = 10", "LatMin = -1"),
                       "ServiceAreaLatMin" },
        SettingsCase { "longitudes_crossed", QByteArray(Bounds).replace("= 20", "= 22"),
                       "ServiceAreaLonMin" },
        SettingsCase { "prefix_not_a_web_address", "LocationPreviewPrefix = preview?place=\n",
                       "LocationPreviewPrefix" },
        SettingsCase { "prefix_of_another_scheme", "MapLinkPrefix = file:///tmp/map?q=\n",
                       "MapLinkPrefix" }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
