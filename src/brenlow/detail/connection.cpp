#include "connection.h"

#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "brenlow/detail/day_functions.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace brenlow::detail {

namespace {

// Two clients (or two threads) on one SQLite file wait this long for each other's writes
// instead of failing at once.
constexpr int SqliteBusyTimeoutMs = 5000;
// A long-lived client still must not keep every statement it ever ran prepared.
constexpr qsizetype MaxPreparedQueries = 2000;

QString NextConnectionName()
{
    static std::atomic<quint64> counter { 0 };
    return QStringLiteral("brenlow-") + QString::number(++counter);
}

// SQLite's primary result codes (its extended codes keep them in the low byte).
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

int SqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

QString DatabaseErrorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty()) {
        text = driver;
    } else if (!driver.isEmpty() && !text.contains(driver)) {
        text += QStringLiteral(" (") + driver + u')';
    }
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

// libpq repeats parts of the connection string when it cannot read them; those parts are left
// out, as they could hold the password, and the driver's own words stand for them.
QString ConnectErrorText(const QSqlError &error)
{
    const QString text = error.databaseText();
    if (text.contains(u"connection info string") || text.contains(u"connection option")) {
        const QString driver = error.driverText().trimmed();
        return (driver.isEmpty() ? QStringLiteral("Unable to connect") : driver)
            + QStringLiteral(" (the connection settings could not be read)");
    }
    return DatabaseErrorText(error);
}

// Text is bound as text even when empty: QtSql binds a null QString as NULL.
QVariant ToBindValue(const BackOfficeValue &value)
{
    return std::visit(
        [](const auto &v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                return v.isNull() ? QVariant(QStringLiteral("")) : QVariant(v);
            } else if constexpr (std::is_same_v<T, qint32>) {
                return QVariant(int(v));
            } else if constexpr (std::is_same_v<T, Decimal>) {
                return QVariant(v.Text());
            } else {
                return v.isNull() ? QVariant(QByteArray("", 0)) : QVariant(v);
            }
        },
        value);
}

// PostgreSQL NUMERIC arrives as exact text. A value a double holds exactly becomes a double, so
// that both engines give the same cell ("12.5", a JSON number); a longer one stays exact text,
// without the zeros that end its fraction.
QVariant FromNumericText(const QVariant &cell)
{
    if (cell.isNull() || cell.typeId() != QMetaType::QString) {
        return cell;
    }
    const QString text = cell.toString();
    QStringView digits(text);
    if (digits.contains(u'.')) {
        while (digits.endsWith(u'0')) {
            digits.chop(1);
        }
        if (digits.endsWith(u'.')) {
            digits.chop(1);
        }
    }
    int significant = 0;
    bool leading = true;
    for (QChar c : digits) {
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            if (leading && c == u'0') {
                continue;
            }
            leading = false;
            ++significant;
        } else if (c != u'.' && c != u'-') {
            return cell; // NaN and the like
        }
    }
    if (significant <= 15) {
        return digits.toDouble();
    }
    return digits.toString();
}

} // namespace

bool IsReadOnlyFile(const QString &path)
{
    const QFileInfo file(path);
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return file.exists() && (!file.isWritable() || (file.permissions() & anyWrite) == 0);
}

