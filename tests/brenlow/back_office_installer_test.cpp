#include "backoffice_resources.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_request.h"
#include "platform/clock.h"
#include "support/backoffice_fixture.h"
#include "support/files.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeConnections;
using brenlow::BackOfficeError;
using brenlow::BackOfficeInstaller;
using brenlow::BackOfficeRequest;
using testing_support::WriteFile;

// Reads the first row and needs `Configure` to have run. An empty result becomes a marker text, so
// a caller can expect the absence of rows in the same comparison as a value, without asking for
// row 0 of an empty table.
QString RunText(const QString &operation, const QString &column)
{
    BackOfficeRequest request;
    request.OperationName = operation;
    const brenlow::ResultTable table = request.Execute();
    return table.IsEmpty() ? QStringLiteral("(no rows)") : table.Text(0, column);
}

void RunDirectly(const QString &path, const QStringList &statements);
QStringList QueryDirectly(const QString &path, const QString &select);

// Each test gets its own folder. `SetUp` does not create the `data` subfolder, so the tests that
// start without a file also start without its folder.
class EmbeddedBackOfficeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBackOfficeResources();
        // A fatal failure in `SetUp` makes GoogleTest skip the test body, so no test works with an
        // unusable folder.
        ASSERT_TRUE(folder.isValid());
        target = folder.filePath(u"data/backoffice.sqlite"_s);
    }
    // Runs before `folder` is destroyed and removes its content, so the back-office connections
    // are dropped while the file still exists.
    void TearDown() override { BackOfficeConnections::Reset(); }

    // The built-in files, copied so that a test can change them.
    QString CopyOfBuiltInFiles()
    {
        const QString copy = folder.filePath(u"source"_s);
        QDirIterator files(BackOfficeInstaller::BuiltInSource(), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile in(path);
            EXPECT_TRUE(in.open(QIODevice::ReadOnly));
            // Cutting off the source's own length keeps the subfolder and its leading slash: with
            // a source of `:/x`, the path `:/x/operations/ping.sql` gives `/operations/ping.sql`,
            // which is appended to the copy's folder.
            WriteFile(copy + path.mid(BackOfficeInstaller::BuiltInSource().size()), in.readAll());
        }
        return copy;
    }
    // Hidden files are listed too, so a leftover cannot escape by its name. A folder that does not
    // exist gives an empty list, which means that "nothing behind" holds with or without the
    // folder. QDir sorts by name, so the order is fixed.
    QStringList DataFolderEntries() const
    {
        return QDir(folder.filePath(u"data"_s))
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
    QString target;
};

TEST_F(EmbeddedBackOfficeTest, MissingFile_IsCreatedWithOperationsAndDemo)
{
    brenlow::EnsureEmbeddedBackOffice(target, platform::Clock::Now());
    EXPECT_EQ(DataFolderEntries(), QStringList { u"backoffice.sqlite"_s });
    BackOfficeConnections::Configure(target);
    EXPECT_EQ(RunText(u"ping"_s, u"reply"_s), u"pong");
    EXPECT_EQ(RunText(u"organisation_get"_s, u"organisation_code"_s), u"DEMO");
    BackOfficeConnections::Reset();

    QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"journal-check"_s);
    database.setDatabaseName(target);
    ASSERT_TRUE(database.open());
    {
        QSqlQuery query(database);
        ASSERT_TRUE(query.exec(u"PRAGMA journal_mode"_s) && query.next());
        EXPECT_EQ(query.value(0).toString(), u"wal");
    }
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"journal-check"_s);
}

