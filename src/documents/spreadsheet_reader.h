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

/// What a workbook may expand to in all the parts that are read, and the cells its active sheet
/// may hold up to the last row read; a larger workbook is refused before it is read whole.
inline constexpr qint64 MaxWorkbookBytes = 100LL * 1024 * 1024;
inline constexpr qint64 MaxSheetCells = 1000000;

/// Columns A to D of one sheet row, each cell as text; none for an empty cell.
using SpreadsheetRow = std::array<std::optional<QString>, 4>;

/// Rows 1 to 499 of the workbook's active sheet, columns A to D, up to the first row whose
/// column A is empty. A cell's text is what it holds: a text as it stands, a number as
/// NumberCellText writes it, a number whose style is a date as DateCellText writes it, a truth
/// value as TRUE or FALSE, an error as its text (#DIV/0!), a formula as its last computed value.
/// A cell whose text is empty counts as empty. ImportError, naming the file and what was wrong,
/// when the file is no workbook that can be read.
QList<SpreadsheetRow> ReadSpreadsheetCells(const QString &path);

/// The line items of the workbook at `path`, one per row of ReadSpreadsheetCells, without the
/// header row: an empty list when the first row has no column A. Column A is the lookup text,
/// column D the item text; the unit price is column B, else column C, else K1, and the amount is
/// the quantity times that price. ImportError naming the file, the row and the cell when the
/// price is not a number.
QList<ImportRow> ReadSpreadsheetRows(const QString &path);

/// A number as the reader writes a number cell: the shortest text that reads back as the same
/// double, with `.` as the mark whatever the locale, in plain notation from 1e-7 up to below 1e21
/// and with an exponent outside that range (1e+21, 1e-7), as script engines write numbers.
QString NumberCellText(double value);

/// A cell's serial day number, whose style shows a date, as text: yyyy-MM-dd, with HH:mm:ss when
/// it has a time of day, or only HH:mm:ss when it is below 1 (a time without a day). Days count
/// from 1900-01-01 as day 1, with the leap day 1900-02-29 that spreadsheets keep as day 60, or,
/// in a workbook of the 1904 date system, from 1904-01-01 as day 0. None when the serial is no
/// day of the years 1900 (1904) to 9999.
std::optional<QString> DateCellText(double serial, bool date1904);

/// Whether a number format code (yyyy-mm-dd, [$-409]d-mmm) shows a date or a time of day;
/// a format of elapsed time ([h]:mm) shows a duration, which is no date.
bool IsDateFormatCode(const QString &code);

} // namespace DocumentImport