Connection::Connection(const BackOfficeUrl &address, OpenMode mode)
    : url(address)
    , location(address.Location())
    , name(NextConnectionName())
{
    if (url.IsSqlite() && mode != OpenMode::CreateFile && !QFileInfo(url.FilePath).isFile()) {
        // SQLite would create an empty file here and fail later with a puzzling message.
        Fail(QString(), QStringLiteral("the back-office database file does not exist"));
    }
    database = QSqlDatabase::addDatabase(url.DriverName(), name);
    if (!database.isValid()) {
        const QString driver = url.DriverName();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        Fail(QString(), QStringLiteral("the Qt SQL driver %1 is not installed").arg(driver));
    }
    if (url.IsSqlite()) {
        // A file that may not be written is opened for reading, so that what only reads (signing
        // in, the menus) still works and a write fails saying the file is read-only.
        readOnly = mode == OpenMode::ReadOnly
            || (mode == OpenMode::ExistingOnly && IsReadOnlyFile(url.FilePath));
        // A file that only is to be read, and that no one has open (no write-ahead log beside
        // it), is opened as immutable: SQLite then writes nothing beside it, not even the -wal
        // and -shm files that reading a file in WAL mode otherwise makes.
        const bool immutable =
            mode == OpenMode::ReadOnly && !QFileInfo::exists(url.FilePath + QStringLiteral("-wal"));
        database.setDatabaseName(
            immutable ? QUrl::fromLocalFile(url.FilePath).toString(QUrl::FullyEncoded)
                    + QStringLiteral("?immutable=1")
                      : url.FilePath);
        database.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(SqliteBusyTimeoutMs)
            + (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString())
            + (immutable ? QStringLiteral(";QSQLITE_OPEN_URI") : QString()));
    } else {
        database.setHostName(url.Host);
        database.setPort(url.Port);
        database.setDatabaseName(url.Database);
        database.setUserName(url.User);
        database.setPassword(url.Password);
        QStringList options = url.Options;
        // The bound holds for an address built in code too, not only for a parsed one.
        const int timeout =
            std::clamp(url.ConnectTimeoutSeconds, 1, BackOfficeUrl::MaxConnectTimeoutSeconds);
        options.prepend(QStringLiteral("connect_timeout=") + QString::number(timeout));
        database.setConnectOptions(options.join(u';'));
    }
    if (!database.open()) {
        const QString message = ConnectErrorText(database.lastError());
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        Fail(QString(), QStringLiteral("cannot connect: ") + message);
    }
    if (!url.IsSqlite()) {
        // Notices such as "already exists, skipping" are no news to a client; libpq would
        // print them on standard error.
        QSqlQuery quiet(database);
        quiet.exec(QStringLiteral("SET client_min_messages = warning"));
    }
    if (url.IsSqlite()) {
        // SQLite opens any file lazily; reading its catalogue finds a file that is not a
        // database now, with a clear message, rather than in the first operation.
        QSqlQuery check(database);
        if (!check.exec(QStringLiteral("PRAGMA foreign_keys = ON"))
            || !check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError error = check.lastError();
            check = QSqlQuery();
            database.close();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            const int code = SqliteCode(error);
            QString what = QStringLiteral("the file is not an SQLite database: ");
            if (code == SqliteCorrupt) {
                what = QStringLiteral("the back-office file is damaged: ");
            } else if (readOnly && code != SqliteNotADatabase) {
                what = QStringLiteral("the back-office file is read-only and cannot be read: ");
            }
            Fail(QString(), what + DatabaseErrorText(error));
        }
        if (!RegisterSqliteDayFunctions(database)) {
            check = QSqlQuery();
            database.close();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            Fail(QString(), QStringLiteral("SQLite refused the back office's date functions"));
        }
    }
}

Connection::~Connection()
{
    // Every query must go before the connection, or QtSql warns and the connection lingers.
    prepared.clear();
    unprepared.clear();
    operations.clear();
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void Connection::Fail(const QString &context, const QString &message) const
{
    throw BackOfficeError(context, message, location);
}

QString Connection::ErrorText(const QSqlError &error) const
{
    const QString text = DatabaseErrorText(error);
    if (readOnly && SqliteCode(error) == SqliteReadOnly) {
        return QStringLiteral("the back-office file is read-only, so nothing can be changed (")
            + text + u')';
    }
    return text;
}

void Connection::FailWith(const QString &context, const QString &what, const QSqlQuery &query) const
{
    Fail(context, what + ErrorText(query.lastError()));
}

bool Connection::HasOperationTable()
{
    const QStringList tables = database.tables(QSql::Tables);
    return std::any_of(tables.begin(), tables.end(), [](const QString &table) {
        return table.compare(u"bo_operation", Qt::CaseInsensitive) == 0
            || table.endsWith(u".bo_operation", Qt::CaseInsensitive);
    });
}

bool Connection::IsHealthy()
{
    QSqlQuery probe(database);
    return database.isOpen() && probe.exec(QStringLiteral("SELECT 1"));
}

QString Connection::QuickCheck()
{
    // The first few findings say enough; a badly damaged file has thousands.
    QSqlQuery check(database);
    if (!check.exec(QStringLiteral("PRAGMA quick_check(5)"))) {
        return DatabaseErrorText(check.lastError());
    }
    QStringList findings;
    while (check.next()) {
        // One row may hold several lines under a "*** in database main ***" heading.
        const QStringList lines = check.value(0).toString().split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (line != u"ok" && !line.startsWith(u"***")) {
                findings.append(line.trimmed());
            }
        }
    }
    if (check.lastError().isValid()) {
        findings.append(DatabaseErrorText(check.lastError()));
    }
    return findings.join(QStringLiteral("; "));
}

