#include "backoffice_resources.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_request.h"
#include "support/backoffice_fixture.h"
#include "support/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeConnections;
using brenlow::BackOfficeError;
using brenlow::BackOfficeInstaller;
using brenlow::BackOfficeRequest;
using testing_support::WriteFile;

QString RunText(const QString &operation, const QString &column)
{
    BackOfficeRequest request;
    request.OperationName = operation;
    const brenlow::ResultTable table = request.Execute();
    return table.IsEmpty() ? QStringLiteral("(no rows)") : table.Text(0, column);
}

class EmbeddedBackOfficeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBackOfficeResources();
        ASSERT_TRUE(folder.isValid());
        target = folder.filePath(u"data/backoffice.sqlite"_s);
    }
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
            WriteFile(copy + path.mid(BackOfficeInstaller::BuiltInSource().size()), in.readAll());
        }
        return copy;
    }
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
    brenlow::EnsureEmbeddedBackOffice(target);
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

TEST_F(EmbeddedBackOfficeTest, FailedInstall_LeavesNothingBehind)
{
    const QString source = CopyOfBuiltInFiles();
    WriteFile(source + u"/demo/99_broken.sql"_s, "INSERT INTO no_such_table VALUES (1);");
    try {
        BackOfficeInstaller(source).EnsureEmbedded(target);
        FAIL() << "no error";
    } catch (const BackOfficeError &error) {
        EXPECT_TRUE(error.Message().contains(u"demo/99_broken.sql")) << error.what();
        EXPECT_EQ(error.Location(), u"SQLite "_s + target);
    }
    EXPECT_EQ(DataFolderEntries(), QStringList());
}

TEST_F(EmbeddedBackOfficeTest, MissingSourceFiles_FailWithoutCreatingTheFile)
{
    EXPECT_THROW(BackOfficeInstaller(folder.filePath(u"nowhere"_s)).EnsureEmbedded(target),
                 BackOfficeError);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(EmbeddedBackOfficeTest, ExistingFile_GetsNewOperationsButNoDemoData)
{
    brenlow::EnsureEmbeddedBackOffice(target);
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
    BackOfficeInstaller(source).EnsureEmbedded(target);

    BackOfficeConnections::Configure(target);
    EXPECT_EQ(RunText(u"ping"_s, u"reply"_s), u"pong");
    EXPECT_EQ(RunText(u"added_later"_s, u"reply"_s), u"new");
    EXPECT_EQ(RunText(u"organisation_get"_s, u"name"_s), u"(no rows)");
}

TEST_F(EmbeddedBackOfficeTest, OperationNames_AreTheFileBaseNames)
{
    const QStringList names = BackOfficeInstaller().OperationNames();
    EXPECT_TRUE(names.contains(u"ping"_s)) << names.join(u", ").toStdString();
    EXPECT_TRUE(names.contains(u"organisation_get"_s));
}

class BackOfficeInstallTest : public testing_support::BackOfficeEngineTest
{
};

// Installing again over an installed back office, demo data included, must succeed: the
// schema and demo files are written to run again.
TEST_P(BackOfficeInstallTest, InstallAgain_IsHarmless)
{
    BackOffice().AddOperation(u"ping"_s, u"SELECT 'stale' AS reply"_s);
    BackOfficeInstaller().Install(BackOffice().Url(), true);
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
    ASSERT_FALSE(names.isEmpty());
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

BACKOFFICE_ENGINE_TEST_SUITE(BackOfficeInstallTest);

} // namespace
