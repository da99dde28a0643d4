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
    /// The names written `:?name`, which make the statement run only for a request that carries
    /// them all (each is in ParameterNames too). An operation whose runs are told apart by the
    /// parameters they send guards each of its statements so.
    QStringList OptionalNames;

    friend bool operator==(const SqlStatement &, const SqlStatement &) = default;
};

/// Raised for SQL text that cannot be split safely: what() says what and on which line.
class SqlSyntaxError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// The engine whose reading of the text the splitter follows where the two engines differ.
enum class SqlDialect {
    /// `[...]` and `` `...` `` are quoted names, as `"..."` is.
    Sqlite,
    /// `[...]` is an array subscript (with `a[lo:hi]` slices) or an `ARRAY[...]` constructor.
    PostgreSql,
};

/// Splits `sql` into statements on `;` outside quotes and comments, drops the comments and
/// empty statements, and rewrites each `:name` (and each guarding `:?name`) outside quotes and
/// comments to `?` (a `::` cast is left alone). Both QtSql drivers accept the result: the SQLite
/// driver runs one statement per exec and the PostgreSQL driver cannot bind one name twice, so the
/// caller binds `ParameterNames` by position.
///
/// Quoted text is `'...'` and `"..."` (a doubled quote stays inside). PostgreSQL's escape
/// strings (`E'it\'s'`, read with its backslash escapes and its continuation on a later line)
/// and dollar-quoted text (`$$...$$`, `$tag$...$tag$`) become plain `'...'` literals of the same
/// value, so that SQLite reads them as PostgreSQL does (for PostgreSQL, a value that holds a
/// backslash becomes `E'...'` with the backslash doubled, which reads the same whatever the
/// server's `standard_conforming_strings`). With SqlDialect::PostgreSql a `:` at the top level
/// of an array subscript is the slice separator (`a[lo:hi]`, no parameter; written `a[lo: hi]`,
/// which QtSql's driver does not take for a placeholder of its own), while `:name` inside
/// parentheses there is a parameter (`a[(:i)]`).
///
/// Throws SqlSyntaxError, rather than guess, where the text could run differently from how it
/// reads: a quote or block comment left open, a block comment inside a block comment
/// (PostgreSQL nests them, SQLite does not), a `--` comment ended by a lone carriage return
/// (PostgreSQL ends the comment there, SQLite does not), a subscript that starts with `:name`
/// (PostgreSQL reads `a[:hi]` as a slice), a NUL character, or an escape string whose escapes
/// PostgreSQL refuses or that do not make UTF-8 text without NUL.
std::vector<SqlStatement> SplitSqlStatements(QStringView sql, SqlDialect dialect);

/// Whether `name` can be a parameter name: `[A-Za-z_][A-Za-z0-9_]*`.
bool IsValidParameterName(QStringView name);

} // namespace brenlow
