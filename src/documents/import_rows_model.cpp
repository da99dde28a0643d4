/*
 * Serves a table from one of two lists that the model does not own, chosen by Show, and writes
 * edits straight into the imported rows. Cells are read and written through Qt's property system,
 * so the order in which a row class declares its properties is the column order. The three setters
 * act on imported rows alone, ignore row 0, and announce their change with dataChanged. Numbers
 * given to SetShownNumber lie over the list without changing it and last until the next Show.
 */
#include "import_rows_model.h"

#include <QFont>
#include <QMetaProperty>

namespace {

// The offset skips properties inherited from a base, so index 0 is the first one Row itself
// declares. Reordering the declarations moves the columns.
template<class Row> QVariant Property(const Row &row, int index)
{
    const QMetaObject &meta = Row::staticMetaObject;
    return meta.property(meta.propertyOffset() + index).readOnGadget(&row);
}

template<class Row> QVariant CellData(const Row &row, int rowIndex, int column, int role)
{
    const bool header = rowIndex == 0;
    switch (role) {
    case Qt::DisplayRole:
    // A cell narrower than its text shows the whole of it on hover.
    case Qt::ToolTipRole:
        return Property(row, column).toString();
    case Qt::BackgroundRole: {
        if (header) {
            return DocumentRows::HeaderBackground;
        }
        const QColor colour = row.BackgroundColor;
        return colour.isValid() ? colour : QColor(Qt::white);
    }
    case Qt::ForegroundRole: {
        if (header) {
            return DocumentRows::HeaderText;
        }
        const QColor colour = row.TextColor;
        return colour.isValid() ? colour : QColor(Qt::black);
    }
    case Qt::FontRole:
        if (header) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

} // namespace

ImportRowsModel::ImportRowsModel(QList<ImportRow> *importRows,
                                 QList<ImportedDocumentRow> *importedDocuments, QObject *parent)
    : QAbstractTableModel(parent)
    , importRows(importRows)
    , importedDocuments(importedDocuments)
{
}

void ImportRowsModel::Show(Kind shown)
{
    beginResetModel();
    kind = shown;
    // The numbers are keyed by row position, so ones kept from an earlier list would show on
    // unrelated rows.
    shownNumbers.clear();
    endResetModel();
}

void ImportRowsModel::SetImportRowText(int row, int column, const QString &text)
{
    if (kind != Kind::ImportRows || row <= 0 || row >= importRows->size() || column < 0
        || column >= DocumentRows::ColumnCount) {
        return;
    }
    ImportRow &target = (*importRows)[row];
    const QMetaObject &meta = ImportRow::staticMetaObject;
    meta.property(meta.propertyOffset() + column).writeOnGadget(&target, text);
    // When no amount comes back, the row keeps its earlier amount beside the new text.
    if (const auto amount = DocumentRows::RowAmount(target.Quantity, target.UnitPrice)) {
        target.Amount = *amount;
    }
    // The whole row is announced because the amount may have changed along with the edited column.
    Q_EMIT dataChanged(index(row, 0), index(row, DocumentRows::ColumnCount - 1));
}

void ImportRowsModel::SetImportRowWhite(int row)
{
    if (kind != Kind::ImportRows || row <= 0 || row >= importRows->size()) {
        return;
    }
    (*importRows)[row].BackgroundColor = QColor(Qt::white);
    Q_EMIT dataChanged(index(row, 0), index(row, DocumentRows::ColumnCount - 1));
}

void ImportRowsModel::SetShownNumber(int row, const QString &text)
{
    if (kind != Kind::ImportRows || row <= 0 || row >= importRows->size()) {
        return;
    }
    shownNumbers.insert(row, text);
    const QModelIndex cell = index(row, MatchedCodeColumn);
    Q_EMIT dataChanged(cell, cell);
}

int ImportRowsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for the children of a cell, and a table's cells have none.
    if (parent.isValid()) {
        return 0;
    }
    switch (kind) {
    case Kind::ImportRows:
        return int(importRows->size());
    case Kind::ImportedDocuments:
        return int(importedDocuments->size());
    case Kind::None:
        break;
    }
    return 0;
}

int ImportRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || kind == Kind::None ? 0 : DocumentRows::ColumnCount;
}

QVariant ImportRowsModel::data(const QModelIndex &index, int role) const
{
    // With Kind::None rowCount is 0, so every index stops here and the last return below is
    // reached for imported documents alone.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    if (kind == Kind::ImportRows) {
        // Only the text and the tooltip are replaced; the colours and the font still come from the
        // row.
        if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && column == MatchedCodeColumn) {
            if (const auto shown = shownNumbers.constFind(row); shown != shownNumbers.constEnd()) {
                return *shown;
            }
        }
        return CellData(importRows->at(row), row, column, role);
    }
    return CellData(importedDocuments->at(row), row, column, role);
}
