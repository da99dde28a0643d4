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

namespace brenlow {

class BackOfficeParameters;

namespace detail {

/// One QtSql connection, usable only on the thread that opened it. It caches the split SQL of
/// each operation it ran and one prepared query per statement text.
class Connection
{
public:
    enum class OpenMode { ExistingOnly, CreateFile };

    /// Opens the connection; throws BackOfficeError when the server cannot be reached, the file
    /// is missing (with ExistingOnly) or is not an SQLite database.
    explicit Connection(const BackOfficeUrl &url, OpenMode mode = OpenMode::ExistingOnly);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    /// Runs the operation `operationName` with `parameters`; see BackOfficeRequest::Execute().
    ResultTable Run(const QString &operationName, const BackOfficeParameters &parameters);

    /// Runs SQL that takes no parameters (a schema or demo file) statement by statement, inside
    /// whatever transaction is open. `context` names the file in messages.
    void RunScript(const QString &sql, const QString &context);
    /// Stores an operation, replacing one of the same name.
    void StoreOperation(const QString &name, const QString &sql);

    void Begin(const QString &context);
    void Commit(const QString &context);
    /// Rolls back and swallows a failure: it only runs while another failure is on its way.
    void RollbackQuietly();

    /// Whether the connection still answers; false means it should be opened anew.
    bool IsHealthy();

    const BackOfficeUrl &Url() const { return url; }
    const QString &Location() const { return location; }

private:
    struct Operation
    {
        std::vector<SqlStatement> statements;
    };

    const Operation &FindOperation(const QString &operationName);
    QSqlQuery &Prepared(const QString &text, const QString &context);
    // A query object for a statement that runs without parameters.
    QSqlQuery &Utility(const QString &text, const QString &context);
    ResultTable ReadRows(QSqlQuery &query, const QString &context) const;
    [[noreturn]] void Fail(const QString &context, const QString &message) const;
    [[noreturn]] void FailWith(const QString &context, const QString &what,
                               const QSqlQuery &query) const;
    QString Scrub(QString text) const;
    bool HasOperationTable();

    BackOfficeUrl url;
    QString location;
    QString name;
    QSqlDatabase database;
    QHash<QString, std::shared_ptr<Operation>> operations;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared;
    // PostgreSQL statements without parameters, run as text so that any statement can be one.
    QHash<QString, std::shared_ptr<QSqlQuery>> unprepared;
};

} // namespace detail
} // namespace brenlow
