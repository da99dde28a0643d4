// Costs of the back-office layer: one-row operations on SQLite and PostgreSQL (beside the bare
// QtSql cost of the same query, to show what brenlow adds) and reading a 100,000-row result.
// Goals: below 50 µs per one-row operation on SQLite, below 1 ms on PostgreSQL, below 200 ms
// for 100,000 rows of five columns. PostgreSQL runs when BACKDESK_BENCH_PG or BACKDESK_TEST_PG
// names a server (postgresql://postgres@127.0.0.1:54329/postgres).

#include "backoffice_resources.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_url.h"
#include "brenlow/detail/connection.h"
#include "brenlow/sql_statements.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeConnections;
using brenlow::BackOfficeRequest;

// Shared by the script that fills bench_row, the row check and the rate in ReadLargeResult. The
// names registered in main spell the number out, so they change with it.
constexpr int LargeRowCount = 100000;

// Both one-row benchmarks take this text, one as a stored operation and one bare, so their
// difference is the layer's cost and not the query's.
const QString OneRowSql =
    u"SELECT organisation_code, name FROM bo_organisation WHERE organisation_code = :code"_s;

// The bench's own table and operations, beside the installed back office.
void AddBenchData(const QString &url)
{
    brenlow::detail::Connection connection(brenlow::BackOfficeUrl::Parse(url));
    // The `%1` becomes LargeRowCount, so the recursion stops at i = 100000 and the ids run from 1
    // to 100000 without gaps. Row 4, for example, gets code C4 and amount 4 * 1.25 = 5. The table
    // is created unconditionally, so this runs once per database.
    connection.RunScript(uR"(
        CREATE TABLE bench_row (
            id INTEGER PRIMARY KEY, code TEXT NOT NULL, name TEXT NOT NULL,
            amount NUMERIC(12, 2) NOT NULL, created_at TIMESTAMP NOT NULL);
        INSERT INTO bench_row (id, code, name, amount, created_at)
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
        SELECT i, 'C' || CAST(i AS TEXT), 'Customer number ' || CAST(i AS TEXT),
               i * 1.25, CAST('2024-05-06 07:08:09' AS TIMESTAMP) FROM n)"_s.arg(LargeRowCount),
                         u"bench data"_s);
    // OneRowOperation asks for the statement by this name; the two spellings must agree, as must
    // those of bench_rows and ReadLargeResult.
    connection.StoreOperation(u"bench_one_row"_s, OneRowSql);
    connection.StoreOperation(
        u"bench_rows"_s, u"SELECT id, code, name, amount, created_at FROM bench_row ORDER BY id"_s);
}

// One database to measure: `label` ends the benchmark's name, and `url` leads to a back office in
// which AddBenchData has already run.
struct Engine
{
    QString label;
    QString url;
};

void OneRowOperation(benchmark::State &state, const Engine &engine)
{
    // Configured before the loop, so this call stays out of the timing, and reset after it, so
    // that the next benchmark starts from its own engine's address.
    BackOfficeConnections::Configure(engine.url);
    for (auto _ : state) {
        // As a screen does it: a new request, parameters, run, read a cell.
        BackOfficeRequest request;
        request.Parameters.Add(u"code"_s, u"DEMO"_s);
        request.OperationName = u"bench_one_row"_s;
        const brenlow::ResultTable table = request.Execute();
        benchmark::DoNotOptimize(table.Text(0, u"name"));
    }
    BackOfficeConnections::Reset();
}

// A bare QtSql connection to `address` under `name`, opened when it can be.
QSqlDatabase OpenRawDatabase(const brenlow::BackOfficeUrl &address, const QString &name)
{
    // The connection is registered under `name` until removeDatabase is called with the same name.
    // The returned QSqlDatabase is only a handle to it, so callers let go of their handles first.
    QSqlDatabase database = QSqlDatabase::addDatabase(address.DriverName(), name);
    if (address.IsSqlite()) {
        // For SQLite the database name is the file's path; for a server it is one database among
        // those on the host.
        database.setDatabaseName(address.FilePath);
    } else {
        database.setHostName(address.Host);
        database.setPort(address.Port);
        database.setDatabaseName(address.Database);
        database.setUserName(address.User);
        database.setPassword(address.Password);
    }
    database.open();
    return database;
}

