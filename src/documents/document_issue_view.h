#pragma once

#include "document_issue.h"
#include "document_rows.h"
#include "import_rows_model.h"

#include "brenlow/result_table.h"
#include "platform/hosted_view.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class QCalendarWidget;
class QLabel;
class QModelIndex;
class QPushButton;
class QScrollArea;
class QTableView;
class QToolButton;

namespace platform {
class ActivityIndicator;
class Editor;
class Entry;
class Picker;
class RoundedBorder;
class Switch;
} // namespace platform

/// The screen from which the user issues one electronic document for one back-office record.
/// Four steps in one column, walked forward only: the header (choose the record and see its two
/// parties), the details (two dates and the catalogue choices), the rows (the imported rows, an
/// attached file, single or list form) and the actions (issue, issue again, request the issued
/// file). Each step's button hides its step and shows the next one.
///
/// The rows come from an import (until it is there, Import is shown disabled); the documents go
/// out through the document services, and their files come back from the file request service.
class DocumentIssueView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentIssueView)

public:
    explicit DocumentIssueView(QWidget *parent = nullptr);
    ~DocumentIssueView() override;

    /// The document's variant, as the selected document type decides it: A for the type that
    /// refers to documents imported from XML files, B for every other type.
    enum class Variant { Undecided, A, B };
    Variant DocumentVariant() const;
    /// Whether one document holds every row (the switch on) rather than one document a row.
    bool IsSingleForm() const;

    /// The rows of the last spreadsheet or HTML import and the documents of the last XML import;
    /// position 0 of each is its header row. The rows table shows one of them and writes its
    /// edits into it.
    QList<ImportRow> ImportRows;
    QList<ImportedDocumentRow> ImportedDocuments;
    /// Replaces the imported rows (header row first) and shows them in the rows table.
    void ShowImportRows(QList<ImportRow> rows);
    /// Replaces the imported documents (header row first) and shows them in the rows table.
    void ShowImportedDocuments(QList<ImportedDocumentRow> rows);

    /// The import that importButton starts: stamped XML documents for variant A, one
    /// spreadsheet or HTML file for variant B. The rows are read into a new list that replaces
    /// the shown one only when every picked file was read; a failure is said in an alert.
    QCoro::Task<> ImportRowsAsync();
    /// The same import of the files already chosen, as the pickers give them.
    QCoro::Task<> ImportXmlDocuments(QStringList paths);
    QCoro::Task<> ImportOneFile(QString path);
    /// The end of a one-file import of the rows read from `file` (no header row): the header
    /// row in front, the rows matched against the back office's catalogue on a worker (an
    /// unmatched row red), then shown. An empty list, or a match that fails, is said in an
    /// alert and the rows shown stay.
    QCoro::Task<> FinishImportRows(QList<ImportRow> rows, QString file);

    /// The content of the file attached with pickFileButton; empty until one is attached.
    QByteArray PickedFileContent;
    /// Attaches the file at `path`, read whole when it holds at most the deployment's
    /// Documents/MaxAttachmentBytes; a folder, an unreadable, empty or larger file is refused
    /// with an alert that says why, and the attached file stays as it was.
    QCoro::Task<> AttachFile(QString path);
    /// The largest file that can be attached, from the deployment settings.
    static qint64 MaxAttachmentBytes();

    /// The first issue button: every document of the run goes through endpoint set 2.
    QCoro::Task<> IssueSelected();
    /// The second issue button: through the endpoint set that the sign-in and home pages chose.
    QCoro::Task<> IssueSelectedAgain();
    /// The builders of variant A or B, single or list form, each through `endpointSet`: every
    /// input is captured at once, then the run of DocumentIssue::Issue is awaited; a failure is
    /// said in an alert, a success says nothing.
    QCoro::Task<> IssueDocumentA1Async(int endpointSet);
    QCoro::Task<> IssueDocumentA2Async(int endpointSet);
    QCoro::Task<> IssueDocumentB1Async(int endpointSet);
    QCoro::Task<> IssueDocumentB2Async(int endpointSet);
    /// The two sending chains: sign in, process, send.
    static QCoro::Task<DocumentIssue::DocumentReply> SendThroughEndpointSet1(QString document);
    static QCoro::Task<DocumentIssue::DocumentReply> SendThroughEndpointSet2(QString document);
    /// Asks whether to request the file, then requests it.
    QCoro::Task<> OnRequestFileClicked();
    /// The file request of the imported documents, through endpoint set 1.
    QCoro::Task<> RequestDocumentFile();
    /// Whether an issue or a file request runs; its buttons are disabled meanwhile.
    bool IsBusy() const { return busy; }
    /// What the last issue run of this view did.
    const std::optional<DocumentIssue::IssueOutcome> &LastOutcome() const { return lastOutcome; }

    /// The record table of the last load (no rows when the record was not found).
    const brenlow::ResultTable &RecordTable() const { return recordTable; }

    /// Fills recordPicker from the option list, behind its placeholder.
    QCoro::Task<> LoadRecordList();
    /// Loads the record selected in recordPicker: its parties, the catalogue pickers, the dates
    /// and the defaults.
    QCoro::Task<> LoadRecord();

    // The header step.
    QWidget *headerGrid = nullptr;
    platform::Picker *recordPicker = nullptr;
    QPushButton *loadRecordButton = nullptr;
    QWidget *partyAPanel = nullptr;
    platform::Entry *partyAEntry1 = nullptr;
    platform::Entry *partyAEntry2 = nullptr;
    platform::Picker *partyACatalogPicker = nullptr;
    platform::Entry *partyAEntry4 = nullptr;
    QWidget *partyBPanel = nullptr;
    platform::Entry *partyBEntry1 = nullptr;
    platform::Entry *partyBEntry2 = nullptr;
    platform::Picker *partyBCatalogPicker = nullptr;
    platform::Entry *partyBEntry4 = nullptr;
    platform::Entry *partyBEntry5 = nullptr;
    QPushButton *detailStepButton = nullptr;

    // The detail step.
    QWidget *detailGrid = nullptr;
    QPushButton *rowsStepButton = nullptr;
    QScrollArea *detailScroll = nullptr;
    QWidget *detailPanel = nullptr;
    QWidget *date1Holder = nullptr;
    platform::Entry *date1Entry = nullptr;
    QToolButton *date1CalendarTap = nullptr;
    QWidget *date2Holder = nullptr;
    platform::Entry *date2Entry = nullptr;
    QToolButton *date2CalendarTap = nullptr;
    /// The calendars drop down over the rows below their date; the first record load makes them.
    QCalendarWidget *date1Calendar = nullptr;
    QCalendarWidget *date2Calendar = nullptr;
    platform::Picker *choice06Picker = nullptr;
    platform::Picker *choice05Picker = nullptr;
    platform::Picker *choice10Picker = nullptr;
    platform::Switch *detailSwitch = nullptr;
    platform::Picker *choice01Picker = nullptr;
    platform::Picker *choice02Picker = nullptr;
    platform::Picker *choice04Picker = nullptr;
    platform::Picker *choice07Picker = nullptr;
    platform::Picker *choice08Picker = nullptr;
    platform::Entry *detailEntry = nullptr;
    platform::Picker *choice03Picker = nullptr;

    // The rows step.
    QWidget *rowsGrid = nullptr;
    QPushButton *importButton = nullptr;
    QPushButton *pickFileButton = nullptr;
    QLabel *pickedFileLabel = nullptr;
    /// Says where the rows come from while no import has shown any.
    QLabel *rowsHintLabel = nullptr;
    QLabel *formModeLabel = nullptr;
    platform::Switch *singleFormSwitch = nullptr;
    platform::ActivityIndicator *importIndicator = nullptr;
    QPushButton *actionsStepButton = nullptr;
    QTableView *rowsView = nullptr;

    // The actions step.
    QWidget *actionsGrid = nullptr;
    QPushButton *issueButton = nullptr;
    QPushButton *issueAgainButton = nullptr;
    platform::Editor *noteEditor = nullptr;
    platform::ActivityIndicator *issueIndicator = nullptr;
    QPushButton *requestFileButton = nullptr;

    /// The model of rowsView.
    ImportRowsModel *RowsModel() const { return rowsModel; }

    /// How long a date entry's text may stand before it is checked, and the flash of a reset.
    static constexpr int DateCheckDelayMs = 2200;
    static constexpr int DateFlashSteps = 6;
    static constexpr int DateFlashStepMs = 10;
    /// The blink of pickFileButton when the step gate asks for a file.
    static constexpr int BlinkSteps = 6;
    static constexpr int BlinkStepMs = 255;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Layout, one function per step.
    void BuildLayout();
    QWidget *BuildHeaderStep();
    QWidget *BuildDetailStep();
    QWidget *BuildRowsStep();
    QWidget *BuildActionsStep();
    void ApplyTheme();

    QCoro::Task<> OnLoaded();
    QCoro::Task<> OnLoadRecordClicked();

    // Steps.
    void ShowDetailStep();
    void ShowRowsStep();
    QCoro::Task<> ShowActionsStep();
    QCoro::Task<> BlinkPickFileButton();

    // Dates.
    void ToggleCalendar(QCalendarWidget *calendar, QWidget *holder);
    void OnCalendarDateSelected(QCalendarWidget *calendar, platform::Entry *entry, QDate day);
    QCoro::Task<> CheckDate(platform::Entry *entry, int generation);
    QCalendarWidget *MakeCalendar(platform::Entry *entry);
    void StyleCalendar(QCalendarWidget *calendar);

    // Attached file and form.
    QCoro::Task<> OnPickFileClicked();
    void UpdateFormModeLabel();

    // Record loading and the catalogue pickers.
    void ClearPartyEntries();
    void FillParties(const brenlow::ResultTable &record);
    void FillCatalogues();
    void SelectDefaults(bool haveRecord);
    void OnLinkedChoiceChanged(int index);
    void SetPartyPanelsVisible(bool visible);

    // The rows table.
    QCoro::Task<> OnRowCellTapped(QModelIndex index);
    QCoro::Task<> EditWholeNumber(int row, int column, QString title, QString message);
    QCoro::Task<> OpenCataloguePopup(int row, int column);
    void SizeRowColumns();

    // Issuing and the file request.
    QCoro::Task<> RunIssue(DocumentIssue::Variant variant, bool singleForm, int endpointSet);
    std::optional<DocumentIssue::IssueJob> CaptureIssue(DocumentIssue::Variant variant,
                                                        bool singleForm, int endpointSet,
                                                        QString &refusal) const;
    DocumentXml::DocumentValues CaptureValues() const;
    QCoro::Task<> DispatchIssue(int endpointSet);
    void SetBusy(bool on);
    QCoro::Task<> Tell(QString title, QString message);
    QCoro::Task<> FinishImportRows(QList<ImportRow> rows, QString file, int generation);

    brenlow::ResultTable recordTable;
    bool busy = false;
    std::optional<DocumentIssue::IssueOutcome> lastOutcome;
    ImportRowsModel *rowsModel = nullptr;
    platform::RoundedBorder *border = nullptr;
    QWidget *headerBar = nullptr;
    // The selections that the linked choice put aside: choice04, 07, 08, 10 and 01.
    std::array<std::optional<CatalogOptionItem>, 5> rememberedChoices;
    // Counts the changes of each date entry, so that only the latest change is checked.
    int date1Generation = 0;
    int date2Generation = 0;
    // Counts the record loads, so that a load that ends after a newer one began changes nothing.
    int loadGeneration = 0;
    // Counts the imports shown, so that an edit answered after a new import changes nothing.
    int rowsGeneration = 0;
    // Counts the one-file imports, so that only the latest one shows its rows.
    int importGeneration = 0;
    bool FirstShow = true;
    bool blinking = false;
};
