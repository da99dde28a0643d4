#pragma once

#include <QString>

// Names that the reports share with the back office and the home page. The back-office names are
// the ones db/operations uses; the wording of the people's texts is ours.
namespace ReportsTexts {

// The summary view's tiles: one row per tile.
inline const QString SummaryTilesOperation = QStringLiteral("summary_tiles");
// Code and name columns, as the date-range report's option list reads them.
inline const QString CodeColumn = QStringLiteral("code");
inline const QString NameColumn = QStringLiteral("name");
// Base64 of the picture's bytes (a BYTEA column reads as Base64 too); empty for none.
inline const QString PictureColumn = QStringLiteral("image");
inline const QString TileColourColumn = QStringLiteral("colour");

// The totals of a date range, shared with the refreshing board.
inline const QString RangeTotalsOperation = QStringLiteral("range_totals");
inline const QString RangeStartParam = QStringLiteral("range_start");
inline const QString RangeEndParam = QStringLiteral("range_end");
inline const QString RangeModeParam = QStringLiteral("mode");
inline const QString TotalValueColumn = QStringLiteral("total_value");
// Start and end of the date-range report's range, in the back office's date format.
inline const QString RangeStartFormat = QStringLiteral("yyyy-MM-dd 00:00:00");
inline const QString RangeEndFormat = QStringLiteral("yyyy-MM-dd 23:59:59");
// The code of the date-range report's fixed first items; a total of that value shows in red.
inline const QString FixedItemCode = QStringLiteral("0");

// The colour of a code, shared with the home page and the record form.
inline const QString ColourLookupOperation = QStringLiteral("colour_by_code");
inline const QString ColourCodeParam = QStringLiteral("colour_code");
inline const QString LookupColourColumn = QStringLiteral("tile_colour");

// The preference of the tiles' picture height.
inline const QString TileSizePreference = QStringLiteral("tile_px");
inline const QString TileSizeDefault = QStringLiteral("150");

// Texts of the view.
inline const QString SummaryTitle = QStringLiteral("Home");
inline const QString TotalPlaceholder = QStringLiteral("\u2026");
inline const QString NoTotalText = QStringLiteral("No total");
inline const QString TotalPrefix = QStringLiteral("Today: ");
inline const QString TileBusyContext = QStringLiteral("tile_opening");
// Object names of a tile's parts, so that tests and tools find them.
inline const QString TileBorderName = QStringLiteral("SummaryTile");
inline const QString TilePictureName = QStringLiteral("TilePicture");
inline const QString TileNameLabelName = QStringLiteral("TileNameLabel");
inline const QString TileBusyName = QStringLiteral("TileBusyIndicator");
inline const QString TileTotalLabelName = QStringLiteral("TileTotalLabel");

} // namespace ReportsTexts
