#pragma once

#include <QAnyStringView>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <nlohmann/json_fwd.hpp>

namespace brenlow {

/// The rows that a back-office operation returns: named columns in order, cells as QVariant.
///
/// Cells convert to text in the one fixed back-office format: NULL is empty text, numbers use
/// `.` as the decimal mark with no thousands separators and no exponent, dates read
/// `yyyy-MM-dd HH:mm:ss` (a bare date `yyyy-MM-dd`, a bare time `HH:mm:ss`), booleans "1" or
/// "0" as SQLite stores them, bytes as Base64.
///
/// Columns are found by name exactly or else ignoring case, because PostgreSQL folds
/// unquoted names to lower case where SQLite keeps them. Where a missing column means "not
/// found", ask HasColumn() first. Reading a column or a row that is not there throws
/// std::out_of_range naming it: that is a fault of the code or of the operation, and an empty
/// text would hide it.
class ResultTable
{
public:
    /// A table with no columns and no rows, as an operation that returns no rows gives.
    ResultTable() = default;

    /// A table with these columns and no rows yet.
    explicit ResultTable(QStringList columnNames);

    /// A table of text cells; throws std::invalid_argument if a row has the wrong length.
    static ResultTable FromText(QStringList columnNames, const QList<QStringList> &rows);

    /// A table from row-major cells (row 0 column 0, row 0 column 1, ...); throws
    /// std::invalid_argument when the cells do not fill whole rows.
    static ResultTable FromCells(QStringList columnNames, QList<QVariant> cells);

    /// Appends one row; throws std::invalid_argument if it has the wrong number of cells.
    void AppendRow(const QVariantList &values);

    int RowCount() const { return rowCount; }
    int ColumnCount() const { return int(columns.size()); }
    bool IsEmpty() const { return rowCount == 0; }
    const QStringList &ColumnNames() const { return columns; }

    /// Whether a column of that name exists (exact, else ignoring case).
    bool HasColumn(QAnyStringView name) const { return ColumnIndex(name) >= 0; }

    /// The position of the named column, or -1 when there is none. Loops over many rows look
    /// the column up once and read by position.
    int ColumnIndex(QAnyStringView name) const;

    /// The cell in the fixed text format. Throws std::out_of_range for a missing row or column.
    QString Text(int row, QAnyStringView column) const;
    QString Text(int row, int column) const;

    /// The cell as bytes: a BLOB/BYTEA cell as it is, a text cell as UTF-8, NULL as empty.
    /// Throws std::out_of_range for a missing row or column.
    QByteArray Bytes(int row, QAnyStringView column) const;
    QByteArray Bytes(int row, int column) const;

    /// The cell as the driver gave it (a null QVariant for NULL).
    /// Throws std::out_of_range for a missing row or column.
    const QVariant &Value(int row, QAnyStringView column) const;
    const QVariant &Value(int row, int column) const;

    /// The rows as a JSON array of objects whose keys follow the column order: text as
    /// strings, whole and real numbers as numbers, booleans as booleans, NULL as null, bytes as
    /// Base64 strings, dates as text in the fixed format.
    nlohmann::ordered_json ToJson() const;

    /// One value in the fixed text format; what Text() uses, for models that hold cells.
    static QString ToText(const QVariant &value);

private:
    int RequireColumn(QAnyStringView name) const;
    qsizetype CellIndex(int row, int column) const;

    QStringList columns;
    QList<QVariant> cells;
    int rowCount = 0;
};

} // namespace brenlow