// The demo keeps its distance to today: made on one day, started again 400 days later (over a
// 29 February), then on the same day once more, then on an earlier day. Rows a user wrote stay.
TEST_F(EmbeddedBackOfficeTest, DemoMovesWithTheDayItIsStartedOn_RowsOfUsersStay)
{
    const QDateTime made(QDate(2027, 12, 31), QTime(23, 55));
    brenlow::EnsureEmbeddedBackOffice(target, made);
    RunDirectly(target,
                { u"INSERT INTO bo_record (record_id, form_code, record_key, status, created_at) "
                  "VALUES (90001, 'A', '900001', 'New', '2027-12-31 21:00:00')"_s,
                  u"INSERT INTO bo_record_history (entry_id, record_id, changed_at, user_code, "
                  "status) VALUES (90001, 1, '2027-12-31 21:05:00', 'U0001', 'Confirmed')"_s });

    struct Start
    {
        const char *name;
        QDateTime now;
        QString demoRecord; // order 100101, written as made on 2026-01-12 09:30
        QString demoPlanDay; // the plan of the demo's own day
    };
    const Start starts[] {
        { "made on its day", made, u"2027-11-05 09:30:00"_s, u"2027-12-31"_s },
        { "400 days later", made.addDays(400), u"2028-12-09 09:30:00"_s, u"2029-02-03"_s },
        { "the same day again", made.addDays(400).addSecs(60), u"2028-12-09 09:30:00"_s,
          u"2029-02-03"_s },
        { "a day earlier", made.addDays(399), u"2028-12-08 09:30:00"_s, u"2029-02-02"_s },
    };
    for (const Start &start : starts) {
        SCOPED_TRACE(start.name);
        if (start.now != made) {
            brenlow::EnsureEmbeddedBackOffice(target, start.now);
        }
        const QStringList cells = QueryDirectly(
            target,
            u"SELECT (SELECT CAST(created_at AS TEXT) FROM bo_record WHERE record_id = 1), "
            "(SELECT plan_date FROM bo_schedule_plan WHERE source_code = 'S101'), "
            "(SELECT demo_day FROM bo_demo), "
            "(SELECT CAST(created_at AS TEXT) FROM bo_record WHERE record_id = 90001), "
            "(SELECT CAST(changed_at AS TEXT) FROM bo_record_history WHERE entry_id = 90001), "
            "(SELECT closed_at FROM bo_dynamic_item WHERE item_id = 'D-1003')"_s);
        ASSERT_EQ(cells.size(), 6);
        EXPECT_EQ(cells[0], start.demoRecord);
        EXPECT_EQ(cells[1], start.demoPlanDay);
        EXPECT_EQ(cells[2], start.now.date().toString(Qt::ISODate));
        EXPECT_EQ(cells[3], u"2027-12-31 21:00:00"_s) << "a user's record stays";
        EXPECT_EQ(cells[4], u"2027-12-31 21:05:00"_s) << "a user's history entry stays";
        EXPECT_EQ(cells[5], u"1900-01-01 00:00:00"_s) << "'not set' stays";
    }
}

TEST_F(EmbeddedBackOfficeTest, FailedInstall_LeavesNothingBehind)
{
    const QString source = CopyOfBuiltInFiles();
    WriteFile(source + u"/demo/99_broken.sql"_s, "INSERT INTO no_such_table VALUES (1);");
    try {
        BackOfficeInstaller(source).EnsureEmbedded(target, platform::Clock::Now());
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_TRUE(error.Message().contains(u"demo/99_broken.sql")) << error.what();
        EXPECT_EQ(error.Location(), u"SQLite "_s + target);
    }
    EXPECT_EQ(DataFolderEntries(), QStringList());
}

// The engines read a nested block comment differently, so the operation is not installed.
TEST_F(EmbeddedBackOfficeTest, UnreadableOperation_FailsTheInstallNamingIt)
{
    const QString source = CopyOfBuiltInFiles();
    WriteFile(source + u"/operations/zz_nested.sql"_s, "SELECT 1 AS n\n/* a /* b */ c */");
    try {
        BackOfficeInstaller(source).EnsureEmbedded(target, platform::Clock::Now());
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(error.OperationName(), u"zz_nested");
        EXPECT_TRUE(error.Message().contains(u"block comment inside a block comment on line 2"))
            << error.what();
    }
    EXPECT_EQ(DataFolderEntries(), QStringList());
}

TEST_F(EmbeddedBackOfficeTest, MissingSourceFiles_FailWithoutCreatingTheFile)
{
    EXPECT_THROW(BackOfficeInstaller(folder.filePath(u"nowhere"_s))
                     .EnsureEmbedded(target, platform::Clock::Now()),
                 BackOfficeError);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(EmbeddedBackOfficeTest, ExistingFile_GetsNewOperationsButNoDemoData)
{
    brenlow::EnsureEmbeddedBackOffice(target, platform::Clock::Now());
    BackOfficeConnections::Configure(target);
    BackOfficeRequest request;
    request.OperationName = u"organisation_get"_s;
    ASSERT_EQ(request.Execute().RowCount(), 1);
    BackOfficeConnections::Reset();
    // The user's rows are gone and an older client's SQL is in place.
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"older-client"_s);
        database.setDatabaseName(target);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        ASSERT_TRUE(query.exec(u"DELETE FROM bo_organisation"_s));
        ASSERT_TRUE(query.exec(
            u"UPDATE bo_operation SET sql = 'SELECT ''old'' AS reply' WHERE name = 'ping'"_s));
        query = QSqlQuery();
        database.close();
    }
    QSqlDatabase::removeDatabase(u"older-client"_s);

    const QString source = CopyOfBuiltInFiles();
    WriteFile(source + u"/operations/added_later.sql"_s, "SELECT 'new' AS reply");
    BackOfficeInstaller(source).EnsureEmbedded(target, platform::Clock::Now());

    BackOfficeConnections::Configure(target);
    EXPECT_EQ(RunText(u"ping"_s, u"reply"_s), u"pong");
    EXPECT_EQ(RunText(u"added_later"_s, u"reply"_s), u"new");
    EXPECT_EQ(RunText(u"organisation_get"_s, u"name"_s), u"(no rows)");
}

