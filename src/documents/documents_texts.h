#pragma once

#include "record_form/catalog_items.h"

#include <QChar>
#include <QString>

// Names that the document issue view shares with the back office and with the document builders,
// and the view's own wording. The back-office names are the ones db/operations uses.
namespace DocumentsTexts {

// The screen's binding context and the title of its tab.
inline const QString ScreenContext = QStringLiteral("DocumentIssueView");
inline const QString TabTitle = QStringLiteral("Document issue");

// The record list is the option list: the forms, each a record that a document is issued for.
using ::OptionCodeColumn;
using ::OptionListOperation;
using ::OptionTextColumn;

// The record of a form: its two parties as compound columns and the columns that choose three
// of the catalogue defaults. No row when the form has no document record.
inline const QString RecordOperation = QStringLiteral("document_record");
inline const QString RecordKeyParam = QStringLiteral("form_code");
inline const QString IssuerColumn = QStringLiteral("issuer");
inline const QString CustomerColumn = QStringLiteral("customer");
inline const QString IssuerAddressColumn = QStringLiteral("issuer_address");
inline const QString CustomerEmailColumn = QStringLiteral("customer_email");
inline const QString IssueModeColumn = QStringLiteral("issue_mode");
inline const QString CurrencyColumn = QStringLiteral("currency");
inline const QString CustomerRegimeColumn = QStringLiteral("customer_regime");

// The compound party columns: the back office writes one field a line, each line starting with
// its marker, under a heading of its own. Lines end in a line feed, or in CR LF (the pair counts
// as one line end); the split character parts fields too.
inline constexpr QChar PartySplit = QChar(0x00AC);
inline const QString IssuerHeading = QStringLiteral("ISSUER DATA:");
inline const QString CustomerHeading = QStringLiteral("CUSTOMER DATA:");
inline const QString PartyLineBreakPair = QStringLiteral("\r\n");
inline constexpr QChar PartyLineEnd = QLatin1Char('\n');
inline const QString TaxIdMarker = QStringLiteral("TIN");
inline const QString NameMarker = QStringLiteral("Name:");
inline const QString AddressMarker = QStringLiteral("Address for deliveries:");

// Catalogue lines: code, separator, text. The separator becomes the split character, and the
// line splits there.
inline const QString CatalogueSplit = QString(PartySplit);

// The first item of the record picker.
inline const QString PlaceholderKey = QStringLiteral("0");
inline const QString PlaceholderLabel = QStringLiteral("Choose a record to issue");

// The defaults that a record load selects: fixed texts the item's line or code holds.
inline const QString DefaultDocumentTypeCode = QStringLiteral("01");
inline const QString DefaultLevyKindText = QStringLiteral("S -");
inline const QString DefaultUnitCodeText = QStringLiteral("H87");
inline const QString DefaultPaymentCodeText = QStringLiteral("30");
inline const QString DefaultRowCodeText = QStringLiteral("001 - Goods sold");
inline const QString DefaultIssuerRegimeText = QStringLiteral("R01 -");

// The linked choice: a document type whose line holds the marker forces five pickers to these
// items (by the code or the line they hold); any other type puts the user's choices back.
inline const QString LinkedChoiceMarker = QStringLiteral("Tax");
inline const QString ForcedUnitCodeText = QStringLiteral("HUR");
inline const QString ForcedPaymentCodeText = QStringLiteral("97");
inline const QString ForcedRowLineText = QStringLiteral("009 - Professional fees");
inline const QString ForcedReferenceLineText = QStringLiteral("04");

// Captions of the header step.
inline const QString RecordCaption = QStringLiteral("Record");
inline const QString LoadRecordText = QStringLiteral("Load");
inline const QString IssuerTitle = QStringLiteral("Issuer");
inline const QString CustomerTitle = QStringLiteral("Customer");
inline const QString NameCaption = QStringLiteral("Registered name");
inline const QString TaxIdCaption = QStringLiteral("TIN");
inline const QString RegimeCaption = QStringLiteral("Tax regime");
inline const QString AddressCaption = QStringLiteral("Business address");
inline const QString EmailCaption = QStringLiteral("E-mail");
inline const QString DetailStepText = QStringLiteral("Next: dates and choices");

// Captions of the detail step, in their order.
inline const QString DetailTitle = QStringLiteral("Dates and catalogue choices");
inline const QString RowsStepText = QStringLiteral("Next: rows");
inline const QString Date1Caption = QStringLiteral("Date of issue");
inline const QString Date2Caption = QStringLiteral("Due date");
inline const QString CalendarToggleText = QStringLiteral("\u25BE\u25B4");
inline const QString CalendarToggleTip = QStringLiteral("Show or hide the calendar");
inline const QString Choice06Caption = QStringLiteral("Document type");
inline const QString Choice05Caption = QStringLiteral("Tax category");
inline const QString Choice10Caption = QStringLiteral("Currency");
inline const QString DetailSwitchCaption = QStringLiteral("Send by e-mail");
inline const QString Choice01Caption = QStringLiteral("Reference kind");
inline const QString Choice02Caption = QStringLiteral("Issue mode");
inline const QString Choice04Caption = QStringLiteral("Unit of measure");
inline const QString Choice07Caption = QStringLiteral("Payment means");
inline const QString Choice08Caption = QStringLiteral("Code set of the rows");
inline const QString DetailEntryCaption = QStringLiteral("Reference number");
inline const QString Choice03Caption = QStringLiteral("File kind");

// The rows step.
inline const QString ImportText = QStringLiteral("Import rows");
inline const QString ImportDocumentsTitle = QStringLiteral("Stamped XML documents to import");
inline const QString ImportFileTitle = QStringLiteral("Spreadsheet or HTML file to import");
inline const QString ImportFailedTitle = QStringLiteral("Import");
inline const QString ImportNoUnitMessage = QStringLiteral(
    "Choose the unit on the detail step before importing: every imported document takes it.");
inline const QString ImportNoTypeMessage = QStringLiteral(
    "Choose the document type on the detail step before importing: it decides what is imported.");
inline const QString ImportFailedMessage =
    QStringLiteral("Nothing was imported; the rows shown stay as they were.\n\n%1");

// What the import says of a file it could not read.
inline const QString ImportXmlTooLargeMessage =
    QStringLiteral("The file %1 holds %2 bytes; an XML document of at most %3 bytes is read.");
inline const QString ImportNotXmlMessage =
    QStringLiteral("The file %1 is not an XML document (%2 at byte %3).");
inline const QString ImportWrongRootMessage = QStringLiteral(
    "The file %1 is not an electronic document: its root is %2 in the namespace \"%3\".");
inline const QString ImportNotStampedMessage = QStringLiteral(
    "The document %1 carries no stamp of the document service with a document id: only "
    "documents the service accepted are imported.");
inline const QString ImportLevySummaryMessage =
    QStringLiteral("The levy summary of the document %1 lacks the levy of its %2 group.");
inline const QString ImportRateMissingMessage =
    QStringLiteral("The home table holds no %1, which the documents of the file %2 need.");
inline const QString ImportRateNotANumberMessage =
    QStringLiteral("The home table's %1 \"%2\" is not a number.");
inline const QString ImportHtmlTooLargeMessage =
    QStringLiteral("The file %1 holds %2 bytes; an HTML file of at most %3 bytes is read.");
inline const QString ImportNotHtmlMessage =
    QStringLiteral("The file %1 could not be read as an HTML page.");
inline const QString ImportHtmlTooDeepMessage =
    QStringLiteral("The file %1 nests its table cells too deeply to be read.");
inline const QString ImportOldSpreadsheetMessage = QStringLiteral(
    "The file %1 is an older (.xls) or an OpenDocument (.ods) spreadsheet, which the import does "
    "not read: it reads .xlsx workbooks and HTML tables (.html, .htm). Save the sheet as an "
    ".xlsx workbook and import that.");
inline const QString ImportUnknownFileMessage = QStringLiteral(
    "The file %1 is neither an .xlsx workbook nor an HTML table (.html, .htm), the files that a "
    "document of this type takes its rows from. Stamped XML documents are imported for the tax "
    "document type.");
inline const QString ImportNoRowsMessage = QStringLiteral(
    "The file %1 holds no rows to import: a workbook needs a text in column A of its first row, "
    "an HTML table an item with the date and time in the cell before it and its price four "
    "cells on.");
inline const QString ImportMatchFailedMessage =
    QStringLiteral("The rows of the file %1 could not be matched in the back office: %2");
inline const QString ImportAddedWords = QStringLiteral("added");
inline const QString ImportDeductedWords = QStringLiteral("deducted");

// What the spreadsheet import says of a workbook it could not read; %1 is always the file.
inline const QString WorkbookOtherFormatMessage = QStringLiteral(
    "The file %1 is %2, which the import does not read: it reads .xlsx workbooks. Save it as an "
    ".xlsx workbook first.");
inline const QString WorkbookOldFormatWords =
    QStringLiteral("a workbook of the older binary format (.xls)");
// What a file of the compound format that the older binary workbooks use is when it is named
// .xlsx: such a file is also what a spreadsheet program saves a workbook encrypted with a password
// as.
inline const QString WorkbookCompoundFileWords =
    QStringLiteral("a workbook of the older binary format (.xls) or one encrypted with a password");
inline const QString WorkbookOpenDocumentWords =
    QStringLiteral("an OpenDocument spreadsheet (.ods)");
inline const QString WorkbookNotZipMessage = QStringLiteral(
    "The file %1 is not an .xlsx workbook: it is no ZIP package, or it is cut short (%2).");
inline const QString WorkbookEmptyFileWords = QStringLiteral("the file is empty");
// %2: what the ZIP library says.
inline const QString WorkbookOpenFailedMessage =
    QStringLiteral("The workbook %1 cannot be opened: %2.");
// %2: why the ZIP support could not be loaded.
inline const QString WorkbookZipUnavailableMessage = QStringLiteral(
    "The workbook %1 cannot be read: the client's ZIP support could not be loaded (%2). "
    "Reinstalling the client puts it back.");
inline const QString WorkbookMissingPartMessage =
    QStringLiteral("The file %1 is not an .xlsx workbook: it holds no part %2.");
inline const QString WorkbookNoSheetMessage =
    QStringLiteral("The workbook %1 holds no sheet to import.");
inline const QString WorkbookActiveTabMessage = QStringLiteral(
    "The workbook %1 names sheet number %2 as the active one, but holds only %3 sheets.");
// %2: the sheet's name; %3: the reason in words.
inline const QString WorkbookActiveSheetMessage =
    QStringLiteral("The workbook %1 holds no worksheet for its active sheet \"%2\": %3.");
inline const QString WorkbookNoRelationshipWords = QStringLiteral("no relationship gives its part");
inline const QString WorkbookExternalSheetWords = QStringLiteral("its part lies outside the file");
inline const QString WorkbookNotWorksheetWords = QStringLiteral("it is not a sheet of cells");
inline const QString WorkbookPartMissingWords = QStringLiteral("the file holds no part %1");
inline const QString WorkbookBadXmlMessage =
    QStringLiteral("The part %2 of the workbook %1 is not well-formed XML (%3, at byte %4).");
inline const QString WorkbookDoctypeMessage =
    QStringLiteral("The part %2 of the workbook %1 declares a document type, which no part of a "
                   "workbook does; it is not read.");
inline const QString WorkbookTooLargeMessage = QStringLiteral(
    "The workbook %1 is not read: its parts expand to more than %2 MB (the part %3 alone to %4 "
    "bytes).");
inline const QString WorkbookPartTooLargeMessage = QStringLiteral(
    "The workbook %1 is not read: its part %2 expands to %3 bytes, more than the %4 bytes that "
    "such a part is read with.");
// %3: the ZIP library's words.
inline const QString WorkbookDamagedMessage =
    QStringLiteral("The part %2 of the workbook %1 is damaged: %3.");
inline const QString WorkbookTooManyCellsMessage =
    QStringLiteral("The active sheet of the workbook %1 holds more than %2 cells; it is not read.");
inline const QString WorkbookBadReferenceMessage =
    QStringLiteral("The active sheet of the workbook %1 names a cell \"%2\" that is no cell.");
// %2: the cell (B3); %3: its text; %4: what it should be.
inline const QString WorkbookBadCellMessage =
    QStringLiteral("Cell %2 of the workbook %1 holds \"%3\", which is not %4.");
inline const QString WorkbookNumberWords = QStringLiteral("a number");
inline const QString WorkbookBooleanWords = QStringLiteral("a truth value (1 or 0)");
inline const QString WorkbookDateWords = QStringLiteral("a date");
inline const QString WorkbookStringIndexWords =
    QStringLiteral("the number of one of the workbook's shared texts");
// %2: the row; %3: the cell; %4: the price as the cell shows it.
inline const QString WorkbookPriceMessage = QStringLiteral(
    "Row %2 of the workbook %1 is not imported: its price \"%4\" in cell %3 is not a number.");
inline const QString RowsHintText = QStringLiteral(
    "The rows of the document show here once they are imported. A tap on a quantity, a number, "
    "an item text or a unit changes it.");
inline const QString PickFileText = QStringLiteral("Attach file");
inline const QString PickFileTitle = QStringLiteral("Attach a file to the document");
inline const QString PickedFileText = QStringLiteral("Attached: %1 (%2 bytes)");
inline const QString ActionsStepText = QStringLiteral("Next: issue");
// What the form label says: variant and form.
inline const QString SingleFormTextB = QStringLiteral("One document with every imported row");
inline const QString ListFormTextB = QStringLiteral("A document for every row");
inline const QString SingleFormTextA = QStringLiteral("One tax document for all documents");
inline const QString ListFormTextA = QStringLiteral("One tax document per file");
inline const QString NoTypeFormText = QStringLiteral("Choose a document type first");

// The actions step.
inline const QString IssueText = QStringLiteral("Issue document");
inline const QString IssueAgainText = QStringLiteral("Issue again");
inline const QString NoteCaption = QStringLiteral("Note for the document");
inline const QString RequestFileText = QStringLiteral("Request file");

// Alerts.
inline const QString AlertTitle = QStringLiteral("Document issue");
inline const QString AlertDismiss = QStringLiteral("OK");
inline const QString RecordNotFoundMessage =
    QStringLiteral("The back office holds no document record for \u201C%1\u201D (code %2). Choose "
                   "another record.");
inline const QString MissingFileTitle = QStringLiteral("Missing file");
inline const QString MissingFileMessage =
    QStringLiteral("Attach the signed file before you go on to issue a tax document.");
inline const QString NoTypeMessage =
    QStringLiteral("Choose the document type in the dates and choices step first.");
inline const QString FileRefusedTitle = QStringLiteral("File not attached");
inline const QString FileTooLargeMessage =
    QStringLiteral("%1 holds %2 bytes; a document takes a file of at most %3 bytes. The file "
                   "was not attached.");
inline const QString FileEmptyMessage =
    QStringLiteral("%1 is empty: there is nothing to attach. The file was not attached.");
inline const QString FileUnreadableMessage = QStringLiteral("%1 The file was not attached.");

// The rows table's cell actions.
inline const QString QuantityTitle = QStringLiteral("Quantity of the imported row");
inline const QString QuantityPromptMessage = QStringLiteral("Enter the quantity (above 0)");
inline const QString QuantitySetMessage =
    QStringLiteral("The quantity of this row is set already.");
inline const QString NumberTitle = QStringLiteral("Number for this item");
inline const QString NumberPromptMessage = QStringLiteral("A number");
inline const QString PromptAccept = QStringLiteral("Confirm");
inline const QString PromptCancel = QStringLiteral("Cancel");
inline const QString NotAWholeNumberMessage =
    QStringLiteral("\u201C%1\u201D is not a whole number above 0. The row keeps what it holds.");
inline const QString RowCodeCaption = QStringLiteral("Code set for a row");
inline const QString RowUnitCaption = QStringLiteral("Unit of measure");
inline const QString RowGroupPrefix = QStringLiteral("Group: ");
inline const QString RowNumberPrefix = QStringLiteral("Line number: ");
inline const QString PopupCloseText = QStringLiteral("\u00D7");
inline const QString PopupCloseTip = QStringLiteral("Apply the choice and close (Escape closes "
                                                    "without applying)");

// What stops the building of a document, said before a number is reserved.
inline const QString NoSelectionMessage =
    QStringLiteral("Choose the %1 in the dates and choices step: the document needs it.");
inline const QString NoPartySelectionMessage =
    QStringLiteral("Choose the %1's tax regime in the first step: the document needs it.");
inline const QString NotADateMessage =
    QStringLiteral("The %1 \u201C%2\u201D is not a date and time like 2026-03-09 14:30:00.");
inline const QString CodeSetMessage =
    QStringLiteral("The code set \u201C%1\u201D has fewer than %2 parts separated by commas.");
inline const QString RowCodeSetMessage = QStringLiteral(
    "Row %1: the code set \u201C%2\u201D has fewer than 3 parts separated by commas.");
inline const QString RowNotANumberMessage =
    QStringLiteral("Row %1: the %2 \u201C%3\u201D is not a number (digits with . as the mark).");
inline const QString RowTooLargeMessage =
    QStringLiteral("Row %1: the %2 \u201C%3\u201D is too large to be added up.");
inline const QString RowZeroRateMessage =
    QStringLiteral("Row %1: the %2 is zero, and the levy's base is its amount divided by it.");
inline const QString RateMissingMessage = QStringLiteral(
    "The back office gave no %1 for this session; a document cannot be built without it.");
inline const QString RateNotANumberMessage =
    QStringLiteral("The %1 of the back office, \u201C%2\u201D, is not a number.");
inline const QString RateZeroMessage = QStringLiteral(
    "The %1 of the back office is zero, and the levy's base is its amount divided by it.");
inline const QString TotalTooLargeMessage =
    QStringLiteral("The totals of the document are too large to be added up.");
inline const QString AddedRateWords = QStringLiteral("added levy rate");
inline const QString DeductedRateWords = QStringLiteral("deducted levy rate");
inline const QString AmountWords = QStringLiteral("amount");
inline const QString QuantityWords = QStringLiteral("quantity");
inline const QString UnitPriceWords = QStringLiteral("unit price");
inline const QString AppliedAmountWords = QStringLiteral("applied amount");
inline const QString AddedTotalWords = QStringLiteral("added levy");
inline const QString DeductedTotalWords = QStringLiteral("deducted levy");
inline const QString IssueDateWords = QStringLiteral("date of issue");
inline const QString DueDateWords = QStringLiteral("due date");
inline const QString IssuerWords = QStringLiteral("issuer");
inline const QString CustomerWords = QStringLiteral("customer");

// The back office's side of an issue: one operation reserves a number (when `number` is the
// reserve marker, DocumentFormat::K1) and records an issued document's outcome; one keeps each
// referred document (variant A), one each item (variant B); one notes a file request.
inline const QString IssueOperation = QStringLiteral("document_issue");
inline const QString IssueNumberParam = QStringLiteral("number");
inline const QString IssueRecordParam = QStringLiteral("record_key");
inline const QString IssueSeriesParam = QStringLiteral("series");
inline const QString IssueDocumentIdParam = QStringLiteral("document_id");
inline const QString IssueReplyParam = QStringLiteral("reply_xml");
inline const QString IssueReplyFileParam = QStringLiteral("reply_file");
inline const QString IssueAttachedFileParam = QStringLiteral("attached_file");
inline const QString IssueAmountParam = QStringLiteral("amount");
inline const QString IssueNoteParam = QStringLiteral("note");
inline const QString IssueKindParam = QStringLiteral("form_kind");
inline const QString IssueUserParam = QStringLiteral("user_code");
inline const QString IssueNumberColumn = QStringLiteral("number");
inline const QString UserCodeColumn = QStringLiteral("user_code");
inline const QString ReferenceRowOperation = QStringLiteral("document_ref_save");
inline const QString ReferenceNumberParam = QStringLiteral("ref_num");
inline const QString ItemRowOperation = QStringLiteral("document_row");
inline const QString ItemCodeParam = QStringLiteral("row_code");
inline const QString FileRequestOperation = QStringLiteral("document_file");
inline const QString FileRequestNumberParam = QStringLiteral("num");
// The match of the imported rows: the looked-up texts go as one JSON array of texts (header row
// first), and each catalogue row that the back office gives back carries the text it matches,
// its code and its value.
inline const QString MatchOperation = QStringLiteral("import_rows_matches");
inline const QString MatchListParam = QStringLiteral("lookup");
inline const QString MatchLookupColumn = QStringLiteral("catalogue_lookup");
inline const QString MatchCodeColumn = QStringLiteral("item_key");
inline const QString MatchValueColumn = QStringLiteral("match_value");
// The home table's two rates, fractions.
inline const QString AddedRateColumn = QStringLiteral("added_levy_rate");
inline const QString DeductedRateColumn = QStringLiteral("deducted_levy_rate");

// The files: the folder in the user's home, the parts of a name and the extensions.
inline const QString DocumentsFolderName = QStringLiteral("Documents");
/// Between the folder and the name of the files' full paths.
inline const QString PathSeparator = QStringLiteral("/");
inline const QString NameSeparator = QStringLiteral("_");
inline const QString ReplyExtension = QStringLiteral(".xml");
inline const QString ContentExtension = QStringLiteral(".pdf");
inline const QString RequestedFilePrefix = QStringLiteral("Request");
inline const QString RequestedFileStampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
inline const QString RequestKind = QStringLiteral("XMLFILE1");
inline const QString FallbackFileName = QStringLiteral("document");

// The steps of an issue, as a failure names them.
inline const QString ReservationStep = QStringLiteral("Reserving the document number");
inline const QString BuildStep = QStringLiteral("Building the document");
inline const QString SignInStep =
    QStringLiteral("Signing in to the session service of endpoint set %1");
inline const QString ProcessingStep =
    QStringLiteral("Having the document processed (endpoint set %1)");
inline const QString SendingStep =
    QStringLiteral("Sending the document to the document service (endpoint set %1)");
inline const QString ReplyStep = QStringLiteral("Reading the document service's reply");
inline const QString RecordingStep = QStringLiteral("Recording the issued document");
inline const QString FilesStep = QStringLiteral("Writing the document's files");
inline const QString FileRequestStep = QStringLiteral("Requesting the file");
inline const QString StepFailedText = QStringLiteral("%1 failed: %2");
inline const QString NoNumberText =
    QStringLiteral("the back office gave no number for the document.");
inline const QString NoDocumentIdText =
    QStringLiteral("it holds no document id where the document service writes it.");
inline const QString NotXmlText = QStringLiteral("it is not an XML document (%1).");
inline const QString BadContentText = QStringLiteral("the file it carries is not valid Base64.");
inline const QString FolderText =
    QStringLiteral("the folder %1 cannot be made or is not a folder.");
inline const QString FileWriteText = QStringLiteral("%1 could not be written: %2");
inline const QString OutsideFolderText = QStringLiteral("the name %1 would leave the folder %2.");

// What the view says after an issue that stopped.
inline const QString IssueFailedTitle = QStringLiteral("Document not issued");
inline const QString SingleFailedMessage = QStringLiteral("The document was not issued. %1");
inline const QString SingleRecordedMessage =
    QStringLiteral("Document %1 is issued and recorded in the back office. %2");
inline const QString ListFailedMessage = QStringLiteral("The documents stopped at row %1: %2 %3");
inline const QString IssuedBeforeText = QStringLiteral("Issued before it: %1.");
inline const QString NoneIssuedText = QStringLiteral("No document was issued.");
inline const QString ThatOneRecordedText =
    QStringLiteral("Document %1 of that row is issued and recorded.");
inline const QString NoRecordMessage =
    QStringLiteral("Choose a record in the first step and load it before you issue.");
inline const QString NoRowsMessage =
    QStringLiteral("There are no imported rows: import the rows of the documents first.");

// The file request.
inline const QString RequestFileTitle = QStringLiteral("Request the file");
inline const QString RequestFileQuestion = QStringLiteral("Request the file now?");
inline const QString Yes = QStringLiteral("Yes");
inline const QString No = QStringLiteral("No");
inline const QString NoFileKindMessage =
    QStringLiteral("Choose the file kind in the dates and choices step, then request the file.");
inline const QString NoDocumentsMessage =
    QStringLiteral("There are no imported documents to request a file for: import them first.");
inline const QString RequestFailedTitle = QStringLiteral("File not requested");
inline const QString RequestWrittenMessage = QStringLiteral("The file is written to %1.");
inline const QString FirstRequestTextSetting = QStringLiteral("Documents/FileRequestText1File");
inline const QString SecondRequestTextSetting = QStringLiteral("Documents/FileRequestText2File");
inline const QString RequestTextMissingText =
    QStringLiteral("the deployment file names no file for %1.");

// Settings of the deployment file.
inline const QString MaxAttachmentBytesSetting = QStringLiteral("Documents/MaxAttachmentBytes");
inline constexpr int DefaultMaxAttachmentBytes = 20 * 1024 * 1024;

} // namespace DocumentsTexts
