/*
 * Checks how a script is cut into single statements, with named parameters turned into question
 * marks and their names listed in order. One table holds the cases, each giving a script and
 * either the statements it must yield or the exact message of its refusal. One test body runs a
 * case under SQLite, PostgreSQL or both, so a rule on which the two engines differ appears as two
 * cases. Nothing is sent to a database; only the texts and name lists are compared.
 */
#include "brenlow/sql_statements.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::SplitSqlStatements;
using brenlow::SqlDialect;
using brenlow::SqlStatement;

// Both means that the two dialects must give the very same result. Where the results differ, the
// case is split in two, each half bound to its own dialect.
enum class On { Both, Sqlite, PostgreSql };

// Either `expected` statements or, with `refusal` set, the SqlSyntaxError's exact text.
struct SplitCase
{
    const char *name;
    On on;
    // The _s literal passes its length along, so the text with a NUL in the middle reaches the
    // splitter whole instead of ending at the NUL.
    QString sql;
    // One entry for each statement, in script order; an empty list without a refusal means that
    // the script holds nothing to run, as with only_comments.
    std::vector<SqlStatement> expected;
    // Null for a case that must succeed. When it is set, the test never looks at `expected`, which
    // those cases leave empty.
    const char *refusal = nullptr;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside SplitCase. Without it
// a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

// Holds no state of its own; TEST_P needs a class derived from TestWithParam to hang the cases on.
class SplitSqlStatementsTest : public ::testing::TestWithParam<SplitCase>
{
};

// Runs one case under each dialect it applies to. An exception of a type not caught here leaves
// the body, and GoogleTest reports it as a failure, so a script that should split but is refused
// fails too.
TEST_P(SplitSqlStatementsTest, SplitsAndRewritesOrRefuses)
{
    const SplitCase &c = GetParam();
    for (const SqlDialect dialect : { SqlDialect::Sqlite, SqlDialect::PostgreSql }) {
        if ((c.on == On::Sqlite && dialect != SqlDialect::Sqlite)
            || (c.on == On::PostgreSql && dialect != SqlDialect::PostgreSql)) {
            continue;
        }
        // A case for Both passes the same checks twice; the trace tells which dialect a failure
        // belongs to.
        SCOPED_TRACE(dialect == SqlDialect::Sqlite ? "SQLite" : "PostgreSQL");
        if (c.refusal != nullptr) {
            try {
                // The statements are dropped, because for a refusal only the throw and its text
                // count.
                SplitSqlStatements(c.sql, dialect);
                // Does not end the test, so the other dialect is still tried.
                ADD_FAILURE() << "not refused";
            } catch (const brenlow::SqlSyntaxError &error) {
                // Compares the whole message. A change in wording, or in the line number it gives,
                // therefore has to be made in the table as well.
                EXPECT_STREQ(error.what(), c.refusal);
            }
            continue;
        }
        const std::vector<SqlStatement> actual = SplitSqlStatements(c.sql, dialect);
        // Must be an ASSERT: the loop runs to the size of `actual` and indexes `expected` with the
        // same number, so a surplus statement would read past its end.
        ASSERT_EQ(actual.size(), c.expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].Text, c.expected[i].Text) << "statement " << i;
            // One name for each question mark, repeats included, because values are bound by
            // position: "SELECT :x + :x, :y" lists x, x, y.
            EXPECT_EQ(actual[i].ParameterNames, c.expected[i].ParameterNames) << "statement " << i;
            // The names written with ":?", each listed once per statement. In "SELECT :?ids, :a
            // WHERE :?ids <> :?b" the parameters are ids, a, ids, b, but the optional names just
            // ids, b.
            EXPECT_EQ(actual[i].OptionalNames, c.expected[i].OptionalNames) << "statement " << i;
        }
    }
}