int Connection::UserVersion()
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        throw BackOfficeError(QString(), DatabaseErrorText(query.lastError()), location);
    }
    return query.value(0).toInt();
}

void Connection::SetUserVersion(int version)
{
    RunScript(QStringLiteral("PRAGMA user_version = %1").arg(version),
              QStringLiteral("user version"));
}

QSqlQuery &Connection::Prepared(const QString &text, const QString &context)
{
    auto found = prepared.constFind(text);
    if (found != prepared.constEnd()) {
        return **found;
    }
    auto query = std::make_shared<QSqlQuery>(database);
    query->setForwardOnly(true);
    if (!url.IsSqlite()) {
        query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    if (!query->prepare(text)) {
        FailWith(context, QString(), *query);
    }
    if (prepared.size() >= MaxPreparedQueries) {
        prepared.clear();
    }
    return *prepared.insert(text, std::move(query)).value();
}

QSqlQuery &Connection::Utility(const QString &text, const QString &context)
{
    // PostgreSQL prepares only queries and data changes; SQLite prepares anything.
    if (url.IsSqlite()) {
        return Prepared(text, context);
    }
    auto found = unprepared.constFind(text);
    if (found != unprepared.constEnd()) {
        return **found;
    }
    auto query = std::make_shared<QSqlQuery>(database);
    query->setForwardOnly(true);
    query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (unprepared.size() >= MaxPreparedQueries) {
        unprepared.clear();
    }
    return *unprepared.insert(text, std::move(query)).value();
}

const Connection::Operation &Connection::FindOperation(const QString &operationName)
{
    auto found = operations.constFind(operationName);
    if (found != operations.constEnd()) {
        return **found;
    }
    QSqlQuery *lookup = nullptr;
    try {
        lookup =
            &Prepared(QStringLiteral("SELECT sql FROM bo_operation WHERE name = ?"), operationName);
    } catch (const BackOfficeError &) {
        if (!HasOperationTable()) {
            Fail(operationName,
                 QStringLiteral("the back office is not installed (it has no bo_operation table)"));
        }
        throw;
    }
    lookup->bindValue(0, operationName);
    if (!lookup->exec()) {
        FailWith(operationName, QStringLiteral("cannot read the operation: "), *lookup);
    }
    if (!lookup->next()) {
        lookup->finish();
        Fail(operationName, QStringLiteral("the back office has no such operation"));
    }
    const QString sql = lookup->value(0).toString();
    lookup->finish();
    auto operation = std::make_shared<Operation>();
    operation->statements = ReadOperationSql(operationName, sql);
    return **operations.insert(operationName, std::move(operation));
}

SqlDialect Connection::Dialect() const
{
    return url.IsSqlite() ? SqlDialect::Sqlite : SqlDialect::PostgreSql;
}

std::vector<SqlStatement> Connection::ReadOperationSql(const QString &operationName,
                                                       const QString &sql) const
{
    std::vector<SqlStatement> statements;
    try {
        statements = SplitSqlStatements(sql, Dialect());
    } catch (const SqlSyntaxError &error) {
        Fail(operationName,
             QStringLiteral("its SQL cannot be read: ") + QString::fromUtf8(error.what()));
    }
    if (statements.empty()) {
        Fail(operationName, QStringLiteral("its SQL holds no statement"));
    }
    return statements;
}

ResultTable Connection::Run(const QString &operationName, const BackOfficeParameters &parameters)
{
    if (operationName.isEmpty()) {
        Fail(operationName, QStringLiteral("the request names no operation"));
    }
    const Operation &operation = FindOperation(operationName);
    // One statement is atomic by itself; the round trips of BEGIN and COMMIT are spared.
    return RunStatements(operation.statements, parameters, operationName,
                         operation.statements.size() > 1);
}

ResultTable Connection::RunScript(const QString &sql, const BackOfficeParameters &parameters,
                                  const QString &context)
{
    return RunStatements(ReadOperationSql(context, sql), parameters, context, false);
}

ResultTable Connection::RunStatements(const std::vector<SqlStatement> &statements,
                                      const BackOfficeParameters &parameters,
                                      const QString &operationName, bool transaction)
{
    // Every value is looked up before anything runs, so a missing one changes nothing. A
    // statement guarded by `:?name` runs only when the request carries every such name.
    std::vector<std::vector<QVariant>> values;
    std::vector<bool> skipped;
    values.reserve(statements.size());
    skipped.reserve(statements.size());
    for (const SqlStatement &statement : statements) {
        std::vector<QVariant> &bound = values.emplace_back();
        const bool skip = std::any_of(
            statement.OptionalNames.cbegin(), statement.OptionalNames.cend(),
            [&parameters](const QString &name) { return parameters.Find(name) == nullptr; });
        skipped.push_back(skip);
        if (skip) {
            continue;
        }
        bound.reserve(statement.ParameterNames.size());
        for (const QString &parameter : statement.ParameterNames) {
            const BackOfficeValue *value = parameters.Find(parameter);
            if (value == nullptr) {
                Fail(operationName,
                     QStringLiteral("the request lacks the parameter '%1'").arg(parameter));
            }
            // PostgreSQL text cannot hold U+0000 (QtSql's driver would send a cut statement that
            // fails quoting the values); SQLite refuses it too, so both engines answer alike.
            if (const QString *text = std::get_if<QString>(value);
                text != nullptr && text->contains(QChar(0))) {
                Fail(operationName,
                     QStringLiteral("the text parameter '%1' holds a NUL character (U+0000), "
                                    "which the back office cannot store")
                         .arg(parameter));
            }
            bound.push_back(ToBindValue(*value));
        }
    }

    if (transaction) {
        Begin(operationName);
    }
    try {
        ResultTable result;
        for (size_t i = 0; i < statements.size(); ++i) {
            if (skipped[i]) {
                continue;
            }
            const SqlStatement &statement = statements[i];
            QSqlQuery *query = nullptr;
            bool ok = false;
            if (statement.ParameterNames.isEmpty() && !url.IsSqlite()) {
                query = &Utility(statement.Text, operationName);
                ok = query->exec(statement.Text);
            } else {
                query = &Prepared(statement.Text, operationName);
                for (size_t p = 0; p < values[i].size(); ++p) {
                    query->bindValue(int(p), values[i][p]);
                }
                ok = query->exec();
            }
            if (!ok) {
                const QString message = ErrorText(query->lastError());
                query->finish();
                Fail(operationName,
                     statements.size() > 1
                         ? QStringLiteral("statement %1: %2").arg(i + 1).arg(message)
                         : message);
            }
            if (query->isSelect()) {
                result = ReadRows(*query, operationName);
            }
            query->finish();
        }
        if (transaction) {
            Commit(operationName);
        }
        return result;
    } catch (...) {
        if (transaction) {
            RollbackQuietly();
        }
        throw;
    }
}

ResultTable Connection::ReadRows(QSqlQuery &query, const QString &context) const
{
    const QSqlRecord record = query.record();
    const int width = record.count();
    QStringList columns;
    columns.reserve(width);
    std::vector<bool> numeric(size_t(width), false);
    bool anyNumeric = false;
    for (int column = 0; column < width; ++column) {
        columns.append(record.fieldName(column));
        if (!url.IsSqlite() && record.field(column).metaType().id() == QMetaType::Double) {
            numeric[size_t(column)] = true;
            anyNumeric = true;
        }
    }
    QList<QVariant> cells;
    if (query.size() > 0) {
        cells.reserve(qsizetype(query.size()) * width);
    }
    while (query.next()) {
        for (int column = 0; column < width; ++column) {
            if (anyNumeric && numeric[size_t(column)]) {
                cells.append(FromNumericText(query.value(column)));
            } else {
                cells.append(query.value(column));
            }
        }
    }
    if (query.lastError().isValid()) {
        Fail(context, QStringLiteral("reading the rows failed: ") + ErrorText(query.lastError()));
    }
    return ResultTable::FromCells(std::move(columns), std::move(cells));
}

void Connection::Begin(const QString &context)
{
    if (url.IsSqlite()) {
        // IMMEDIATE takes the write lock now, where the busy timeout still applies; a deferred
        // transaction that reads and then writes can fail at once when another writer is busy.
        QSqlQuery &begin = Prepared(QStringLiteral("BEGIN IMMEDIATE"), context);
        if (!begin.exec()) {
            FailWith(context, QStringLiteral("cannot begin a transaction: "), begin);
        }
        begin.finish();
    } else if (!database.transaction()) {
        Fail(context,
             QStringLiteral("cannot begin a transaction: ") + ErrorText(database.lastError()));
    }
}

void Connection::Commit(const QString &context)
{
    if (url.IsSqlite()) {
        QSqlQuery &commit = Prepared(QStringLiteral("COMMIT"), context);
        if (!commit.exec()) {
            FailWith(context, QStringLiteral("cannot commit: "), commit);
        }
        commit.finish();
    } else if (!database.commit()) {
        Fail(context, QStringLiteral("cannot commit: ") + ErrorText(database.lastError()));
    }
}

void Connection::RollbackQuietly()
{
    if (url.IsSqlite()) {
        try {
            QSqlQuery &rollback = Prepared(QStringLiteral("ROLLBACK"), QString());
            rollback.exec();
            rollback.finish();
        } catch (const BackOfficeError &) {
            // The failure that brought us here is the one to report.
        }
    } else {
        database.rollback();
    }
}

void Connection::RunScript(const QString &sql, const QString &context)
{
    std::vector<SqlStatement> statements;
    try {
        statements = SplitSqlStatements(sql, Dialect());
    } catch (const SqlSyntaxError &error) {
        Fail(QString(),
             context + QStringLiteral(" cannot be read: ") + QString::fromUtf8(error.what()));
    }
    for (const SqlStatement &statement : statements) {
        if (!statement.ParameterNames.isEmpty()) {
            Fail(QString(),
                 context
                     + QStringLiteral(" uses the parameter ':%1', which install files cannot")
                           .arg(statement.ParameterNames.front()));
        }
        QSqlQuery query(database);
        if (!query.exec(statement.Text)) {
            Fail(QString(),
                 context + QStringLiteral(": ") + ErrorText(query.lastError())
                     + QStringLiteral(" in: ") + statement.Text.left(200));
        }
    }
}

void Connection::StoreOperation(const QString &operationName, const QString &sql)
{
    ReadOperationSql(operationName, sql);
    QSqlQuery &store =
        Prepared(QStringLiteral("INSERT INTO bo_operation (name, sql) VALUES (?, ?) "
                                "ON CONFLICT (name) DO UPDATE SET sql = excluded.sql"),
                 operationName);
    store.bindValue(0, operationName);
    store.bindValue(1, sql);
    if (!store.exec()) {
        FailWith(QString(), QStringLiteral("cannot store the operation '%1': ").arg(operationName),
                 store);
    }
    store.finish();
    operations.remove(operationName);
}

} // namespace brenlow::detail
