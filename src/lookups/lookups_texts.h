#pragma once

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
inline const QString CheckoutFailedMessage =
    QStringLiteral("The back office could not check the record out: %1");

// --- Lookup table page ----------------------------------------------------------------------
inline const QString LookupTableTitle = QStringLiteral("Record text");
inline const QString LookupTableTitlePrefix = QStringLiteral("Long text of the record: ");
inline const QString LongTextOperation = QStringLiteral("record_long_text");
inline const QString LongTextRecordParam = QStringLiteral("record_id");
inline const QString LongTextColumn = QStringLiteral("long_text");
// The demo's record with a long text, which the menu's sample entry shows.
inline const QString SampleRecordId = QStringLiteral("601");
inline const QString SampleRecordTitle = QStringLiteral("Order 400101");
inline const QString NoLongTextMessage = QStringLiteral("This record has no long text.");
inline const QString LongTextFailedMessage =
    QStringLiteral("The back office could not give the record's long text: %1");

// --- Lookup list pages and entry form page ---------------------------------------------------
// The default these pages send for an empty amount or entry, and the check state that lets an
// entry be submitted.
inline const QString ZeroDefaultText = QStringLiteral("0");
// The three characters taken out of a typed amount (grouping marks and blanks); the first also
// stands between the quantity and the amount of the C page and captions D's amount.
inline const QString SeparatorA = QStringLiteral("x");
inline const QString SeparatorB = QStringLiteral(",");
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
inline const QString RowNotANumberMessage =
    QStringLiteral("The amount \"%1\" of entry %2 is not a number, so nothing was applied.");
inline const QString NoChoiceMessage = QStringLiteral("Choose an entry type before adding it.");
inline const QString NoQuantityMessage = QStringLiteral("Type a quantity before adding it.");
inline const QString DeleteFailedMessage =
    QStringLiteral("Not every checked entry could be deleted; the list shows what is left. %1");
inline const QString ApplyFailedMessage =
    QStringLiteral("Not every checked entry could be applied; the record is saved with the "
                   "entries applied so far. %1");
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

} // namespace LookupsTexts
