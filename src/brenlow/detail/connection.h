#pragma once

// Inside brenlow only: one open QtSql connection and what it caches. Screens use
// BackOfficeRequest and BackOfficeConnections instead.

#include "brenlow/back_office_url.h"
#include "brenlow/result_table.h"
#include "brenlow/sql_statements.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <vector>

class QSqlError;

namespace brenlow {

class BackOfficeParameters;

namespace detail {

/// Whether an SQLite file may not be written: nobody has the right to (no write bit set, as
/// `chmod a-w` leaves it), or this user has not.
bool IsReadOnlyFile(const QString &path);

/// One QtSql connection, usable only on the thread that opened it. It caches the split SQL of
/// each operation it ran and one prepared query per statement text.
class Connection
{
public:
    /// ExistingOnly opens an SQLite file that exists, read-only when IsReadOnlyFile() says so;
    /// ReadOnly does too and never writes the file; CreateFile may create it.
    enum class OpenMode { ExistingOnly, CreateFile, ReadOnly };

    /// Opens the connection; throws BackOfficeError when the server cannot be reached, the file
    /// is missing (with ExistingOnly or ReadOnly) or is not an SQLite database. Messages are
    /// built from the location and the database's own words, never with the password.
    explicit Connection(const BackOfficeUrl &url, OpenMode mode = OpenMode::ExistingOnly);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    /// Runs the operation `operationName` with `parameters`; see BackOfficeRequest::Execute().
    ResultTable Run(const QString &operationName, const BackOfficeParameters &parameters);

    /// Runs SQL that takes no parameters (a schema or demo file) statement by statement, inside
    /// whatever transaction is open. `context` names the file in messages.
    void RunScript(const QString &sql, const QString &context);
    /// Runs SQL with `:name` parameters (read as an operation's SQL is) inside whatever
    /// transaction is open, and returns the rows of its last statement that returns rows.
    ResultTable RunScript(const QString &sql, const BackOfficeParameters &parameters,
                          const QString &context);
    /// Stores an operation, replacing one of the same name. SQL that running the operation would
    /// refuse (SplitSqlStatements() refuses it, or it holds no statement) is refused here with
    /// the same BackOfficeError, naming the operation, and nothing is stored.
    void StoreOperation(const QString &name, const QString &sql);

    void Begin(const QString &context);
    void Commit(const QString &context);
    /// Rolls back and swallows a failure: it only runs while another failure is on its way.
    void RollbackQuietly();

    /// Whether the connection still answers; false means it should be opened anew.
    bool IsHealthy();
    /// Whether the database has the operations table `bo_operation`.
    bool HasOperationTable();
    /// SQLite's `PRAGMA quick_check` of the file: empty when it passes, else what it found.
    QString QuickCheck();
    /// SQLite's `PRAGMA user_version`, a number the file's header keeps for its application
    /// (0 in a new file).
    int UserVersion();
    /// Sets SQLite's `PRAGMA user_version`, inside whatever transaction is open.
    void SetUserVersion(int version);
    /// Whether the SQLite file was opened read-only; a write then fails saying so.
    bool IsReadOnly() const { return readOnly; }

    const BackOfficeUrl &Url() const { return url; }
    const QString &Location() const { return location; }

private:
    struct Operation
    {
        std::vector<SqlStatement> statements;
    };

    const Operation &FindOperation(const QString &operationName);
    // The statements of an operation's SQL as this engine reads them. Storing and running an
    // operation both read it here, so that what is stored runs as it was checked.
    std::vector<SqlStatement> ReadOperationSql(const QString &operationName,
                                               const QString &sql) const;
    SqlDialect Dialect() const;
    ResultTable RunStatements(const std::vector<SqlStatement> &statements,
                              const BackOfficeParameters &parameters, const QString &operationName,
                              bool transaction);
    QSqlQuery &Prepared(const QString &text, const QString &context);
    // A query object for a statement that runs without parameters.
    QSqlQuery &Utility(const QString &text, const QString &context);
    ResultTable ReadRows(QSqlQuery &query, const QString &context) const;
    [[noreturn]] void Fail(const QString &context, const QString &message) const;
    [[noreturn]] void FailWith(const QString &context, const QString &what,
                               const QSqlQuery &query) const;
    // The database's words for a failure; a write to a read-only file says so.
    QString ErrorText(const QSqlError &error) const;

    BackOfficeUrl url;
    QString location;
    QString name;
    bool readOnly = false;
    QSqlDatabase database;
    QHash<QString, std::shared_ptr<Operation>> operations;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared;
    // PostgreSQL statements without parameters, run as text so that any statement can be one.
    QHash<QString, std::shared_ptr<QSqlQuery>> unprepared;
};

} // namespace detail
} // namespace brenlow
