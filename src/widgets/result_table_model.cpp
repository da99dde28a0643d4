#include "result_table_model.h"

#include "shared_formats.h"

#include <QFont>

#include <algorithm>

namespace widgets {

namespace {

QVariant Ask(const ResultTableModel::CellHook &hook, int row, int column)
{
    return hook ? hook(row, column) : QVariant();
}

} // namespace

ResultTableModel::ResultTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ResultTableModel::SetTable(brenlow::ResultTable newTable)
{
    beginResetModel();
    table = std::move(newTable);
    // Ticks are stored by row number, so kept ones would mark unrelated rows of the new table.
    checkedRows.clear();
    endResetModel();
}

void ResultTableModel::SetHeaderRow(bool shown)
{
    if (shown == headerRow) {
        return;
    }
    // The header shifts every model row by one, hence the reset; the ticks count result rows and
    // stay valid.
    beginResetModel();
    headerRow = shown;
    endResetModel();
}

void ResultTableModel::SetHooks(Hooks replacement)
{
    hooks = std::move(replacement);
    // Without a cell, index(0, 0) would be invalid; a header row alone counts as a row.
    if (rowCount() > 0 && columnCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

void ResultTableModel::SetCheckColumn(int column)
{
    if (column == checkColumn) {
        return;
    }
    beginResetModel();
    checkColumn = column;
    checkedRows.clear();
    endResetModel();
}

bool ResultTableModel::IsChecked(int row) const
{
    return checkedRows.contains(row);
}

void ResultTableModel::SetChecked(int row, bool checked)
{
    if (checkColumn < 0 || row < 0 || row >= table.RowCount() || checked == IsChecked(row)) {
        return;
    }
    if (checked) {
        checkedRows.insert(row);
    } else {
        checkedRows.remove(row);
    }
    // Back to the view's numbering: with the header shown, result row 4 is model row 5.
    const QModelIndex cell = index(headerRow ? row + 1 : row, checkColumn);
    Q_EMIT dataChanged(cell, cell, { Qt::CheckStateRole });
}

QList<int> ResultTableModel::CheckedRows() const
{
    QList<int> rows(checkedRows.cbegin(), checkedRows.cend());
    // QSet iterates in no defined order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool ResultTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != checkColumn) {
        return false;
    }
    const int row = TableRow(index.row());
    if (row == HeaderRow) {
        return false;
    }
    // A partially checked value counts as unticked.
    SetChecked(row, value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // With checkColumn at -1 no valid index matches, so no cell becomes checkable.
    if (index.isValid() && index.column() == checkColumn && TableRow(index.row()) != HeaderRow) {
        result |= Qt::ItemIsUserCheckable;
    }
    return result;
}

int ResultTableModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children; only the root has rows.
    if (parent.isValid()) {
        return 0;
    }
    return table.RowCount() + (headerRow ? 1 : 0);
}

int ResultTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table.ColumnCount();
}

QVariant ResultTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const int row = TableRow(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::CheckStateRole:
        if (column != checkColumn || row == HeaderRow) {
            return {};
        }
        return IsChecked(row) ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole: {
        if (row == HeaderRow) {
            const QVariant caption = Ask(hooks.caption, row, column);
            return caption.isValid() ? caption.toString() : table.ColumnNames().at(column);
        }
        // The back office's "no date" reads as no date.
        const QString text = table.Text(row, column);
        return SharedFormats::IsUnsetDate(text) ? QString() : text;
    }
    case Qt::BackgroundRole:
        return Ask(hooks.background, row, column);
    case Qt::ForegroundRole:
        return Ask(hooks.foreground, row, column);
    case Qt::TextAlignmentRole:
        return Ask(hooks.alignment, row, column);
    case Qt::FontRole: {
        const QVariant bold = Ask(hooks.bold, row, column);
        if (!bold.isValid()) {
            return {};
        }
        // Only the weight is set, so the view's own font gives the rest.
        QFont font;
        font.setBold(bold.toBool());
        return font;
    }
    default:
        return {};
    }
}

} // namespace widgets
