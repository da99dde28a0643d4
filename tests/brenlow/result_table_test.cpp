/*
 * Checks a table of query results from the outside: a cell goes in as a QVariant and must come
 * back in one fixed text form, as raw bytes or as JSON, and a wrong column, row or row length must
 * throw. A parameterized suite sends one value at a time through a one-cell table and reads it
 * back by column name and by index. The plain tests mostly read a two-row table that a helper
 * builds anew for each of them, so none depends on what another did.
 */
#include "brenlow/result_table.h"
#include "support/scoped_globals.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::ResultTable;

struct TextCase
{
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores and wants no name twice.
    const char *name;
    QVariant value;
    QString text;
};

class ResultTableTextTest : public ::testing::TestWithParam<TextCase>
{
};

// The fixed back-office format, whatever the system locale says.
TEST_P(ResultTableTextTest, FormatsCell)
{
    // German writes a decimal comma, so a cell formatted through the default locale would give
    // "1234,5" and fail. The guard needs a name: an unnamed temporary would be gone before the
    // table is read.
    const testing_support::DefaultLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    const ResultTable table = ResultTable::FromCells({ u"v"_s }, { GetParam().value });
    EXPECT_EQ(table.Text(0, u"v"), GetParam().text);
    EXPECT_EQ(table.Text(0, 0), GetParam().text);
}

// QString compares null and empty as equal, so the first two cases accept either. The date-time
// case drops its half second instead of rounding up: 07:08:09.500 reads 07:08:09. The byte case
// passes its length, as a zero byte would otherwise end the data at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultTableTextTest,
    ::testing::Values(
        TextCase { "null", QVariant(QMetaType::fromType<QString>()), QString() },
        TextCase { "invalid", QVariant(), QString() },
        TextCase { "text", QVariant(u"Ärger; ok"_s), u"Ärger; ok"_s },
        TextCase { "int", QVariant(int(-42)), u"-42"_s },
        TextCase { "longlong", QVariant(qlonglong(1234567890123)), u"1234567890123"_s },
        TextCase { "real_has_dot_mark", QVariant(1234.5), u"1234.5"_s },
        TextCase { "real_shortest_digits", QVariant(0.1), u"0.1"_s },
        TextCase { "whole_real_has_no_fraction", QVariant(25.0), u"25"_s },
        TextCase { "large_real_no_exponent", QVariant(1e20), u"100000000000000000000"_s },
        TextCase { "small_real_no_exponent", QVariant(0.000125), u"0.000125"_s },
        TextCase { "negative_zero", QVariant(-0.0), u"0"_s },
        TextCase { "bool_as_flag", QVariant(true), u"1"_s },
        TextCase { "datetime", QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 500))),
                   u"2024-05-06 07:08:09"_s },
        TextCase { "date", QVariant(QDate(2024, 12, 31)), u"2024-12-31"_s },
        TextCase { "time", QVariant(QTime(23, 59, 58)), u"23:59:58"_s },
        TextCase { "bytes_as_base64", QVariant(QByteArray("\x00\xff", 2)), u"AP8="_s }),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// The tests rely on this exact shape: with two rows and five columns, row 2 and column 5 are the
// first ones out of range. "Amount" holds a real and then an integer, and "note" a null and then
// text, so each kind is met within one column.
ResultTable Sample()
{
    ResultTable table({ u"user_code"_s, u"Amount"_s, u"photo"_s, u"note"_s, u"active"_s });
    table.AppendRow({ u"U1"_s, 12.5, QByteArray("\x01\x02", 2),
                      QVariant(QMetaType::fromType<QString>()), true });
    table.AppendRow({ u"U2"_s, qlonglong(3), QByteArray(), u"x"_s, false });
    return table;
}

