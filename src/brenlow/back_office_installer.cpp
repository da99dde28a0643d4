#include "back_office_installer.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_url.h"
#include "brenlow/detail/connection.h"
#include "brenlow/detail/day_functions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brenlow {

struct BackOfficeInstaller::Files
{
    QString schema;
    std::vector<std::pair<QString, QString>> operations; // name, SQL
    std::vector<std::pair<QString, QString>> demo; // file name, SQL
    // What moves the demo organisation's dates to another day; empty without such a file.
    QString demoMove;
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
    // Filtered by hand: a name filter is a regular expression, and the first of a process costs
    // it the pattern compiler, at every start.
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    files.removeIf([](const QFileInfo &file) {
        return !file.fileName().endsWith(u".sql", Qt::CaseInsensitive);
    });
    return files;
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

// The temporary name of a back office being built beside `target`; QTemporaryFile fills in the
// six characters.
QString TemporaryTemplate(const QString &target)
{
    return target + QStringLiteral(".XXXXXX.part");
}

// A first start that was cut short leaves its temporary file behind. A client that builds its
// back office holds a lock on its temporary file until it is done (BuildLock), so a file that
// can be locked is left over; so is one this old, from a client that took no lock.
constexpr qint64 StaleTemporaryFileSeconds = 5 * 60;

// An exclusive lock on a temporary file for as long as it is built. The lock is the kernel's
// (flock): it goes with the process, however that ends, and SQLite's own locks are of another
// kind and never meet it.
class BuildLock
{
public:
    explicit BuildLock(const QString &path)
        : descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    ~BuildLock()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    BuildLock(const BuildLock &) = delete;
    BuildLock &operator=(const BuildLock &) = delete;

    bool IsHeld() const { return descriptor >= 0; }

private:
    int descriptor = -1;
};

// The part of `name` after `target` (".XXXXXX.part", six ASCII letters or digits) when `name`
// is a temporary file of TemporaryTemplate(target) or a journal SQLite left beside one; empty
// for any other name. Read by hand rather than by a regular expression: this runs at every
// start, and the first regular expression of a process costs it the pattern compiler.
QString TemporaryPartOf(const QString &name, const QString &target)
{
    // A dot, the six characters, then ".part".
    constexpr qsizetype PartLength = 12;
    if (!name.startsWith(target)) {
        return {};
    }
    const QStringView rest = QStringView(name).mid(target.size());
    if (rest.size() < PartLength || rest.at(0) != u'.' || rest.mid(7, 5) != u".part") {
        return {};
    }
    for (const QChar character : rest.mid(1, 6)) {
        const char16_t c = character.unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) {
            return {};
        }
    }
    const QStringView journal = rest.mid(PartLength);
    if (!journal.isEmpty() && journal != u"-journal" && journal != u"-wal" && journal != u"-shm") {
        return {};
    }
    return rest.left(PartLength).toString();
}

