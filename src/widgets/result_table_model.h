#pragma once

#include "brenlow/result_table.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>

#include <functional>

namespace widgets {

/// A back-office result as a table model, which a screen configures instead of subclassing: the
/// cells show as text, the column names may show as a first row, and hooks give cells their
/// colours, alignment and weight.
///
/// A result of 100,000 rows opens at once: setting a table costs nothing per row, and the view
/// asks only for the cells it shows, so hooks run only for those.
class ResultTableModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultTableModel)

public:
    /// The row that hooks are given for the header row.
    static constexpr int HeaderRow = -1;

    /// A value of one role for the cell at `row` (of the result; HeaderRow for the header row)
    /// and `column`, or an invalid QVariant to leave that role to the view.
    using CellHook = std::function<QVariant(int row, int column)>;

    /// What a screen may set per cell. A hook that is not set leaves its role to the view.
    struct Hooks
    {
        /// Qt::BackgroundRole: a QColor or a QBrush.
        CellHook background {};
        /// Qt::ForegroundRole: a QColor or a QBrush.
        CellHook foreground {};
        /// Qt::TextAlignmentRole: a Qt::Alignment (as an int).
        CellHook alignment {};
        /// Whether the cell's text is bold (a bool); the view's font otherwise.
        CellHook bold {};
        /// The header row's text of a column (a QString; the row is always HeaderRow); the
        /// column's name otherwise.
        CellHook caption {};
    };

    explicit ResultTableModel(QObject *parent = nullptr);

    /// Replaces the rows and columns by those of `table`.
    void SetTable(brenlow::ResultTable table);
    /// The result the model shows.
    const brenlow::ResultTable &Table() const { return table; }

    /// Whether the column names show as a first row, above the result's rows (off at first).
    /// The header row is there even when the result has no rows.
    void SetHeaderRow(bool shown);
    bool HasHeaderRow() const { return headerRow; }

    /// Replaces the hooks; the view asks for every cell again.
    void SetHooks(Hooks replacement);

    /// Makes `column` (-1 for none, the default) show a check box in each row of the result
    /// (not in the header row) that the user can tick; the boxes start unticked and a new table
    /// unticks them all.
    void SetCheckColumn(int column);
    int CheckColumn() const { return checkColumn; }
    /// Whether the check box of the result's `row` is ticked.
    bool IsChecked(int row) const;
    /// Ticks or unticks the check box of the result's `row`, as the user would.
    void SetChecked(int row, bool checked);
    /// The result's rows whose check box is ticked, in row order.
    QList<int> CheckedRows() const;

    /// The result's row that the model's `modelRow` shows, or HeaderRow.
    int TableRow(int modelRow) const { return headerRow ? modelRow - 1 : modelRow; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    brenlow::ResultTable table;
    bool headerRow = false;
    Hooks hooks;
    int checkColumn = -1;
    // The ticked rows of the result, kept apart from the table so that a large result costs
    // nothing per row until a box is ticked.
    QSet<int> checkedRows;
};

} // namespace widgets
