#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace brenlow::detail {
class Connection;
}

namespace testing_support {

/// One fresh back office for a test, made from db/ (the `:/db` resources): an SQLite file in
/// a folder the test owns, or a PostgreSQL database copied from a template on the server that
/// BACKDESK_TEST_PG names (e.g. postgresql://postgres@127.0.0.1:54329/postgres). The
/// PostgreSQL database is dropped when the object goes.
class TestBackOffice
{
public:
    enum class Engine { Sqlite, PostgreSql };

    /// Whether `engine` can run here; when not, `reason` says why (for GTEST_SKIP).
    static bool IsAvailable(Engine engine, QString *reason = nullptr);

    /// An installed back office with the demo data; with `installed` false an empty database
    /// that is not a back office at all. Throws brenlow::BackOfficeError on failure.
    TestBackOffice(Engine engine, const QString &folder, bool installed = true);
    ~TestBackOffice();
    TestBackOffice(const TestBackOffice &) = delete;
    TestBackOffice &operator=(const TestBackOffice &) = delete;

    /// The address to configure, as BackOfficeConnections takes it.
    const QString &Url() const { return url; }
    Engine EngineKind() const { return engine; }

    /// The day the back office was made on: the clock's today when the object was made. The
    /// demo's rows are dated relative to it.
    const QDate &Day() const { return day; }
    /// Where a date of the demo files lands: the demo is written as on DemoWrittenDay and moved
    /// to Day(), so a test names a demo row's date as the files write it and expects this.
    QDate DemoDate(const QDate &written) const;
    /// DemoDate() for a stamp that starts with a date (`yyyy-MM-dd HH:mm:ss`); the rest is kept.
    QString DemoStamp(const QString &written) const;
    /// The day the demo files are written as on (their "today").
    static inline const QDate DemoWrittenDay { 2026, 3, 9 };

    /// Runs statements without parameters straight on the database (test tables, test rows).
    void RunSql(const QString &sql) const;
    /// Stores an operation for this test only and makes every connection read it anew.
    void AddOperation(const QString &name, const QString &sql) const;
    /// Makes `operation` (one of db/operations) count its calls, for a test that checks how often
    /// the client runs it; returns the function that reads the count so far.
    std::function<int()> CountCalls(const QString &operation) const;
    /// Makes `operation` (one of db/operations) answer only after about `seconds`, as a slow or
    /// distant server would: PostgreSQL sleeps first; SQLite, which cannot sleep, first counts
    /// up to a number that takes that long on this machine now.
    void SlowDown(const QString &operation, double seconds) const;

private:
    Engine engine;
    QDate day;
    QString url;
    QString databaseName; // PostgreSQL only
};

/// Holds off the back office's writes from a connection of its own, as another user's long save
/// would, from construction until Release() or destruction: a save of the client waits that
/// long, on any machine, however fast. On SQLite it holds the database's write lock (a writer
/// waits up to the busy timeout, 5 s, and then fails: release well before); on PostgreSQL a lock
/// on `table` that keeps its writers out (readers go on).
class HeldWrites
{
public:
    HeldWrites(const TestBackOffice &backOffice, const QString &table);
    ~HeldWrites();
    HeldWrites(const HeldWrites &) = delete;
    HeldWrites &operator=(const HeldWrites &) = delete;

    /// Lets the waiting writes go on.
    void Release();

private:
    std::unique_ptr<brenlow::detail::Connection> connection;
};

/// Base of back-office tests that run on both engines. Each test gets a fresh installed back
/// office, configured as primary (and secondary) for the test, and the settings file in its own
/// folder; connections and caches are reset afterwards. PostgreSQL cases skip, saying why, when
/// BACKDESK_TEST_PG is not set.
///
/// \code
/// class SignInTest : public testing_support::BackOfficeEngineTest {};
/// TEST_P(SignInTest, ...) { ... BackOffice().AddOperation(...); ... }
/// BACKOFFICE_ENGINE_TEST_SUITE(SignInTest);
/// \endcode
class BackOfficeEngineTest : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The back office configured for this test.
    TestBackOffice &BackOffice() { return *backOffice; }
    TestBackOffice::Engine EngineKind() const;
    bool IsPostgreSql() const { return EngineKind() == TestBackOffice::Engine::PostgreSql; }

    /// Another fresh back office of the same engine (installed or empty), owned by the caller.
    std::unique_ptr<TestBackOffice> CreateBackOffice(bool installed = true);

    /// A folder that lives as long as the test.
    const QTemporaryDir &Folder() const { return folder; }

    /// TestBackOffice::DemoDate() and DemoStamp() of the test's back office.
    QDate DemoDate(const QDate &written) { return BackOffice().DemoDate(written); }
    QString DemoStamp(const QString &written) { return BackOffice().DemoStamp(written); }

private:
    QTemporaryDir folder;
    std::unique_ptr<TestBackOffice> backOffice;
    int extraCount = 0;
};

/// Readable case names: "sqlite", "postgresql".
std::string EngineCaseName(const ::testing::TestParamInfo<std::string> &info);

/// Registers a BackOfficeEngineTest suite on both engines.
#define BACKOFFICE_ENGINE_TEST_SUITE(Suite)                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                       \
                             ::testing::Values(std::string("sqlite"), std::string("postgresql")),  \
                             ::testing_support::EngineCaseName)

} // namespace testing_support
