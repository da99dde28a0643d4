#pragma once

#include <QString>

#include <stdexcept>

namespace brenlow {

/// A failed back-office call: an unknown operation, a parameter the operation needs but the
/// request lacks, a failed statement, a server that cannot be reached, a file that is not a
/// back office, a back office that is not installed.
///
/// what() reads "Back-office operation 'sign_in' failed: <message> [SQLite /path/file.sqlite]"
/// (or "Back office failed: ..." when no operation was running). The location names the engine
/// and the file or `user@host:port/database`; it never carries a password.
class BackOfficeError : public std::runtime_error
{
public:
    /// `message` is the database's own text or ours; `location` is where it happened.
    BackOfficeError(QString operationName, QString message, QString location);

    /// The operation that failed; empty when the failure came before or outside an operation.
    const QString &OperationName() const { return operationName; }
    /// What went wrong, in the database's words where the database said it.
    const QString &Message() const { return message; }
    /// Where: engine and database ("PostgreSQL postgres@127.0.0.1:5432/backdesk").
    const QString &Location() const { return location; }
    /// what() as text, for alerts.
    QString Text() const { return QString::fromUtf8(what()); }

private:
    QString operationName;
    QString message;
    QString location;
};

} // namespace brenlow
