#include "brenlow/sql_statements.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::SplitSqlStatements;
using brenlow::SqlStatement;

struct SplitCase
{
    const char *name;
    QString sql;
    std::vector<SqlStatement> expected;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitSqlStatementsTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitSqlStatementsTest, SplitsAndRewrites)
{
    const SplitCase &c = GetParam();
    const std::vector<SqlStatement> actual = SplitSqlStatements(c.sql);
    ASSERT_EQ(actual.size(), c.expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].Text, c.expected[i].Text) << "statement " << i;
        EXPECT_EQ(actual[i].ParameterNames, c.expected[i].ParameterNames) << "statement " << i;
    }
}

const SplitCase splitCases[] = {
    { "plain", u"SELECT 1"_s, { { u"SELECT 1"_s, {} } } },
    { "two_statements_and_trailing_semicolon",
      u"SELECT 1;\nSELECT 2;\n"_s,
      { { u"SELECT 1"_s, {} }, { u"SELECT 2"_s, {} } } },
    { "named_parameters_in_order",
      u"SELECT :b_2, :a FROM t WHERE x = (:c)"_s,
      { { u"SELECT ?, ? FROM t WHERE x = (?)"_s, { u"b_2"_s, u"a"_s, u"c"_s } } } },
    { "repeated_name_binds_twice",
      u"SELECT :x + :x, :y"_s,
      { { u"SELECT ? + ?, ?"_s, { u"x"_s, u"x"_s, u"y"_s } } } },
    { "cast_after_parameter_is_kept",
      u"SELECT :v::text"_s,
      { { u"SELECT ?::text"_s, { u"v"_s } } } },
    { "double_colon_alone", u"SELECT a::int FROM t"_s, { { u"SELECT a::int FROM t"_s, {} } } },
    { "colon_before_digit_is_not_a_name", u"SELECT arr[1:2]"_s, { { u"SELECT arr[1:2]"_s, {} } } },
    { "colon_and_semicolon_inside_string",
      u"SELECT ':not_a_param; still text' AS t, :p"_s,
      { { u"SELECT ':not_a_param; still text' AS t, ?"_s, { u"p"_s } } } },
    { "doubled_quote_inside_string",
      u"SELECT 'it''s; :fine', :p; SELECT 2"_s,
      { { u"SELECT 'it''s; :fine', ?"_s, { u"p"_s } }, { u"SELECT 2"_s, {} } } },
    { "quoted_identifier",
      u"SELECT \"odd;name:x\" FROM t WHERE id = :id"_s,
      { { u"SELECT \"odd;name:x\" FROM t WHERE id = ?"_s, { u"id"_s } } } },
    { "line_comment_hides_semicolon_and_name",
      u"SELECT 1 -- :ignored; not a split\n, :p"_s,
      { { u"SELECT 1 \n, ?"_s, { u"p"_s } } } },
    { "block_comment_keeps_tokens_apart", u"SELECT/* ; :x */1"_s, { { u"SELECT 1"_s, {} } } },
    { "comments_and_empty_statements_are_dropped",
      u"-- header\n; ;\n/* nothing */;SELECT 1;\n-- trailer"_s,
      { { u"SELECT 1"_s, {} } } },
    { "minus_and_slash_are_operators", u"SELECT 6 / 2 - 1"_s, { { u"SELECT 6 / 2 - 1"_s, {} } } },
    { "only_comments", u"-- nothing to run\n"_s, {} },
    { "insert_returning_then_select",
      u"INSERT INTO t (a) VALUES (:a) RETURNING id;\nSELECT * FROM t WHERE a = :a"_s,
      { { u"INSERT INTO t (a) VALUES (?) RETURNING id"_s, { u"a"_s } },
        { u"SELECT * FROM t WHERE a = ?"_s, { u"a"_s } } } },
};

INSTANTIATE_TEST_SUITE_P(Cases, SplitSqlStatementsTest, ::testing::ValuesIn(splitCases),
                         [](const ::testing::TestParamInfo<SplitCase> &info) {
                             return std::string(info.param.name);
                         });

class SplitSqlStatementsErrorTest : public ::testing::TestWithParam<const char *>
{
};

// An open quote or comment would swallow the rest of the SQL; it must fail, not run less.
TEST_P(SplitSqlStatementsErrorTest, UnterminatedText_Throws)
{
    EXPECT_THROW(SplitSqlStatements(QString::fromUtf8(GetParam())), brenlow::SqlSyntaxError);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitSqlStatementsErrorTest,
                         ::testing::Values("SELECT 'open; SELECT 2", "SELECT \"open",
                                           "SELECT 1 /* open; SELECT 2"));

TEST(SplitSqlStatementsErrorTest, Message_NamesTheLine)
{
    try {
        SplitSqlStatements(u"SELECT 1;\nSELECT 'open"_s);
        FAIL() << "no error";
    } catch (const brenlow::SqlSyntaxError &error) {
        EXPECT_STREQ(error.what(), "unterminated string starting on line 2");
    }
}

} // namespace
