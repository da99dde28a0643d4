#include "result_table_model.h"

#include <QFont>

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
    endResetModel();
}

void ResultTableModel::SetHeaderRow(bool shown)
{
    if (shown == headerRow) {
        return;
    }
    beginResetModel();
    headerRow = shown;
    endResetModel();
}

void ResultTableModel::SetHooks(Hooks replacement)
{
    hooks = std::move(replacement);
    if (rowCount() > 0 && columnCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

int ResultTableModel::rowCount(const QModelIndex &parent) const
{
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
    case Qt::DisplayRole:
        return row == HeaderRow ? table.ColumnNames().at(column) : table.Text(row, column);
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
