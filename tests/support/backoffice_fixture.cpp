#include "backoffice_fixture.h"

#include "backoffice_resources.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_settings.h"
#include "brenlow/back_office_url.h"
#include "brenlow/detail/connection.h"
#include "platform/clock.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace testing_support {

using brenlow::BackOfficeError;
using brenlow::BackOfficeUrl;

namespace {

constexpr const char *ServerVariable = "BACKDESK_TEST_PG";

QString ServerUrl()
{
    return qEnvironmentVariable(ServerVariable).trimmed();
}

QString RandomSuffix()
{
    return QString::number(QCoreApplication::applicationPid()) + u'_'
        + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// A maintenance connection to the server's own database, for CREATE and DROP DATABASE, which
// cannot be operations (they refuse to run inside a transaction).
class ServerAdmin
{
public:
    ServerAdmin()
        : address(BackOfficeUrl::Parse(ServerUrl()))
        , name(QStringLiteral("backoffice-fixture-admin-") + RandomSuffix())
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        database.setHostName(address.Host);
        database.setPort(address.Port);
        database.setDatabaseName(address.Database);
        database.setUserName(address.User);
        database.setPassword(address.Password);
        database.setConnectOptions(QStringLiteral("connect_timeout=5"));
        if (!database.open()) {
            const QString message = database.lastError().text();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw BackOfficeError(QString(), message, address.Location());
        }
    }
    ~ServerAdmin()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    ServerAdmin(const ServerAdmin &) = delete;
    ServerAdmin &operator=(const ServerAdmin &) = delete;

    // Database names are made here from [a-z0-9_] only; identifiers cannot be bound.
    bool Exec(const QString &sql, QString *error = nullptr)
    {
        QSqlQuery query(QSqlDatabase::database(name, false));
        if (query.exec(sql)) {
            return true;
        }
        if (error != nullptr) {
            *error = query.lastError().text();
        }
        return false;
    }
    void Require(const QString &sql)
    {
        QString error;
        if (!Exec(sql, &error)) {
            throw BackOfficeError(QString(), error + QStringLiteral(" in: ") + sql,
                                  address.Location());
        }
    }
    int Count(const QString &sql, const QString &value)
    {
        QSqlQuery query(QSqlDatabase::database(name, false));
        query.prepare(sql);
        query.addBindValue(value);
        if (!query.exec() || !query.next()) {
            throw BackOfficeError(QString(), query.lastError().text(), address.Location());
        }
        return query.value(0).toInt();
    }
    QString UrlFor(const QString &database) const
    {
        QUrl url(ServerUrl());
        url.setPath(u'/' + database);
        return url.toString();
    }

private:
    BackOfficeUrl address;
    QString name;
};

// The content of db/ as compiled in (every file's path and text), as 16 hex digits: templates
// are named after it, so a change to db/ makes new ones.
const QString &DbContentHash()
{
    static const QString made = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QDirIterator files(brenlow::BackOfficeInstaller::BuiltInSource(), QDir::Files,
                           QDirIterator::Subdirectories);
        QStringList paths;
        while (files.hasNext()) {
            paths.append(files.next());
        }
        paths.sort();
        for (const QString &path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                throw BackOfficeError(QString(), QStringLiteral("cannot read ") + path, QString());
            }
            hash.addData(path.toUtf8());
            hash.addData(file.readAll());
        }
        return QString::fromLatin1(hash.result().toHex().left(16));
    }();
    return made;
}

void RemoveSqliteFiles(const QString &path)
{
    for (const QString &suffix : { QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                   QStringLiteral("-shm") }) {
        QFile::remove(path + suffix);
    }
}

// A template holds the demo as moved to the day it was made, so it is named after that day as
// well as after the content of db/: a template of another day is never used.
QString TemplateKey(const QDate &day)
{
    return DbContentHash() + u'_' + day.toString(QStringLiteral("yyyyMMdd"));
}

