#pragma once

#include "document_rows.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reading the two kinds of compound text the document issue view meets: the fixed catalogue
// lines (code and text in one line) and the back office's compound party columns (one field a
// line, each behind its marker).
namespace CatalogueLines {

/// `line` split into its parts: every catalogue separator becomes the split character, and the
/// line splits there with empty parts kept. A line without a separator is one part.
QStringList SplitLine(const QString &line);

/// The item of one catalogue line: the code (its first piece), the text (the second; empty when the
/// line has no separator) and the line unchanged. A code set line (list 08) keeps as its line only
/// the code's numbered field, the separator and the text, which is what the rows' popup shows.
CatalogOptionItem ItemOf(const QString &line, bool codeSetLine = false);

/// One item per line, in the lines' order.
QList<CatalogOptionItem> ItemsOf(const QStringList &lines, bool codeSetLines = false);

/// The comma-separated fields of a code, or of the code part of a code set line.
QStringList CommaFields(const QString &text);

/// What the rows' code set popup shows and writes for one list 08 line.
struct CodeSetEntry
{
    /// The line's last comma-separated field: the numbered line and its text.
    QString Display;
    /// The whole line.
    QString Line;
    /// The second comma-separated field: the group.
    QString Detail;
    /// The whole number before the first hyphen of the last field, without its leading zeros
    /// ("001" becomes "1"); empty when that part is no whole number.
    QString Number;
};
CodeSetEntry CodeSetEntryOf(const QString &line);

/// The fields of one party, as a compound party column gives them. A field the column does not
/// hold stays empty.
struct PartyFields
{
    QString Name;
    QString TaxId;
    QString Address;
};

/// How one compound party column is read: the heading the back office writes above the fields
/// (removed), and whether the column carries an address line.
struct PartyColumnRule
{
    QString Heading;
    bool HasAddress = false;
};

/// Reads `column`: removes the heading, splits it at every line end (LF, or CR LF) and at every
/// split character, and takes each part that starts with a field's marker as that field: the rest
/// of the part, blanks trimmed at both ends. When two parts start with one marker the later one
/// wins; a column without a marker leaves its field empty.
PartyFields SplitPartyColumn(const QString &column, const PartyColumnRule &rule);

} // namespace CatalogueLines
