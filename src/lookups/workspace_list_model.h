#pragma once

#include "brenlow/result_table.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QVector>

/// The workspace's main list: a header row (the names of the shown columns, white and bold on
/// dark grey) above one row per record, each in its own colour, which a blinking pass toggles.
///
/// The rows' own colours live here; the hovered row (darkened) and the selected row (blue with
/// white text) are drawn over them, so ending a hover or a selection gives the row back its own
/// colour, whatever a blinking pass did meanwhile. Text is black, or white where the row's colour
/// is too dark for black. An empty result has no header row either.
class WorkspaceListModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkspaceListModel)

public:
    /// The blinking rules that hold for a record, decided once per fill.
    enum Rule : quint8 {
        RuleA = 1, ///< due within two hours: violet
        RuleB = 2, ///< late and ready: light salmon
        RuleC = 4, ///< late, not ready, not due soon: coral
        RuleD = 8, ///< marked: purple
        // The duration has no hours: the row takes no part in blinking.
        SkipRow = 16,
    };

    explicit WorkspaceListModel(QObject *parent = nullptr);

    /// The result's columns that the list shows, in order.
    static const QList<int> &ShownColumns();
    static const QColor HeaderColour;
    static const QColor SelectedColour;

    /// The rules that hold for the result's `row`.
    static quint8 RulesOf(const brenlow::ResultTable &table, int row);
    /// One blinking step of a row whose cells show `current` under `rules`.
    static QColor Blink(quint8 rules, const QColor &current);

    /// Replaces the rows by those of `table`; the hovered and selected rows are forgotten.
    void SetTable(brenlow::ResultTable table);
    const brenlow::ResultTable &Table() const { return table; }
    /// The font of the cells; the header row's is its bold form.
    void SetFont(const QFont &font);

    /// Whether the model's `modelRow` is a record (not the header row).
    bool IsDataRow(int modelRow) const { return modelRow >= 1 && modelRow <= table.RowCount(); }
    /// The result's row that a data row shows.
    static int TableRow(int modelRow) { return modelRow - 1; }
    /// The colour a data row's cells show now, hover and selection aside.
    QColor RowColour(int modelRow) const;

    /// Darkens `modelRow` (a data row; -1 for none).
    void SetHoveredRow(int modelRow);
    int HoveredRow() const { return hoveredRow; }
    /// Shows `modelRow` (a data row; -1 for none) as selected.
    void SetSelectedRow(int modelRow);
    int SelectedRow() const { return selectedRow; }

    /// One blinking pass over every row; returns how many rows changed colour.
    int BlinkPass();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void RefreshRow(int modelRow, const QList<int> &roles);
    // The background the row shows: the header's, the selection's, its own darkened by the
    // hover, or its own.
    QColor ShownBackground(int modelRow) const;

    brenlow::ResultTable table;
    // Per result row: its colour now (toggled by blinking) and its rules.
    QVector<QRgb> colours;
    QVector<quint8> rules;
    QFont font;
    QFont headerFont;
    int hoveredRow = -1;
    int selectedRow = -1;
};
