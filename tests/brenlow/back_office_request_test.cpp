/*
 * Tests how a request finds the SQL stored under its operation name, splits it into statements,
 * binds the named parameters and returns a table or a `BackOfficeError`. Tests deriving from the
 * engine fixture usually store their own operation with `AddOperation`, fill a
 * `BackOfficeRequest`, execute it and check the values or the error's parts. `RunSql` prepares
 * tables outside the operation mechanism. The fixture supplies a configured back office; tests
 * that change the process-wide configuration reset it before the offices they created go away. The
 * last test needs no database and checks the parameter list alone.
 */
#include "brenlow/back_office_call.h"
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "support/backoffice_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeConnections;
using brenlow::BackOfficeError;
using brenlow::BackOfficeRequest;
using brenlow::Decimal;
using brenlow::ResultTable;

// For operations without parameters; a failure reaches the caller as the exception thrown by
// `Execute`.
ResultTable RunOperation(const QString &operation)
{
    BackOfficeRequest request;
    request.OperationName = operation;
    return request.Execute();
}

class BackOfficeRequestTest : public testing_support::BackOfficeEngineTest
{
protected:
    void CreateItemTable()
    {
        // UNIQUE lets a test provoke a failure in the middle of an operation by inserting one
        // label twice.
        BackOffice().RunSql(u"CREATE TABLE t_item (label TEXT NOT NULL UNIQUE)"_s);
        BackOffice().AddOperation(u"item_count"_s, u"SELECT count(*) AS n FROM t_item"_s);
    }
    // Counts through a separate request, so it sees what the operation under test left behind
    // after it ended. The result is compared as text, `0` and not 0.
    QString ItemCount() { return RunOperation(u"item_count"_s).Text(0, u"n"); }
};

TEST_P(BackOfficeRequestTest, OneRow_FromInstalledOperation)
{
    const ResultTable table = RunOperation(u"ping"_s);
    ASSERT_EQ(table.RowCount(), 1);
    // Comparing the whole list also rules out additional columns.
    EXPECT_EQ(table.ColumnNames(), QStringList { u"reply"_s });
    EXPECT_EQ(table.Text(0, u"reply"), u"pong");
}

TEST_P(BackOfficeRequestTest, DemoData_IsInstalled)
{
    const ResultTable table = RunOperation(u"organisation_get"_s);
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Text(0, u"organisation_code"), u"DEMO");
}

TEST_P(BackOfficeRequestTest, ManyRows_InOrder)
{
    // The recursion starts at 1 and adds a row while `i` is below the count: with 1000, the row
    // 999 still yields 1000 and the row 1000 yields nothing. The cast gives the placeholder a
    // definite type on both engines.
    BackOffice().AddOperation(u"numbers"_s, uR"(
        WITH RECURSIVE n(i) AS (
            SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(:count AS INTEGER))
        SELECT i, 'row ' || CAST(i AS TEXT) AS label FROM n ORDER BY i)"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"count"_s, 1000);
    request.OperationName = u"numbers"_s;
    const ResultTable table = request.Execute();
    ASSERT_EQ(table.RowCount(), 1000);
    EXPECT_EQ(table.Text(0, u"i"), u"1");
    // Rows are numbered from 0, so the thousandth is row 999.
    EXPECT_EQ(table.Text(999, u"i"), u"1000");
    EXPECT_EQ(table.Text(999, u"label"), u"row 1000");
}

TEST_P(BackOfficeRequestTest, NoRows_KeepsColumns)
{
    BackOffice().AddOperation(
        u"organisation_find"_s,
        u"SELECT organisation_code, name FROM bo_organisation WHERE organisation_code = :code"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"code"_s, u"NONE"_s);
    request.OperationName = u"organisation_find"_s;
    const ResultTable table = request.Execute();
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_TRUE(table.IsEmpty());
    // Callers can therefore look up a column by name without first asking whether a row came back.
    EXPECT_TRUE(table.HasColumn(u"name"));
}