// A start with the files the back office was last brought up to date with leaves it as it is;
// a start with any operation changed (another version of the client) updates it.
TEST_F(EmbeddedBackOfficeTest, SameFiles_SkipTheUpdate_AChangedOperationIsUpdated)
{
    const QString source = CopyOfBuiltInFiles();
    BackOfficeInstaller(source).EnsureEmbedded(target, platform::Clock::Now());
    RunDirectly(target,
                { u"UPDATE bo_operation SET sql = 'SELECT ''as left'' AS reply' "
                  "WHERE name = 'ping'"_s });

    BackOfficeInstaller(source).EnsureEmbedded(target, platform::Clock::Now());
    BackOfficeConnections::Configure(target);
    EXPECT_EQ(RunText(u"ping"_s, u"reply"_s), u"as left");
    BackOfficeConnections::Reset();

    WriteFile(source + u"/operations/ping.sql"_s, "SELECT 'pong, changed' AS reply");
    BackOfficeInstaller(source).EnsureEmbedded(target, platform::Clock::Now());
    BackOfficeConnections::Configure(target);
    EXPECT_EQ(RunText(u"ping"_s, u"reply"_s), u"pong, changed");
}

// A back office of a version that let every user change the entries of records gives its users
// that right once, on its first update; a right taken away afterwards stays taken away.
TEST_F(EmbeddedBackOfficeTest, AnEarlierVersionsUsers_KeepChangingEntries_Once)
{
    const QString source = CopyOfBuiltInFiles();
    BackOfficeInstaller(source).EnsureEmbedded(target, platform::Clock::Now());
    const QString granted = u"SELECT (SELECT COUNT(*) FROM bo_user), (SELECT COUNT(*) FROM "
                            "bo_user_right WHERE right_name = 'edit_entries')"_s;
    // As the earlier version left it: no such right and no record of the change.
    RunDirectly(target,
                { u"DELETE FROM bo_user_right WHERE right_name = 'edit_entries'"_s,
                  u"DROP TABLE bo_upgrade"_s });

    WriteFile(source + u"/operations/ping.sql"_s, "SELECT 'pong, next version' AS reply");
    BackOfficeInstaller(source).EnsureEmbedded(target, platform::Clock::Now());
    QStringList counts = QueryDirectly(target, granted);
    ASSERT_EQ(counts.size(), 2);
    EXPECT_NE(counts[0], u"0"_s);
    EXPECT_EQ(counts[1], counts[0]) << "every user may change entries, as before";

    RunDirectly(target,
                { u"DELETE FROM bo_user_right WHERE right_name = 'edit_entries' "
                  "AND user_code = 'U0003'"_s });
    WriteFile(source + u"/operations/ping.sql"_s, "SELECT 'pong, a later version' AS reply");
    BackOfficeInstaller(source).EnsureEmbedded(target, platform::Clock::Now());
    counts = QueryDirectly(target, granted);
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts[1].toInt(), counts[0].toInt() - 1) << "the right taken away stays so";
}

TEST_F(EmbeddedBackOfficeTest, OperationNames_AreTheFileBaseNames)
{
    const QStringList names = BackOfficeInstaller().OperationNames();
    EXPECT_TRUE(names.contains(u"ping"_s)) << names.join(u", ").toStdString();
    EXPECT_TRUE(names.contains(u"organisation_get"_s));
}

