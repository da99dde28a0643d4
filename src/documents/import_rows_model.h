#pragma once

#include "document_rows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

/// The rows table of the document issue view over the rows of the last import: the imported
/// rows of a spreadsheet or HTML file, or the documents of XML files. Row 0 of a list is its
/// header row and shows as the table's first row, dark grey with white text; column i shows
/// property i + 1 of the row class, and each row takes the colours of its own properties (white
/// with black text when they are unset).
///
/// The model works on the view's own lists, so an edit made in the table is what the builders
/// read: SetImportRowText writes the property of the column and recomputes the amount.
class ImportRowsModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportRowsModel)

public:
    /// Which list the model shows.
    enum class Kind { None, ImportRows, ImportedDocuments };

    /// The columns whose cells the user can edit in imported rows.
    static constexpr int QuantityColumn = 0;
    static constexpr int NumberColumn = 2;
    static constexpr int CodeSetColumn = 3;
    static constexpr int MatchedCodeColumn = 4;
    static constexpr int UnitColumn = 8;

    /// A model over `importRows` and `importedDocuments`, which must outlive it.
    ImportRowsModel(QList<ImportRow> *importRows, QList<ImportedDocumentRow> *importedDocuments,
                    QObject *parent = nullptr);

    /// Shows the list of `kind` as it is now (after the import replaced it).
    void Show(Kind kind);
    Kind Shown() const { return kind; }

    /// Writes `text` into the property of `column` of imported row `row` (not the header row),
    /// recomputes its amount from its quantity and unit price, and shows the row again.
    void SetImportRowText(int row, int column, const QString &text);
    /// Turns the whole of imported row `row` white.
    void SetImportRowWhite(int row);
    /// Shows `text` in column 4 of imported row `row` in place of its matched code, which stays
    /// as the back office sent it.
    void SetShownNumber(int row, const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<ImportRow> *importRows;
    QList<ImportedDocumentRow> *importedDocuments;
    Kind kind = Kind::None;
    // The numbers that code set choices put into column 4, by row.
    QHash<int, QString> shownNumbers;
};