// Templates of other days and of older db/ contents pile up in a temporary folder that a machine
// keeps; those not written for two days go. A test process of today that still copies one is not
// disturbed: a template is only ever made anew, never changed.
void RemoveOldTemplates(const QString &folder)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addDays(-2);
    const QFileInfoList entries =
        QDir(folder).entryInfoList({ QStringLiteral("backoffice-*.sqlite") }, QDir::Files);
    for (const QFileInfo &entry : entries) {
        if (entry.lastModified() < before) {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

// The installed back office as an SQLite file named after the content of db/ and its day, made once
// in a temporary folder that every test process of this user shares, and then copied for every
// test. It is built under a name of its own and renamed into place when complete (a rename is
// atomic), so no process ever copies a half-built template; two processes that build it at once
// both leave a whole one.
QString SqliteTemplatePath(const QDate &day)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/backdesk-test-templates-")
        + QString::number(::getuid());
    const QString path =
        folder + QStringLiteral("/backoffice-") + TemplateKey(day) + QStringLiteral(".sqlite");
    if (QFileInfo::exists(path)) {
        return path;
    }
    RemoveOldTemplates(folder);
    if (!QDir().mkpath(folder)) {
        throw BackOfficeError(QString(), QStringLiteral("cannot create the folder ") + folder,
                              QString());
    }
    const QString building =
        folder + QStringLiteral("/building-") + RandomSuffix() + QStringLiteral(".sqlite");
    try {
        // The installer closes its connections before it returns, so the file stands alone.
        brenlow::BackOfficeInstaller().Install(QStringLiteral("sqlite://") + building, true, day);
    } catch (...) {
        RemoveSqliteFiles(building);
        throw;
    }
    if (QFileInfo::exists(building + QStringLiteral("-wal"))
        || std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData())
            != 0) {
        RemoveSqliteFiles(building);
        throw BackOfficeError(QString(), QStringLiteral("cannot move the template into place"),
                              QStringLiteral("SQLite ") + path);
    }
    return path;
}

// The installed back office as a template database named after the content of db/, made once
// and then copied for every test (and every test process: ctest runs each case on its own).
// It is built under a temporary name and renamed when complete, so no process copies a half
// installed template.
QString TemplateName(ServerAdmin &admin, const QDate &day)
{
    static QHash<QDate, QString> made;
    if (const auto known = made.constFind(day); known != made.cend()) {
        return *known;
    }
    const QString name = QStringLiteral("bdt_tpl_") + TemplateKey(day);
    if (admin.Count(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), name)
        == 0) {
        const QString building = QStringLiteral("bdt_build_") + RandomSuffix();
        admin.Require(QStringLiteral("CREATE DATABASE ") + building
                      + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
        try {
            brenlow::BackOfficeInstaller().Install(admin.UrlFor(building), true, day);
        } catch (...) {
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + building
                       + QStringLiteral(" WITH (FORCE)"));
            throw;
        }
        // The server ends the installer's session a moment after the client closed it; the
        // rename below fails while that session is there.
        WaitUntil(
            [&] {
                return admin.Count(QStringLiteral(
                                       "SELECT count(*) FROM pg_stat_activity WHERE datname = ?"),
                                   building)
                    == 0;
            },
            10000);
        if (!admin.Exec(QStringLiteral("ALTER DATABASE ") + building + QStringLiteral(" RENAME TO ")
                        + name)) {
            // Another process finished the same template first.
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + building
                       + QStringLiteral(" WITH (FORCE)"));
        }
    }
    made.insert(day, name);
    return name;
}

} // namespace

bool TestBackOffice::IsAvailable(Engine engine, QString *reason)
{
    if (engine == Engine::Sqlite || !ServerUrl().isEmpty()) {
        return true;
    }
    if (reason != nullptr) {
        *reason =
            QStringLiteral("PostgreSQL case: set %1 to a server address such as "
                           "postgresql://postgres@127.0.0.1:54329/postgres (scripts/test does)")
                .arg(QLatin1StringView(ServerVariable));
    }
    return false;
}