void RemoveStaleTemporaryFiles(const QString &target, const QDateTime &now)
{
    const QFileInfo targetFile(target);
    const QDateTime before = now.addSecs(-StaleTemporaryFileSeconds);
    const QDir folder = targetFile.absoluteDir();
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // The temporary file and the journal SQLite may have left beside it; nothing else.
        const QString part = TemporaryPartOf(entry.fileName(), targetFile.fileName());
        if (part.isEmpty()) {
            continue;
        }
        const QString base = folder.filePath(targetFile.fileName() + part);
        // The lock is on the temporary file itself; a journal goes with it, or alone when
        // the temporary file is gone.
        bool stale = entry.lastModified() < before || !QFileInfo::exists(base);
        if (!stale) {
            const BuildLock probe(base);
            stale = probe.IsHeld();
        }
        if (stale) {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

QString MoveAwayAdvice(const QString &path)
{
    return QStringLiteral("; move %1 away (or delete it) and start again to have a new back "
                          "office with the demo organisation made")
        .arg(QDir::toNativeSeparators(path));
}

// An embedded back office is used only when it is a complete one. A file that is empty, not a
// database, damaged or without operations is refused as it is: filling it with the schema would
// make a back office that nobody can sign in to, and writing to a damaged one spreads the damage.
// The check only reads, on a read-only connection.
void CheckEmbedded(const QString &path)
{
    const QString location = SqliteAddress(path).Location();
    if (QFileInfo(path).size() == 0) {
        Fail(QStringLiteral("the back-office file is empty, so it is not a back office")
                 + MoveAwayAdvice(path),
             location);
    }
    std::optional<detail::Connection> connection;
    try {
        connection.emplace(SqliteAddress(path), detail::Connection::OpenMode::ReadOnly);
    } catch (const BackOfficeError &error) {
        // SQLite writes beside a file in WAL mode even to read it, which a read-only folder
        // does not allow.
        const QString folder = QFileInfo(path).absolutePath();
        const QString advice = detail::IsReadOnlyFile(path) && !QFileInfo(folder).isWritable()
            ? QStringLiteral("; make %1 and its folder writable, or move it away and start "
                             "again to have a new back office with the demo organisation made")
                  .arg(QDir::toNativeSeparators(path))
            : MoveAwayAdvice(path);
        throw BackOfficeError(QString(), error.Message() + advice, location);
    }
    const QString findings = connection->QuickCheck();
    if (!findings.isEmpty()) {
        Fail(QStringLiteral("the back-office file is damaged (SQLite's quick check: %1)")
                     .arg(findings)
                 + MoveAwayAdvice(path),
             location);
    }
    if (!connection->HasOperationTable()) {
        Fail(QStringLiteral("the file is not a complete back office: it has no operations table "
                            "(bo_operation)")
                 + MoveAwayAdvice(path),
             location);
    }
}

// The schema and operations an embedded back office was last brought up to date with, kept in
// the file's header (SQLite's user_version). A start with the same files skips the update, which
// would rewrite every operation and wait for the disk at each start; files that differ in any
// byte (another version of the client) give another number and update it.
int Fingerprint(const QString &schema, const std::vector<std::pair<QString, QString>> &operations)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(schema.toUtf8());
    for (const auto &[name, sql] : operations) {
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(sql.toUtf8());
    }
    const QByteArray digest = hash.result();
    quint32 value = 0;
    std::memcpy(&value, digest.constData(), sizeof value);
    // Positive and never 0, the number of a file that no client has brought up to date.
    return static_cast<int>((value & 0x7fffffffU) | 1U);
}

const QString DemoMoveFile = QStringLiteral("demo_move_forward.sql");

// Moves the demo organisation's rows from the day they are dated on (bo_demo) to `today`,
// inside whatever transaction is open. A back office without a demo day (no demo, or one made
// before its demo moved) is left alone.
void MoveDemo(detail::Connection &connection, const QString &moveSql, const QDate &today)
{
    if (moveSql.isEmpty() || !today.isValid()) {
        return;
    }
    const ResultTable day = connection.RunScript(QStringLiteral("SELECT demo_day FROM bo_demo"),
                                                 BackOfficeParameters(), DemoMoveFile);
    if (day.RowCount() == 0) {
        return;
    }
    const QDate from = QDate::fromString(day.Text(0, 0), Qt::ISODate);
    if (!from.isValid() || from == today) {
        return;
    }
    BackOfficeParameters parameters;
    parameters.Add(QStringLiteral("from_day"), from.toString(Qt::ISODate))
        .Add(QStringLiteral("to_day"), today.toString(Qt::ISODate))
        .Add(QStringLiteral("days"), qint32(from.daysTo(today)));
    connection.RunScript(moveSql, parameters, DemoMoveFile);
}

// The demo of an embedded back office follows the days it is started on. It is a convenience:
// when it cannot move, the demo keeps its days and the start goes on.
void MoveEmbeddedDemo(detail::Connection &connection, const QString &moveSql, const QDate &today)
{
    try {
        connection.Begin(DemoMoveFile);
        try {
            MoveDemo(connection, moveSql, today);
            connection.Commit(DemoMoveFile);
        } catch (...) {
            connection.RollbackQuietly();
            throw;
        }
    } catch (const BackOfficeError &error) {
        qWarning().noquote() << QStringLiteral("The demo's dates stay as they are: %1")
                                    .arg(QString::fromUtf8(error.what()));
    }
}

// Schema, operations and, when given, demo data dated on `today`, all or nothing.
void InstallInto(detail::Connection &connection, const BackOfficeInstaller::Files &files,
                 bool withDemo, const QDate &today)
{
    connection.Begin(QString());
    try {
        if (!connection.Url().IsSqlite()) {
            // SQLite gets these from brenlow on every connection.
            connection.RunScript(detail::PostgreSqlDayFunctions(),
                                 QStringLiteral("date functions"));
        }
        connection.RunScript(files.schema, QStringLiteral("schema.sql"));
        for (const auto &[name, sql] : files.operations) {
            connection.StoreOperation(name, sql);
        }
        if (withDemo) {
            for (const auto &[fileName, sql] : files.demo) {
                connection.RunScript(sql, QStringLiteral("demo/") + fileName);
            }
            MoveDemo(connection, files.demoMove, today);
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
    if (const QString move = source + u'/' + DemoMoveFile; QFileInfo::exists(move)) {
        files.demoMove = ReadText(move);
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

void BackOfficeInstaller::Install(const QString &url, bool withDemo, const QDate &today) const
{
    Install(BackOfficeUrl::Parse(url), withDemo, today);
}

void BackOfficeInstaller::Install(const BackOfficeUrl &address, bool withDemo,
                                  const QDate &today) const
{
    const Files files = Read(withDemo);
    if (address.IsSqlite() && !QFileInfo::exists(address.FilePath)) {
        CreateSqliteFile(address.FilePath, files, withDemo, today);
    } else {
        detail::Connection connection(address);
        InstallInto(connection, files, withDemo, today);
    }
    BackOfficeConnections::Invalidate();
}

void BackOfficeInstaller::CreateSqliteFile(const QString &filePath, const Files &files,
                                           bool withDemo, const QDate &today) const
{
    const QFileInfo target(filePath);
    const QString location = QStringLiteral("SQLite ") + QDir::toNativeSeparators(filePath);
    if (!QDir().mkpath(target.absolutePath())) {
        Fail(QStringLiteral("cannot create the folder %1")
                 .arg(QDir::toNativeSeparators(target.absolutePath())),
             location);
    }
    QString temporaryPath;
    std::optional<BuildLock> building;
    {
        QTemporaryFile temporary(TemporaryTemplate(target.absoluteFilePath()));
        temporary.setAutoRemove(false);
        if (!temporary.open()) {
            Fail(QStringLiteral("cannot create a file in %1: %2")
                     .arg(QDir::toNativeSeparators(target.absolutePath()), temporary.errorString()),
                 location);
        }
        temporaryPath = temporary.fileName();
        // Taken before the file is closed, so that another start never finds it unlocked.
        building.emplace(temporaryPath);
    }
    try {
        {
            detail::Connection connection(SqliteAddress(temporaryPath),
                                          detail::Connection::OpenMode::CreateFile);
            InstallInto(connection, files, withDemo, today);
            connection.SetUserVersion(Fingerprint(files.schema, files.operations));
        } // closed here, so that no journal is left beside the file
        if (!QFile::rename(temporaryPath, target.absoluteFilePath())) {
            RemoveSqliteFiles(temporaryPath);
            if (QFileInfo::exists(target.absoluteFilePath())) {
                // Another client built it meanwhile; bring that one up to date instead.
                detail::Connection connection(SqliteAddress(target.absoluteFilePath()));
                InstallInto(connection, files, false, today);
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

BackOfficeInstaller::EmbeddedState BackOfficeInstaller::EnsureEmbedded(const QString &filePath,
                                                                       const QDateTime &now) const
{
    const QString path = QFileInfo(filePath).absoluteFilePath();
    RemoveStaleTemporaryFiles(path, now);
    EmbeddedState state = EmbeddedState::Updated;
    if (!QFileInfo::exists(filePath)) {
        CreateSqliteFile(filePath, Read(true), true, now.date());
        state = EmbeddedState::Created;
    } else {
        CheckEmbedded(path);
        if (detail::IsReadOnlyFile(path)) {
            // Used as it is: its operations stay those it has.
            state = EmbeddedState::ReadOnly;
        } else {
            const Files files = Read(false);
            const int fingerprint = Fingerprint(files.schema, files.operations);
            detail::Connection connection(SqliteAddress(path));
            if (connection.UserVersion() != fingerprint) {
                InstallInto(connection, files, false, now.date());
                connection.SetUserVersion(fingerprint);
            }
            MoveEmbeddedDemo(connection, files.demoMove, now.date());
        }
    }
    BackOfficeConnections::Invalidate();
    return state;
}

BackOfficeInstaller::EmbeddedState EnsureEmbeddedBackOffice(const QString &filePath,
                                                            const QDateTime &now)
{
    return BackOfficeInstaller().EnsureEmbedded(filePath, now);
}

} // namespace brenlow