TEST(ResultTableTest, ColumnsByName_ExactThenIgnoringCase)
{
    const ResultTable table = Sample();
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ColumnCount(), 5);
    EXPECT_TRUE(table.HasColumn(u"user_code"));
    EXPECT_TRUE(table.HasColumn("USER_CODE"));
    EXPECT_EQ(table.Text(1, u"amount"_s), u"3");
    EXPECT_FALSE(table.HasColumn(u"missing"));
    EXPECT_EQ(table.ColumnIndex(u"note"), 3);

    // An exact match wins over one that only differs in case.
    const ResultTable both =
        ResultTable::FromText({ u"code"_s, u"Code"_s }, { { u"lower"_s, u"upper"_s } });
    // "Code" equals the second name exactly and takes "upper". "CODE" equals neither, so the first
    // name that matches without regard to case wins and gives "lower".
    EXPECT_EQ(both.Text(0, u"Code"), u"upper");
    EXPECT_EQ(both.Text(0, u"CODE"), u"lower");
}

TEST(ResultTableTest, MissingColumnOrRow_ThrowsNamingIt)
{
    const ResultTable table = Sample();
    // Caught by hand because the message matters too: it must quote the missing name and also
    // mention a column that does exist.
    try {
        table.Text(0, u"password");
        FAIL() << "no error";
    } catch (const std::out_of_range &error) {
        EXPECT_NE(std::string(error.what()).find("'password'"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("user_code"), std::string::npos) << error.what();
    }
    EXPECT_THROW(table.Text(2, u"user_code"), std::out_of_range);
    EXPECT_THROW(table.Text(-1, 0), std::out_of_range);
    EXPECT_THROW(table.Bytes(0, 5), std::out_of_range);
    // A default-made table has no rows or columns, so even its first cell is out of range.
    EXPECT_THROW(ResultTable().Text(0, 0), std::out_of_range);
}

TEST(ResultTableTest, Bytes_OfBlobTextAndNull)
{
    const ResultTable table = Sample();
    EXPECT_EQ(table.Bytes(0, u"photo"), QByteArray("\x01\x02", 2));
    // Text gives its own bytes, and a null cell gives an empty array instead of an error.
    EXPECT_EQ(table.Bytes(1, u"note"), QByteArray("x"));
    EXPECT_TRUE(table.Bytes(0, u"note").isEmpty());
}

TEST(ResultTableTest, ToJson_KeepsColumnOrderAndTypes)
{
    // The ordered type keeps keys as inserted; the plain nlohmann::json sorts them and would move
    // "Amount" to the front. Empty bytes become "", while only the null cell becomes null.
    const nlohmann::ordered_json json = Sample().ToJson();
    EXPECT_EQ(json.dump(),
              R"([{"user_code":"U1","Amount":12.5,"photo":"AQI=","note":null,"active":true},)"
              R"({"user_code":"U2","Amount":3,"photo":"","note":"x","active":false}])");
    EXPECT_EQ(ResultTable({ u"a"_s }).ToJson().dump(), "[]");
}

TEST(ResultTableTest, ToJson_RepeatedColumnKeepsFirstAndNonFiniteIsNull)
{
    // The second "x" is dropped with its 2, since a JSON object should hold a key once, and NaN
    // has no JSON number to stand for it.
    const ResultTable table = ResultTable::FromCells(
        { u"x"_s, u"x"_s, u"r"_s }, { 1, 2, std::numeric_limits<double>::quiet_NaN() });
    EXPECT_EQ(table.ToJson().dump(), R"([{"x":1,"r":null}])");
}

TEST(ResultTableTest, BuiltTables_RejectRowsOfTheWrongLength)
{
    EXPECT_THROW(ResultTable::FromText({ u"a"_s, u"b"_s }, { { u"1"_s } }), std::invalid_argument);
    EXPECT_THROW(ResultTable::FromCells({ u"a"_s, u"b"_s }, { 1, 2, 3 }), std::invalid_argument);
    ResultTable table({ u"a"_s });
    EXPECT_THROW(table.AppendRow({ 1, 2 }), std::invalid_argument);
    // An empty row is refused here although its length, 0, equals the number of columns: a table
    // without columns takes no rows at all.
    EXPECT_THROW(ResultTable().AppendRow({}), std::invalid_argument);
    const ResultTable text = ResultTable::FromText({ u"a"_s }, { { u"1"_s }, { u""_s } });
    EXPECT_EQ(text.RowCount(), 2);
    EXPECT_EQ(text.Text(1, u"a"), u"");
}

} // namespace
