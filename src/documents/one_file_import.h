#pragma once

#include "document_import.h"
#include "document_rows.h"

#include "brenlow/result_table.h"

#include <QChar>
#include <QList>
#include <QString>

#include <array>

// The one-file import of the document issue view (a spreadsheet or an HTML table): which reader
// a file goes to, and the match of the rows read against the back office's catalogue.
namespace DocumentImport {

/// The rows of the file at `path`, read by the reader its extension names (compared without
/// case): .xlsx by the spreadsheet reader, .html and .htm by the HTML table reader; no header
/// row. ImportError for any other extension (.xls and .ods with a message of their own), and for
/// a file its reader cannot read.
QList<ImportRow> ReadOneFileRows(const QString &path);

/// Taken out of a catalogue text and of a looked-up text before the two are compared, and the
/// text the files' path separator becomes there: the back office keeps item names that were
/// typed with line breaks, tabs, soft hyphens and slashes, and the files write them without.
inline constexpr std::array<QChar, 4> MatchRemoved { u'\r', u'\n', u'\t', QChar(0x00AD) };
inline constexpr QChar MatchSeparatorReplacement = u'-';

/// `text` as the match compares it.
QString MatchKey(QString text);

/// The looked-up texts of `rows`, in their order (header row included), as one JSON array of
/// texts: the one parameter of the match.
QString LookupList(const QList<ImportRow> &rows);

/// Matches every row of `rows` but the header at position 0 against `matches` (the match's
/// table): a row takes the code and value of the last table row whose text has its key; a row
/// that none has turns red. The header row becomes dark grey with white text.
void MatchRows(QList<ImportRow> &rows, const brenlow::ResultTable &matches);

} // namespace DocumentImport