// QtSql's PostgreSQL driver cannot bind one name twice by itself.
TEST_P(BackOfficeRequestTest, RepeatedParameter_BindsEveryOccurrence)
{
    // `:word` occurs three times and `:n` twice, and they are added in the opposite order to their
    // first use. The results `ab-ab`, 7 * 7 = 49 and `ab` come out only if each occurrence is
    // matched by name and not by position.
    BackOffice().AddOperation(u"twice"_s, uR"(
        SELECT CAST(:word AS TEXT) || '-' || CAST(:word AS TEXT) AS twice,
               CAST(:n AS INTEGER) * CAST(:n AS INTEGER) AS square,
               CAST(:word AS TEXT) AS once)"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"n"_s, 7).Add(u"word"_s, u"ab"_s);
    request.OperationName = u"twice"_s;
    const ResultTable table = request.Execute();
    EXPECT_EQ(table.Text(0, u"twice"), u"ab-ab");
    EXPECT_EQ(table.Text(0, u"square"), u"49");
    EXPECT_EQ(table.Text(0, u"once"), u"ab");
}

TEST_P(BackOfficeRequestTest, TextParameters_BoundAsText)
{
    BackOffice().AddOperation(u"echo"_s, uR"(
        SELECT CAST(:t AS TEXT) AS t,
               CASE WHEN CAST(:e AS TEXT) IS NULL THEN 'null' ELSE 'text' END AS e_kind,
               length(CAST(:e AS TEXT)) AS e_length,
               (SELECT count(*) FROM bo_operation) > 0 AS still_there)"_s);
    // Quotes, a semicolon, a comment mark, something shaped like a parameter, a backslash and
    // non-ASCII letters: each would change the statement if the value were pasted into the SQL
    // instead of bound.
    const QString tricky = u"O'Brien \"x\" ; -- :not_param 'Grüße' \\ ✓"_s;
    const QString injection = u"'); DROP TABLE bo_operation; --"_s;
    for (const QString &text : { tricky, injection }) {
        BackOfficeRequest request;
        // A default-constructed QString is a null string in Qt, which QtSql would otherwise bind
        // as NULL.
        request.Parameters.Add(u"t"_s, text).Add(u"e"_s, QString());
        request.OperationName = u"echo"_s;
        const ResultTable table = request.Execute();
        EXPECT_EQ(table.Text(0, u"t"), text);
        EXPECT_EQ(table.Text(0, u"e_kind"), u"text"); // an empty text is '' and not NULL
        EXPECT_EQ(table.Text(0, u"e_length"), u"0");
        // The comparison is a boolean on PostgreSQL and an integer on SQLite; the table shows `1`
        // for both.
        EXPECT_EQ(table.Text(0, u"still_there"), u"1");
    }
}

TEST_P(BackOfficeRequestTest, Bytes_RoundTrip)
{
    // SQLite accepts BYTEA as a column type although it has no such type, so one CREATE TABLE
    // serves both engines.
    BackOffice().RunSql(u"CREATE TABLE t_blob (id INTEGER PRIMARY KEY, payload BYTEA)"_s);
    BackOffice().AddOperation(
        u"blob_put"_s,
        u"INSERT INTO t_blob (id, payload) VALUES (CAST(:id AS INTEGER), :payload)"_s);
    BackOffice().AddOperation(
        u"blob_get"_s,
        u"SELECT payload, payload IS NULL AS is_null FROM t_blob WHERE id = CAST(:id AS INTEGER)"_s);
    // Holds all 256 byte values, the zero byte first, so a conversion through text or a
    // zero-terminated string would show.
    QByteArray every;
    for (int b = 0; b < 256; ++b) {
        every.append(char(b));
    }
    // Besides the full range there is a null array, and a text that looks like a quoted PostgreSQL
    // hex value: its six characters must come back as they are and not as one zero byte.
    const QList<QByteArray> payloads { every, QByteArray(), QByteArray("'\\x00'") };
    for (int id = 0; id < payloads.size(); ++id) {
        BackOfficeRequest put;
        put.Parameters.Add(u"id"_s, id).Add(u"payload"_s, payloads[id]);
        put.OperationName = u"blob_put"_s;
        // An INSERT without RETURNING produces no result set, so the table has no columns at all.
        EXPECT_EQ(put.Execute().ColumnCount(), 0);

        BackOfficeRequest get;
        get.Parameters.Add(u"id"_s, id);
        get.OperationName = u"blob_get"_s;
        const ResultTable table = get.Execute();
        ASSERT_EQ(table.RowCount(), 1);
        EXPECT_EQ(table.Bytes(0, u"payload"), payloads[id]) << "payload " << id;
        EXPECT_EQ(table.Text(0, u"is_null"), u"0") << "empty bytes are stored, not NULL";
        // JSON has no byte type, so the bytes appear there as Base64 text.
        EXPECT_EQ(table.ToJson()[0]["payload"], payloads[id].toBase64().toStdString());
    }
}

