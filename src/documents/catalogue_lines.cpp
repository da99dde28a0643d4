/*
 * Turns delimited text into small structs, keeping no state between calls, so the functions can be
 * called in any order. Catalogue lines go through SplitLine, ItemOf builds an item from the first
 * two pieces, and ItemsOf repeats that for a list. CommaFields cuts a code's fields for both
 * ItemOf and CodeSetEntryOf. SplitPartyColumn uses none of these: it brings its separators to one
 * character, then assigns the parts by marker.
 */
#include "catalogue_lines.h"

#include "documents_texts.h"

#include "session/document_choice_lists.h"

using namespace DocumentsTexts;

namespace CatalogueLines {

QStringList SplitLine(const QString &line)
{
    QString split = line;
    split.replace(DocumentChoiceLists::CatalogueSeparator, CatalogueSplit);
    return split.split(PartySplit, Qt::KeepEmptyParts);
}

CatalogOptionItem ItemOf(const QString &line, bool codeSetLine)
{
    const QStringList parts = SplitLine(line);
    CatalogOptionItem item;
    item.Code = parts.value(0);
    item.Text = parts.value(1);
    item.Line = line;
    if (codeSetLine) {
        // A code of "x,y,001" leaves "001" before the separator. With fewer than three fields
        // value(2) is empty and the line starts with the separator.
        item.Line =
            CommaFields(item.Code).value(2) + DocumentChoiceLists::CatalogueSeparator + item.Text;
    }
    return item;
}

QList<CatalogOptionItem> ItemsOf(const QStringList &lines, bool codeSetLines)
{
    QList<CatalogOptionItem> items;
    items.reserve(lines.size());
    for (const QString &line : lines) {
        items.append(ItemOf(line, codeSetLines));
    }
    return items;
}

QStringList CommaFields(const QString &text)
{
    return text.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

CodeSetEntry CodeSetEntryOf(const QString &line)
{
    const QStringList fields = CommaFields(line);
    CodeSetEntry entry;
    // Splitting with empty parts kept yields at least one field even for empty text, so last() has
    // an element to return.
    entry.Display = fields.last();
    entry.Line = line;
    entry.Detail = fields.value(1);
    // Without a hyphen section() returns the whole field. "007 - Text" gives "007", stored as "7".
    const QString numbered = entry.Display.section(QLatin1Char('-'), 0, 0).trimmed();
    bool whole = false;
    const qlonglong number = numbered.toLongLong(&whole);
    if (whole && number >= 0) {
        entry.Number = QString::number(number);
    }
    return entry;
}

PartyFields SplitPartyColumn(const QString &column, const PartyColumnRule &rule)
{
    PartyFields fields;
    if (column.isEmpty()) {
        return fields;
    }
    QString text = column;
    if (!rule.Heading.isEmpty()) {
        text.remove(rule.Heading);
    }
    text.replace(PartyLineBreakPair, QString(PartyLineEnd));
    text.replace(PartyLineEnd, PartySplit);
    for (QString part : text.split(PartySplit, Qt::KeepEmptyParts)) {
        // Trimming comes first so that a marker behind leading blanks still matches.
        part = part.trimmed();
        // A field is the line that starts with its marker: a name such as "AUSTIN MOTORS"
        // holds the tax id's marker too, and must not be taken for one.
        const auto value = [&part](const QString &marker) {
            return part.mid(marker.size()).trimmed();
        };
        if (part.startsWith(TaxIdMarker)) {
            fields.TaxId = value(TaxIdMarker);
        } else if (part.startsWith(NameMarker)) {
            fields.Name = value(NameMarker);
        } else if (rule.HasAddress && part.startsWith(AddressMarker)) {
            fields.Address = value(AddressMarker);
        }
    }
    return fields;
}

} // namespace CatalogueLines
