#pragma once

#include "document_import.h"
#include "document_rows.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// The spreadsheet reader of the document import: an .xlsx workbook read directly from its
// package (a ZIP file of XML parts), without a spreadsheet program.
namespace DocumentImport {

/// The rows a spreadsheet import reads at most: rows 1 to 499 of the active sheet.
inline constexpr int MaxSpreadsheetRows = 499;

/// Columns A to D of one sheet row, each cell as text; none for an empty cell.
using SpreadsheetRow = std::array<std::optional<QString>, 4>;

/// Rows 1 to 499 of the workbook's active sheet, columns A to D, up to the first row whose
/// column A is empty. ImportError, naming the file and what was wrong, when the file is no
/// workbook that can be read.
QList<SpreadsheetRow> ReadSpreadsheetCells(const QString &path);

/// The line items of the workbook at `path`, one per row of ReadSpreadsheetCells, without the
/// header row: an empty list when the first row has no column A.
QList<ImportRow> ReadSpreadsheetRows(const QString &path);

} // namespace DocumentImport
