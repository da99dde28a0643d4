#pragma once

#include "document_import.h"
#include "document_rows.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The HTML table reader of the document import: the line items of a table saved as an HTML page.
// The marked cells of the page, in document order, are written one after another, each followed
// by a line feed, and the text is read as lines: line i is an item when line i + 4 is its price
// and line i - 1 the date and time of the line before it (line 0 needs no date).
namespace DocumentImport {

/// The largest HTML file the import reads; a larger one is refused before it is read.
inline constexpr qint64 MaxHtmlBytes = 20 * 1024 * 1024;

/// The cells whose text is read, and what a cell's markup must hold to be read.
inline const QString HtmlCellPath = QStringLiteral("//td");
inline const QString HtmlCellMarker = QStringLiteral("\"item\"");
/// Written after the text of each read cell.
inline constexpr QChar HtmlCellSeparator = u'\n';
/// Taken out of an item's line (all but line 0's), so that a cell written with CR LF inside it
/// still gives the text alone.
inline constexpr QChar HtmlLookupRemoved1 = HtmlCellSeparator;
inline constexpr QChar HtmlLookupRemoved2 = u'\r';
/// Taken out of a price: a currency sign and the thousands separator.
inline constexpr QChar HtmlPriceRemoved1 = u'$';
inline constexpr QChar HtmlPriceRemoved2 = u',';

/// A way of writing a date and time that the line before an item may take: a date, and a time
/// behind `separator` when the format has one.
struct HtmlDateTimeFormat
{
    QString Name;
    QString Date;
    QString Time;
    QChar Separator;
};
/// The formats a date line is read with, in the order they are tried.
QList<HtmlDateTimeFormat> HtmlDateTimeFormats();
/// Whether `text` is a date and time in one of HtmlDateTimeFormats().
bool IsHtmlDateTime(const QString &text);

/// The text of the marked cells of `html`, each followed by the separator, split at line feeds.
/// A cell that holds another marked cell (a table inside a cell) is not read itself: its text
/// would repeat theirs run together. `file` names the page in the error's text. ImportError when
/// the page cannot be parsed.
QStringList ReadHtmlTableLines(const QByteArray &html, const QString &file);

/// The items of `lines` (as ReadHtmlTableLines gives them), without a header row: each line that
/// has a price four lines on and, except for line 0, a date and time on the line before. Any
/// other line is skipped.
QList<ImportRow> HtmlLinesToRows(const QStringList &lines);

/// The items of the HTML file at `path`, without a header row: an empty list when it holds no
/// marked cells or no items. ImportError, naming the file and what was wrong, when it cannot be
/// read or holds more than MaxHtmlBytes.
QList<ImportRow> ReadHtmlTableRows(const QString &path);

} // namespace DocumentImport
