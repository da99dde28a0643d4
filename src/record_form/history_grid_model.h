#pragma once

#include "brenlow/result_table.h"

#include <QAbstractTableModel>

/// A history result as a grid: the column names in a grey first row, then one white row per
/// result row, every cell as text. Large results open at once; the view asks only for the
/// cells it shows.
class HistoryGridModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryGridModel)

public:
    explicit HistoryGridModel(QObject *parent = nullptr);

    /// Replaces the grid's rows and columns by those of `table`.
    void SetTable(brenlow::ResultTable table);
    const brenlow::ResultTable &Table() const { return table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    brenlow::ResultTable table;
};
