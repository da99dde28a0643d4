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
