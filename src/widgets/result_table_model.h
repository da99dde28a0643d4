#pragma once

#include "brenlow/result_table.h"

#include <QAbstractTableModel>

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

    /// The result's row that the model's `modelRow` shows, or HeaderRow.
    int TableRow(int modelRow) const { return headerRow ? modelRow - 1 : modelRow; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    brenlow::ResultTable table;
    bool headerRow = false;
    Hooks hooks;
};

} // namespace widgets
