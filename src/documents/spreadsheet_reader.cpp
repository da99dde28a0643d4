#include "spreadsheet_reader.h"

#include "documents_texts.h"

#include <QDir>

namespace DocumentImport {

QList<SpreadsheetRow> ReadSpreadsheetCells(const QString &path)
{
    throw ImportError(
        DocumentsTexts::ImportOneFileLaterMessage.arg(QDir::toNativeSeparators(path)));
}

QList<ImportRow> ReadSpreadsheetRows(const QString &path)
{
    ReadSpreadsheetCells(path);
    return {};
}

} // namespace DocumentImport