TEST_P(BackOfficeRequestTest, Decimal_BindsAsNumber)
{
    BackOffice().RunSql(
        u"CREATE TABLE t_money (id INTEGER PRIMARY KEY, amount NUMERIC NOT NULL)"_s);
    // The INSERT and the SELECT form one operation, and the table comes from the SELECT. This
    // checks both a value read back from a column and one computed straight from the parameter.
    BackOffice().AddOperation(u"money_add"_s, uR"(
        INSERT INTO t_money (id, amount) VALUES (1, CAST(:amount AS NUMERIC));
        SELECT amount, amount * 2 AS doubled, CAST(:amount AS NUMERIC) + 0.25 AS plus FROM t_money)"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"amount"_s, Decimal(u"12.50"));
    request.OperationName = u"money_add"_s;
    const ResultTable table = request.Execute();
    // Trailing zeros are dropped, so 12.50 reads `12.5` and its double reads `25` on either
    // engine, although PostgreSQL would keep the scale of a NUMERIC.
    EXPECT_EQ(table.Text(0, u"amount"), u"12.5");
    EXPECT_EQ(table.Text(0, u"doubled"), u"25");
    EXPECT_EQ(table.Text(0, u"plus"), u"12.75");
    // In JSON the value is a number, not a text.
    EXPECT_EQ(table.ToJson()[0]["plus"], 12.75);
}

// SQLite keeps numbers as doubles; PostgreSQL NUMERIC keeps every digit, and so must the table.
TEST_P(BackOfficeRequestTest, Decimal_BeyondDoublePrecision_KeptExactOnPostgreSql)
{
    if (!IsPostgreSql()) {
        GTEST_SKIP() << "SQLite has no exact decimal type";
    }
    BackOffice().AddOperation(u"exact"_s, u"SELECT CAST(:amount AS NUMERIC) + 1 AS amount"_s);
    BackOfficeRequest request;
    // The integer part has 17 digits and exceeds 2^53, about 9.007e15, beyond which a double no
    // longer represents each integer. A detour through double would alter the digits; adding 1
    // exactly gives 12345678901234568.890, shown without its last zero.
    request.Parameters.Add(u"amount"_s, Decimal(u"12345678901234567.890"));
    request.OperationName = u"exact"_s;
    EXPECT_EQ(request.Execute().Text(0, u"amount"), u"12345678901234568.89");
}

TEST_P(BackOfficeRequestTest, FailingSecondStatement_RollsBackTheFirst)
{
    CreateItemTable();
    // Both statements use the same label, so the first succeeds and the second violates UNIQUE.
    BackOffice().AddOperation(u"item_add_twice"_s, uR"(
        INSERT INTO t_item (label) VALUES (:label);
        INSERT INTO t_item (label) VALUES (:label))"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"label"_s, u"dup"_s);
    request.OperationName = u"item_add_twice"_s;
    try {
        request.Execute();
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(error.OperationName(), u"item_add_twice");
        // Statements are counted from 1 in the message.
        EXPECT_TRUE(error.Message().startsWith(u"statement 2:")) << error.what();
    }
    // The first insert had already run, so 0 means that the statements of one operation share a
    // transaction.
    EXPECT_EQ(ItemCount(), u"0");
    // The connection is usable again right after.
    BackOffice().AddOperation(u"item_add"_s, u"INSERT INTO t_item (label) VALUES (:label)"_s);
    // The request still carries the label `dup`. UNIQUE would reject it if the rolled-back row
    // were still there.
    request.OperationName = u"item_add"_s;
    request.Execute();
    EXPECT_EQ(ItemCount(), u"1");
}