// The same query through bare QtSql, prepared once: the floor that brenlow adds to.
void RawQtSqlOneRow(benchmark::State &state, const Engine &engine)
{
    const brenlow::BackOfficeUrl address = brenlow::BackOfficeUrl::Parse(engine.url);
    const QString name = u"bench-raw"_s;
    {
        // The inner block ends the lives of the query and the database handle before
        // removeDatabase below, since Qt warns of a connection still in use when either remains.
        QSqlDatabase database = OpenRawDatabase(address, name);
        if (!database.isOpen()) {
            state.SkipWithError(database.lastError().text().toStdString().c_str());
            return;
        }
        QSqlQuery query(database);
        // Set before the query runs, so that the driver need not keep rows for moving backwards;
        // one row is read once.
        query.setForwardOnly(true);
        const brenlow::SqlDialect dialect =
            address.IsSqlite() ? brenlow::SqlDialect::Sqlite : brenlow::SqlDialect::PostgreSql;
        // The statement is split and prepared once, outside the loop, so neither cost counts in
        // the floor. Its single parameter is then bound by position 0, and a second one in
        // OneRowSql would need a bind of its own.
        query.prepare(brenlow::SplitSqlStatements(OneRowSql, dialect).front().Text);
        for (auto _ : state) {
            query.bindValue(0, u"DEMO"_s);
            query.exec();
            // A query stands before its first row after exec, so the value can be read only once
            // next() has moved onto it. Column 1 is `name`, the cell that OneRowOperation reads
            // too.
            query.next();
            benchmark::DoNotOptimize(query.value(1).toString());
            // Releases the result while keeping the statement prepared, ready for the next
            // iteration's bind and exec.
            query.finish();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// Reading the same rows through bare QtSql into nothing: the floor for ReadLargeResult.
void RawQtSqlReadLargeResult(benchmark::State &state, const Engine &engine)
{
    const brenlow::BackOfficeUrl address = brenlow::BackOfficeUrl::Parse(engine.url);
    const QString name = u"bench-raw-rows"_s;
    {
        QSqlDatabase database = OpenRawDatabase(address, name);
        if (!database.isOpen()) {
            state.SkipWithError(database.lastError().text().toStdString().c_str());
            return;
        }
        QSqlQuery query(database);
        // Forward-only unless the environment variable SCROLL holds some text, which allows a
        // comparison with a result that can be moved through in both directions.
        query.setForwardOnly(qEnvironmentVariableIsEmpty("SCROLL"));
        // The same statement as the stored bench_rows; a change to one without the other would
        // make the floor measure different work. The column loop below counts on its five columns.
        query.prepare(u"SELECT id, code, name, amount, created_at FROM bench_row ORDER BY id"_s);
        for (auto _ : state) {
            query.exec();
            while (query.next()) {
                for (int column = 0; column < 5; ++column) {
                    benchmark::DoNotOptimize(query.value(column));
                }
            }
            query.finish();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void ReadLargeResult(benchmark::State &state, const Engine &engine)
{
    BackOfficeConnections::Configure(engine.url);
    for (auto _ : state) {
        BackOfficeRequest request;
        request.OperationName = u"bench_rows"_s;
        const brenlow::ResultTable table = request.Execute();
        if (table.RowCount() != LargeRowCount) {
            state.SkipWithError("the result has the wrong number of rows");
        }
        // Reads the far end of the result: row index 99999 is id 100000, and column 3 is its
        // amount, 100000 * 1.25 = 125000.
        benchmark::DoNotOptimize(table.Text(LargeRowCount - 1, 3));
    }
    // Counts rows and not runs, so the report also gives rows per second.
    state.SetItemsProcessed(state.iterations() * LargeRowCount);
    BackOfficeConnections::Reset();
}

// Measures text handling alone: the statement is split but never run, so no table or engine is
// needed.
void SplitStatements(benchmark::State &state)
{
    QString sql = u"INSERT INTO record ("_s;
    QString values;
    for (int i = 0; i < 87; ++i) {
        // The separator goes before every item but the first, giving `f0, f1` up to `f86`, and
        // `:p0` up to `:p86` beside them.
        sql += (i ? u", f"_s : u"f"_s) + QString::number(i);
        values += (i ? u", :p"_s : u":p"_s) + QString::number(i);
    }
    // Adds a second statement, a quoted text and a closing comment, so the splitter meets more
    // than a list of parameters.
    sql += u") VALUES ("_s + values + u"); SELECT 'saved' AS outcome -- done"_s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(brenlow::SplitSqlStatements(sql, brenlow::SqlDialect::PostgreSql));
    }
}

// A throw-away database on the server, dropped at the end.
class ServerDatabase
{
public:
    // The process id and a random number in base 36 keep runs on one server apart: process 4242
    // with 46655 gives bench_4242_zzz. Only lower-case letters, digits and underscores occur, so
    // the name needs no quotes in SQL.
    explicit ServerDatabase(const QString &serverUrl)
        : server(serverUrl)
        , name(u"bench_"_s + QString::number(QCoreApplication::applicationPid()) + u'_'
               + QString::number(QRandomGenerator::global()->generate(), 36))
    {
        Admin(u"CREATE DATABASE "_s + name);
        QUrl url(serverUrl);
        // Only the path is replaced, so the user, host and port of the server's address carry over
        // to the new database.
        url.setPath(u'/' + name);
        databaseUrl = url.toString();
    }
    ~ServerDatabase()
    {
        // The layer's connections are reset first; FORCE then ends sessions still open on the
        // database, which would otherwise make PostgreSQL refuse the drop.
        BackOfficeConnections::Reset();
        Admin(u"DROP DATABASE IF EXISTS "_s + name + u" WITH (FORCE)"_s);
    }
    const QString &Url() const { return databaseUrl; }

private:
    // Connects to the address the server was given with, not to the new database, because
    // PostgreSQL cannot drop the database a session is connected to.
    void Admin(const QString &sql) const
    {
        brenlow::detail::Connection admin(brenlow::BackOfficeUrl::Parse(server));
        admin.RunScript(sql, u"server administration"_s);
    }

    QString server;
    QString name;
    QString databaseUrl;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InitBackOfficeResources();
    benchmark::Initialize(&argc, argv);

    // Locals die in reverse order: the server database is dropped first, then the folder with the
    // SQLite file goes, and the application object outlives both.
    QTemporaryDir folder;
    const QString sqliteUrl = u"sqlite://"_s + folder.filePath(u"bench.sqlite"_s);
    std::unique_ptr<ServerDatabase> server;
    std::vector<Engine> engines;
    try {
        brenlow::BackOfficeInstaller().Install(sqliteUrl, true, platform::Clock::Today());
        AddBenchData(sqliteUrl);
        engines.push_back({ u"sqlite"_s, sqliteUrl });

        // An empty variable counts as unset, so BACKDESK_TEST_PG is read only when
        // BACKDESK_BENCH_PG gives nothing.
        QString serverUrl = qEnvironmentVariable("BACKDESK_BENCH_PG");
        if (serverUrl.isEmpty()) {
            serverUrl = qEnvironmentVariable("BACKDESK_TEST_PG");
        }
        if (serverUrl.isEmpty()) {
            std::fprintf(stderr,
                         "PostgreSQL benchmarks skipped: set BACKDESK_BENCH_PG or "
                         "BACKDESK_TEST_PG to a server address (scripts/bench starts one).\n");
        } else {
            // Held outside the try block before the installation starts, so a setup that throws
            // afterwards still drops the database on the way out.
            server = std::make_unique<ServerDatabase>(serverUrl);
            brenlow::BackOfficeInstaller().Install(server->Url(), true, platform::Clock::Today());
            AddBenchData(server->Url());
            // Added last, so the loop below registers only engines whose setup has finished.
            engines.push_back({ u"postgresql"_s, server->Url() });
        }
    } catch (const brenlow::BackOfficeError &error) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", error.what());
        return 1;
    }

    // Registered at run time because the addresses are known only after setup. Each registration
    // keeps its own copy of the engine.
    for (const Engine &engine : engines) {
        const std::string label = engine.label.toStdString();
        benchmark::RegisterBenchmark(("OneRowOperation/" + label).c_str(), OneRowOperation, engine)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("RawQtSqlOneRow/" + label).c_str(), RawQtSqlOneRow, engine)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Read100000Rows/" + label).c_str(), ReadLargeResult, engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RawQtSqlRead100000Rows/" + label).c_str(),
                                     RawQtSqlReadLargeResult, engine)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("SplitStatements/87_parameters", SplitStatements)
        ->Unit(benchmark::kMicrosecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