TestBackOffice::TestBackOffice(Engine kind, const QString &folder, bool installed)
    : engine(kind)
    , day(platform::Clock::Today())
{
    InitBackOfficeResources();
    if (engine == Engine::Sqlite) {
        static std::atomic<int> counter { 0 };
        const QString path = folder + QStringLiteral("/backoffice-") + QString::number(++counter)
            + QStringLiteral(".sqlite");
        url = QStringLiteral("sqlite://") + path;
        if (installed) {
            // A fresh copy of the template for this test alone.
            // A template that another test process removed as old between the two steps is
            // made anew once.
            if (!QFile::copy(SqliteTemplatePath(day), path)
                && !QFile::copy(SqliteTemplatePath(day), path)) {
                throw BackOfficeError(QString(), QStringLiteral("cannot copy the template"),
                                      QStringLiteral("SQLite ") + path);
            }
            brenlow::BackOfficeConnections::Invalidate();
        } else {
            // A database, but not a back office.
            brenlow::detail::Connection connection(
                BackOfficeUrl::Parse(url), brenlow::detail::Connection::OpenMode::CreateFile);
            connection.RunScript(QStringLiteral("CREATE TABLE unrelated (id INTEGER)"),
                                 QStringLiteral("setup"));
        }
        return;
    }
    ServerAdmin admin;
    databaseName = QStringLiteral("t_") + RandomSuffix();
    const QString source = installed ? TemplateName(admin, day) : QStringLiteral("template0");
    admin.Require(QStringLiteral("CREATE DATABASE ") + databaseName + QStringLiteral(" TEMPLATE ")
                  + source);
    url = admin.UrlFor(databaseName);
}

TestBackOffice::~TestBackOffice()
{
    if (!databaseName.isEmpty()) {
        try {
            ServerAdmin admin;
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + databaseName
                       + QStringLiteral(" WITH (FORCE)"));
        } catch (const BackOfficeError &error) {
            ADD_FAILURE() << "could not drop the test database " << databaseName.toStdString()
                          << ": " << error.what();
        }
    }
}

QDate TestBackOffice::DemoDate(const QDate &written) const
{
    return written.addDays(DemoWrittenDay.daysTo(day));
}

QString TestBackOffice::DemoStamp(const QString &written) const
{
    const QDate date = QDate::fromString(written.left(10), Qt::ISODate);
    return date.isValid() ? DemoDate(date).toString(Qt::ISODate) + written.mid(10) : written;
}

void TestBackOffice::RunSql(const QString &sql) const
{
    brenlow::detail::Connection connection(BackOfficeUrl::Parse(url));
    connection.RunScript(sql, QStringLiteral("test SQL"));
}

void TestBackOffice::AddOperation(const QString &name, const QString &sql) const
{
    {
        brenlow::detail::Connection connection(BackOfficeUrl::Parse(url));
        connection.StoreOperation(name, sql);
    }
    brenlow::BackOfficeConnections::Invalidate();
}

void TestBackOffice::SlowDown(const QString &operation, double seconds) const
{
    QFile original(brenlow::BackOfficeInstaller::BuiltInSource() + QStringLiteral("/operations/")
                   + operation + QStringLiteral(".sql"));
    if (!original.open(QIODevice::ReadOnly)) {
        throw BackOfficeError(operation, QStringLiteral("not an operation of db/operations"),
                              QString());
    }
    const auto count = [](qint64 upTo) {
        return QStringLiteral("SELECT count(*) AS counted FROM (WITH RECURSIVE n(i) AS (SELECT 1 "
                              "UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT i FROM n) AS c")
            .arg(upTo);
    };
    QString wait;
    if (engine == Engine::PostgreSql) {
        wait = QStringLiteral("SELECT pg_sleep(%1)").arg(seconds);
    } else {
        // The fastest of a few probes: a probe that a loaded machine holds up would count the
        // rows too slowly, and the wait would come out short once the load is gone.
        constexpr qint64 probe = 300000;
        brenlow::detail::Connection connection(BackOfficeUrl::Parse(url));
        qint64 fastest = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer clock;
            clock.start();
            connection.RunScript(count(probe), QStringLiteral("test SQL"));
            fastest = std::min(fastest, clock.elapsed());
        }
        const qint64 perSecond = probe * 1000 / std::max<qint64>(1, fastest);
        wait = count(qint64(double(perSecond) * seconds));
    }
    AddOperation(operation, wait + QStringLiteral(";\n") + QString::fromUtf8(original.readAll()));
}

