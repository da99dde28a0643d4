#pragma once

#include "session/session_texts.h"

#include <QString>

// The texts and back-office names of the lookup, list and form pages.
namespace LookupsTexts {

// What separates lines in a record's long text; the lookup table page shows a line break for
// it. Not the pages' default for empty amounts (ZeroDefaultText): a digit turned into a line
// break would tear the numbers of the text apart.
inline const QString LineSeparatorText = QStringLiteral("|");
// The back button's text, the same on every lookup page.
inline const QString BackButtonText = QStringLiteral("< Back");

// --- Check-out form -------------------------------------------------------------------------
inline const QString CheckoutListOperation = QStringLiteral("checkout_list");
inline const QString FormCodeColumn = QStringLiteral("form_code");
inline const QString FormTypeNameColumn = QStringLiteral("form_name");
inline const QString RecordInUseMessage = QStringLiteral("Another user has this record open.");
inline const QString KeyNotFoundTitle = QStringLiteral("Record not found");
inline const QString KeyNotFoundMessage =
    QStringLiteral("No record of the form \"%1\" has the key \"%2\". Check the key and the form.");
inline const QString CheckoutFailedTitle = QStringLiteral("Check-out failed");
// What the check-out form says on the entry form page that it uses: what goes where.
inline const QString CheckoutTitle = QStringLiteral("Check-out");
inline const QString CheckoutHint = QStringLiteral(
    "Choose the record's form on the right, type the record's key on the left and leave the key "
    "entry (Tab): the record is reserved for you. Leave the key entry empty to give the "
    "reservation back.");
inline const QString CheckoutKeyCaption = QStringLiteral("Record key");
inline const QString CheckoutKeyPlaceholder = QStringLiteral("Key, then Tab");
inline const QString CheckoutHintName = QStringLiteral("CheckoutHintLabel");
inline const QString CheckoutFailedMessage =
    QStringLiteral("The back office could not check the record out: %1");

// --- Lookup table page ----------------------------------------------------------------------
inline const QString LookupTableTitle = QStringLiteral("Record text");
inline const QString LookupTableTitlePrefix = QStringLiteral("Long text of the record: ");
inline const QString LongTextOperation = QStringLiteral("record_long_text");
inline const QString LongTextRecordParam = QStringLiteral("record_id");
inline const QString LongTextColumn = QStringLiteral("long_text");
// The demo's record with a long text, which the menu's sample entries show.
inline const QString SampleRecordId = QStringLiteral("601");
inline const QString SampleRecordTitle = QStringLiteral("Order 400101");
inline const QString NoLongTextMessage = QStringLiteral("This record has no long text.");
inline const QString LongTextFailedMessage =
    QStringLiteral("The back office could not give the record's long text: %1");

// --- Selection form page and the record text ------------------------------------------------
inline const QString SelectionFormTitle = QStringLiteral("Catalogue values");
inline const QString SelectionFormTitlePrefix = QStringLiteral("Catalogue values of ");
inline const QString SelectionCaption = QStringLiteral("Item");
inline const QString SaveButtonText = QStringLiteral("Save");
// The record form's own catalogue operations and the names of their columns.
inline const QString CatalogItemsOperation = QStringLiteral("catalog_items");
inline const QString CatalogItemTextColumn = QStringLiteral("item_name");
inline const QString CatalogItemCodeColumn = QStringLiteral("item_code");
inline const QString SubCatalogOperation = QStringLiteral("item_variants");
inline const QString SubCatalogTextColumn = QStringLiteral("variant_name");
inline const QString SubCatalogCodeColumn = QStringLiteral("variant_code");
inline const QString DefaultVariantOperation = QStringLiteral("item_default_variant");
inline const QString DefaultVariantItemParam = QStringLiteral("item_code");
// The save, with the record form's names for the record and the two codes.
inline const QString CatalogSaveOperation = QStringLiteral("catalog_save");
inline const QString CatalogMainCodeParam = QStringLiteral("Dropdown4Entry");
inline const QString CatalogSubCodeParam = QStringLiteral("Dropdown5Entry");
inline const QString CatalogSavedMessage = QStringLiteral(" is saved as the catalogue value of ");
inline const QString NoItemChosenText = QStringLiteral("No item");
inline const QString CatalogNotSavedMessage =
    QStringLiteral("The catalogue values were not saved: the record is gone or another user has "
                   "it open.");
inline const QString CatalogFailedMessage =
    QStringLiteral("The back office could not give the catalogue; the pickers keep what they "
                   "showed. %1");
inline const QString CatalogSaveFailedMessage =
    QStringLiteral("The catalogue values were not saved. %1");
// The text of a record that is put on the clipboard.
inline const QString RecordTextOperation = QStringLiteral("record_text");
inline const QString RecordTextColumn = QStringLiteral("record_text");
inline const QString RecordTextFailedMessage =
    QStringLiteral("The back office could not give the record's text; the clipboard is "
                   "unchanged. %1");

// --- Lookup list pages and entry form page ---------------------------------------------------
// The default these pages send for an empty amount or entry, and the check state that lets an
// entry be submitted.
inline const QString ZeroDefaultText = QStringLiteral("0");
// Characters taken out of a typed amount (the x and blanks; the comma is a grouping mark or a
// decimal mark by the user's language, read as such); the first also stands between the
// quantity and the amount of the C page and captions D's amount.
inline const QString SeparatorA = QStringLiteral("x");
inline const QString SeparatorC = QStringLiteral(" ");
inline const QString RemarkSeparator = QStringLiteral(": ");
inline const QString AlertTitle = QStringLiteral("Attention");
inline const QString AlertDismiss = QStringLiteral("OK");
inline const QString ValidationTitle = QStringLiteral("Missing input");
inline const QString AddButtonText = QStringLiteral("Add");
inline const QString RemarkCaption = QStringLiteral("Remark");

inline const QString LookupChoicesOperation = QStringLiteral("lookup_choices");
inline const QString ChoiceCodeColumn = QStringLiteral("choice_code");
inline const QString ChoiceTextColumn = QStringLiteral("choice_text");
// The five record keys, in the order every request sends them, and the record identifier.
inline const QString FormCodeParam = QStringLiteral("form_code");
inline const QString RecordKeyParam = QStringLiteral("record_key");
inline const QString SubKeyParam = QStringLiteral("sub_key");
inline const QString SettingParam = QStringLiteral("setting");
inline const QString CaptionParam = QStringLiteral("caption");
inline const QString RecordIdParam = QStringLiteral("record_id");
inline const QString ChoiceCodeParam = QStringLiteral("choice_code");
inline const QString QuantityParam = QStringLiteral("quantity");
inline const QString AmountParam = QStringLiteral("amount");
inline const QString UserParam = QStringLiteral("user_code");
inline const QString RemarkParam = QStringLiteral("remark");
inline const QString FlagParam = QStringLiteral("flag");
inline const QString MarkedParam = QStringLiteral("marked");
inline const QString DeletedByParam = QStringLiteral("deleted_by");
inline const QString NotANumberMessage =
    QStringLiteral("The %1 \"%2\" is not a number. Type digits, with a point for decimals.");
// A number the user typed, which is read as the user's language writes numbers.
inline const QString TypedNotANumberMessage =
    QStringLiteral("The %1 \"%2\" is not a number. Type digits, with \"%3\" for decimals.");
inline const QString RowNotANumberMessage =
    QStringLiteral("The amount \"%1\" of entry %2 is not a number, so nothing was applied.");
inline const QString NoChoiceMessage = QStringLiteral("Choose an entry type before adding it.");
inline const QString NoQuantityMessage = QStringLiteral("Type a quantity before adding it.");
inline const QString DeleteFailedMessage =
    QStringLiteral("Not every checked entry could be deleted; the list shows what is left. %1");
inline const QString ApplyFailedMessage =
    QStringLiteral("Not every checked entry could be applied; the record is saved with the "
                   "entries applied so far. %1");
inline const QString ApplyNoneMessage =
    QStringLiteral("No checked entry was applied; the record is as it was. %1");
inline const QString ApplyNotSavedMessage =
    QStringLiteral("Not every checked entry could be applied, and the record is not saved: the "
                   "form holds the entries applied so far until it is saved. %1");
// What the writes of the lookup lists and the entry form answer: one row whose status is "OK"
// when they wrote, else the reason they did not (another user holds the record, a right that
// the user lacks).
inline const QString WriteStatusColumn = QStringLiteral("status");
inline const QString WriteDoneStatus = QStringLiteral("OK");
inline const QString EntryMessageColumn = QStringLiteral("message");
inline const QString ListFailedMessage =
    QStringLiteral("The back office could not give the list; it shows what it showed. %1");
inline const QString AddFailedMessage = QStringLiteral("The entry was not added. %1");

// The entry form page.
inline const QString EntryFormTitle = QStringLiteral("Entry form");
inline const QString EntryCheckOperation = QStringLiteral("entry_check");
inline const QString EntrySubmitOperation = QStringLiteral("entry_submit");
inline const QString EntryStateColumn = QStringLiteral("entry_state");
inline const QString EntryAllowedColumn = QStringLiteral("allowed");
inline const QString EntryInvalidMessage =
    QStringLiteral("Switch a mode on and fill in both of its fields.");
inline const QString EntryDismiss = QStringLiteral("Close");
inline const QString EntrySubmittedMessage = QStringLiteral("The entry was submitted.");
inline const QString EntryNoAnswerMessage =
    QStringLiteral("The back office gave no answer to the %1; nothing was changed.");
inline const QString EntryRefusedMessage =
    QStringLiteral("The back office refused the entry (state %1); nothing was changed.");
inline const QString EntryFormListFailedMessage =
    QStringLiteral("The list of forms could not be loaded, so no form can be chosen. %1");
inline const QString EntryFormLoadMessageName = QStringLiteral("EntryFormLoadMessage");

// --- Record actions view --------------------------------------------------------------------
inline const QString RecordActionsTitle = QStringLiteral("Record actions");
inline const QString RecordActionsRootName = QStringLiteral("RecordActions");
inline const QString RecordActionsWebName = QStringLiteral("Viewer");
// The page of the records: a deployment setting; empty, the page shipped with the client.
inline const QString RecordActionsPageSetting = QStringLiteral("RecordActions/PageAddress");
inline const QString RecordActionsShippedPage = QStringLiteral("qrc:/lookups/record_actions.html");
inline const QString OpenSelectionFormText = QStringLiteral("Catalogue values");
inline const QString CopyRecordValueText = QStringLiteral("Copy the record text");
inline const QString OpenLookupTableText = QStringLiteral("Show the long text");
inline const QString OpenRecordFormText = QStringLiteral("Open in record form");
// The page's three scripts: the selected record's number (or NoSelectionText), clearing the
// selection, and the periodic one that keeps the page's clock and count current.
inline const QString SelectionScript =
    QStringLiteral("window.backdeskSelectedKey ? window.backdeskSelectedKey() : 'none'");
// The selected record's form, where the page tells it (empty: the first record of the key).
inline const QString SelectedFormScript = QStringLiteral(
    "typeof window.backdeskSelectedForm === 'function' ? window.backdeskSelectedForm() : ''");
inline const QString ClearSelectionScript =
    QStringLiteral("window.backdeskClearSelection ? window.backdeskClearSelection() : ''");
inline const QString PageTickScript =
    QStringLiteral("window.backdeskTick ? window.backdeskTick() : ''");
inline const QString NoSelectionText = QStringLiteral("none");
inline const QString NoSelectionMessage = QStringLiteral("Select a record first.");
// The user's records, the operation the workspace page sends too.
inline const QString UserRecordListOperation = QStringLiteral("user_record_list");
inline const QString UserRecordListUserParam = QStringLiteral("usr");
// How many of the user's records the list gives at most, the newest first: the deployment's
// bound, so that a list reloaded every few seconds stays small however long the user worked.
inline const QString UserRecordListLimitParam = QStringLiteral("row_limit");
inline const QString UserRecordListLimitSetting = QStringLiteral("Workspace/RecordListLimit");
inline constexpr int UserRecordListDefaultLimit = 1000;
inline constexpr int UserRecordListMostLimit = 100000;
inline const QString RecordListCutMessage =
    QStringLiteral("The list shows your newest %1 records; older ones are left out.");
inline const QString RecordListNumberColumn = QStringLiteral("Record no.");
inline const QString RecordListIdColumn = QStringLiteral("Id");
inline const QString RecordListKindColumn = QStringLiteral("record_kind");
inline const QString RecordListStatusColumn = QStringLiteral("Status");
// The one key of the record dictionary.
inline const QString RecordEntryKey = QStringLiteral("record");
inline const QString RecordListFailedMessage =
    QStringLiteral("The back office could not give your records. %1");
inline const QString CopiedMessageStart = QStringLiteral("The text of the record ");
inline const QString CopiedMessageMiddle = QStringLiteral(" (status ");
inline const QString CopiedMessageEnd = QStringLiteral(") is on the clipboard.");

// --- Dynamic list view ----------------------------------------------------------------------
// The list of records between two dates, with a flag per record and a file or address per row.
inline const QString DynamicListTitle = QStringLiteral("Dynamic list");
inline const QString DynamicListOperation = QStringLiteral("dynamic_list");
// The flags of listed records: the same operation on the secondary connection, with only the
// records' ids (a JSON array of texts).
inline const QString DynamicListIdListParam = QStringLiteral("id_list");
inline const QString DynamicListFlagIdColumn = QStringLiteral("id");
inline const QString DynamicListFlagValueColumn = QStringLiteral("flag_text");
// The records' columns the view relies on: the identifier (first), the subject (second) and
// the reference, which also captions the text entry and names saved files.
inline const QString DynamicListIdColumn = QStringLiteral("Record");
inline const QString DynamicListSubjectColumn = QStringLiteral("Subject");
inline const QString DynamicListReferenceColumn = QStringLiteral("Reference");
inline const QString DynamicListCreatedColumn = QStringLiteral("Created");
// The column the view appends to the records, holding each record's flag.
inline const QString DynamicListFlagColumn = QStringLiteral("Confirmed");
// A record whose flag is this text is confirmed: ticked and light green.
inline const QString DynamicListConfirmedFlag = QStringLiteral("Y");
// A record whose flag is this text (in any case) has files; the others have an address.
inline const QString DynamicListFileFlag = QStringLiteral("file");
// What the flag column's cells show beside their check box.
inline const QString DynamicListFlagCellText = QStringLiteral("Received");
// The year of a date cell that holds no date.
inline constexpr int DynamicListEmptyDateYear = 1900;
inline const QString DynamicListDateCaption = QStringLiteral("Period");
inline const QString DynamicListDateSeparator = QStringLiteral("-");
inline const QString DynamicListLoadButtonText = QStringLiteral("Load");
// A record's files and its address, by the record's identifier.
inline const QString DynamicListFilesOperation = QStringLiteral("dynamic_list_files");
inline const QString DynamicListAddressOperation = QStringLiteral("dynamic_list_address");
inline const QString DynamicListRecordParam = QStringLiteral("rid");
inline const QString DynamicListFileContentColumn = QStringLiteral("file_contents");
inline const QString DynamicListAddressColumn = QStringLiteral("target_address");
inline const QString DynamicListAddressPrefix =
    QStringLiteral("https://www.example.org/backdesk/item?ref=");
// A saved file's name: the subject, this separator, the reference without the characters
// below, and the extension.
inline const QString DynamicListFileNameSeparator = QStringLiteral("_");
inline const QString DynamicListFileExtension = QStringLiteral(".txt");
// The three characters taken out of the reference.
inline const QString DynamicListRemovedNameCharacters = QStringLiteral("/\\:");
inline const QString DynamicListSavedTitle = QStringLiteral("Files saved");
inline const QString DynamicListSavedMessage =
    QStringLiteral("The record's files are saved in %1.");
inline const QString DynamicListNotSavedTitle = QStringLiteral("Files not saved");
inline const QString DynamicListNotSavedMessage =
    QStringLiteral("These files could not be written, and nothing of them was kept:\n%1");
inline const QString DynamicListNoFileNameMessage =
    QStringLiteral("The record's subject and reference give no file name.");
inline const QString DynamicListLoadFailedMessage =
    QStringLiteral("The back office could not give the list; it shows what it showed. %1");
inline const QString DynamicListActionFailedMessage =
    QStringLiteral("The back office could not give the record's files or address. %1");
inline const QString DynamicListOpenFailedMessage =
    QStringLiteral("The address \"%1\" could not be opened.");

// --- Workspace page ---------------------------------------------------------------------------
// The user's self-refreshing board of records in a window of its own, and its row actions.
inline const QString WorkspaceTitle = QStringLiteral("Workspace");
// The window title: this text and the week number.
inline const QString WorkspaceWindowTitle = QStringLiteral("Workspace, calendar week ");
inline const QString WorkspaceRefreshText = QStringLiteral("Refresh");
// The same picture as the sign-in page's background.
inline const QString &WorkspaceBackgroundImage = SessionTexts::PageBackgroundImage;
// The font size of the main list's cells; 0 (or none) means WorkspaceDefaultFontSize.
inline const QString WorkspaceFontSizePreference = QStringLiteral("WorkspaceFontSize");
inline constexpr int WorkspaceDefaultFontSize = 9;
// The workspace's columns of the user's records (the record list's four named columns above are
// the record title, the record number, the mode code and the status).
inline const QString WorkspaceMarkColumn = QStringLiteral("mark");
inline const QString WorkspaceColourColumn = QStringLiteral("record_colour");
inline const QString WorkspaceDurationColumn = QStringLiteral("Duration");
inline const QString WorkspaceStateColumn = QStringLiteral("State");
// The mark that makes a row purple (and blink purple), the duration that counts as none, what
// separates a duration's hours, what a late state starts with and the status that is ready.
inline const QString WorkspaceMarkText = QStringLiteral("TOP");
inline const QString WorkspaceZeroDuration = QStringLiteral("00:00:00");
inline const QString WorkspaceDurationSeparator = QStringLiteral(":");
inline const QString WorkspaceLateStatePrefix = QStringLiteral("L");
inline const QString WorkspaceReadyStatus = QStringLiteral("Ready");
// The side list: the user's appointments, one of whose columns is a date and time shown as its
// time.
inline const QString WorkspaceSideListOperation = QStringLiteral("workspace_side_list");
// The day whose appointments the side list shows (yyyy-MM-dd).
inline const QString WorkspaceSideDayParam = QStringLiteral("day");
inline const QString WorkspaceSideTimeColumn = QStringLiteral("due_at");
inline const QString WorkspaceReloadFailedMessage =
    QStringLiteral("The lists could not be reloaded; they show the last ones. %1");
// The column and side-list questions.
inline const QString WorkspaceColumnTitle = QStringLiteral("Column size");
inline const QString WorkspaceHideColumnMessage = QStringLiteral("Hide the column \"%1\"?");
inline const QString WorkspaceWidthMessage =
    QStringLiteral("New width of the column \"%1\" (more than 0):");
inline const QString WorkspaceHideSideListMessage = QStringLiteral("Hide the side list?");
inline const QString WorkspaceYesText = QStringLiteral("Yes");
inline const QString WorkspaceNoText = QStringLiteral("No");

// --- Filtered list view -----------------------------------------------------------------------
// The list of records by a text, an option, a date range and one of three states.
inline const QString FilteredListTitle = QStringLiteral("Filtered list");
// The list operation and its parameters; the fifth parameter is the text entry's name.
inline const QString FilteredListOperation = QStringLiteral("filtered_list");
inline const QString FilteredStateParam = QStringLiteral("state");
inline const QString FilteredFormParam = QStringLiteral("form_code");
inline const QString FilteredFromParam = QStringLiteral("from_day");
inline const QString FilteredToParam = QStringLiteral("to_day");
// The states the switches stand for, as the operation reads them.
inline constexpr qint32 PendingState = 2;
inline constexpr qint32 InProgressState = 1;
inline constexpr qint32 CompletedState = 0;
// The option picker's fixed first item, which stands for every form and sends 0.
inline const QString AllFormsCode = QStringLiteral("0");
inline const QString AllFormsText = QStringLiteral("All forms");
inline const QString FilterTextCaption = QStringLiteral("Contains");
inline const QString FilterOptionCaption = QStringLiteral("Form");
inline const QString FilterDatesCaption = QStringLiteral("Dates");
inline const QString FilterDatesSeparator = QStringLiteral("\u2013");
inline const QString PendingCaption = QStringLiteral("Pending");
inline const QString InProgressCaption = QStringLiteral("In progress");
inline const QString CompletedCaption = QStringLiteral("Completed");
// Instead of an empty list: the range's first and last day, as the date boxes show them.
inline const QString FilteredListEmptyMessage =
    QStringLiteral("Nothing matches: no record from %1 to %2 has this state and these filters.");
inline const QString FilteredListFailedMessage =
    QStringLiteral("The back office could not give the list; it shows what it showed. %1");
inline const QString FilteredOptionsFailedMessage =
    QStringLiteral("The back office could not give the forms, so the list shows every form. %1");

} // namespace LookupsTexts
