#pragma once

#include "document_format.h"

#include "session/document_choice_lists.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// The rows and picker items of the document issue view. The two row classes are gadgets: the
// rows table shows property i + 1 in column i and writes an edit back through the property of
// that name, and the document builders read the same names, so the names and their order are
// the contract between the import, the table and the builders.
namespace DocumentFormat {

/// The defaults of an imported row that the import leaves alone.
inline const QString DefaultItemText = QStringLiteral("Item as imported");
/// The unit of a row until the user chooses one: the first line of the units' catalogue.
inline const QString DefaultUnitKey = QStringLiteral("H87 - Piece");

} // namespace DocumentFormat

/// One line item of a spreadsheet or HTML import: what a variant B document issues per row.
class ImportRow
{
    Q_GADGET
    Q_PROPERTY(QString Quantity MEMBER Quantity)
    Q_PROPERTY(QString CodeSet MEMBER CodeSet)
    Q_PROPERTY(QString ItemFlag MEMBER ItemFlag)
    Q_PROPERTY(QString ItemText MEMBER ItemText)
    Q_PROPERTY(QString MatchedCode MEMBER MatchedCode)
    Q_PROPERTY(QString LookupText MEMBER LookupText)
    Q_PROPERTY(QString UnitPrice MEMBER UnitPrice)
    Q_PROPERTY(QString MatchedValue MEMBER MatchedValue)
    Q_PROPERTY(QString UnitKey MEMBER UnitKey)
    Q_PROPERTY(QString Amount MEMBER Amount)
    Q_PROPERTY(QColor BackgroundColor MEMBER BackgroundColor)
    Q_PROPERTY(QColor TextColor MEMBER TextColor)

public:
    QString Quantity = DocumentFormat::K2;
    /// Comma-separated code parts: kind, group and the numbered line.
    QString CodeSet = DocumentChoiceLists::DefaultRowLine;
    QString ItemFlag = DocumentFormat::K2;
    QString ItemText = DocumentFormat::DefaultItemText;
    QString MatchedCode;
    QString LookupText;
    QString UnitPrice = DocumentFormat::K1;
    QString MatchedValue = DocumentFormat::K1;
    /// A unit line; its first blank-separated token is the unit's code.
    QString UnitKey = DocumentFormat::DefaultUnitKey;
    QString Amount;
    QColor BackgroundColor;
    QColor TextColor;

    friend bool operator==(const ImportRow &, const ImportRow &) = default;
};

/// One document imported from an XML file: what a variant A document refers to per row.
class ImportedDocumentRow
{
    Q_GADGET
    Q_PROPERTY(QString DocumentId MEMBER DocumentId)
    Q_PROPERTY(QString Series MEMBER Series)
    Q_PROPERTY(QString Number MEMBER Number)
    Q_PROPERTY(QString DocumentCode MEMBER DocumentCode)
    Q_PROPERTY(QString FixedMark1 MEMBER FixedMark1)
    Q_PROPERTY(QString FixedMark2 MEMBER FixedMark2)
    Q_PROPERTY(QString SourceTotal MEMBER SourceTotal)
    Q_PROPERTY(QString AppliedAmount MEMBER AppliedAmount)
    Q_PROPERTY(QString ZeroAmount MEMBER ZeroAmount)
    Q_PROPERTY(QString Choice04Code MEMBER Choice04Code)
    Q_PROPERTY(QString AddedKind MEMBER AddedKind)
    Q_PROPERTY(QString AddedRate MEMBER AddedRate)
    Q_PROPERTY(QString AddedTotal MEMBER AddedTotal)
    Q_PROPERTY(QString DeductedKind MEMBER DeductedKind)
    Q_PROPERTY(QString DeductedRate MEMBER DeductedRate)
    Q_PROPERTY(QString DeductedTotal MEMBER DeductedTotal)
    Q_PROPERTY(QColor BackgroundColor MEMBER BackgroundColor)
    Q_PROPERTY(QColor TextColor MEMBER TextColor)

public:
    QString DocumentId;
    QString Series;
    QString Number;
    QString DocumentCode;
    QString FixedMark1;
    QString FixedMark2;
    QString SourceTotal;
    QString AppliedAmount;
    QString ZeroAmount;
    QString Choice04Code;
    QString AddedKind;
    QString AddedRate;
    QString AddedTotal;
    QString DeductedKind;
    QString DeductedRate;
    QString DeductedTotal;
    QColor BackgroundColor;
    QColor TextColor;

    friend bool operator==(const ImportedDocumentRow &, const ImportedDocumentRow &) = default;
};

/// An item of the record picker: the record's key, which requests send, and what it shows.
struct CatalogPickerItem
{
    QString Key;
    QString Label;
};

/// An item of a catalogue picker, made from one catalogue line.
struct CatalogOptionItem
{
    QString Code;
    QString Text;
    /// The line as its list holds it (for the code sets, rebuilt from its numbered part).
    QString Line;
    QString Extra1;
    QString Extra2;

    friend bool operator==(const CatalogOptionItem &, const CatalogOptionItem &) = default;
};

Q_DECLARE_METATYPE(CatalogPickerItem)
Q_DECLARE_METATYPE(CatalogOptionItem)

namespace DocumentRows {

/// How many columns the rows table shows: properties 1 to 10 of either row class.
inline constexpr int ColumnCount = 10;

/// The titles of the ten columns of the imported rows and of the imported documents.
QStringList ImportRowTitles();
QStringList ImportedDocumentTitles();

/// The header rows that the import puts at position 0 of its list: the column titles as
/// properties 1 to 10, dark grey with white text.
ImportRow ImportRowHeader();
ImportedDocumentRow ImportedDocumentHeader();

/// The colours of the header row and of a row that the back office did not match.
inline const QColor HeaderBackground = QColor(70, 70, 70);
inline const QColor HeaderText = QColor(Qt::white);
inline const QColor UnmatchedBackground = QColor(Qt::red);

/// Quantity times unit price, as the import writes an amount (two places, `.` as the mark), or
/// nothing when either is not a number or the product is not finite.
std::optional<QString> RowAmount(const QString &quantity, const QString &unitPrice);

} // namespace DocumentRows
