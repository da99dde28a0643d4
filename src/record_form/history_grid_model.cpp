#include "history_grid_model.h"

#include <QBrush>
#include <QColor>

HistoryGridModel::HistoryGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void HistoryGridModel::SetTable(brenlow::ResultTable newTable)
{
    beginResetModel();
    table = std::move(newTable);
    endResetModel();
}

int HistoryGridModel::rowCount(const QModelIndex &parent) const
{
    // The header row is always there, even for a result without rows.
    return parent.isValid() ? 0 : table.RowCount() + 1;
}

int HistoryGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table.ColumnCount();
}

QVariant HistoryGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const bool header = index.row() == 0;
    switch (role) {
    case Qt::DisplayRole:
        return header ? table.ColumnNames().at(index.column())
                      : table.Text(index.row() - 1, index.column());
    case Qt::BackgroundRole:
        return QBrush(header ? QColor(Qt::gray) : QColor(Qt::white));
    case Qt::ForegroundRole:
        return QBrush(QColor(Qt::black));
    default:
        return {};
    }
}