// SQLite checks foreign keys only when each connection asks it to.
TEST_P(BackOfficeRequestTest, ForeignKeys_AreEnforced)
{
    BackOffice().RunSql(uR"(
        CREATE TABLE t_parent (id INTEGER PRIMARY KEY);
        CREATE TABLE t_child (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL REFERENCES t_parent (id)))"_s);
    BackOffice().AddOperation(
        u"child_add"_s,
        u"INSERT INTO t_child (id, parent_id) VALUES (1, CAST(:parent AS INTEGER))"_s);
    BackOfficeRequest request;
    // No parent row exists at all, so any number would do; the insert fails solely because of the
    // reference.
    request.Parameters.Add(u"parent"_s, 42);
    request.OperationName = u"child_add"_s;
    EXPECT_THROW(request.Execute(), BackOfficeError);
}

TEST_P(BackOfficeRequestTest, LastRowReturningStatement_GivesTheResult)
{
    CreateItemTable();
    // Of three statements the first and second return columns and the third does not. The result
    // must be that of the second: a later SELECT or RETURNING replaces an earlier result, while a
    // plain UPDATE leaves it standing.
    BackOffice().AddOperation(u"item_add_returning"_s, uR"(
        SELECT 'first' AS first_column;
        INSERT INTO t_item (label) VALUES (:label) RETURNING label AS inserted;
        UPDATE t_item SET label = label WHERE 1 = 0)"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"label"_s, u"x"_s);
    request.OperationName = u"item_add_returning"_s;
    const ResultTable table = request.Execute();
    EXPECT_EQ(table.ColumnNames(), QStringList { u"inserted"_s });
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Text(0, u"inserted"), u"x");
}

TEST_P(BackOfficeRequestTest, NoRowReturningStatement_GivesEmptyTable)
{
    CreateItemTable();
    BackOffice().AddOperation(u"item_add"_s, u"INSERT INTO t_item (label) VALUES (:label)"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"label"_s, u"y"_s);
    request.OperationName = u"item_add"_s;
    const ResultTable table = request.Execute();
    EXPECT_EQ(table.ColumnCount(), 0);
    EXPECT_EQ(table.RowCount(), 0);
    // An empty table alone does not prove that the insert happened, so the row is counted.
    EXPECT_EQ(ItemCount(), u"1");
}

TEST_P(BackOfficeRequestTest, UnknownOperation_Throws)
{
    try {
        RunOperation(u"no_such_operation"_s);
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(error.OperationName(), u"no_such_operation");
        EXPECT_EQ(error.Message(), u"the back office has no such operation");
        // A name that is not found is still reported with the address of the back office that was
        // searched.
        EXPECT_EQ(error.Location(),
                  BackOfficeConnections::Location(BackOfficeConnections::Role::Primary));
        const std::string what = error.what();
        // Finding the text at position 0, with the search limited to that position, means that the
        // message starts with it.
        EXPECT_EQ(what.rfind("Back-office operation 'no_such_operation' failed: ", 0), 0u) << what;
        EXPECT_NE(what.find(IsPostgreSql() ? "PostgreSQL " : "SQLite "), std::string::npos) << what;
    }
}

TEST_P(BackOfficeRequestTest, MissingParameter_ThrowsNamingItAndRunsNothing)
{
    CreateItemTable();
    BackOffice().AddOperation(u"item_add_two"_s, uR"(
        INSERT INTO t_item (label) VALUES (:first);
        INSERT INTO t_item (label) VALUES (:second))"_s);
    BackOfficeRequest request;
    // `second` is left out on purpose, while `unused` occurs in no statement. The error has to
    // name the former, and the surplus parameter causes no complaint.
    request.Parameters.Add(u"first"_s, u"a"_s).Add(u"unused"_s, 1);
    request.OperationName = u"item_add_two"_s;
    try {
        request.Execute();
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(error.Message(), u"the request lacks the parameter 'second'");
    }
    // The first insert had its parameter and stands ahead of the failing one, yet its row must not
    // be there.
    EXPECT_EQ(ItemCount(), u"0");
}

