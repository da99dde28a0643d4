#pragma once

#include "catalog_items.h"

#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class FieldExtractionService;
class QDateEdit;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QTableView;
class QTimeEdit;
class QToolButton;

namespace platform {
class ActivityIndicator;
class EditWatcher;
class Editor;
class Entry;
class Picker;
class Switch;
class WebView;
} // namespace platform

namespace widgets {
class ResultTableModel;
} // namespace widgets

template<class Item> class SearchableDropdown;

/// The record form: one record of the organisation, searched, loaded, edited and saved.
///
/// Openers create the page, set the members they need (FormCode above all, and the key in
/// SearchEntry when a record should open at once) and put it into a window of its own. On its
/// first Loaded event the page reads its settings row, fills its pickers and searchable lists
/// from the back office, prepares a new record or searches the handed-over key, and applies
/// the user's display sizes. The layout is built in code by InitializeComponent; every named
/// control carries its name as objectName and is kept in the member of that name.
class RecordFormPage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordFormPage)

public:
    explicit RecordFormPage(QWidget *parent = nullptr);
    ~RecordFormPage() override;

    /// The size the form asks of its window: room for the widest rows, within the screen.
    QSize sizeHint() const override;
    QSize PreferredWindowSize() const override { return sizeHint(); }

    // --- State -------------------------------------------------------------------------------
    /// The page-load steps have not run yet.
    bool FirstLoad = true;
    /// The loaded record's identifier; below 0 while none is loaded.
    int RecordId = -1;
    /// When false, the next save shows no outcome alert and sets it back to true.
    bool ShowSaveAlerts = true;
    /// Which form (and so which settings row and catalogues) the page shows.
    QString FormCode;
    /// The caption the opener knows the form by; kept, not shown.
    QString FormTitle;
    /// The key text kept across the reset that precedes a record load.
    QString TypedKey;
    /// Two texts handed over by lookup screens, sent and cleared after a load.
    QString ExtraTextA;
    QString ExtraTextB;
    /// Whether a live data board opened the page.
    bool OpenedFromBoard = false;
    /// The live data page this form's Live data opened and drives; null once its window closed.
    /// A platform::Page that implements home::LiveDataLink (the page sits above the form).
    QPointer<platform::Page> LivePage;
    /// The form settings result (its row 0 is the form's settings); empty until loaded.
    brenlow::ResultTable SettingsRow;

    /// Source lists of the nine searchable dropdowns; nothing until a loader first fills one.
    std::optional<QList<FormCatalogValueA>> L_Dd1Items;
    std::optional<QList<FormCatalogItemG>> L_Dd2Items;
    std::optional<QList<DependentListItemB>> L_Dd3Items;
    std::optional<QList<CatalogItem>> L_Dd4Items;
    std::optional<QList<SubCatalogItem>> L_Dd5Items;
    std::optional<QList<DependentListItem>> L_Dd6Items;
    std::optional<QList<SubListItem>> L_Dd7Items;
    std::optional<QList<DependentListItem>> L_Dd8Items;
    std::optional<QList<SubListItem>> L_Dd9Items;

    /// Site kinds that two picker handlers look up.
    const QStringList FixedCodesA;
    /// The clipboard field extraction that Paste data started last; none until then.
    std::shared_ptr<FieldExtractionService> Extractor;
    /// Taps on the settings picture inside its double-tap window: 1 after a first tap, until
    /// the window ends; the tap while it is 1 opens the font-size prompt.
    int SettingsTapCount = 0;
    /// Completions of the empty item entry while a record is loaded; only the second opens the
    /// ranked list, so it opens once for each form (the count is never reset).
    int ExternalListTries = 0;
    /// Taps on the remarks caption inside its double-tap window; -1 while the height prompt is
    /// open.
    int EditorTapCount = 0;

    // --- Operations other screens use ------------------------------------------------------
    /// Searches the record whose key SearchEntry holds (reserving it for the user) and, when
    /// found, loads it; returns at once. A failure ends in the standard alert.
    void SearchRecord();
    /// The search and load as one awaitable step: ends when the loaded record is shown (the
    /// "held by" alert answered). Returns whether a record was found and loaded; a search the
    /// back office fails is told to the user and gives false.
    QCoro::Task<bool> SearchRecordAsync();
    /// Starts loading row 0 of `record` (a search result) into the controls; returns at once.
    void LoadRecordAsync(const brenlow::ResultTable &record);
    /// The load as an awaitable step.
    QCoro::Task<> LoadRecord(brenlow::ResultTable record);
    /// Sends the two texts handed over by lookup screens for the loaded record, then clears
    /// them; only when both hold text.
    void LoadRecordExtras();
    /// The clean-up of a typed record key, which the form applies to its key entry and the
    /// entry form to its new key: separators go, the two slashes become the join, and joins
    /// never come two in a row.
    static QString CleanedKey(QString text);
    /// Hides the nine dropdown lists.
    void HideAllPanels();
    QCoro::Task<> NewRecordAsync();
    /// How a save ended, for callers that start it from outside.
    enum class SaveOutcome {
        /// The back office saved the record (and the form reloaded it).
        Saved,
        /// The back office refused it; the message is its reason.
        Refused,
        /// The back office gave no row, or did not answer; nothing was saved.
        NoAnswer,
        /// A required field is empty or a text too long; the form says which.
        Incomplete,
        /// The record is locked or held by another user, so the form does not send it.
        Locked,
        /// Another save of the form was still running.
        Busy,
        /// The user declined one of the save flow's confirmations.
        Declined,
    };
    Q_ENUM(SaveOutcome)

    /// Saves the form (see SaveRecordAsync) and returns at once; SaveFinished tells the outcome.
    void SaveRecord();
    /// The same as SaveRecord.
    void RequestSave();
    /// The save as an awaitable step: the lock and required-field checks, the year and note
    /// defaults, the charge check of a new record, the save request and, once saved, the
    /// after-save request and the reload. One save runs at a time. Shows the outcome alert
    /// unless ShowSaveAlerts is false (which it then sets back to true), emits SaveFinished and
    /// returns the outcome.
    QCoro::Task<SaveOutcome> SaveRecordAsync();
    /// Whether a save is running.
    bool IsSaving() const { return saving; }
    /// Whether the user changed the form since it was loaded, reset or saved: closing its window
    /// asks first then.
    bool HasUnsavedEdits() const override;
    /// The charge check of a new record: says what it would be charged, or what is missing.
    void CheckAndAlert();
    void ApplyAmountA(const QString &amount);
    void ApplyAmountB(const QString &amount);
    void FillDropdownField(const QString &key, const QString &value);
    void FillPickerField(const QString &key, const QString &value);
    /// Font sizes and row heights of the inputs, from the user's two preferences.
    void ApplyDisplaySettings();
    /// Asks the back office for the balances of the typed amount and writes them into the
    /// amount, the three lookup entries and the payments; returns at once.
    void RefreshBalances();
    /// The refresh as an awaitable step. Its own writes start no further refresh, and a refresh
    /// asked for while one runs runs once after it. A failure of the request is told; an answer
    /// without a row, a column or a number ends it silently, keeping what it wrote.
    QCoro::Task<> RefreshBalancesAsync();
    /// Whether a balance refresh runs.
    bool IsRefreshingBalances() const { return balanceRunning; }
    /// Uploads the clipboard's text as a form setting; failures are ignored.
    QCoro::Task<> SaveSettingToServerAsync();
    /// Deletes the archived records of `key` unless Sec18Switch2 is on or the key is empty;
    /// throws ArchiveError when the archive cannot be changed.
    void DeleteArchivedRecords(const QString &key);

    // --- What other subsystems use of the form -----------------------------------------------
    /// The loaded record's number, -1 while none is loaded.
    int LoadedRecordNumber() const { return RecordId; }
    /// The loaded record (the search result whose row 0 it is), or an empty table.
    const brenlow::ResultTable &CurrentRow() const { return currentRow; }
    /// The two texts sent with the extras request of the next load.
    QString PendingExtraA() const { return ExtraTextA; }
    void SetPendingExtraA(const QString &text) { ExtraTextA = text; }
    QString PendingExtraB() const { return ExtraTextB; }
    void SetPendingExtraB(const QString &text) { ExtraTextB = text; }
    /// The object names of the fields F1 to F24 that the live data board fills, in order.
    static const QStringList &LiveDataFields();
    /// The switch the live data board reads to refresh the form's amounts, and the one it
    /// reads to import a record.
    platform::Switch *RefreshSwitch() const { return Sec6Switch1; }
    platform::Switch *ImportSwitch() const { return Sec18Switch2; }

    // --- Named controls --------------------------------------------------------------------
    QScrollArea *FormScroll = nullptr;
    // The scroll view's content; the open dropdown lists are drawn over it.
    QWidget *FormContent = nullptr;
    QWidget *SectionsPanel = nullptr;
    platform::WebView *FormWebView = nullptr;

    // Section 1
    QLabel *HeaderLabel = nullptr;
    QLabel *SettingsImage = nullptr;
    // Section 2
    platform::Picker *SearchPicker = nullptr;
    platform::Entry *SearchEntry = nullptr;
    // Section 3
    QPushButton *EntryFormButton = nullptr;
    QWidget *Sec3Row1 = nullptr;
    platform::Entry *Sec3Entry = nullptr;
    QWidget *Sec3Row2 = nullptr;
    QLabel *Sec3Label = nullptr;
    platform::Entry *LookupCEntry = nullptr;
    // Section 4
    QLabel *Sec4Label1 = nullptr;
    QDateEdit *Stamp1DatePicker = nullptr;
    QTimeEdit *Stamp1TimePicker = nullptr;
    platform::Entry *Stamp1TimeEntry = nullptr;
    QDateEdit *Sec4DatePicker = nullptr;
    platform::Entry *Sec4Entry = nullptr;
    QLabel *Sec4Label2 = nullptr;
    platform::Entry *LookupDEntry = nullptr;
    platform::Entry *LookupBEntry = nullptr;
    // Section 5
    platform::Entry *Dropdown1Entry = nullptr;
    QListView *Dropdown1List = nullptr;
    QLabel *Sec5Label1 = nullptr;
    platform::Switch *Sec5Switch = nullptr;
    QWidget *Sec5Group = nullptr;
    platform::Entry *Sec5Entry = nullptr;
    QLabel *Sec5Label2 = nullptr;
    // Section 6
    platform::Picker *Sec6Picker = nullptr;
    platform::Switch *Sec6Switch1 = nullptr;
    platform::Entry *Dropdown2Entry = nullptr;
    QListView *Dropdown2List = nullptr;
    platform::Switch *Sec6Switch2 = nullptr;
    // Section 7
    platform::Entry *Sec7Entry1 = nullptr;
    platform::ActivityIndicator *FormBusyIndicator = nullptr;
    QWidget *Sec7Row = nullptr;
    platform::Entry *Sec7Entry2 = nullptr;
    // Section 8
    platform::Entry *Sec8Entry1 = nullptr;
    platform::Picker *Sec8Picker1 = nullptr;
    platform::Entry *Sec8Entry2 = nullptr;
    platform::Picker *Sec8Picker2 = nullptr;
    platform::Entry *Sec8Entry3 = nullptr;
    platform::Switch *Sec8Switch = nullptr;
    // Section 9
    platform::Picker *Sec9Picker = nullptr;
    platform::Entry *Dropdown3Entry = nullptr;
    QListView *Dropdown3List = nullptr;
    platform::Entry *Sec9Entry = nullptr;
    // Section 10
    platform::Picker *Sec10Picker1 = nullptr;
    platform::Picker *Sec10Picker2 = nullptr;
    platform::Entry *Sec10Entry = nullptr;
    // Section 11
    platform::Entry *Sec11Entry1 = nullptr;
    platform::Entry *Sec11Entry2 = nullptr;
    // Section 12
    QTableView *HistoryGridA = nullptr;
    // Section 13
    platform::Switch *Sec13Switch1 = nullptr;
    platform::Switch *Sec13Switch2 = nullptr;
    QWidget *Sec13Group = nullptr;
    platform::Switch *Sec13Switch3 = nullptr;
    platform::Entry *Dropdown4AuxEntry = nullptr;
    platform::Entry *Dropdown4Entry = nullptr;
    QListView *Dropdown4List = nullptr;
    platform::Entry *Dropdown5Entry = nullptr;
    QListView *Dropdown5List = nullptr;
    platform::Picker *Sec13Picker = nullptr;
    QLabel *Sec13Label1 = nullptr;
    platform::Switch *Sec13Switch4 = nullptr;
    QLabel *Sec13Label2 = nullptr;
    // Section 14
    platform::Switch *Stamp2Switch = nullptr;
    QDateEdit *Stamp2DatePicker = nullptr;
    QTimeEdit *Stamp2TimePicker = nullptr;
    platform::Entry *Stamp2TimeEntry = nullptr;
    QWidget *Sec14Group = nullptr;
    platform::Switch *Sec14Switch1 = nullptr;
    platform::Switch *Sec14Switch2 = nullptr;
    // Section 15
    platform::Picker *Sec15Picker = nullptr;
    platform::Entry *Dropdown6Entry = nullptr;
    QListView *Dropdown6List = nullptr;
    platform::Entry *Dropdown7Entry = nullptr;
    QListView *Dropdown7List = nullptr;
    platform::Entry *Sec15Entry1 = nullptr;
    platform::Entry *Sec15Entry2 = nullptr;
    platform::Entry *Sec15Entry3 = nullptr;
    QToolButton *Sec15LiveDataButton = nullptr;
    // Section 16
    platform::Picker *Sec16Picker = nullptr;
    platform::Entry *Dropdown8Entry = nullptr;
    QListView *Dropdown8List = nullptr;
    platform::Entry *Dropdown9Entry = nullptr;
    QListView *Dropdown9List = nullptr;
    platform::Entry *Sec16Entry1 = nullptr;
    platform::Entry *Sec16Entry2 = nullptr;
    platform::Entry *Sec16Entry3 = nullptr;
    QToolButton *Sec16LiveDataButton = nullptr;
    // Section 17
    platform::Switch *Stamp3Switch = nullptr;
    QDateEdit *Stamp3DatePicker = nullptr;
    QTimeEdit *Stamp3TimePicker = nullptr;
    platform::Entry *Stamp3TimeEntry = nullptr;
    platform::Switch *Stamp4Switch = nullptr;
    QDateEdit *Stamp4DatePicker = nullptr;
    QTimeEdit *Stamp4TimePicker = nullptr;
    platform::Entry *Stamp4TimeEntry = nullptr;
    platform::Entry *Sec17Entry1 = nullptr;
    platform::Switch *Stamp5Switch = nullptr;
    QDateEdit *Stamp5DatePicker = nullptr;
    QTimeEdit *Stamp5TimePicker = nullptr;
    platform::Entry *Stamp5TimeEntry = nullptr;
    platform::Entry *Sec17Entry2 = nullptr;
    // Section 18
    QLabel *Sec18Caption1 = nullptr;
    platform::Editor *FormEditor = nullptr;
    QPushButton *QueryPopupButton = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *NewRecordButton = nullptr;
    QPushButton *Sec18Button1 = nullptr;
    QPushButton *ExtractButton = nullptr;
    QPushButton *LiveDataButton = nullptr;
    QPushButton *Sec18Button2 = nullptr;
    platform::Switch *Sec18Switch1 = nullptr;
    QLabel *Sec18Label = nullptr;
    platform::Switch *Sec18Switch2 = nullptr;
    QPushButton *Sec18Button3 = nullptr;
    // Section 19
    QTableView *HistoryGridB = nullptr;