// A file that cannot be opened yields a marker instead of a failure, because the snapshot in the
// parameterised test is also taken when a case has put nothing at the target.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Runs statements straight on an SQLite file, outside the back-office layer.
void RunDirectly(const QString &path, const QStringList &statements)
{
    // One fixed name serves all calls, since they never nest and the connection is removed at the
    // end.
    const QString name = u"direct"_s;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        database.setDatabaseName(path);
        // A failed assertion leaves this helper but not its caller, which has to look for fatal
        // failures itself.
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        for (const QString &statement : statements) {
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        // The query is released first, then the database is closed, and the block ends the last
        // handle before the connection is removed by name.
        query = QSqlQuery();
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The cells of the first row `select` gives, as texts.
QStringList QueryDirectly(const QString &path, const QString &select)
{
    const QString name = u"direct-query"_s;
    QStringList cells;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        database.setDatabaseName(path);
        EXPECT_TRUE(database.open());
        QSqlQuery query(database);
        EXPECT_TRUE(query.exec(select) && query.next()) << select.toStdString();
        for (int column = 0; column < query.record().count(); ++column) {
            cells.append(query.value(column).toString());
        }
        query = QSqlQuery();
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return cells;
}

// Dates a file `seconds` before the clock's now, which is what the check is given: the file
// system's own clock may be another (a test that sets the clock, or a preloaded one).
void SetAge(const QString &path, int seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(platform::Clock::NowUtc().addSecs(-seconds),
                                 QFileDevice::FileModificationTime));
}

// A real back office that also holds an operation that writes.
void MakeBackOffice(const QString &target)
{
    brenlow::EnsureEmbeddedBackOffice(target, platform::Clock::Now());
    BackOfficeConnections::Reset();
    RunDirectly(target,
                { u"INSERT INTO bo_operation (name, sql) VALUES ('rename_organisation', "
                  "'UPDATE bo_organisation SET name = name')"_s });
}

// A made back office cut to `keep` bytes of its size (negative: that many fewer bytes).
void Truncated(const QString &target, qint64 keep)
{
    // The last connection to close has put the whole log into the file; its header still says
    // write-ahead logging.
    MakeBackOffice(target);
    const QByteArray content = ReadFile(target);
    WriteFile(target, content.left(keep >= 0 ? keep : content.size() + keep));
}

// The lock another client holds on the back office it builds at this moment.
int buildingLock = -1;

void HoldBuildingLock(const QString &path)
{
    buildingLock = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(buildingLock, 0);
    ASSERT_EQ(::flock(buildingLock, LOCK_EX | LOCK_NB), 0);
}

// What lies in the embedded back office's place at start.
struct EmbeddedFileCase
{
    // Becomes part of the GoogleTest name, so it must be unique and use letters, digits and
    // underscores.
    const char *name;
    void (*prepare)(const QString &target);
    // Words of the refusal; none when the file is used.
    const char *refusal;
    // The state the installer must report. Refused cases leave it value-initialised, and the test
    // returns before reading it.
    BackOfficeInstaller::EmbeddedState used;
};

const EmbeddedFileCase EmbeddedFileCases[] = {
    { "empty_file",
      [](const QString &target) { WriteFile(target, QByteArray()); },
      "is empty",
      {} },
    { "garbage_bytes",
      [](const QString &target) {
          // 36 bytes repeated 200 times make 7200, well beyond SQLite's 100-byte header, so the
          // content and not the length gives the file away.
          WriteFile(target, QByteArray("These are my notes, not a database.\n").repeated(200));
      },
      "not an SQLite database",
      {} },
    { "sqlite_without_operations",
      [](const QString &target) {
          // SQLite takes an empty file for an empty database, so the statements that follow turn
          // it into a genuine one that merely lacks the expected table.
          WriteFile(target, QByteArray());
          RunDirectly(
              target,
              { u"CREATE TABLE unrelated (id INTEGER)"_s, u"INSERT INTO unrelated VALUES (1)"_s });
      },
      "no operations table (bo_operation)",
      {} },
    { "flipped_bytes",
      [](const QString &target) {
          MakeBackOffice(target);
          // The head of the second page, a table's root: the file still opens.
          QByteArray content = ReadFile(target);
          // With pages of 4096 bytes the second page starts at offset 4096. Bytes 4096 to 4111 get
          // all their bits inverted, 0x0D becoming 0xF2 for example, while the header on the first
          // page stays intact.
          for (int i = 4096; i < 4096 + 16; ++i) {
              content[i] = char(~content[i]);
          }
          WriteFile(target, content);
      },
      "damaged",
      {} },
    { "truncated_to_its_header", [](const QString &target) { Truncated(target, 60); }, "", {} },
    { "truncated_to_one_page", [](const QString &target) { Truncated(target, 4096); }, "", {} },
    { "truncated_to_half",
      [](const QString &target) { Truncated(target, QFileInfo(target).size() / 2); },
      "",
      {} },
    { "truncated_by_its_last_page",
      [](const QString &target) { Truncated(target, -4096); },
      "",
      {} },
    { "read_only_file",
      [](const QString &target) {
          MakeBackOffice(target);
          ASSERT_TRUE(QFile::setPermissions(
              target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
      },
      nullptr, BackOfficeInstaller::EmbeddedState::ReadOnly },
    // Interrupted first starts, an hour and a moment ago, and another client that builds its
    // back office right now (it holds its file's lock).
    { "stale_temporary_files",
      [](const QString &target) {
          for (const QString &suffix : { u".Ab3xZ9.part"_s, u".Ab3xZ9.part-journal"_s }) {
              WriteFile(target + suffix, "left over");
              SetAge(target + suffix, 3600);
          }
          for (const QString &suffix : { u".Zz9Yy8.part"_s, u".Zz9Yy8.part-journal"_s }) {
              WriteFile(target + suffix, "killed a moment ago");
              SetAge(target + suffix, 0);
          }
          // A journal whose file is gone, and a name that is not the installer's.
          WriteFile(target + u".Jk4Lm5.part-journal"_s, "orphan");
          WriteFile(target + u".notes.part"_s, "someone else's");
          WriteFile(target + u".Qm7Kp2.part"_s, "being built");
          SetAge(target + u".Qm7Kp2.part"_s, 0);
          HoldBuildingLock(target + u".Qm7Kp2.part"_s);
      },
      nullptr, BackOfficeInstaller::EmbeddedState::Created },
};

class EmbeddedFileTest : public EmbeddedBackOfficeTest,
                         public ::testing::WithParamInterface<EmbeddedFileCase>
{
protected:
    void TearDown() override
    {
        if (buildingLock >= 0) {
            ::close(buildingLock);
            buildingLock = -1;
        }
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        EmbeddedBackOfficeTest::TearDown();
    }
};

// A file that is not a complete back office is refused, saying which file and what to do, and
// is left exactly as it was; a read-only one is used for reading; leftovers of an interrupted
// start go.
TEST_P(EmbeddedFileTest, IsCheckedBeforeItIsUsed)
{
    const EmbeddedFileCase &file = GetParam();
    file.prepare(target);
    if (testing::Test::HasFatalFailure()) {
        return;
    }
    const QByteArray before = ReadFile(target);
    const QStringList entriesBefore = DataFolderEntries();
    if (file.refusal != nullptr) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                brenlow::EnsureEmbeddedBackOffice(target, platform::Clock::Now());
                ADD_FAILURE() << "the file was used";
            } catch (const BackOfficeError &error) {
                const std::string text = error.what();
                EXPECT_NE(text.find(file.refusal), std::string::npos) << text;
                EXPECT_NE(text.find("move " + target.toStdString() + " away"), std::string::npos)
                    << text;
            }
        }
        EXPECT_EQ(ReadFile(target), before);
        // The check wrote nothing beside the file (no -wal, no -shm).
        EXPECT_EQ(DataFolderEntries().join(u", ").toStdString(),
                  entriesBefore.join(u", ").toStdString());
        return;
    }

    EXPECT_EQ(brenlow::EnsureEmbeddedBackOffice(target, platform::Clock::Now()), file.used);
    BackOfficeConnections::Configure(target);
    EXPECT_EQ(RunText(u"ping"_s, u"reply"_s), u"pong");
    BackOfficeRequest signIn;
    signIn.OperationName = u"sign_in"_s;
    signIn.Parameters.Add(u"user"_s, "demo").Add(u"scope"_s, "HQ").Add(u"password"_s, "wrong");
    const brenlow::ResultTable rows = signIn.Execute();
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Text(0, u"password"), u"");

    if (file.used == BackOfficeInstaller::EmbeddedState::ReadOnly) {
        BackOfficeRequest write;
        write.OperationName = u"rename_organisation"_s;
        try {
            write.Execute();
            ADD_FAILURE() << "a read-only file was written";
        } catch (const BackOfficeError &error) {
            EXPECT_TRUE(error.Message().contains(u"read-only")) << error.what();
            EXPECT_FALSE(error.Message().contains(u"not an SQLite database")) << error.what();
        }
        BackOfficeConnections::Reset();
        EXPECT_EQ(ReadFile(target), before);
    } else {
        BackOfficeConnections::Reset();
        EXPECT_EQ(DataFolderEntries().join(u", ").toStdString(),
                  "backoffice.sqlite, backoffice.sqlite.notes.part, "
                  "backoffice.sqlite.Qm7Kp2.part");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmbeddedFileTest, ::testing::ValuesIn(EmbeddedFileCases),
                         [](const ::testing::TestParamInfo<EmbeddedFileCase> &info) {
                             return std::string(info.param.name);
                         });