TEST_P(BackOfficeRequestTest, GuardedStatements_RunForTheRequestsThatCarryTheirNames)
{
    // One operation with two runs told apart by the parameters they send: each statement runs
    // only when the request carries its `:?` names, and the last one that ran gives the result.
    BackOffice().AddOperation(u"two_runs"_s, uR"(
        SELECT 'list' AS run, CAST(:?text AS TEXT) || CAST(:?day AS TEXT) AS value;
        SELECT 'flags' AS run, CAST(:?ids AS TEXT) AS value, 'Y' AS flag)"_s);
    // `text` and `day` are both present, so the first statement runs and joins `a` and `1` to
    // `a1`. The second needs `ids` and is skipped, which also shows in the missing `flag` column.
    const ResultTable list =
        brenlow::Run(u"two_runs"_s,
                     brenlow::BackOfficeParameters().Add(u"text"_s, u"a"_s).Add(u"day"_s, u"1"_s));
    EXPECT_EQ(list.ColumnNames(), (QStringList { u"run"_s, u"value"_s }));
    EXPECT_EQ(list.Text(0, u"value"), u"a1");
    // Now the roles are reversed. The quotes inside the value come back unchanged, because a
    // guarded parameter is bound like a plain one.
    const ResultTable flags =
        brenlow::Run(u"two_runs"_s, brenlow::BackOfficeParameters().Add(u"ids"_s, u"'x''y'"_s));
    EXPECT_EQ(flags.Text(0, u"run"), u"flags");
    EXPECT_EQ(flags.Text(0, u"value"), u"'x''y'");
    // A request that carries only some of a statement's guards skips it; a plain name that is
    // missing still fails.
    EXPECT_EQ(brenlow::Run(u"two_runs"_s, brenlow::BackOfficeParameters().Add(u"text"_s, u"a"_s))
                  .ColumnCount(),
              0);
    // The guard is satisfied, so the statement is due to run, and then the absent `plain` is an
    // error. A guard decides about its own name and does not make the others optional.
    BackOffice().AddOperation(u"guard_and_plain"_s, u"SELECT :?ids AS a, :plain AS b"_s);
    EXPECT_THROW(
        brenlow::Run(u"guard_and_plain"_s, brenlow::BackOfficeParameters().Add(u"ids"_s, u"1"_s)),
        BackOfficeError);
}

TEST_P(BackOfficeRequestTest, BadStatement_ThrowsWithDatabaseText)
{
    // Storing succeeds, since the check at that point covers how the text is read and not whether
    // the database knows the keyword. The mistake surfaces when the operation runs, in the
    // database's own words.
    BackOffice().AddOperation(u"broken"_s, u"SELEC 1"_s);
    try {
        RunOperation(u"broken"_s);
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(error.OperationName(), u"broken");
        EXPECT_TRUE(error.Message().contains(u"syntax error")) << error.what();
    }
    // An unterminated string in stored SQL is refused, not run cut short: when it is stored,
    // and when it runs after reaching the table some other way.
    EXPECT_THROW(BackOffice().AddOperation(u"open_quote"_s, u"SELECT 'open"_s), BackOfficeError);
    // Writes to the table directly and so avoids the check in `AddOperation`. The doubled quotes
    // are SQL escaping: what ends up stored is `SELECT 'open`.
    BackOffice().RunSql(
        u"INSERT INTO bo_operation (name, sql) VALUES ('open_quote', 'SELECT ''open')"_s);
    EXPECT_THROW(RunOperation(u"open_quote"_s), BackOfficeError);
    // A refused operation must leave the connection fit for the next one.
    EXPECT_EQ(RunOperation(u"ping"_s).Text(0, u"reply"), u"pong");
}

