// The one-file import: the reader by the file's extension, and the match of its rows.

#include "one_file_import.h"

#include "documents_texts.h"
#include "html_table_reader.h"
#include "spreadsheet_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace DocumentImport {

namespace T = DocumentsTexts;

// Only what follows the last dot counts, so "items.v2.HTML" goes to the HTML reader.
QList<ImportRow> ReadOneFileRows(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"xlsx") {
        return ReadSpreadsheetRows(path);
    }
    if (extension == u"html" || extension == u"htm") {
        return ReadHtmlTableRows(path);
    }
    const QString file = QDir::toNativeSeparators(path);
    if (extension == u"xls" || extension == u"ods") {
        throw ImportError(T::ImportOldSpreadsheetMessage.arg(file));
    }
    throw ImportError(T::ImportUnknownFileMessage.arg(file));
}

// Removed characters leave no blank behind: "blue", a tab and "pen" become "bluepen". Case and
// ordinary blanks are kept, so they still tell two texts apart.
QString MatchKey(QString text)
{
    for (const QChar removed : MatchRemoved) {
        text.remove(removed);
    }
    text.replace(T::PathSeparator, QString(MatchSeparatorReplacement));
    return text;
}

// The texts go out as read; MatchKey is applied to both sides later, in MatchRows.
QString LookupList(const QList<ImportRow> &rows)
{
    QJsonArray texts;
    for (const ImportRow &row : rows) {
        texts.append(row.LookupText);
    }
    return QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
}

void MatchRows(QList<ImportRow> &rows, const brenlow::ResultTable &matches)
{
    // The last table row of a key wins, as a walk over the whole table would have it.
    QHash<QString, int> lastOfKey;
    int code = -1;
    int value = -1;
    // An empty table leaves the hash empty, so each row after the header is marked unmatched and
    // the -1 columns are never used.
    if (!matches.IsEmpty()) {
        const auto column = [&](const QString &name) {
            const int index = matches.ColumnIndex(name);
            if (index < 0) {
                matches.Text(0, name); // says which column the table lacks
            }
            return index;
        };
        const int lookup = column(T::MatchLookupColumn);
        code = column(T::MatchCodeColumn);
        value = column(T::MatchValueColumn);
        for (int match = 0; match < matches.RowCount(); ++match) {
            // Inserting a key again replaces its value: if table rows 2 and 5 share a key, 5 is
            // kept.
            lastOfKey.insert(MatchKey(matches.Text(match, lookup)), match);
        }
    }
    // The caller must have put the header at position 0 beforehand; without it the first item
    // would be passed over and coloured as a header.
    for (qsizetype position = 1; position < rows.size(); ++position) {
        ImportRow &row = rows[position];
        const auto found = lastOfKey.constFind(MatchKey(row.LookupText));
        if (found == lastOfKey.constEnd()) {
            row.BackgroundColor = DocumentRows::UnmatchedBackground;
            continue;
        }
        row.MatchedCode = matches.Text(*found, code);
        row.MatchedValue = matches.Text(*found, value);
    }
    if (!rows.isEmpty()) {
        rows[0].BackgroundColor = DocumentRows::HeaderBackground;
        rows[0].TextColor = DocumentRows::HeaderText;
    }
}

} // namespace DocumentImport
