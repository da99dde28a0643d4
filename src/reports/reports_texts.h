#pragma once

#include "record_form/catalog_items.h"
#include "widgets/shared_formats.h"

#include <QString>

// Names that the reports share with the back office and the home page. The back-office names are
// the ones db/operations uses; the wording of the people's texts is ours.
namespace ReportsTexts {

// The summary view's tiles: one row per tile.
inline const QString SummaryTilesOperation = QStringLiteral("summary_tiles");
// Code and name columns, as the date-range report's option list reads them.
inline const QString &CodeColumn = OptionCodeColumn;
inline const QString &NameColumn = OptionTextColumn;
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
using SharedFormats::RangeEndFormat;
using SharedFormats::RangeStartFormat;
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
// For a user whose row does not allow the summary, instead of an empty tile panel.
inline const QString NoTilesMessage = QStringLiteral(
    "Your account does not show the summary tiles. Open the screens from the menu, or ask your "
    "administrator to allow the summary for your account.");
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

// The calculation form: its two rates, its fixed factors and its texts.
inline const QString CalculationRatesOperation = QStringLiteral("calculation_rates");
inline const QString FirstRateColumn = QStringLiteral("first_rate");
inline const QString SecondRateColumn = QStringLiteral("second_rate");
inline const QString TotalDivisorSetting = QStringLiteral("Calculation/TotalDivisor");
inline const QString AdjustedFactorSetting = QStringLiteral("Calculation/AdjustedFactor");
inline const QString CalculationPageTitle = QStringLiteral("Calculation sheet");
inline const QString CalculationWindowTitle = QStringLiteral("Calculation");
inline const QString AmountCaption = QStringLiteral("Amount");
inline const QString FirstRateCaption = QStringLiteral("First rate");
inline const QString SecondRateCaption = QStringLiteral("Second rate");
inline const QString TotalCaption = QStringLiteral("Total");
inline const QString PercentCaption = QStringLiteral("Percentage");
inline const QString DecreaseCaption = QStringLiteral("Minus");
inline const QString IncreaseCaption = QStringLiteral("Plus");
inline const QString AdjustedCaption = QStringLiteral("Adjusted");
inline const QString AdjustedTotalCaption = QStringLiteral("Adj. total");
// What an entry shows for nothing, and for a result that is no number (a division by a rate
// of 0, a rate that is missing, a typed text that is no number).
inline const QString ZeroText = QStringLiteral("0");
inline const QString NoNumberText = QStringLiteral("\u2014");
inline const QString RatesAlertTitle = QStringLiteral("Rates");
inline const QString RatesFailedMessage =
    QStringLiteral("The rates could not be read, so amounts that need them show a dash.\n\n%1");
inline const QString RatesMissingMessage =
    QStringLiteral("The back office gave no rates, so amounts that need them show a dash.");
inline const QString RateMissingMessage =
    QStringLiteral("The back office gave no %1, so amounts that need it show a dash.");
inline const QString RateNotNumberMessage = QStringLiteral(
    "The back office's %1 \"%2\" is not a number, so amounts that need it show a dash.");
inline const QString RateZeroMessage = QStringLiteral(
    "The back office's %1 is 0, so amounts worked out by dividing by it show a dash.");
inline const QString RatesDismiss = QStringLiteral("OK");

// The one button of an alert.
inline const QString AlertDismiss = QStringLiteral("OK");

// The remote files calendar.
inline const QString RemoteFilesTitle = QStringLiteral("Files by calendar");
inline const QString CodeCaption = QStringLiteral("Code");
inline const QString DateCaption = QStringLiteral("Date & time");
inline const QString CalendarToggleText = QStringLiteral("\u25BC\u25B2");
inline const QString SearchTextCaption = QStringLiteral("Search:");
inline const QString SearchPlaceholder = QStringLiteral("code-date[-time], e.g. C12-20261226");
// The date entry's text, and the date with the time of day that a picked or restored date gets.
inline const QString DateEntryFormat = QStringLiteral("yyyy-MM-dd HH:mm");
inline const QString PickedDateFormat = QStringLiteral("yyyy-MM-dd ");
inline const QString TimeOfDayFormat = QStringLiteral("HH:mm");
inline constexpr int DateEntryMaxLength = 16;
// The date part of a search text made from the code and the date entry: date, separator, time.
inline const QString SearchDateFormat = QStringLiteral("yyyyMMdd-HHmm");
inline const QString SearchSeparator = QStringLiteral("-");
inline const QString NoSearchTextMessage =
    QStringLiteral("Type a search text such as C12-20261226, or a code to search it with the date "
                   "and time given.");
inline const QString SeparatorsTitle = QStringLiteral("The search text needs one or two hyphens.");
inline const QString SeparatorsCancel = QStringLiteral("Change the search text.");
inline const QString NotConfiguredMessage = QStringLiteral(
    "No remote folder is configured: set RemoteFiles/Address (and RemoteFiles/User and "
    "RemoteFiles/Password) in the deployment file.");
// The listing's columns: the entry's full remote path and its code part.
inline const QString RemotePathColumn = QStringLiteral("file_path");
inline const QString RemoteCodeColumn = QStringLiteral("file_code");
// The code of a name that has no code part.
inline const QString NoCodeText = QStringLiteral("n/a");
// Names that hold either text are files, never entered as folders.
inline const QString FileMarkerFirst = QStringLiteral(".pdf");
inline const QString FileMarkerSecond = QStringLiteral(".xml");
// The client's local folder, in the user's home folder, that downloads go to.
inline const QString DownloadedTitle = QStringLiteral("The file is downloaded");
inline const QString DownloadedPrefix = QStringLiteral("Downloaded to ");
inline const QString DownloadedSuffix = QStringLiteral(", ready to open from that folder");
inline const QString NoLocalNameMessage =
    QStringLiteral("The remote name \"%1\" gives no usable local file name.");
inline const QString FoundStatus = QStringLiteral("%1 file(s) found.");
inline const QString SkippedNamesStatus =
    QStringLiteral(" %1 name(s) that cannot stand for a file were left out.");
inline const QString DepthStatus =
    QStringLiteral(" Folders deeper than %1 levels were not searched.");
// %1: how many folders were reached again through a link.
inline const QString RepeatedFoldersStatus =
    QStringLiteral(" %1 folder(s) reached again through a link were not searched again.");
// %1: how many folders were listed / rows found when the search stopped.
inline const QString ListingsCutStatus = QStringLiteral(
    " The search stopped after listing %1 folders (RemoteFiles/MaxListings); the rest of the "
    "tree was not searched.");
inline const QString RowsCutStatus =
    QStringLiteral(" The search stopped at %1 files (RemoteFiles/MaxRows); more may match.");
inline const QString CancelSearchText = QStringLiteral("Cancel");
inline const QString SearchCancelledStatus = QStringLiteral("The search was cancelled.");
inline const QString SearchingStatus = QStringLiteral("Searching\u2026");
inline const QString DownloadingStatus = QStringLiteral("Downloading %1\u2026");

// The date-range report: its two lists, its search and its texts. The search's parameters are
// the names of the controls that supply them.
using ::OptionListOperation;
inline const QString ChoiceListOperation = QStringLiteral("choices");
inline const QString ChoiceTextColumn = QStringLiteral("choice_text");
inline const QString ChoiceCodeColumn = QStringLiteral("choice_code");
inline const QString ReportSearchOperation = QStringLiteral("date_range_report");
// The search result's columns that a second tap reads: the form's text and the record number.
inline constexpr int ModeTextColumnIndex = 5;
inline constexpr int RecordTextColumnIndex = 7;
// The start of the range when the range is off and a text is given: every record up to today.
inline const QString EarliestDateText = QStringLiteral("1900-01-01 00:00:00");
using SharedFormats::DatePickerFormat;
inline const QString ReportTitle = QStringLiteral("Records report");
inline const QString AllFormsText = QStringLiteral("All forms");
inline const QString AllModesText = QStringLiteral("All modes");
inline const QString SearchCaption = QStringLiteral("Search");
inline const QString FormCaption = QStringLiteral("Form");
inline const QString RangeCaption = QStringLiteral("Range");
inline const QString RangeSeparator = QStringLiteral("\u2013");
inline const QString FirstFlagCaption = QStringLiteral("New records");
inline const QString SecondFlagCaption = QStringLiteral("Held");
inline const QString ThirdFlagCaption = QStringLiteral("With changes");
inline const QString ShortEntryCaption = QStringLiteral("Region");
inline const QString ShortEntryHint = QStringLiteral("(0 = all)");
inline const QString SearchButtonText = QStringLiteral("Search");
inline const QString SearchingText = QStringLiteral("Searching\u2026");
inline const QString ReceivedText =
    QStringLiteral("%1 rows received, the grid is being filled\u2026");
inline const QString CappedText = QStringLiteral("The first %1 of %2 rows.");
inline const QString NoRowsText = QStringLiteral("No records match.");
inline const QString SearchFailedText = QStringLiteral("The search failed.");
inline const QString ReportAlertTitle = QStringLiteral("Records report");
inline const QString ReversedRangeMessage =
    QStringLiteral("The range's first date (%1) is after its last date (%2).");
inline const QString ReportDismiss = QStringLiteral("OK");

// The schedule grid: its requests, the plan's columns and its texts.
inline const QString ScheduleGroupsOperation = QStringLiteral("schedule_groups");
inline const QString ScheduleSourcesOperation = QStringLiteral("schedule_sources");
inline const QString ScheduleSidesOperation = QStringLiteral("schedule_sides");
inline const QString SchedulePlanOperation = QStringLiteral("schedule_plan_rows_for_a_day");
inline const QString SchedulePlanSaveOperation = QStringLiteral("schedule_plan_row_save_entry");
inline const QString ScheduleRowCommandOperation = QStringLiteral("schedule_row_command");
inline const QString ScheduleGroupParam = QStringLiteral("group_code");
inline const QString ScheduleKindParam = QStringLiteral("kind_code");
inline const QString ScheduleUserParam = QStringLiteral("user_code");
inline const QString ScheduleAvailableParam = QStringLiteral("only_available");
inline const QString ScheduleDetailParam = QStringLiteral("with_detail");
inline const QString ScheduleDateParam = QStringLiteral("plan_date");
inline const QString ScheduleSavedAtParam = QStringLiteral("saved_at");
inline const QString ScheduleCommandUserParam = QStringLiteral("usr");
// The first filter's columns, and the source columns the second filter and a new plan row read.
inline const QString ScheduleGroupCodeColumn = QStringLiteral("group_code");
inline const QString ScheduleGroupNameColumn = QStringLiteral("group_name");
inline const QString ScheduleSourceNameColumn = QStringLiteral("Name");
inline const QString ScheduleKindColumn = QStringLiteral("Kind");
inline constexpr int ScheduleSourceDetailIndex = 4;
// The plan's columns, which the grid shows as its captions, and the save's parameter keys for
// them (the row command sends the source under the same key).
inline const QString PlanIdColumn = QStringLiteral("Source");
inline const QString PlanDetailColumn = QStringLiteral("Detail");
inline const QString PlanSideColumn = QStringLiteral("Side");
inline const QString PlanStartColumn = QStringLiteral("Start");
inline const QString PlanEndColumn = QStringLiteral("End");
inline const QString PlanIdParam = QStringLiteral("id");
inline const QString PlanSideParam = QStringLiteral("side");
inline const QString PlanStartParam = QStringLiteral("starts");
inline const QString PlanEndParam = QStringLiteral("ends_at");
// The first filter value when no group is chosen.
inline const QString ScheduleNoGroup = ZeroText;
inline const QString &ScheduleDateFormat = SharedFormats::DayFormat;
inline const QString ScheduleTimeFormat = QStringLiteral("HH:mm:ss");
inline const QString ScheduleStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString ScheduleTitle = QStringLiteral("Daily schedule");
inline const QString PlanHeading = QStringLiteral("Plan of the day");
inline const QString SidesHeading = QStringLiteral("Sides");
inline const QString PlanDateCaption = QStringLiteral("Date");
inline const QString ScheduleSaveText = QStringLiteral("Save");
inline const QString ScheduleRowCommandText = QStringLiteral("Confirm");
inline const QString ScheduleHint =
    QStringLiteral("Tap a side, then double-tap a source to plan it.");
inline const QString GroupCaption = QStringLiteral("Group");
inline const QString AvailableCaption = QStringLiteral("Only available");
inline const QString KindCaption = QStringLiteral("Like");
inline const QString SourcesButtonText = QStringLiteral("Show");
inline const QString NoChoiceText = QStringLiteral("(none)");
inline const QString StartCaption = QStringLiteral("Start");
inline const QString EndCaption = QStringLiteral("End");
inline const QString AddPlanRowText = QStringLiteral("+");
inline const QString ScheduleAlertTitle = QStringLiteral("Schedule");
inline const QString NoSideMessage =
    QStringLiteral("Choose a side in the list on the right before you pick a source.");
inline const QString DuplicateSourceMessage =
    QStringLiteral("This source is in the plan already; change its row or pick another.");
inline const QString DuplicateSideMessage = QStringLiteral("This side is in the plan already.");
inline const QString BadTimeMessage =
    QStringLiteral("The %1 time \"%2\" is not a time of day; write it as HH:mm:ss, e.g. 07:30:00.");
inline const QString BadPlanRowMessage = QStringLiteral(
    "The plan row of %1 has a %2 time \"%3\" that is not a time of day; nothing was saved.");
inline const QString NothingToSaveMessage = QStringLiteral("The plan has no rows to save.");
inline const QString SavedMessage = QStringLiteral("The plan is saved: %1 row(s).");
inline const QString SaveFailedMessage =
    QStringLiteral("The plan was not saved completely: %1 of %2 row(s) saved; the row of %3 "
                   "failed.\n\n%4");
inline const QString RowNotSavedMessage =
    QStringLiteral("The back office did not take the row of %1 (is the source known?)");
inline const QString NoPlanRowMessage = QStringLiteral("Select a plan row first.");
inline const QString RowCommandFailedMessage =
    QStringLiteral("The row of %1 is not saved yet, so it was not confirmed; save the plan first.");
inline const QString ScheduleDismiss = QStringLiteral("OK");

} // namespace ReportsTexts