// The reader that runs an operation checks it when it is stored, so what would not run as it
// reads is never stored.
TEST_P(BackOfficeRequestTest, UnreadableSql_RefusedWhenStoredNamingTheOperation)
{
    // Each pair holds words expected in the refusal and the SQL that provokes it.
    const std::pair<QString, QString> refused[] = {
        { u"a block comment inside a block comment"_s, u"SELECT 1 AS n /* a /* b */ c */"_s },
        { u"holds no statement"_s, u"-- nothing but a comment"_s },
    };
    for (const auto &[reason, sql] : refused) {
        try {
            BackOffice().AddOperation(u"unreadable"_s, sql);
            // Does not end the test, so the second text is tried even if the first was accepted.
            ADD_FAILURE() << "stored: " << sql.toStdString();
        } catch (const BackOfficeError &error) {
            EXPECT_EQ(error.OperationName(), u"unreadable");
            EXPECT_TRUE(error.Message().contains(reason)) << error.what();
        }
    }
    // Asking for the operation afterwards proves that the refusals came before anything was
    // written: the name is unknown, not merely faulty.
    try {
        RunOperation(u"unreadable"_s);
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(error.Message(), u"the back office has no such operation");
    }
}

// PostgreSQL's escape strings and dollar quotes hide `;`, `:name` and `?`, and give the same
// values on SQLite, which has neither.
TEST_P(BackOfficeRequestTest, EscapeStringsAndDollarQuotes_ReadAlikeOnBothEngines)
{
    // The raw C++ literal passes backslashes on unchanged, so the escapes are for the SQL reader.
    // The semicolons and `:x` inside quotes must neither split the statement nor ask for a value;
    // just the last `:x` is a parameter.
    BackOffice().AddOperation(u"quoted"_s, uR"(
        SELECT $$a; :x 'q' ?$$ AS dollar,
               $body$it's $$ here$body$ AS tagged,
               E'it\'s; \\ :x\tend' AS escaped,
               E'line one\n'
               'line two' AS continued,
               CAST(:x AS TEXT) AS x)"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"x"_s, u"bound"_s);
    request.OperationName = u"quoted"_s;
    const ResultTable table = request.Execute();
    EXPECT_EQ(table.Text(0, u"dollar"), u"a; :x 'q' ?");
    // `$$` does not close a text opened with `$body$`; the same tag has to come again.
    EXPECT_EQ(table.Text(0, u"tagged"), u"it's $$ here");
    // `\'` becomes a quote, `\\` one backslash and `\t` a tab, while `:x` stays as written
    // although a parameter of that name is bound.
    EXPECT_EQ(table.Text(0, u"escaped"), u"it's; \\ :x\tend");
    // Two string constants separated by a line break are one constant in SQL, and the escape `\n`
    // supplies the break between their contents.
    EXPECT_EQ(table.Text(0, u"continued"), u"line one\nline two");
    EXPECT_EQ(table.Text(0, u"x"), u"bound");
}

TEST_P(BackOfficeRequestTest, ArraySlice_OnPostgreSql_TakesColumnsAndParameters)
{
    if (!IsPostgreSql()) {
        GTEST_SKIP() << "SQLite has no arrays";
    }
    // The colon of a slice must not be mistaken for the start of a parameter: `lo:hi` names two
    // columns, while the parenthesised form has a slice colon between two real parameters.
    // PostgreSQL counts array elements from 1, so with 10, 20, 30, 40 the slice 2 to 3 is `20,30`,
    // 1 to 2 is `10,20`, and element 4 is 40.
    BackOffice().AddOperation(u"slices"_s, uR"(
        SELECT array_to_string(a[lo:hi], ',') AS by_columns,
               array_to_string(a[(:from_index):(:to_index)], ',') AS by_parameters,
               a[CAST(:i AS INTEGER)] AS picked
        FROM (SELECT ARRAY[CAST(:first AS INTEGER), 20, 30, 40] AS a, 2 AS lo, 3 AS hi) AS s)"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"first"_s, 10)
        .Add(u"from_index"_s, 1)
        .Add(u"to_index"_s, 2)
        .Add(u"i"_s, 4);
    request.OperationName = u"slices"_s;
    const ResultTable table = request.Execute();
    EXPECT_EQ(table.Text(0, u"by_columns"), u"20,30");
    EXPECT_EQ(table.Text(0, u"by_parameters"), u"10,20");
    EXPECT_EQ(table.Text(0, u"picked"), u"40");
}

