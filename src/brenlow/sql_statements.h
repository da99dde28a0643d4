#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace brenlow {

/// One statement of an operation, ready to prepare: comments are gone and every `:name` has
/// become a positional `?`.
struct SqlStatement
{
    /// The statement text with positional placeholders, trimmed, without the closing `;`.
    QString Text;
    /// The parameter name behind each `?` of `Text`, in order; a name may repeat.
    QStringList ParameterNames;

    friend bool operator==(const SqlStatement &, const SqlStatement &) = default;
};

/// Raised for SQL text that cannot be split safely (a quote or block comment left open).
class SqlSyntaxError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// Splits `sql` into statements on `;` outside quotes ('...', "...") and comments (`-- ...`,
/// `/* ... */`), drops the comments and empty statements, and rewrites each `:name` outside
/// quotes and comments to `?` (a `::` cast is left alone). Both QtSql drivers accept the
/// result: the SQLite driver runs one statement per exec and the PostgreSQL driver cannot bind
/// one name twice, so the caller binds `ParameterNames` by position.
/// Throws SqlSyntaxError when a quote or a block comment is not closed.
std::vector<SqlStatement> SplitSqlStatements(QStringView sql);

/// Whether `name` can be a parameter name: `[A-Za-z_][A-Za-z0-9_]*`.
bool IsValidParameterName(QStringView name);

} // namespace brenlow
