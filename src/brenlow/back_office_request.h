#pragma once

#include "brenlow/decimal.h"
#include "brenlow/result_table.h"

#include <QByteArray>
#include <QString>

#include <variant>
#include <vector>

namespace brenlow {

/// A parameter value: text, a 32-bit whole number, a decimal or bytes. Text binds as text (an
/// empty text as '' and never as NULL; a text that holds U+0000 is refused, as PostgreSQL text
/// cannot hold it), numbers as integers, decimals as their canonical text (write
/// `CAST(:amount AS NUMERIC)` where the SQL needs a number), bytes as BLOB / BYTEA.
using BackOfficeValue = std::variant<QString, qint32, Decimal, QByteArray>;

/// The named parameters of a request, in the order they were added.
class BackOfficeParameters
{
public:
    struct Parameter
    {
        QString Name;
        BackOfficeValue Value;
    };

    /// Adds a parameter. Throws std::invalid_argument when `name` is not a valid parameter
    /// name (`[A-Za-z_][A-Za-z0-9_]*`, without the leading `:`) or is already there.
    BackOfficeParameters &Add(const QString &name, const QString &value);
    /// Adds UTF-8 text; so that a string literal is text and not bytes.
    BackOfficeParameters &Add(const QString &name, const char *utf8Text);
    BackOfficeParameters &Add(const QString &name, qint32 value);
    BackOfficeParameters &Add(const QString &name, const Decimal &value);
    BackOfficeParameters &Add(const QString &name, const QByteArray &value);
    /// Every other type is refused at compile time: a qint64 would be cut silently, a bool or
    /// a double would turn into a number the operation did not ask for. Convert explicitly.
    template<typename T> BackOfficeParameters &Add(const QString &name, T value) = delete;

    /// The value of `name`, or nullptr when the request has no such parameter.
    const BackOfficeValue *Find(QStringView name) const;

    qsizetype Size() const { return qsizetype(parameters.size()); }
    bool IsEmpty() const { return parameters.empty(); }
    void Clear() { parameters.clear(); }

    std::vector<Parameter>::const_iterator begin() const { return parameters.begin(); }
    std::vector<Parameter>::const_iterator end() const { return parameters.end(); }

private:
    BackOfficeParameters &Append(const QString &name, BackOfficeValue value);

    std::vector<Parameter> parameters;
};

/// A call to the back office: the name of an operation and its named parameters.
///
/// \code
/// BackOfficeRequest request;
/// request.Parameters.Add(u"user_code"_s, userCode).Add(u"attempt"_s, 1);
/// request.OperationName = u"sign_in"_s;
/// const ResultTable user = request.Execute();
/// \endcode
///
/// A run blocks until the whole table is read. A request that has run can run again, also
/// after it gets a new name and new parameters. One request object serves one run at a time;
/// runs on different threads use different connections (see BackOfficeConnections).
class BackOfficeRequest
{
public:
    /// The operation to run: a row of the back office's `bo_operation` table.
    QString OperationName;
    /// The values for the operation's `:name` placeholders; unused parameters are ignored.
    BackOfficeParameters Parameters;

    /// Runs the operation on the primary connection and returns the rows of its last statement
    /// that returns rows (an empty table without columns when none does). All its statements
    /// run in one transaction, rolled back when one fails.
    /// Throws BackOfficeError when the operation is unknown or its SQL cannot be read, a
    /// parameter it needs is missing or is a text holding U+0000 (the message names the
    /// parameter, never its value), a statement fails, or the back office cannot be reached.
    /// Nothing runs when a parameter is missing or refused.
    ResultTable Execute() const;

    /// Runs the operation like Execute() on the secondary connection, which is the primary one
    /// unless the application configured another.
    ResultTable ExecuteSecondary() const;
};

} // namespace brenlow