std::function<int()> TestBackOffice::CountCalls(const QString &operation) const
{
    QFile original(brenlow::BackOfficeInstaller::BuiltInSource() + QStringLiteral("/operations/")
                   + operation + QStringLiteral(".sql"));
    if (!original.open(QIODevice::ReadOnly)) {
        throw BackOfficeError(operation, QStringLiteral("not an operation of db/operations"),
                              QString());
    }
    // Operation names are made of [a-z0-9_] only; identifiers cannot be bound.
    const QString table = QStringLiteral("test_calls_") + operation;
    const QString counter = QStringLiteral("test_count_") + operation;
    RunSql(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (mark INTEGER)"));
    AddOperation(operation,
                 QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (mark) VALUES (1);\n")
                     + QString::fromUtf8(original.readAll()));
    AddOperation(counter, QStringLiteral("SELECT COUNT(*) AS calls FROM ") + table);
    return [address = url, counter] {
        brenlow::detail::Connection connection(BackOfficeUrl::Parse(address));
        return connection.Run(counter, brenlow::BackOfficeParameters())
            .Text(0, QStringLiteral("calls"))
            .toInt();
    };
}

HeldWrites::HeldWrites(const TestBackOffice &backOffice, const QString &table)
    : connection(
        std::make_unique<brenlow::detail::Connection>(BackOfficeUrl::Parse(backOffice.Url())))
{
    // SQLite's transaction takes the write lock as it begins.
    connection->Begin(QStringLiteral("held writes"));
    if (backOffice.EngineKind() == TestBackOffice::Engine::PostgreSql) {
        // Table names of the tests are made of [a-z_] only; identifiers cannot be bound.
        connection->RunScript(QStringLiteral("LOCK TABLE ") + table
                                  + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"),
                              QStringLiteral("held writes"));
    }
}

HeldWrites::~HeldWrites()
{
    Release();
}

void HeldWrites::Release()
{
    if (connection) {
        connection->Commit(QStringLiteral("held writes"));
        connection.reset();
    }
}

void BackOfficeEngineTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    brenlow::BackOfficeSettings::SetFilePath(
        folder.filePath(QStringLiteral("brenlow-settings.ini")));
    QString reason;
    if (!TestBackOffice::IsAvailable(EngineKind(), &reason)) {
        GTEST_SKIP() << reason.toStdString();
    }
    backOffice = std::make_unique<TestBackOffice>(EngineKind(), folder.path());
    brenlow::BackOfficeConnections::Configure(backOffice->Url());
}

void BackOfficeEngineTest::TearDown()
{
    // This thread's connections close now, so the PostgreSQL database can be dropped.
    brenlow::BackOfficeConnections::Reset();
    backOffice.reset();
    brenlow::BackOfficeSettings::SetFilePath(QString());
}

TestBackOffice::Engine BackOfficeEngineTest::EngineKind() const
{
    return GetParam() == "postgresql" ? TestBackOffice::Engine::PostgreSql
                                      : TestBackOffice::Engine::Sqlite;
}

std::unique_ptr<TestBackOffice> BackOfficeEngineTest::CreateBackOffice(bool installed)
{
    return std::make_unique<TestBackOffice>(EngineKind(), folder.path(), installed);
}

std::string EngineCaseName(const ::testing::TestParamInfo<std::string> &info)
{
    return info.param;
}

} // namespace testing_support