// Uses the shared engine fixture, whose `BackOffice()` is already installed and configured when a
// test starts.
class BackOfficeInstallTest : public testing_support::BackOfficeEngineTest
{
};

// Installing again over an installed back office, demo data included, must succeed: the
// schema and demo files are written to run again.
TEST_P(BackOfficeInstallTest, InstallAgain_IsHarmless)
{
    BackOffice().AddOperation(u"ping"_s, u"SELECT 'stale' AS reply"_s);
    BackOfficeInstaller().Install(BackOffice().Url(), true, platform::Clock::Today());
    BackOfficeRequest request;
    request.OperationName = u"ping"_s;
    EXPECT_EQ(request.Execute().Text(0, u"reply"), u"pong");
    request.OperationName = u"organisation_get"_s;
    EXPECT_EQ(request.Execute().RowCount(), 1);
}

// Every operation file ends up in bo_operation under its base name.
TEST_P(BackOfficeInstallTest, EveryOperation_IsStored)
{
    const QStringList names = BackOfficeInstaller().OperationNames();
    // Without this check an empty list would let the loop at the end pass without comparing
    // anything.
    ASSERT_FALSE(names.isEmpty());
    // The query is itself stored as an operation, so the table holds at least one name with no
    // file behind it. That is why the names are tested for containment and not for equality.
    BackOffice().AddOperation(u"operation_names"_s,
                              u"SELECT name FROM bo_operation ORDER BY name"_s);
    BackOfficeRequest request;
    request.OperationName = u"operation_names"_s;
    const brenlow::ResultTable stored = request.Execute();
    QStringList storedNames;
    for (int row = 0; row < stored.RowCount(); ++row) {
        storedNames.append(stored.Text(row, u"name"));
    }
    for (const QString &name : names) {
        EXPECT_TRUE(storedNames.contains(name)) << name.toStdString();
    }
}

