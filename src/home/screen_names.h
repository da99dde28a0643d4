#pragma once

#include "screen_registry.h"

#include <QList>
#include <QString>

// The names under which screens are registered (their class names), what people call them, and
// the keys of the arguments that screens are opened with.
namespace ScreenNames {

inline const QString RecordForm = QStringLiteral("RecordFormPage");
inline const QString DateRangeSummary = QStringLiteral("DateRangeSummaryView");
inline const QString Workspace = QStringLiteral("WorkspacePage");
inline const QString DateRangeReport = QStringLiteral("DateRangeReportView");
inline const QString DynamicList = QStringLiteral("DynamicListView");
inline const QString RemoteFilesCalendar = QStringLiteral("RemoteFilesCalendarView");
inline const QString DocumentIssue = QStringLiteral("DocumentIssueView");
inline const QString ArchiveStore = QStringLiteral("ArchiveStoreView");
inline const QString RecordActions = QStringLiteral("RecordActionsView");
inline const QString ScheduleGrid = QStringLiteral("ScheduleGridView");
inline const QString RefreshingBoard = QStringLiteral("RefreshingBoardView");
inline const QString FilteredList = QStringLiteral("FilteredListView");
inline const QString CalculationForm = QStringLiteral("CalculationFormPage");
inline const QString LiveData = QStringLiteral("LiveDataPage");
inline const QString CheckoutForm = QStringLiteral("CheckoutFormPage");
inline const QString LookupTable = QStringLiteral("LookupTablePage");
inline const QString SelectionForm = QStringLiteral("SelectionFormPage");
// The record form's lookup list pages and entry form page, pushed on the form's own window.
inline const QString LookupListB = QStringLiteral("LookupListPageB");
inline const QString LookupListC = QStringLiteral("LookupListPageC");
inline const QString LookupListD = QStringLiteral("LookupListPageD");
inline const QString EntryForm = QStringLiteral("EntryFormPage");
// The lookup table page on the demo's sample record, for the menu until the record actions
// view opens the page on a record of its own.
inline const QString LookupTableSample = QStringLiteral("LookupTableSample");
// The selection form page on the same sample record, for the same reason.
inline const QString SelectionFormSample = QStringLiteral("SelectionFormSample");

// The lookup table page's record: its title and id.
inline const QString RecordTitleArgument = QStringLiteral("RecordTitle");
inline const QString RecordIdArgument = QStringLiteral("RecordId");
// The lookup list pages' arguments: the record keys the form hands over (with RecordIdArgument)
// and the form itself (a QObject pointer); the entry form's two entries and form code; the name
// of the lookup list pages' button bar, whose first two buttons a locked form disables.
inline const QString RecordKindCodeArgument = QStringLiteral("RecordKindCode");
inline const QString RecordSubKeyArgument = QStringLiteral("RecordSubKey");
inline const QString RecordRowValueArgument = QStringLiteral("RecordRowValue");
inline const QString RecordLabelTextArgument = QStringLiteral("RecordLabelText");
inline const QString FormArgument = QStringLiteral("Form");
inline const QString EntryKeyArgument = QStringLiteral("EntryKey");
inline const QString EntryCaptionArgument = QStringLiteral("EntryCaption");
inline const QString LookupButtonsRowName = QStringLiteral("LookupButtonsRow");
// Arguments: the record form's form code, the caption it was opened by, the number of the record
// it is to show and whether a live data board opened it, and the address a live data page shows.
inline const QString FormCodeArgument = QStringLiteral("FormCode");
inline const QString FormTitleArgument = QStringLiteral("FormTitle");
inline const QString RecordNumberArgument = QStringLiteral("RecordNumber");
inline const QString OpenedFromBoardArgument = QStringLiteral("OpenedFromBoard");
inline const QString AddressArgument = QStringLiteral("Address");
// The live data page that a record form opens: the form (FormArgument, a QObject pointer), its
// FormCode and the title the page's window takes (the form's settings text).
inline const QString SettingTextArgument = QStringLiteral("SettingText");

/// A screen that the registry knows from the start.
struct KnownScreen
{
    QString name;
    QString caption;
    home::ScreenPlacement placement;
};

/// Every screen that the home page's menu handlers open, with what people call it.
inline QList<KnownScreen> KnownScreens()
{
    using home::ScreenPlacement;
    return {
        { RecordForm, QStringLiteral("Record form"), ScreenPlacement::Window },
        { DateRangeSummary, QStringLiteral("Summary"), ScreenPlacement::Hosted },
        { Workspace, QStringLiteral("Workspace"), ScreenPlacement::Window },
        { DateRangeReport, QStringLiteral("Date-range report"), ScreenPlacement::Hosted },
        { DynamicList, QStringLiteral("Dynamic list"), ScreenPlacement::Hosted },
        { RemoteFilesCalendar, QStringLiteral("Remote files calendar"), ScreenPlacement::Hosted },
        { DocumentIssue, QStringLiteral("Document issue"), ScreenPlacement::Hosted },
        { ArchiveStore, QStringLiteral("Archive store"), ScreenPlacement::Hosted },
        { RecordActions, QStringLiteral("Record actions"), ScreenPlacement::Hosted },
        { ScheduleGrid, QStringLiteral("Schedule grid"), ScreenPlacement::Hosted },
        { RefreshingBoard, QStringLiteral("Refreshing board"), ScreenPlacement::Hosted },
        { FilteredList, QStringLiteral("Filtered list"), ScreenPlacement::Hosted },
        { CalculationForm, QStringLiteral("Calculation form"), ScreenPlacement::Window },
        { LiveData, QStringLiteral("Live data board"), ScreenPlacement::Window },
        { CheckoutForm, QStringLiteral("Check-out form"), ScreenPlacement::Pushed },
        { LookupListB, QStringLiteral("Charges"), ScreenPlacement::Pushed },
        { LookupListC, QStringLiteral("Notes"), ScreenPlacement::Pushed },
        { LookupListD, QStringLiteral("Credits"), ScreenPlacement::Pushed },
        { EntryForm, QStringLiteral("Entry form"), ScreenPlacement::Pushed },
    };
}

} // namespace ScreenNames
