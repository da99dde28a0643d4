#include "document_rows.h"

#include <QMetaProperty>

#include <cmath>

namespace {

// Writes `titles` into properties 1 to 10 of `row`.
template<class Row> Row WithTitles(Row row, const QStringList &titles)
{
    const QMetaObject &meta = Row::staticMetaObject;
    for (int column = 0; column < DocumentRows::ColumnCount; ++column) {
        meta.property(meta.propertyOffset() + column).writeOnGadget(&row, titles.at(column));
    }
    row.BackgroundColor = DocumentRows::HeaderBackground;
    row.TextColor = DocumentRows::HeaderText;
    return row;
}

} // namespace

namespace DocumentRows {

QStringList ImportRowTitles()
{
    return { QStringLiteral("Quantity"),     QStringLiteral("Code set"),
             QStringLiteral("Number"),       QStringLiteral("Item text"),
             QStringLiteral("Matched code"), QStringLiteral("Looked up as"),
             QStringLiteral("Unit price"),   QStringLiteral("Matched value"),
             QStringLiteral("Unit"),         QStringLiteral("Amount") };
}

QStringList ImportedDocumentTitles()
{
    return { DocumentFormat::DocumentIdName, QStringLiteral("Series"),
             QStringLiteral("Number"),       QStringLiteral("Document code"),
             QStringLiteral("Mark 1"),       QStringLiteral("Mark 2"),
             QStringLiteral("Source total"), QStringLiteral("Applied amount"),
             QStringLiteral("Zero amount"),  QStringLiteral("Unit code") };
}

ImportRow ImportRowHeader()
{
    return WithTitles(ImportRow(), ImportRowTitles());
}

ImportedDocumentRow ImportedDocumentHeader()
{
    return WithTitles(ImportedDocumentRow(), ImportedDocumentTitles());
}

std::optional<QString> RowAmount(const QString &quantity, const QString &unitPrice)
{
    bool quantityOk = false;
    bool priceOk = false;
    const double count = quantity.trimmed().toDouble(&quantityOk);
    const double price = unitPrice.trimmed().toDouble(&priceOk);
    if (!quantityOk || !priceOk) {
        return std::nullopt;
    }
    const double amount = count * price;
    if (!std::isfinite(amount)) {
        return std::nullopt;
    }
    return QString::number(amount, 'f', 2);
}

} // namespace DocumentRows