// The back office's date function, on both engines, for texts and for timestamp columns.
TEST_P(BackOfficeInstallTest, MoveDay_MovesTheDateAndKeepsTheRest)
{
    BackOffice().RunSql(u"CREATE TABLE test_stamps (at TIMESTAMP)"_s);
    BackOffice().RunSql(u"INSERT INTO test_stamps (at) VALUES ('2028-02-28 23:55:00')"_s);
    struct Case
    {
        const char *name;
        QString value; // what SELECT gives as `moved`
        QString moved;
    };
    const Case cases[] {
        { "into a leap day", u"bo_move_day('2028-02-28 23:55:00', 1) AS moved"_s,
          u"2028-02-29 23:55:00"_s },
        { "over the year's end", u"bo_move_day('2027-12-31', 1) AS moved"_s, u"2028-01-01"_s },
        { "a leap day a year on", u"bo_move_day('2028-02-29 12:00:00', 365) AS moved"_s,
          u"2029-02-28 12:00:00"_s },
        { "back into last year", u"bo_move_day('2027-01-01 00:05:00', -1) AS moved"_s,
          u"2026-12-31 00:05:00"_s },
        { "not set stays", u"bo_move_day('1900-01-01 00:00:00', 30) AS moved"_s,
          u"1900-01-01 00:00:00"_s },
        { "empty stays", u"bo_move_day('', 30) AS moved"_s, QString() },
        { "no date stays", u"bo_move_day('soon', 30) AS moved"_s, u"soon"_s },
        { "null stays null", u"COALESCE(bo_move_day(NULL, 30), 'null') AS moved"_s, u"null"_s },
        { "a timestamp column", u"CAST(bo_move_day(at, 2) AS TEXT) AS moved FROM test_stamps"_s,
          u"2028-03-01 23:55:00"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BackOffice().AddOperation(u"test_move_day"_s, u"SELECT "_s + c.value);
        BackOfficeRequest request;
        request.OperationName = u"test_move_day"_s;
        EXPECT_EQ(request.Execute().Text(0, 0), c.moved);
    }
}

BACKOFFICE_ENGINE_TEST_SUITE(BackOfficeInstallTest);

} // namespace
