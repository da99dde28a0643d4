#include "back_office_installer.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_url.h"
#include "brenlow/detail/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <utility>
#include <vector>

namespace brenlow {

struct BackOfficeInstaller::Files
{
    QString schema;
    std::vector<std::pair<QString, QString>> operations; // name, SQL
    std::vector<std::pair<QString, QString>> demo; // file name, SQL
};

namespace {

[[noreturn]] void Fail(const QString &message, const QString &location)
{
    throw BackOfficeError(QString(), message, location);
}

QString ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot read %1: %2")
                 .arg(QDir::toNativeSeparators(path), file.errorString()),
             QString());
    }
    return QString::fromUtf8(file.readAll());
}

QFileInfoList SqlFiles(const QString &folder)
{
    return QDir(folder).entryInfoList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name);
}

BackOfficeUrl SqliteAddress(const QString &filePath)
{
    BackOfficeUrl address;
    address.FilePath = filePath;
    return address;
}

void RemoveSqliteFiles(const QString &path)
{
    for (const QString &suffix : { QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                   QStringLiteral("-shm") }) {
        QFile::remove(path + suffix);
    }
}

// Schema, operations and, when given, demo data, all or nothing.
void InstallInto(detail::Connection &connection, const QString &schema,
                 const std::vector<std::pair<QString, QString>> &operations,
                 const std::vector<std::pair<QString, QString>> &demo)
{
    connection.Begin(QString());
    try {
        connection.RunScript(schema, QStringLiteral("schema.sql"));
        for (const auto &[name, sql] : operations) {
            connection.StoreOperation(name, sql);
        }
        for (const auto &[fileName, sql] : demo) {
            connection.RunScript(sql, QStringLiteral("demo/") + fileName);
        }
        connection.Commit(QString());
    } catch (...) {
        connection.RollbackQuietly();
        throw;
    }
}

} // namespace

BackOfficeInstaller::BackOfficeInstaller(QString sourceFolder)
    : source(std::move(sourceFolder))
{
}

BackOfficeInstaller::Files BackOfficeInstaller::Read(bool withDemo) const
{
    const QString schemaPath = source + QStringLiteral("/schema.sql");
    if (!QFileInfo::exists(schemaPath)) {
        Fail(QStringLiteral("the back-office files are missing (no %1)")
                 .arg(QDir::toNativeSeparators(schemaPath)),
             QString());
    }
    Files files;
    files.schema = ReadText(schemaPath);
    for (const QFileInfo &file : SqlFiles(source + QStringLiteral("/operations"))) {
        files.operations.emplace_back(file.completeBaseName(), ReadText(file.filePath()));
    }
    if (withDemo) {
        for (const QFileInfo &file : SqlFiles(source + QStringLiteral("/demo"))) {
            files.demo.emplace_back(file.fileName(), ReadText(file.filePath()));
        }
    }
    return files;
}

QStringList BackOfficeInstaller::OperationNames() const
{
    QStringList names;
    for (const QFileInfo &file : SqlFiles(source + QStringLiteral("/operations"))) {
        names.append(file.completeBaseName());
    }
    names.sort();
    return names;
}

QString BackOfficeInstaller::DefaultEmbeddedFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/backoffice.sqlite");
}

void BackOfficeInstaller::Install(const QString &url, bool withDemo) const
{
    const BackOfficeUrl address = BackOfficeUrl::Parse(url);
    const Files files = Read(withDemo);
    if (address.IsSqlite() && !QFileInfo::exists(address.FilePath)) {
        CreateSqliteFile(address.FilePath, files);
    } else {
        detail::Connection connection(address);
        InstallInto(connection, files.schema, files.operations, files.demo);
    }
    BackOfficeConnections::Invalidate();
}

void BackOfficeInstaller::CreateSqliteFile(const QString &filePath, const Files &files) const
{
    const QFileInfo target(filePath);
    const QString location = QStringLiteral("SQLite ") + QDir::toNativeSeparators(filePath);
    if (!QDir().mkpath(target.absolutePath())) {
        Fail(QStringLiteral("cannot create the folder %1")
                 .arg(QDir::toNativeSeparators(target.absolutePath())),
             location);
    }
    QString temporaryPath;
    {
        QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));
        temporary.setAutoRemove(false);
        if (!temporary.open()) {
            Fail(QStringLiteral("cannot create a file in %1: %2")
                     .arg(QDir::toNativeSeparators(target.absolutePath()), temporary.errorString()),
                 location);
        }
        temporaryPath = temporary.fileName();
    }
    try {
        {
            detail::Connection connection(SqliteAddress(temporaryPath),
                                          detail::Connection::OpenMode::CreateFile);
            InstallInto(connection, files.schema, files.operations, files.demo);
        } // closed here, so that no journal is left beside the file
        if (!QFile::rename(temporaryPath, target.absoluteFilePath())) {
            RemoveSqliteFiles(temporaryPath);
            if (QFileInfo::exists(target.absoluteFilePath())) {
                // Another client built it meanwhile; bring that one up to date instead.
                detail::Connection connection(SqliteAddress(target.absoluteFilePath()));
                InstallInto(connection, files.schema, files.operations, {});
                return;
            }
            Fail(QStringLiteral("cannot move the new back office into place"), location);
        }
    } catch (const BackOfficeError &error) {
        RemoveSqliteFiles(temporaryPath);
        // Reported against the file that was asked for, not the temporary one.
        throw BackOfficeError(error.OperationName(), error.Message(), location);
    } catch (...) {
        RemoveSqliteFiles(temporaryPath);
        throw;
    }
    // WAL lets readers go on while a request writes. It is switched on only now: a WAL file
    // left beside the temporary name would not have followed the rename.
    detail::Connection connection(SqliteAddress(target.absoluteFilePath()));
    connection.RunScript(QStringLiteral("PRAGMA journal_mode = WAL"),
                         QStringLiteral("journal mode"));
}

void BackOfficeInstaller::EnsureEmbedded(const QString &filePath) const
{
    if (!QFileInfo::exists(filePath)) {
        CreateSqliteFile(filePath, Read(true));
    } else {
        const Files files = Read(false);
        detail::Connection connection(SqliteAddress(QFileInfo(filePath).absoluteFilePath()));
        InstallInto(connection, files.schema, files.operations, {});
    }
    BackOfficeConnections::Invalidate();
}

void EnsureEmbeddedBackOffice(const QString &filePath)
{
    BackOfficeInstaller().EnsureEmbedded(filePath);
}

} // namespace brenlow