TEST_P(BackOfficeRequestTest, SquareBrackets_OnSqlite_QuoteAName)
{
    if (IsPostgreSql()) {
        GTEST_SKIP() << "PostgreSQL reads square brackets as arrays";
    }
    // Within the brackets the semicolon does not end the statement and `:name` asks for no
    // parameter, so supplying `x` alone is enough.
    BackOffice().AddOperation(u"bracketed"_s, u"SELECT CAST(:x AS TEXT) AS [odd;:name]"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"x"_s, u"bound"_s);
    request.OperationName = u"bracketed"_s;
    const ResultTable table = request.Execute();
    EXPECT_EQ(table.ColumnNames(), QStringList { u"odd;:name"_s });
    // Reads by column position, so the check of the value does not depend on the unusual name.
    EXPECT_EQ(table.Text(0, 0), u"bound");
}

// PostgreSQL text cannot hold U+0000; the refusal names the parameter, never its value, and
// comes before any statement runs.
TEST_P(BackOfficeRequestTest, TextWithNul_RefusedNamingTheParameterAndRunsNothing)
{
    CreateItemTable();
    BackOffice().AddOperation(u"item_add_pair"_s, uR"(
        INSERT INTO t_item (label) VALUES ('first');
        INSERT INTO t_item (label) VALUES (:label))"_s);
    BackOfficeRequest request;
    // The `_s` literal carries its length, so the NUL and the characters after it really are part
    // of the text.
    request.Parameters.Add(u"label"_s, u"private\0tail"_s);
    request.OperationName = u"item_add_pair"_s;
    try {
        request.Execute();
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(error.OperationName(), u"item_add_pair");
        EXPECT_EQ(error.Message(),
                  u"the text parameter 'label' holds a NUL character (U+0000), which the back "
                  u"office cannot store");
        // Checks the complete error text too, since parts other than the message could carry the
        // value.
        EXPECT_FALSE(error.Text().contains(u"private")) << error.what();
    }
    EXPECT_EQ(ItemCount(), u"0");
    // The list is emptied first because `Add` refuses a name it already holds.
    request.Parameters = {};
    request.Parameters.Add(u"label"_s, u"second"_s);
    request.Execute();
    // The fixed label `first` is inserted here. Had the refused run stored it, UNIQUE would make
    // this run fail.
    EXPECT_EQ(ItemCount(), u"2");
}

TEST_P(BackOfficeRequestTest, Request_RunsAgainWithNewNameAndParameters)
{
    BackOffice().AddOperation(u"echo"_s, u"SELECT CAST(:t AS TEXT) AS t"_s);
    BackOfficeRequest request;
    request.Parameters.Add(u"t"_s, u"one"_s);
    request.OperationName = u"echo"_s;
    EXPECT_EQ(request.Execute().Text(0, u"t"), u"one");
    // Running twice without a change shows that executing neither uses up nor alters the request.
    EXPECT_EQ(request.Execute().Text(0, u"t"), u"one");
    request.Parameters = {};
    request.Parameters.Add(u"t"_s, u"two"_s);
    EXPECT_EQ(request.Execute().Text(0, u"t"), u"two");
    // `ping` takes no parameters, and a new name on the same object is enough to run another
    // operation.
    request.Parameters = {};
    request.OperationName = u"ping"_s;
    EXPECT_EQ(request.Execute().Text(0, u"reply"), u"pong");
}

TEST_P(BackOfficeRequestTest, ChangedOperation_IsReadAgain)
{
    // The first run matters: it gives anything that remembers the operation's SQL the chance to
    // hold the old text, which must not be used once the operation has been stored anew.
    EXPECT_EQ(RunOperation(u"ping"_s).Text(0, u"reply"), u"pong");
    BackOffice().AddOperation(u"ping"_s, u"SELECT 'changed' AS reply"_s);
    EXPECT_EQ(RunOperation(u"ping"_s).Text(0, u"reply"), u"changed");
}

