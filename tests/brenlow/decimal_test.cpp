#include "brenlow/decimal.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using brenlow::Decimal;

struct TextCase
{
    const char *name;
    const char *input;
    const char *canonical;
};

class DecimalTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(DecimalTextTest, ParsesToCanonicalText)
{
    EXPECT_EQ(Decimal(QString::fromUtf8(GetParam().input)).Text(),
              QString::fromUtf8(GetParam().canonical));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalTextTest,
    ::testing::Values(TextCase { "places_are_kept", "12.50", "12.50" },
                      TextCase { "negative", "-3", "-3" },
                      TextCase { "plus_and_leading_zeros_go", "+007.10", "7.10" },
                      TextCase { "bare_fraction", ".5", "0.5" },
                      TextCase { "negative_zero_is_zero", "-0.00", "0.00" },
                      TextCase { "zero", "000", "0" },
                      TextCase { "longer_than_a_double", "12345678901234567890.123456789",
                                 "12345678901234567890.123456789" }),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

class DecimalMalformedTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(DecimalMalformedTest, Rejects)
{
    const QString text = QString::fromUtf8(GetParam());
    EXPECT_THROW(Decimal { text }, std::invalid_argument);
    EXPECT_FALSE(Decimal::TryParse(text).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalMalformedTest,
                         ::testing::Values("", "-", ".", "5.", "12,50", "1,000.00", "1e5", " 1",
                                           "1 ", "--1", "1.2.3", "abc", "0x10", "١٢"));

TEST(DecimalTest, FromDouble_RoundsToPlaces)
{
    EXPECT_EQ(Decimal::FromDouble(2.5, 2).Text(), u"2.50");
    EXPECT_EQ(Decimal::FromDouble(-1.005, 1).Text(), u"-1.0");
    EXPECT_EQ(Decimal::FromDouble(1234567.891, 0).Text(), u"1234568");
    EXPECT_EQ(Decimal::FromDouble(-0.001, 2).Text(), u"0.00");
    EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN(), 2),
                 std::invalid_argument);
    EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::infinity(), 2),
                 std::invalid_argument);
    EXPECT_THROW(Decimal::FromDouble(1.0, -1), std::invalid_argument);
}

TEST(DecimalTest, FromScaled_PlacesTheMark)
{
    EXPECT_EQ(Decimal::FromScaled(-1250, 2).Text(), u"-12.50");
    EXPECT_EQ(Decimal::FromScaled(5, 3).Text(), u"0.005");
    EXPECT_EQ(Decimal::FromScaled(-5, 3).Text(), u"-0.005");
    EXPECT_EQ(Decimal::FromScaled(7, 0).Text(), u"7");
    EXPECT_EQ(Decimal::FromScaled(std::numeric_limits<qint64>::min(), 2).Text(),
              u"-92233720368547758.08");
    EXPECT_THROW(Decimal::FromScaled(1, 19), std::invalid_argument);
}

TEST(DecimalTest, PlacesAndDouble)
{
    EXPECT_EQ(Decimal(u"12.50").Places(), 2);
    EXPECT_EQ(Decimal(u"12").Places(), 0);
    EXPECT_DOUBLE_EQ(Decimal(u"-12.25").ToDouble(), -12.25);
    EXPECT_EQ(Decimal().Text(), u"0");
}

} // namespace

namespace {

struct ArithmeticCase
{
    const char *name;
    const char *left;
    char operation; // + - * / or r (round the left to `right` places)
    const char *right;
    const char *result;
};

class DecimalArithmeticTest : public ::testing::TestWithParam<ArithmeticCase>
{
};

TEST_P(DecimalArithmeticTest, GivesTheExactText)
{
    const ArithmeticCase &c = GetParam();
    const Decimal a(QString::fromUtf8(c.left));
    const QString right = QString::fromUtf8(c.right);
    Decimal result;
    switch (c.operation) {
    case '+':
        result = a + Decimal(right);
        break;
    case '-':
        result = a - Decimal(right);
        break;
    case '*':
        result = a * Decimal(right);
        break;
    case '/':
        result = a / Decimal(right);
        break;
    default:
        result = a.Rounded(right.toInt());
    }
    EXPECT_EQ(result.Text(), QString::fromUtf8(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalArithmeticTest,
    ::testing::Values(ArithmeticCase { "sum_keeps_the_larger_places", "1.50", '+', "1.5", "3.00" },
                      ArithmeticCase { "sum_of_opposite_signs", "-12.5", '+', "2.25", "-10.25" },
                      ArithmeticCase { "sum_to_zero_has_no_sign", "-1.10", '+', "1.1", "0.00" },
                      ArithmeticCase { "sum_carries", "999.99", '+', "0.01", "1000.00" },
                      ArithmeticCase { "difference_below_zero", "0.18", '-', "1", "-0.82" },
                      ArithmeticCase { "product_adds_places", "12.50", '*', "0.18", "2.2500" },
                      ArithmeticCase { "product_of_negatives", "-0.5", '*', "-0.5", "0.25" },
                      ArithmeticCase { "quotient_exact", "225", '/', "0.18", "1250" },
                      ArithmeticCase { "quotient_of_thirds_keeps_28_digits", "1", '/', "3",
                                       "0.3333333333333333333333333333" },
                      ArithmeticCase { "quotient_rounds_the_28th_digit", "2", '/', "3",
                                       "0.6666666666666666666666666667" },
                      ArithmeticCase { "quotient_negative", "-10", '/', "4", "-2.5" },
                      ArithmeticCase { "round_half_up", "2.345", 'r', "2", "2.35" },
                      ArithmeticCase { "round_half_away_below_zero", "-2.345", 'r', "2", "-2.35" },
                      ArithmeticCase { "round_just_below_half", "2.3449999", 'r', "2", "2.34" },
                      ArithmeticCase { "round_pads", "2.5", 'r', "6", "2.500000" },
                      ArithmeticCase { "round_to_zero_has_no_sign", "-0.004", 'r', "2", "0.00" },
                      ArithmeticCase { "round_carries_into_the_whole", "9.995", 'r', "2", "10.00" },
                      ArithmeticCase { "round_to_whole", "0.5", 'r', "0", "1" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DecimalTest, Arithmetic_BeyondTwentyEightDigitsOrByZero_Throws)
{
    const Decimal big(u"9999999999999999999999999999");
    EXPECT_THROW(big + Decimal(u"1"), std::overflow_error);
    EXPECT_THROW(big * Decimal(u"10"), std::overflow_error);
    EXPECT_THROW(Decimal(u"1") / Decimal(u"0.000"), std::domain_error);
    // The 28 digits themselves are fine, and a long fraction is cut to them.
    EXPECT_EQ((big - Decimal(u"1")).Text(), u"9999999999999999999999999998");
    EXPECT_EQ((Decimal(u"1.00000000000000000000000000005") + Decimal()).Text(),
              u"1.000000000000000000000000000");
}

TEST(DecimalTest, CompareAndSign_GoByValue)
{
    EXPECT_EQ(Decimal::Compare(Decimal(u"1.50"), Decimal(u"1.5")), 0);
    EXPECT_EQ(Decimal::Compare(Decimal(u"-2"), Decimal(u"1")), -1);
    EXPECT_EQ(Decimal(u"0.00").Sign(), 0);
    EXPECT_EQ(Decimal(u"-0.01").Sign(), -1);
    EXPECT_EQ(Decimal(u"0.01").Sign(), 1);
}

} // namespace
