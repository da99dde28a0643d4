/*
 * Keeps a query result as column names, a row count and one flat list of cells in row order. Each
 * way of filling a table checks that the cells make up whole rows, because the readers find a cell
 * by arithmetic alone. Access by column name first turns the name into an index, then goes through
 * the same bounds check as access by number. Cells keep the type they came with and are converted
 * to text, bytes or JSON only when read.
 */
#include "result_table.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace brenlow {

namespace {

QString FormatDouble(double value)
{
    if (value == 0.0) {
        return QStringLiteral("0"); // and not "-0"
    }
    if (!std::isfinite(value)) {
        return std::isnan(value)
            ? QStringLiteral("NaN")
            : (value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
    }
    // The shortest digits that read back as the same double, never in exponent form.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

std::string ListColumns(const QStringList &columns)
{
    return columns.isEmpty() ? std::string("none")
                             : columns.join(QStringLiteral(", ")).toStdString();
}

} // namespace

ResultTable::ResultTable(QStringList columnNames)
    : columns(std::move(columnNames))
{
}

// The cells stay strings whatever they look like, so "12" comes out of ToJson() as a string and
// not as a number.
ResultTable ResultTable::FromText(QStringList columnNames, const QList<QStringList> &rows)
{
    ResultTable table(std::move(columnNames));
    table.cells.reserve(rows.size() * table.columns.size());
    for (const QStringList &row : rows) {
        if (row.size() != table.columns.size()) {
            throw std::invalid_argument("a row of " + std::to_string(row.size())
                                        + " cells does not fit a table of "
                                        + std::to_string(table.columns.size()) + " columns");
        }
        for (const QString &cell : row) {
            table.cells.append(cell);
        }
        ++table.rowCount;
    }
    return table;
}

ResultTable ResultTable::FromCells(QStringList columnNames, QList<QVariant> values)
{
    ResultTable table(std::move(columnNames));
    const qsizetype width = table.columns.size();
    // A width of zero is tested apart because `%` by zero is undefined. With three columns, six
    // cells make two rows, while seven leave one over and throw.
    if (width == 0 ? !values.isEmpty() : values.size() % width != 0) {
        throw std::invalid_argument(std::to_string(values.size()) + " cells do not fill rows of "
                                    + std::to_string(width) + " columns");
    }
    table.rowCount = width == 0 ? 0 : int(values.size() / width);
    table.cells = std::move(values);
    return table;
}

void ResultTable::AppendRow(const QVariantList &values)
{
    // The check comes before any change, so a refused row leaves the table as it was. A table
    // without columns refuses even an empty row.
    if (values.size() != columns.size() || columns.isEmpty()) {
        throw std::invalid_argument("a row of " + std::to_string(values.size())
                                    + " cells does not fit a table of "
                                    + std::to_string(columns.size()) + " columns");
    }
    // This overload of append() adds the values one by one, which keeps the list flat, rather than
    // adding the row as a single nested cell.
    cells.append(values);
    ++rowCount;
}

// An exact match anywhere wins over an earlier one that differs in case: with the columns "id" and
// "ID", "ID" gives 1 and "Id" gives 0. Returns -1 when neither pass finds the name.
int ResultTable::ColumnIndex(QAnyStringView name) const
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (QAnyStringView::equal(columns[i], name)) {
            return int(i);
        }
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (QAnyStringView::compare(columns[i], name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

int ResultTable::RequireColumn(QAnyStringView name) const
{
    const int index = ColumnIndex(name);
    if (index < 0) {
        throw std::out_of_range("the result has no column '" + name.toString().toStdString()
                                + "' (columns: " + ListColumns(columns) + ")");
    }
    return index;
}

// Turns a position into an index of the flat list: row 2, column 1 of a table three columns wide
// is 2 * 3 + 1 = 7. The column needs its own check, since one too large could still land on a cell
// of a later row.
qsizetype ResultTable::CellIndex(int row, int column) const
{
    if (row < 0 || row >= rowCount) {
        throw std::out_of_range("the result has no row " + std::to_string(row) + " (it has "
                                + std::to_string(rowCount) + " rows)");
    }
    if (column < 0 || column >= columns.size()) {
        throw std::out_of_range("the result has no column " + std::to_string(column) + " (it has "
                                + std::to_string(columns.size()) + " columns)");
    }
    return qsizetype(row) * columns.size() + column;
}

QString ResultTable::Text(int row, QAnyStringView column) const
{
    return ToText(cells[CellIndex(row, RequireColumn(column))]);
}

QString ResultTable::Text(int row, int column) const
{
    return ToText(cells[CellIndex(row, column)]);
}

QByteArray ResultTable::Bytes(int row, QAnyStringView column) const
{
    return Bytes(row, RequireColumn(column));
}

QByteArray ResultTable::Bytes(int row, int column) const
{
    const QVariant &value = cells[CellIndex(row, column)];
    if (value.isNull()) {
        return {};
    }
    if (value.typeId() == QMetaType::QByteArray) {
        return value.toByteArray();
    }
    // Other types give the UTF-8 bytes of their text, so the number 42 becomes the two bytes "42".
    // A string cell is not decoded from Base64.
    return ToText(value).toUtf8();
}

// The reference points into the table's own list, so it must not be used after AppendRow(), which
// may move the cells, or after the table is gone.
const QVariant &ResultTable::Value(int row, QAnyStringView column) const
{
    return cells[CellIndex(row, RequireColumn(column))];
}

const QVariant &ResultTable::Value(int row, int column) const
{
    return cells[CellIndex(row, column)];
}

QString ResultTable::ToText(const QVariant &value)
{
    // Must come before the switch: a null QVariant can still carry a type, and a null integer
    // would otherwise read as "0".
    if (value.isNull()) {
        return QString();
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // A float is widened to double first, so 0.1f shows as "0.10000000149011612".
        return FormatDouble(value.toDouble());
    case QMetaType::QDateTime:
        // Fractions of a second and the time zone are not written.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value.toString();
    }
}

// Gives an array with one object per row, its keys in column order. An empty table gives an empty
// array.
nlohmann::ordered_json ResultTable::ToJson() const
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    std::vector<std::string> keys;
    // A repeated column name keeps its first cell, as ColumnIndex() finds the first one.
    std::vector<bool> repeated;
    keys.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        keys.push_back(columns[i].toStdString());
        // Names are compared exactly here, so "id" and "ID" both stay as keys.
        repeated.push_back(columns.indexOf(columns[i]) < i);
    }
    for (int row = 0; row < rowCount; ++row) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (qsizetype column = 0; column < columns.size(); ++column) {
            if (repeated[column]) {
                continue;
            }
            const QVariant &value = cells[qsizetype(row) * columns.size() + column];
            // Indexing with a new key inserts it with a null value, so a null cell still appears
            // in its row's object.
            nlohmann::ordered_json &cell = object[keys[column]];
            if (value.isNull()) {
                continue; // stays null
            }
            switch (value.typeId()) {
            case QMetaType::Bool:
                cell = value.toBool();
                break;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::SChar:
                cell = value.toLongLong();
                break;
            case QMetaType::UInt:
            case QMetaType::UShort:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
            case QMetaType::UChar:
                cell = value.toULongLong();
                break;
            case QMetaType::Double:
            case QMetaType::Float: {
                const double number = value.toDouble();
                // JSON has no NaN or infinity, so such a number stays null here, although Text()
                // spells it out.
                if (std::isfinite(number)) {
                    cell = number;
                }
                break;
            }
            default:
                // Strings, dates and times arrive here and take the same form as in Text(); byte
                // arrays become Base64.
                cell = ToText(value).toStdString();
                break;
            }
        }
        rows.push_back(std::move(object));
    }
    return rows;
}

} // namespace brenlow