TEST_P(BackOfficeRequestTest, ExecuteSecondary_UsesTheSecondaryBackOffice)
{
    BackOfficeRequest request;
    request.OperationName = u"organisation_get"_s;
    // Without a secondary address the primary serves both.
    EXPECT_EQ(request.ExecuteSecondary().Text(0, u"name"), u"Demo Organisation");

    const std::unique_ptr<testing_support::TestBackOffice> second = CreateBackOffice();
    // The two offices start with the same demo data, so one name is changed to tell which of them
    // answered.
    second->RunSql(u"UPDATE bo_organisation SET name = 'Second Office'"_s);
    // The request object is kept across the new configuration, so the address must be looked up at
    // execution and not when the request is made.
    BackOfficeConnections::Configure(BackOffice().Url(), second->Url());
    EXPECT_EQ(request.Execute().Text(0, u"name"), u"Demo Organisation");
    EXPECT_EQ(request.ExecuteSecondary().Text(0, u"name"), u"Second Office");
    // Comes before `second` goes out of scope, so no configured address outlives its database.
    BackOfficeConnections::Reset();
}

TEST_P(BackOfficeRequestTest, NotConfigured_Throws)
{
    // Undoes the configuration made by the fixture; the request must then fail with a clear
    // message and not fall back on an earlier connection.
    BackOfficeConnections::Reset();
    EXPECT_FALSE(BackOfficeConnections::IsConfigured());
    try {
        RunOperation(u"ping"_s);
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(error.Message(), u"no back office is configured");
    }
}

TEST_P(BackOfficeRequestTest, NotInstalled_Throws)
{
    // `false` asks for a database without the installation, so it can be reached but has no
    // operations table. The message has to differ from the one for an unknown operation.
    const std::unique_ptr<testing_support::TestBackOffice> empty = CreateBackOffice(false);
    BackOfficeConnections::Configure(empty->Url());
    try {
        RunOperation(u"ping"_s);
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(error.OperationName(), u"ping");
        EXPECT_TRUE(error.Message().contains(u"not installed")) << error.what();
    }
    BackOfficeConnections::Reset();
}

BACKOFFICE_ENGINE_TEST_SUITE(BackOfficeRequestTest);

TEST(BackOfficeParametersTest, Add_KeepsOrderAndRefusesBadOrRepeatedNames)
{
    brenlow::BackOfficeParameters parameters;
    // Names are added out of alphabetical order and with one value of each kind: text, integer,
    // decimal and bytes. The chained calls work because `Add` returns the list.
    parameters.Add(u"b"_s, u"text"_s)
        .Add(u"a"_s, 5)
        .Add(u"c"_s, Decimal(u"1.5"))
        .Add(u"d"_s, QByteArray("x"));
    // A C++ string literal has to be kept as text. `std::get` below throws if the stored
    // alternative is another type, so it checks the kind as well as the value.
    parameters.Add(u"e"_s, "literal");
    QStringList names;
    for (const auto &parameter : parameters) {
        names.append(parameter.Name);
    }
    EXPECT_EQ(names, (QStringList { u"b"_s, u"a"_s, u"c"_s, u"d"_s, u"e"_s }));
    EXPECT_EQ(std::get<QString>(*parameters.Find(u"e")), u"literal");
    EXPECT_EQ(std::get<qint32>(*parameters.Find(u"a")), 5);
    // An absent name gives a null pointer, so callers must test the result before dereferencing
    // it.
    EXPECT_EQ(parameters.Find(u"missing"), nullptr);
    // Covers a repeated name, one with the colon of the SQL notation, an empty one and one with a
    // space. Names are given bare: `user` here, `:user` in the SQL.
    EXPECT_THROW(parameters.Add(u"a"_s, 6), std::invalid_argument);
    EXPECT_THROW(parameters.Add(u":user"_s, 1), std::invalid_argument);
    EXPECT_THROW(parameters.Add(u""_s, 1), std::invalid_argument);
    EXPECT_THROW(parameters.Add(u"two words"_s, 1), std::invalid_argument);
    // Five were accepted, so none of the four refused calls left an entry behind.
    EXPECT_EQ(parameters.Size(), 5);
}

} // namespace