// The scripts are C++ literals, so a doubled backslash here is a single one in the SQL. A
// statement's braces hold the text, the parameter names and the optional names, and a list left
// out counts as empty. In escape_string_escapes, \x41 and \101 both turn into A, and the plain '\'
// after it stays as it is, since a backslash means nothing in a standard string. A value with a
// backslash differs by dialect: SQLite gets 'a\b', while PostgreSQL keeps the E form with the
// backslash doubled.
const SplitCase splitCases[] = {
    { "plain", On::Both, u"SELECT 1"_s, { { u"SELECT 1"_s, {} } } },
    { "two_statements_and_trailing_semicolon",
      On::Both,
      u"SELECT 1;\nSELECT 2;\n"_s,
      { { u"SELECT 1"_s, {} }, { u"SELECT 2"_s, {} } } },
    { "named_parameters_in_order",
      On::Both,
      u"SELECT :b_2, :a FROM t WHERE x = (:c)"_s,
      { { u"SELECT ?, ? FROM t WHERE x = (?)"_s, { u"b_2"_s, u"a"_s, u"c"_s } } } },
    { "repeated_name_binds_twice",
      On::Both,
      u"SELECT :x + :x, :y"_s,
      { { u"SELECT ? + ?, ?"_s, { u"x"_s, u"x"_s, u"y"_s } } } },
    { "guarding_names_are_parameters_too",
      On::Both,
      u"SELECT :?ids, :a WHERE :?ids <> :?b; SELECT ':?q', :c"_s,
      { { u"SELECT ?, ? WHERE ? <> ?"_s,
          { u"ids"_s, u"a"_s, u"ids"_s, u"b"_s },
          { u"ids"_s, u"b"_s } },
        { u"SELECT ':?q', ?"_s, { u"c"_s } } } },
    { "cast_after_parameter_is_kept",
      On::Both,
      u"SELECT :v::text"_s,
      { { u"SELECT ?::text"_s, { u"v"_s } } } },
    { "double_colon_alone",
      On::Both,
      u"SELECT a::int FROM t"_s,
      { { u"SELECT a::int FROM t"_s, {} } } },
    { "colon_before_digit_is_not_a_name_sqlite",
      On::Sqlite,
      u"SELECT arr[1:2], :1"_s,
      { { u"SELECT arr[1:2], :1"_s, {} } } },
    // QtSql would take ":2" for a placeholder of its own; PostgreSQL reads "1: 2" alike.
    { "colon_before_digit_is_not_a_name_postgresql",
      On::PostgreSql,
      u"SELECT arr[1:2], x:1"_s,
      { { u"SELECT arr[1: 2], x: 1"_s, {} } } },
    { "colon_and_semicolon_inside_string",
      On::Both,
      u"SELECT ':not_a_param; still text' AS t, :p"_s,
      { { u"SELECT ':not_a_param; still text' AS t, ?"_s, { u"p"_s } } } },
    { "doubled_quote_inside_string",
      On::Both,
      u"SELECT 'it''s; :fine', :p; SELECT 2"_s,
      { { u"SELECT 'it''s; :fine', ?"_s, { u"p"_s } }, { u"SELECT 2"_s, {} } } },
    { "quoted_identifier",
      On::Both,
      u"SELECT \"odd;name:x\" FROM t WHERE id = :id"_s,
      { { u"SELECT \"odd;name:x\" FROM t WHERE id = ?"_s, { u"id"_s } } } },
    { "line_comment_hides_semicolon_and_name",
      On::Both,
      u"SELECT 1 -- :ignored; not a split\n, :p"_s,
      { { u"SELECT 1 \n, ?"_s, { u"p"_s } } } },
    { "line_comment_ends_at_crlf",
      On::Both,
      u"SELECT 1 -- note\r\n, :p"_s,
      { { u"SELECT 1 \n, ?"_s, { u"p"_s } } } },
    { "block_comment_keeps_tokens_apart",
      On::Both,
      u"SELECT/* ; :x */1"_s,
      { { u"SELECT 1"_s, {} } } },
    { "comments_and_empty_statements_are_dropped",
      On::Both,
      u"-- header\n; ;\n/* nothing */;SELECT 1;\n-- trailer"_s,
      { { u"SELECT 1"_s, {} } } },
    { "minus_and_slash_are_operators",
      On::Both,
      u"SELECT 6 / 2 - 1"_s,
      { { u"SELECT 6 / 2 - 1"_s, {} } } },
    { "only_comments", On::Both, u"-- nothing to run\n"_s, {} },
    { "insert_returning_then_select",
      On::Both,
      u"INSERT INTO t (a) VALUES (:a) RETURNING id;\nSELECT * FROM t WHERE a = :a"_s,
      { { u"INSERT INTO t (a) VALUES (?) RETURNING id"_s, { u"a"_s } },
        { u"SELECT * FROM t WHERE a = ?"_s, { u"a"_s } } } },

    // PostgreSQL's escape strings become standard literals of the same value.
    { "escape_string_with_escaped_quote",
      On::Both,
      u"SELECT E'it\\'s; here :x', :p"_s,
      { { u"SELECT 'it''s; here :x', ?"_s, { u"p"_s } } } },
    { "escape_string_escapes",
      On::Both,
      u"SELECT e'a\\tb\\nc\\x41\\101\\u00e9\\U0001F600\\q''', '\\'"_s,
      { { u"SELECT 'a\tb\ncAA\u00e9\U0001F600q''', '\\'"_s, {} } } },
    { "escape_string_bytes_make_utf8",
      On::Both,
      u"SELECT E'\\303\\251\\xe2\\x9c\\x93'"_s,
      { { u"SELECT '\u00e9\u2713'"_s, {} } } },
    { "escape_string_surrogate_pair",
      On::Both,
      u"SELECT E'\\uD83D\\uDE00'"_s,
      { { u"SELECT '\U0001F600'"_s, {} } } },
    { "escape_string_backslash_sqlite",
      On::Sqlite,
      u"SELECT E'a\\\\b'"_s,
      { { u"SELECT 'a\\b'"_s, {} } } },
    { "escape_string_backslash_postgresql",
      On::PostgreSql,
      u"SELECT E'a\\\\b''c'"_s,
      { { u"SELECT E'a\\\\b''c'"_s, {} } } },
    { "escape_string_continues_on_a_later_line",
      On::Both,
      u"SELECT E'a\\''  \n  -- still the same string\n  'b\\'c; :x' AS t, :p"_s,
      { { u"SELECT 'a''b''c; :x' AS t, ?"_s, { u"p"_s } } } },
    { "escape_string_on_the_same_line_does_not_continue",
      On::Both,
      u"SELECT E'a'  'b\\'; SELECT 2"_s,
      { { u"SELECT 'a'  'b\\'"_s, {} }, { u"SELECT 2"_s, {} } } },
    { "e_after_a_word_opens_a_standard_string",
      On::Both,
      u"SELECT typE'a\\', :p"_s,
      { { u"SELECT typE'a\\', ?"_s, { u"p"_s } } } },

    // Dollar quotes, likewise.
    { "dollar_quoted_text_with_semicolon_and_names",
      On::Both,
      u"SELECT $$a; :x 'q' -- /*$$, :y"_s,
      { { u"SELECT 'a; :x ''q'' -- /*', ?"_s, { u"y"_s } } } },
    { "dollar_tag_ends_only_at_its_own_tag",
      On::Both,
      u"SELECT $fn$ $$ ; $Fn$ $fn$ AS body; SELECT 2"_s,
      { { u"SELECT ' $$ ; $Fn$ ' AS body"_s, {} }, { u"SELECT 2"_s, {} } } },
    { "dollar_in_a_word_or_before_a_digit_is_no_quote",
      On::Both,
      u"SELECT price$ FROM t$x WHERE a = $1"_s,
      { { u"SELECT price$ FROM t$x WHERE a = $1"_s, {} } } },
    { "dollar_body_with_backslash_postgresql",
      On::PostgreSql,
      u"SELECT $$c:\\dir$$"_s,
      { { u"SELECT E'c:\\\\dir'"_s, {} } } },

    // Square brackets: array subscripts for PostgreSQL, quoted names for SQLite.
    { "array_slice_bounds_are_columns",
      On::PostgreSql,
      u"SELECT a[lo:hi], a[1:2], a[lo:], b[i][lo : hi] FROM t WHERE x = :x"_s,
      { { u"SELECT a[lo: hi], a[1: 2], a[lo:], b[i][lo : hi] FROM t WHERE x = ?"_s,
          { u"x"_s } } } },
    { "array_subscript_parameter_in_parentheses",
      On::PostgreSql,
      u"SELECT a[(:i)], a[lo:(:hi)], a[CAST(:i AS INT)], (f(:v))[1] FROM t"_s,
      { { u"SELECT a[(?)], a[lo:(?)], a[CAST(? AS INT)], (f(?))[1] FROM t"_s,
          { u"i"_s, u"hi"_s, u"i"_s, u"v"_s } } } },
    { "array_constructor_takes_parameters",
      On::PostgreSql,
      u"SELECT ARRAY[:a, :b], array [[:c]], (ARRAY[:d, 2])[1:n]"_s,
      { { u"SELECT ARRAY[?, ?], array [[?]], (ARRAY[?, 2])[1: n]"_s,
          { u"a"_s, u"b"_s, u"c"_s, u"d"_s } } } },
    { "array_subscript_starting_with_a_name_is_refused",
      On::PostgreSql,
      u"SELECT a[ :hi] FROM t"_s,
      {},
      "a subscript that starts with ':hi' on line 1 (PostgreSQL reads it as a slice; write "
      "[(:hi)] for the parameter)" },
    { "brackets_and_backticks_are_quoted_names_on_sqlite",
      On::Sqlite,
      u"SELECT [odd;:name], `x;:y``z` FROM t WHERE id = :id"_s,
      { { u"SELECT [odd;:name], `x;:y``z` FROM t WHERE id = ?"_s, { u"id"_s } } } },

    // What could run differently from how it reads is refused.
    { "unterminated_string",
      On::Both,
      u"SELECT 1;\nSELECT 'open; SELECT 2"_s,
      {},
      "unterminated string starting on line 2" },
    { "unterminated_quoted_name",
      On::Both,
      u"SELECT \"open"_s,
      {},
      "unterminated quoted name starting on line 1" },
    { "unterminated_comment",
      On::Both,
      u"SELECT 1 /* open; SELECT 2"_s,
      {},
      "unterminated comment starting on line 1" },
    { "unterminated_escape_string",
      On::Both,
      u"SELECT E'it\\'s"_s,
      {},
      "unterminated string starting on line 1" },
    { "unterminated_dollar_quote",
      On::Both,
      u"SELECT $a$ x $A$; SELECT 2"_s,
      {},
      "unterminated dollar-quoted string starting on line 1" },
    { "unterminated_bracket_name",
      On::Sqlite,
      u"SELECT [open"_s,
      {},
      "unterminated quoted name starting on line 1" },
    { "nested_block_comment",
      On::Both,
      u"SELECT 1\n/* a /* b */ c */"_s,
      {},
      "a block comment inside a block comment on line 2 (PostgreSQL nests them, SQLite does "
      "not)" },
    { "lone_carriage_return_in_line_comment",
      On::Both,
      u"SELECT 1 -- note\rSELECT 2\n"_s,
      {},
      "text after a lone carriage return in a -- comment on line 1 (PostgreSQL ends the "
      "comment there, SQLite does not)" },
    { "nul_character_in_the_text", On::Both, u"SELECT 'a\0b'"_s, {}, "a NUL character on line 1" },
    { "escape_string_with_nul",
      On::Both,
      u"SELECT E'a\\x00', E'\\u0000'"_s,
      {},
      "a NUL character in the string starting on line 1" },
    { "escape_string_bytes_not_utf8",
      On::Both,
      u"SELECT E'\\377'"_s,
      {},
      "escapes that make no UTF-8 text in the string starting on line 1" },
    { "escape_string_incomplete_unicode",
      On::Both,
      u"SELECT E'\\u12'"_s,
      {},
      "an incomplete Unicode escape in the string starting on line 1" },
    { "escape_string_lone_surrogate",
      On::Both,
      u"SELECT E'\\uD83D'"_s,
      {},
      "an invalid Unicode escape in the string starting on line 1" },
};

// Each element of the array becomes a test of its own, so a new case needs just a new entry in the
// table. Two entries must not share a name, because the name tells the tests apart.
INSTANTIATE_TEST_SUITE_P(Cases, SplitSqlStatementsTest, ::testing::ValuesIn(splitCases),
                         [](const ::testing::TestParamInfo<SplitCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