Q_SIGNALS:
    /// The window that holds the form is closing.
    void WindowClosing();
    /// A save ended: how, and the message that explains it (the back office's reason, the
    /// missing field, or the saved text).
    void SaveFinished(RecordFormPage::SaveOutcome outcome, const QString &message);

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class RecordFormPageTestAccess;

    // Layout (record_form_page_layout.cpp)
    void InitializeComponent();
    // Chooses the colours of the captions, the link and the focus rings for the form's
    // background, and restyles the controls they change.
    void ApplyFormTone();

    // Construction and load (record_form_page.cpp)
    QCoro::Task<> OnPageLoaded();
    void ApplyDisplayHeights(bool unused);
    void OnFieldFocused();
    void LoadHistoryGridA();
    void LoadHistoryGridB();
    void LoadHistoryGrid(QTableView *grid, widgets::ResultTableModel *model,
                         const QString &operation);
    void SyncTimeEntry1();
    void SyncTimeEntry2();
    void SyncTimeEntry3();
    void SyncTimeEntry4();
    void SyncTimeEntry5();
    void ReleaseRecord();
    void ApplySettingsBackground();
    void ApplySettingsPicture();
    int UserLevel() const;
    QString UserCode() const;

    // Catalogue chain (record_form_catalogs.cpp)
    void LoadCatalogs();
    void LoadDropdown1Items();
    void LoadChoiceItems();
    void LoadSec9Items();
    void LoadYearItems();
    void LoadSec10Items();
    void LoadSec13Items();
    void LoadSec15Items();
    void LoadSec16Items();
    void LoadDropdown2Items();

    // Searchable dropdowns (record_form_dropdowns.cpp)
    void CreateDropdowns();
    void LoadDropdown3Items();
    void LoadDropdown4Items();
    void LoadDropdown5Items();
    void LoadDropdown5Default();
    void LoadDropdown6Items();
    void LoadDropdown8Items();
    void LoadSitesOfKind(const platform::Picker *kindPicker,
                         std::optional<QList<DependentListItem>> &sites);
    void LoadSubListA();
    void LoadSubListB();
    void LookupEnteredCode();
    void Sec9PickerUnfocused();
    void StartLocationPreviewIfDue();
    void UpdateSec13Switch4();

    // Handlers that the record search, save, new-record, popup and side flows fill in
    // (record_form_flows.cpp).
    void ShowSettingsPopup();
    void OnKeyUnfocused();
    void OnKeyTextChanged(const QString &text);
    QCoro::Task<> RunKeyCheckAsync();
    void OpenEntryForm();
    void OnSec3EntryUnfocused();
    void OnLookupEntryTextChanged(const QString &text);
    void OpenLookupListB();
    void OpenLookupListC();
    void OpenLookupListD();
    // The openers of the lookup list pages and the entry form (record_form_lookups.cpp).
    QCoro::Task<> OpenLookupListAsync(QString screenName);
    QCoro::Task<> OpenEntryFormAsync();
    // Creates the registered page `screenName` with `arguments`, or null (and says why).
    platform::Page *CreateRegisteredPage(const QString &screenName, const QVariantMap &arguments);
    void OnStamp1TimePickerUnfocused();
    void OnStamp2TimePickerUnfocused();
    void OnStamp3TimePickerUnfocused();
    void OnStamp4PickerFocusChanged();
    void OnStamp5PickerFocusChanged();
    // Blinks the time entry that was left, to show that its time was taken.
    QCoro::Task<> StartBlink(platform::Entry *entry);
    void OnStamp1TimeCompleted();
    void OnStamp2TimeCompleted();
    void OnStamp3TimeCompleted();
    void OnStamp4TimeCompleted();
    void OnStamp5TimeCompleted();
    void OnSec5SwitchToggled(bool on);
    void OnSec5EntryUnfocused();
    void TriggerRecalculate(bool on);
    QCoro::Task<> RecalculateAsync();
    void OnSec6Switch2Toggled(bool on);
    void OnSec7Entry2Unfocused();
    void OnSec9EntryUnfocused();
    void OnSec10EntryUnfocused();
    void OnSec11Entry1Unfocused();
    void OnSec11Entry2Unfocused();
    void OnSec13Switch1Toggled(bool on);
    void OnSec13Switch2Toggled(bool on);
    QCoro::Task<> ShowExternalItemsPopup();
    void OnSec13PickerChanged(int index);
    void OnSec13Switch4Toggled(bool on);
    void OnSec13Label2Tapped();
    void OnStamp2Toggled(bool on);
    void OnStamp3Toggled(bool on);
    void OnStamp4Toggled(bool on);
    void OnStamp5Toggled(bool on);
    void OnSec15Entry1Unfocused();
    void OnSec15Entry2Unfocused();
    void OnSec15Entry3Unfocused();
    void OnSec16Entry1Unfocused();
    void OnSec16Entry2Unfocused();
    void OnSec16Entry3Unfocused();
    void OnRowEntry2TextChanged(const QString &text);
    void OpenSec15LiveData();
    void OpenSec16LiveData();
    // The location window of one site row: its picker, its site and unit entries, and the two
    // entries the window brings a place and a map link back into.
    void OpenLocationWindow(platform::Picker *picker, platform::Entry *siteEntry,
                            platform::Entry *unitEntry, platform::Entry *placeEntry,
                            platform::Entry *linkEntry);
    QCoro::Task<> ShowQueryPopup();
    QCoro::Task<> RunSaveFlowAsync();
    // Keeps the form's note beside the typed key (the save flow runs it when the note switch is
    // on).
    void SaveNotePair();
    void OnSec18Button1Clicked();
    QCoro::Task<> RunFieldExtraction();
    QCoro::Task<> OpenLiveDataPage();
    void OpenMapLink();
    void OnSec18Switch2Toggled(bool on);
    void OnWebViewNavigated();
    void EditorLabelTapped();
    QCoro::Task<> ShowQuickEntryPopup();
    // The location preview and the service-area check, queued by the dropdown handlers.
    void RunOnMainThreadA();
    void RunOnMainThreadB();
    void ShowLocationPreview();
    void CheckServiceArea();

    // Popups (record_form_popups.cpp).
    QCoro::Task<> OnSettingsTappedAsync();
    QCoro::Task<> ShowFontSizePromptAsync();
    QCoro::Task<> OpenSettingsPopupAsync();
    QCoro::Task<> SendQueryAsync(QString stamp, QString note, QString secondNote);
    // The close button of the quick-entry popup: pops the form's navigation.
    void CloseQuickEntryPopup();
    // Side flows (record_form_flows.cpp).
    QCoro::Task<> OpenMapLinkAsync();
    QCoro::Task<> OnEditorCaptionTappedAsync();
    void OnStampPickerLeft(int stamp);
    // Whether `entry`, which lost the focus, was left for another field of its window (not for
    // another window, such as an alert), so that its time is taken.
    bool LeftForAnotherField(const platform::Entry *entry) const;
    // Bumped by each tap of the two double-tap windows, so that an earlier tap's wait does not
    // end a later tap's window.
    int settingsTapGeneration = 0;
    int editorTapGeneration = 0;
    // The editor height the user chose, kept through the passes of the display heights; 0 while
    // none was chosen.
    int chosenEditorHeight = 0;
    // The balance refresh: one at a time, and above 0 while code writes the entries it reads
    // (its own writes, the load's, the lookup pages' amounts), which start none.
    bool balanceRunning = false;
    bool balanceAgain = false;
    int balanceQuiet = 0;

    // The nine searchable dropdowns over the lists above.
    std::unique_ptr<SearchableDropdown<FormCatalogValueA>> dropdown1;
    std::unique_ptr<SearchableDropdown<FormCatalogItemG>> dropdown2;
    std::unique_ptr<SearchableDropdown<DependentListItemB>> dropdown3;
    std::unique_ptr<SearchableDropdown<CatalogItem>> dropdown4;
    std::unique_ptr<SearchableDropdown<SubCatalogItem>> dropdown5;
    std::unique_ptr<SearchableDropdown<DependentListItem>> dropdown6;
    std::unique_ptr<SearchableDropdown<SubListItem>> dropdown7;
    std::unique_ptr<SearchableDropdown<DependentListItem>> dropdown8;
    std::unique_ptr<SearchableDropdown<SubListItem>> dropdown9;

    // The application's sheet is dense on this page and leaves its inputs' heights alone; a
    // sheet that sets heights of inputs would put them back at each restyle, so once the user's
    // heights were applied, they come back after one.
    bool heightsApplied = false;
    bool heightsPending = false;
    // The heights the layout gave (fixed heights, the editor's least height), taken before the
    // first pass: the user's row height never makes those controls smaller.
    QHash<const QWidget *, int> layoutHeights;
    // A change of theme changes the background of a form without a settings colour; its text
    // colours follow one turn later.
    bool formTonePending = false;
    widgets::ResultTableModel *historyModelA = nullptr;
    widgets::ResultTableModel *historyModelB = nullptr;

    // The two input states of the form: every input open for a new record; the loaded-record
    // state, which the load applies to a locked record (new record and form states).
    void ApplyInputStateForNewRecord();
    void ApplyInputStateForLoadedRecord();

    // Search and load (record_form_search.cpp)
    // Gives each control that a record column fills the column's name as its load name.
    void AssignLoadNames();
    // The load's writes into the controls, and the requests that follow them (units, variant,
    // history); throws when one of those requests fails.
    void LoadRecordFields(const brenlow::ResultTable &record, QStringList &unreadable,
                          QStringList &unknownCodes);
    void LoadColumns(const brenlow::ResultTable &record, QStringList &unreadable,
                     QStringList &unknownCodes);
    void CleanKey();
    void ApplyStatusBanners();
    // The loaded record; its row 0 is the record.
    brenlow::ResultTable currentRow;
    // Whether the loaded record is held by another user: the form stays read-only.
    bool heldByOther = false;
    // Whether a step of the last load failed: the form stays read-only and refuses to save.
    bool loadIncomplete = false;
    // Above 0 while a load writes the record into the controls: the switches' handlers show
    // what the record holds and change nothing else.
    int loadDepth = 0;
    // The record a search has just reserved for the load that follows: the load's reset gives
    // back only another record.
    int reservedForLoad = -1;
    // The window is closing: a search that ends now gives back what it reserved.
    bool windowClosing = false;
    // Gives back the reservation of `recordId` without the page, as a search that ends after
    // its window went does.
    static void ReleaseReservation(int recordId, const QString &userCode);

    // Save (record_form_save.cpp)
    // The unlock dialogue of a locked record, and the unlock request with the reload after it.
    QCoro::Task<> RunUnlockDialogAsync();
    QCoro::Task<> RunSearchFlowAsync();
    // The save request's parameters, in their order, from the controls as they are now.
    brenlow::BackOfficeParameters BuildSaveParameters() const;
    // The first control whose text is longer than the back office takes, as an alert text.
    QString TooLongProblem() const;
    // The first time entry whose typed text the save sends and that holds no time, as an
    // alert text.
    QString StampTimeProblem() const;
    // The required-field checks of the save flow; shows the first problem and moves the focus.
    QCoro::Task<bool> CheckRequiredFieldsAsync();
    void ApplySaveDefaults();
    QString ChargeCode() const;
    void FinishSave(SaveOutcome outcome, const QString &message);
    bool saving = false;
    // What the user changed since the form was loaded, reset or saved.
    platform::EditWatcher *edits = nullptr;
    // The save button's flow is asking or waiting; a second click meanwhile starts nothing.
    bool saveFlowRunning = false;

    // New record and form states (record_form_states.cpp)
    void RunFullReset();
    void RunKeepFieldsReset();
    void SetStampNow(int group);
    void OnTimeCompleted(int group);
    void TrimEntry(platform::Entry *entry);
    void EditDropdown6Tag(const QString &tag, bool on);
    // Above 0 while a reset writes the controls: the handlers its writes fire start no
    // recalculation and no request.
    int resetDepth = 0;

    // Field filling (record_form_fields.cpp)
    void FillDropdownMatches(const QString &key, const QString &value);
    void FillDropdownFallback(const QString &key, const QString &value);
};
