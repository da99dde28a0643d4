#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Names that the record form shares with the back office (db/operations uses the same texts),
// the form codes its openers hand over, and the fixed values of the form. The wording of the
// people's texts is ours.
namespace RecordFormTexts {

// --- Settings row, history and release ----------------------------------------------------
inline const QString FormSettingsOperation = QStringLiteral("form_settings");
// The text form_code recurs in SearchFormParam, ExtrasFormParam, ChargeParam2 and RecalcParam2.
// These are separate constants, so a parameter renamed for one operation can be changed without
// touching the others.
inline const QString FormCodeParam = QStringLiteral("form_code");
inline const QString SettingsColorColumn = QStringLiteral("back_color");
inline const QString SettingsPictureColumn = QStringLiteral("picture");
// Has the same text as LoadCaptionColumn but belongs to another row: this one is read from the
// form's settings, that one from a loaded record.
inline const QString SettingsCaptionColumn = QStringLiteral("caption");
inline const QString SettingsNoteColumn = QStringLiteral("note");
inline const QString FormTitleColumn = QStringLiteral("title");
// The catalogue set of the form: which form types and subjects its pickers offer.
inline const QString SettingsCodeColumn = QStringLiteral("settings_code");

inline const QString HistoryAOperation = QStringLiteral("record_history");
inline const QString HistoryBOperation = QStringLiteral("record_change_history");
// Takes the record's number (RecordIdColumn), not the key a user types (RecordKeyColumn). A record
// has both, and they are not interchangeable.
inline const QString ReleaseRecordParam = QStringLiteral("record_id");
inline const QString RecordReleaseOperation = QStringLiteral("record_release");
inline const QString UserCodeParam = QStringLiteral("user_code");
inline const QString DeviceAddressParam = QStringLiteral("device_address");

inline const QString SettingsUploadOperation = QStringLiteral("form_setting_upload");
inline const QString SettingsUploadParam = QStringLiteral("setting");

// --- Catalogue chain ------------------------------------------------------------------------
inline const QString SettingsCodeParam = QStringLiteral("settings_code");

// Form types, like the periods below, come with a name column and no code column, so the name
// itself identifies an entry. After a rename in the catalogue, records that hold the old name no
// longer match.
inline const QString FormTypesOperation = QStringLiteral("form_types");
inline const QString FormTypeNameColumn = QStringLiteral("type_name");

inline const QString Dropdown1ItemsOperation = QStringLiteral("subjects");
inline const QString Dropdown1TextColumn = QStringLiteral("subject_text");

inline const QString ChoiceItemsOperation = QStringLiteral("choices");
inline const QString ChoiceFirstColumn = QStringLiteral("choice_text");
// The record holds this code (ChoiceLoadColumn has the same text), so a load has to find the entry
// by its code and not by the text shown in the list.
inline const QString ChoiceSecondColumn = QStringLiteral("choice_code");

inline const QString Sec9ItemsOperation = QStringLiteral("regions");
inline const QString Sec9FirstColumn = QStringLiteral("region_name");
// The region code has three roles under one name: a column of this list, the parameter that
// fetches the region's places (Dropdown3ItemsParam) and the record column that a load reads
// (Sec9LoadColumn).
inline const QString Sec9SecondColumn = QStringLiteral("region_code");

// The year picker is built on the device; its column is also what a record load selects by.
inline const QString YearColumn = QStringLiteral("record_year");

inline const QString Sec10ItemsOperation = QStringLiteral("periods");
inline const QString Sec10FirstColumn = QStringLiteral("period_name");

inline const QString Sec13ItemsOperation = QStringLiteral("categories");
inline const QString Sec13FirstColumn = QStringLiteral("category_name");
// The same name serves as the record's column on loading and as a parameter of both the charge
// check and the recalculation, so these work with the category's code and not its shown name.
inline const QString Sec13SecondColumn = QStringLiteral("category_code");

inline const QString Sec15ItemsOperation = QStringLiteral("site_kinds");
inline const QString Sec15FirstColumn = QStringLiteral("site_kind_name");
// First link of the site chain: this code is what DependentItemsParam asks for. A record, however,
// is loaded by the kind's name (Sec15LoadColumn), so the code has to come from the matching
// catalogue row.
inline const QString Sec15SecondColumn = QStringLiteral("site_kind_code");

inline const QString Dropdown2ItemsOperation = QStringLiteral("contacts");
inline const QString Dropdown2FirstColumn = QStringLiteral("contact_name");
inline const QString Dropdown2SecondColumn = QStringLiteral("contact_code");

// --- Searchable dropdowns -------------------------------------------------------------------
inline const QString Dropdown3ItemsOperation = QStringLiteral("region_places");
// A list of places belongs to one region code, so it is out of date as soon as another region is
// chosen and must be fetched again.
inline const QString Dropdown3ItemsParam = QStringLiteral("region_code");
inline const QString Dropdown3FirstColumn = QStringLiteral("place_name");
inline const QString Dropdown3SecondColumn = QStringLiteral("place_code");

inline const QString Dropdown4ItemsOperation = QStringLiteral("catalog_items");
// The item's name is what the list shows; its code is carried along.
inline const QString Dropdown4SecondColumn = QStringLiteral("item_name");
// First and Second are the other way round from the pickers above: here First is the code and
// Second the name. Swapping them would show codes to the user and hand names to the variant
// lookup.
inline const QString Dropdown4FirstColumn = QStringLiteral("item_code");

inline const QString Dropdown5ItemsOperation = QStringLiteral("item_variants");
inline const QString Dropdown5TextColumn = QStringLiteral("variant_name");
inline const QString Dropdown5KeyColumn = QStringLiteral("variant_code");

inline const QString Dropdown5DefaultOperation = QStringLiteral("item_default_variant");
// Needs the item's code, found in Dropdown4FirstColumn, and not the item name that the list shows.
inline const QString Dropdown5DefaultParam = QStringLiteral("item_code");

inline const QString DependentItemsOperation = QStringLiteral("sites");
inline const QString DependentItemsParam = QStringLiteral("site_kind_code");
inline const QString DependentFirstColumn = QStringLiteral("site_name");
// Second link of the site chain: the code of the chosen site is the value for SubItemsParam.
// Choosing another kind replaces the sites, so units fetched for the earlier site no longer apply.
inline const QString DependentSecondColumn = QStringLiteral("site_code");

inline const QString SubItemsOperation = QStringLiteral("site_units");
inline const QString SubItemsParam = QStringLiteral("site_code");
// The unit's name is what the list shows; its code is carried along.
inline const QString SubItemsSecondColumn = QStringLiteral("unit_name");
// As with the catalogue items, First is the code and Second the shown name, whereas the site list
// just above has the name as First.
inline const QString SubItemsFirstColumn = QStringLiteral("unit_code");

// --- Record search and load ------------------------------------------------------------------
inline const QString RecordSearchOperation = QStringLiteral("record_search");
inline const QString SearchKeyParam = QStringLiteral("record_key");
inline const QString SearchFormParam = QStringLiteral("form_code");
inline const QString SearchExtraParam = QStringLiteral("extra");
inline const QString RecordIdColumn = QStringLiteral("record_id");
inline const QString RecordKeyColumn = QStringLiteral("record_key");
inline const QString LoadCaptionColumn = QStringLiteral("caption");

// --- Note pair ---------------------------------------------------------------------------------
// Saving with the note switch on keeps the note beside the record key.
inline const QString NotePairOperation = QStringLiteral("record_note_pair");
inline const QString NoteTextParam = QStringLiteral("note_text");
inline const QString LockedFlagColumn = QStringLiteral("locked_flag");
// Being locked and being held are two separate states. A locked record can be unlocked first
// (SaveLockedText), while one held by another user stays read-only (SaveHeldText).
inline const QString LockHolderColumn = QStringLiteral("lock_holder");

inline const QString KeyCheckOperation = QStringLiteral("record_key_check");
inline const QString KeyCheckParamA = QStringLiteral("record_key");
inline const QString KeyCheckParamB = QStringLiteral("other_key");
inline const QString KeyCheckParamC = QStringLiteral("check_c");
inline const QString KeyCheckParamD = QStringLiteral("check_d");
inline const QString KeyCheckParamE = QStringLiteral("check_e");
inline const QString KeyCheckParamF = QStringLiteral("check_f");
inline const QString KeyCheckParamG = QStringLiteral("check_g");
inline const QString KeyCheckCountColumn = QStringLiteral("found");

inline const QString LockHolderOperation = QStringLiteral("record_lock_holder");
inline const QString HolderRecordParam = QStringLiteral("record_id");
// The name completes HeldByText, which ends in a blank for this purpose.
inline const QString FullNameColumn = QStringLiteral("full_name");

inline const QString ExtrasOperation = QStringLiteral("record_extras");
inline const QString ExtrasFormParam = QStringLiteral("form_code");
inline const QString ExtrasEmptyParam = QStringLiteral("spare");
inline const QString ExtrasSettingParam = QStringLiteral("setting");
inline const QString ExtrasCaptionParam = QStringLiteral("caption");
inline const QString ExtrasTextAParam = QStringLiteral("text_a");
inline const QString ExtrasTextBParam = QStringLiteral("text_b");
inline const QString ExtrasUserParam = QStringLiteral("user_code");
inline const QString ExtrasKindParam = QStringLiteral("kind");
inline const QString QueryRecordParam = QStringLiteral("query");
inline const QString SettingsExtrasColumn = QStringLiteral("extras");
inline const QString ExtrasKindTextValue = QStringLiteral("LINK");
// Taken out of the second text before it is sent.
inline const QString ExtrasStripA = QStringLiteral("#");
// The semicolon is also in KeyCleanChars, so a key cleaned with that set cannot contain a list
// mark and be split in two.
inline const QString ListMarkText = QStringLiteral(";");

// Typed keys: an optional prefix, and the characters a clean-up removes or turns into the join.
inline const QString KeyPrefix = QStringLiteral("NR");
// Neither prefix begins with the other, so the two can be tested in either order.
inline const QString LongKeyPrefix = QStringLiteral("ORDER");
// KeyCleanChars holds this character too, so the change into the join has to come before the
// removal. Joined first, 12/7 becomes 12-7; removed first, it would become 127, which may be
// another record's key.
inline const QString KeyCharA = QStringLiteral("/");
// A single backslash; the doubling is only the escape that C++ needs.
inline const QString KeyCharB = QStringLiteral("\\");
inline const QString KeyJoinChar = QStringLiteral("-");
// Appears when two separators stand side by side: 12//7 turns into 12--7 and is folded to 12-7.
// One replacing pass is not enough for longer runs, since four joins become two, so folding has to
// repeat until none is left.
inline const QString KeyDoubleJoin = QStringLiteral("--");
// Removed: blank, tab, dot, comma, colon, quote marks and the two that become the join.
inline const QString KeyCleanChars = QStringLiteral(" \t.,:'\"/\\;");
// The longest key the form sends; a longer one is refused with a message.
inline constexpr int KeyMaxLength = 40;

// QString compares case-sensitively by default, so a value written as True or TRUE does not equal
// this text without a conversion.
inline const QString TrueText = QStringLiteral("true");
// Capital MM is the month and small mm the minutes; mixing them up still gives a plausible stamp.
// 9 March 2024 at five past two in the afternoon reads 09.03.2024 14:05.
inline const QString StampFormat = QStringLiteral("dd.MM.yyyy HH:mm");

// The columns of a record and the controls they fill: each control carries its column's name
// as its load name (the load finds a column's control by it).
inline const QString FormTypeLoadColumn = QStringLiteral("form_type_name");
inline const QString Sec4DateColumn = QStringLiteral("recorded_at");
inline const QString Sec11LoadColumn = QStringLiteral("phone");
inline const QString Sec13SwitchColumn = QStringLiteral("insured");
inline const QString Sec17LoadColumn = QStringLiteral("vehicle");
inline const QString Dropdown4Column = QStringLiteral("item_code");
inline const QString Dropdown5Column = QStringLiteral("variant_code");
inline const QString AuxDateColumn = QStringLiteral("item_checked_at");
inline const QString Stamp1Column = QStringLiteral("opened_at");
// The numbers of the stamps are not a time order: delivered_at is number 2, ahead of started_at
// and arrived_at. Go by the column name when comparing or sorting them.
inline const QString Stamp2Column = QStringLiteral("delivered_at");
inline const QString Stamp3Column = QStringLiteral("started_at");
inline const QString Stamp4Column = QStringLiteral("arrived_at");
inline const QString Stamp5Column = QStringLiteral("finished_at");
inline const QString ChoiceLoadColumn = QStringLiteral("choice_code");
inline const QString Sec9LoadColumn = QStringLiteral("region_code");
inline const QString Sec10LoadColumn = QStringLiteral("period_name");
inline const QString Sec13LoadColumn = QStringLiteral("category_code");
// Both site kinds are loaded by name, unlike region, category and choice, which are loaded by
// code. Matching this value against site_kind_code would find nothing.
inline const QString Sec15LoadColumn = QStringLiteral("pickup_site_kind_name");
inline const QString Sec16LoadColumn = QStringLiteral("dropoff_site_kind_name");
// A record has two sites, so its columns carry a pickup or dropoff prefix that the catalogue's
// site_name and unit_name lack. Loading brings names, while saving sends codes (SaveParam31 and
// SaveParam37).
inline const QString Dropdown6Column = QStringLiteral("pickup_site_name");
inline const QString Dropdown7Column = QStringLiteral("pickup_unit_name");
inline const QString Dropdown8Column = QStringLiteral("dropoff_site_name");
inline const QString Dropdown9Column = QStringLiteral("dropoff_unit_name");

// Captions of the save button: a record loaded, a record that may not be changed.
inline const QString LoadedCaption = QStringLiteral("Save again");
// The unlock prompt asks the user to type the save button's caption, so rewording a caption also
// changes what has to be typed.
inline const QString LockedCaption = QStringLiteral("Locked");

// --- Field filling --------------------------------------------------------------------------
// Stands for one character that was lost on the way (U+FFFD in the text).
inline const QString WildcardPattern = QStringLiteral("\\X");
// The closing bracket is left out so that a search finds the marker with or without further text
// inside, such as [UNIT] and [UNIT 3].
inline const QString EntryMarkerText = QStringLiteral("[UNIT");
inline const QString PickerPrefixMarker = QStringLiteral("[KIND]");
// Begins with PickerPrefixMarker, so a test for the marker also matches this text. The exception
// has to be tested first, or it is handled like an ordinary marked entry.
inline const QString PickerPrefixException = QStringLiteral("[KIND] ANY CONTAINED IN");

// --- Form codes that openers hand over ------------------------------------------------------
// Orders, payments, deliveries and returns, each with a short and a two-letter variant.
inline const QString FormCodeA1 = QStringLiteral("A");
// The letter in the constant's name is not the letter of the code: FormCodeA2 is B and belongs to
// the same group as A, AX and BX.
inline const QString FormCodeA2 = QStringLiteral("B");
inline const QString FormCodeC1 = QStringLiteral("C");
inline const QString FormCodeD1 = QStringLiteral("D");
// Compare whole codes. A test for a leading A would take AX for A and lose the difference between
// the two variants.
inline const QString FormCodeA3 = QStringLiteral("AX");
inline const QString FormCodeA4 = QStringLiteral("BX");
inline const QString FormCodeC2 = QStringLiteral("CX");
inline const QString FormCodeD2 = QStringLiteral("DX");

// --- Who may do what ------------------------------------------------------------------------
// User levels (the user table's user_level) that may choose the catalogue item and its variant.
inline constexpr std::array ItemEditLevels { 2, 7, 11, 18 };
// User codes of the supervisors, who get the quick entry on new orders and payments.
inline const QString SupervisorCodeA = QStringLiteral("U0001");
// Supervisors are recognised by user code, while the choice of the item goes by user level
// (ItemEditLevels). A change to one list leaves the other right as it was.
inline const QString SupervisorCodeB = QStringLiteral("U0004");

// --- Fixed values of the form ---------------------------------------------------------------
inline const QString ZeroText = QStringLiteral("0");
// Equal to KeyDoubleJoin by coincidence of text only: this one stands for a missing code, and
// folding it as a key would shorten it to a single dash.
inline const QString NoCodeText = QStringLiteral("--");
// One blank, against the two of Dropdown1ReplacedText. A single replacing pass turns three blanks
// into two, not one.
inline const QString JoinText = QStringLiteral(" ");
// Two blanks that leaving the subject entry folds into one.
inline const QString Dropdown1ReplacedText = QStringLiteral("  ");
// Site kinds whose second row keeps the first row's handling off.
inline const QStringList FixedCodesA { QStringLiteral("WAREHOUSE"),
                                       QStringLiteral("REGIONAL DISTRIBUTION HUB"),
                                       QStringLiteral("PARTNER COLLECTION POINT"),
                                       QStringLiteral("DEPOT") };
// The blank at the end separates the prefix from the title that follows it; trimming it would run
// the words together.
inline const QString CaptionPrefix = QStringLiteral("New ");
inline const QString NoteSuffix = QStringLiteral(":");
inline const QString FormDateFormat = QStringLiteral("dd.MM.yyyy");
// HH is the hour from 00 to 23. The example in BadTimeText, 14:30, is written in this form, so
// change both together.
inline const QString ShortTimeFormat = QStringLiteral("HH:mm");

// --- Preferences ----------------------------------------------------------------------------
inline const QString FormFontSizePreference = QStringLiteral("FormFontSize");
// The name is the key under which the value is stored; after a rename, a value kept under the old
// key is no longer found.
inline const QString FormRowHeightPreference = QStringLiteral("FormRowHeight");

// --- Picker placeholders --------------------------------------------------------------------
inline const QString SearchPickerPlaceholder = QStringLiteral("Type");
inline const QString Sec6PickerPlaceholder = QStringLiteral("Choose");
inline const QString Sec9PickerPlaceholder = QStringLiteral("Region");
inline const QString YearPickerPlaceholder = QStringLiteral("Year");
inline const QString Sec10PickerPlaceholder = QStringLiteral("Period");
inline const QString Sec13PickerPlaceholder = QStringLiteral("Category");
inline const QString Sec15PickerPlaceholder = QStringLiteral("Site kind");

// --- Messages -------------------------------------------------------------------------------
inline const QString NoticeAlertTitle = QStringLiteral("Notice");
// The title of the form's questions and prompts: a record held by someone else, keeping the
// fields of a new record, sending the settings, the editor's height.
inline const QString ConfirmTitle = QStringLiteral("Record form");
inline const QString HeldByText = QStringLiteral("This record is open for editing by ");
inline const QString KeyExistsText1 = QStringLiteral("The key ");
inline const QString KeyExistsText2 = QStringLiteral(" is already taken. Open that record?");
inline const QString YesText = QStringLiteral("Yes");
inline const QString NoText = QStringLiteral("No");
inline const QString SearchFailedTitle = QStringLiteral("Search failed");
inline const QString SearchFailedMessage =
    QStringLiteral("The back office could not search for the record: %1");
inline const QString BadKeyTitle = QStringLiteral("Key not usable");
inline const QString EmptyCleanKeyMessage =
    QStringLiteral("The key holds only separators (blanks, dots, commas and the like). Type the "
                   "record's key.");
inline const QString LongKeyMessage =
    QStringLiteral("The key has %1 characters; a key has at most %2. Check what was typed or "
                   "pasted.");
inline const QString UnreadableRecordTitle = QStringLiteral("Record not fully loaded");
inline const QString UnreadableIdMessage =
    QStringLiteral("The back office gave the record number \"%1\", which is not a number, so the "
                   "record cannot be opened.");
inline const QString UnreadableFieldsMessage =
    QStringLiteral("These fields hold values the form cannot read and were left as they were: %1. "
                   "The other fields are loaded.");
inline const QString UnknownCodesMessage =
    QStringLiteral("These codes of the record are not in the catalogue: %1. The other fields "
                   "are loaded.");
inline const QString NoSettingsTitle = QStringLiteral("Form not available");
inline const QString NoSettingsMessage =
    QStringLiteral("The back office has no settings for the form \"%1\", so it cannot open.");

// --- Record save, new record and form states ----------------------------------------------
// Dates cross the back office as ISO text; a date in the year 1900 stands for "no date".
inline const QString EmptyDateText = QStringLiteral("1900-01-01 00:00:00");
// Gives the first ten characters of a stamp in IsoStampFormat: 2024-03-09 from 2024-03-09
// 14:05:30.
inline const QString DateOnlyFormat = QStringLiteral("yyyy-MM-dd");
// EmptyDateText fits this format and parses to a valid date, so a validity check does not reveal
// "no date"; the year 1900 has to be tested. Seconds are kept here but not in StampFormat, so a
// value passed through the shown text loses them.
inline const QString IsoStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString IsoTimeFormat = QStringLiteral("HH:mm:ss");
// Flags use a letter, whereas switches use the words true and false; the two forms cannot stand in
// for each other.
inline const QString FlagNo = QStringLiteral("N");
inline const QString SwitchOnText = QStringLiteral("true");
inline const QString SwitchOffText = QStringLiteral("false");
// The save button's caption on a new record.
inline const QString QuerySendText = QStringLiteral("Save");
// Amounts are written with two decimals.
inline constexpr int AmountDecimals = 2;

inline const QString SaveOperation = QStringLiteral("record_save");
inline const QString AfterSaveOperation = QStringLiteral("record_after_save");
// The cell under this column is compared with SaveStatusSaved. That text happens to equal
// SaveAlertButtonText, so rewording the button must leave the status value alone.
inline const QString SaveStatusColumn = QStringLiteral("status");
// What the status cell of a save that went through holds.
inline const QString SaveStatusSaved = QStringLiteral("OK");
inline const QString SaveParam05 = QStringLiteral("subject");
inline const QString SaveParam17 = QStringLiteral("phone");
inline const QString SaveParam25 = QStringLiteral("finished_on");
inline const QString SaveParam27 = QStringLiteral("delivered_on");
// The drop-off parameters repeat the pick-up ones six numbers higher: 30, 31, 32 and 34 become 36,
// 37, 38 and 40. A new pick-up value usually needs its drop-off partner.
inline const QString SaveParam30 = QStringLiteral("pickup_site_kind_code");
inline const QString SaveParam31 = QStringLiteral("pickup_site_code");
inline const QString SaveParam32 = QStringLiteral("pickup_unit_code");
inline const QString SaveParam34 = QStringLiteral("pickup_spare");
inline const QString SaveParam36 = QStringLiteral("dropoff_site_kind_code");
inline const QString SaveParam37 = QStringLiteral("dropoff_site_code");
inline const QString SaveParam38 = QStringLiteral("dropoff_unit_code");
inline const QString SaveParam40 = QStringLiteral("dropoff_spare");
inline const QString SaveParam46 = QStringLiteral("distance_copy");
inline const QString SaveParam47 = QStringLiteral("spare_47");
inline const QString SaveParam49 = QStringLiteral("spare_49");
inline const QString SaveParam50 = QStringLiteral("spare_50");
inline const QString SaveParam51 = QStringLiteral("spare_51");
inline const QString SaveParam52 = QStringLiteral("spare_52");
inline const QString SaveParam53 = QStringLiteral("spare_53");
inline const QString SaveParam55 = QStringLiteral("finished_noted_at");
inline const QString SaveParam57 = QStringLiteral("flag_a");
inline const QString SaveParam58 = QStringLiteral("flag_b");
inline const QString SaveParam71 = QStringLiteral("zero_71");
inline const QString SaveParam73 = QStringLiteral("zero_73");
inline const QString SaveParam76 = QStringLiteral("scope");
inline const QString SaveParam77 = QStringLiteral("zero_77");
inline const QString SaveParam78 = QStringLiteral("zero_78");
inline const QString SaveParam82 = QStringLiteral("zero_82");
inline const QString SaveParam86 = QStringLiteral("spare_86");
// The longest text each of the catalogue entries may hold; a longer one is refused.
inline constexpr int DropdownTextMaxLength = 50;

inline const QString ChargeCheckOperation = QStringLiteral("charge_check");
inline const QString ChargeParam1 = QStringLiteral("charge_code");
inline const QString ChargeParam2 = QStringLiteral("form_code");
inline const QString ChargeParam3 = QStringLiteral("category_code");
inline const QString ChargeParam4 = QStringLiteral("zone_code");
inline const QString ChargeParam5 = QStringLiteral("amount");
// The recalculation numbers this pair the other way round: surcharge is RecalcParam5 and
// auto_recalc RecalcParam6, while here auto_recalc comes first. Copying values across by position
// would swap them.
inline const QString ChargeParam6 = QStringLiteral("auto_recalc");
inline const QString ChargeParam7 = QStringLiteral("surcharge");

inline const QString UnlockOperation = QStringLiteral("record_unlock");
inline const QString UnlockRightOperation = QStringLiteral("record_unlock_right");
inline const QString UnlockMessageColumn = QStringLiteral("message");
// The right to unlock is a separate answer from the message of the unlock itself; a refusal has
// its own text, UnlockDeniedText.
inline const QString UnlockAllowedColumn = QStringLiteral("may_unlock");

inline const QString RecalculateOperation = QStringLiteral("record_recalculate");
inline const QString RecalcParam1 = QStringLiteral("category_code");
inline const QString RecalcParam2 = QStringLiteral("form_code");
inline const QString RecalcParam3 = QStringLiteral("pickup_site_kind_code");
inline const QString RecalcParam4 = QStringLiteral("dropoff_site_kind_code");
inline const QString RecalcParam5 = QStringLiteral("surcharge");
inline const QString RecalcParam6 = QStringLiteral("auto_recalc");
inline const QString RecalcColumnA = QStringLiteral("pickup");
inline const QString RecalcColumnB = QStringLiteral("dropoff");
inline const QString RecalcColumnC = QStringLiteral("fee");

inline const QString ClipboardCodeOperation = QStringLiteral("record_clipboard_code");
inline const QString ClipboardCodeColumn = QStringLiteral("code");

// Tags that the two option switches keep in the pick-up site's text.
inline const QString Dropdown6TagA = QStringLiteral("[INSURED]");
// The tags sit inside ordinary text, and the brackets set them apart from the same words typed by
// a user. If a tag is reworded, texts that hold the old one no longer match it.
inline const QString Dropdown6TagB = QStringLiteral("[EXPRESS]");
// Reads the distance the location preview shows, in metres.
inline const QString WebViewValueScript =
    QStringLiteral("(function () { var e = document.querySelector('[data-distance]'); "
                   "return e ? String(parseInt(e.getAttribute('data-distance'), 10)) : ''; })()");

// Save flow and outcome.
inline const QString SaveAlertButtonText = QStringLiteral("OK");
inline const QString SaveConfirmTitle = QStringLiteral("Save the new record?");
inline const QString SaveConfirmText =
    QStringLiteral("The record is new. Send it to the back office now?");
inline const QString SameValueTitleA = QStringLiteral("Same contact number twice");
// Equal contact numbers, like equal notes below, raise a question and not a refusal, because both
// sites may rightly share them.
inline const QString SameValueTextA =
    QStringLiteral("Pick-up and drop-off have the same contact number. Save anyway?");
inline const QString SameValueTitleB = QStringLiteral("Same note twice");
inline const QString SameValueTextB =
    QStringLiteral("Pick-up and drop-off have the same note. Save anyway?");
inline const QString MissingTitle = QStringLiteral("Something is missing");
inline const QString MissingKeyText = QStringLiteral("Type the record's key.");
// Subject and contact may be chosen or typed, so either can be a text without a catalogue entry.
// The mode and the site kind can only be chosen.
inline const QString MissingDropdown1Text = QStringLiteral("Choose or type the subject.");
inline const QString MissingChoiceText = QStringLiteral("Choose a mode.");
inline const QString MissingDropdown2Text = QStringLiteral("Choose or type the contact.");
inline const QString MissingSec15Text = QStringLiteral("Choose the kind of pick-up site.");
inline const QString TooLongTitle = QStringLiteral("Text too long");
// Takes the field's name, the length found and the limit, in this order. With
// DropdownTextMaxLength at 50, a subject of 62 characters is reported as 62 against 50.
inline const QString TooLongText = QStringLiteral(
    "The %1 holds %2 characters; it may hold at most %3. Shorten it and save again.");
inline const QString YearNoteText =
    QStringLiteral("Quick entry: the year was set to the current year when saving.");
inline const QString AutoNoteA = QStringLiteral("Entered at the desk.");
inline const QString AutoNoteB = QStringLiteral("Entered through quick entry.");
// Starts with a blank and stands in brackets because it follows text already in the note;
// AutoNoteA is the full sentence for standing alone. Keep the wording of each pair in step.
inline const QString AutoNoteSuffixA = QStringLiteral(" (entered at the desk)");
inline const QString AutoNoteSuffixB = QStringLiteral(" (entered through quick entry)");
inline const QString SaveNoAnswerText =
    QStringLiteral("The back office gave no answer; the record may not have been saved.");
inline const QString SaveFailedText =
    QStringLiteral("The back office did not answer the save (%1). Nothing was saved; try again.");
inline const QString SaveRunningText =
    QStringLiteral("A save of this record is still running; wait for its outcome.");
inline const QString SaveLockedText =
    QStringLiteral("This record is locked and cannot be saved; unlock it first.");
inline const QString SaveHeldText =
    QStringLiteral("Another user has this record open; it stays read-only and cannot be saved.");
inline const QString SavedNewText = QStringLiteral("The new record is saved.");
inline const QString SavedOpenText = QStringLiteral("The record is saved and stays open.");
inline const QString SavedClosedText = QStringLiteral("The record is saved and closed.");

// Charge check.
inline const QString ChargeNoChoiceText = QStringLiteral("Choose a category to check charges.");
inline const QString ChargeNoCodeText = QStringLiteral("Choose a site kind first.");
inline const QString ChargeNoAmountText = QStringLiteral("Enter an amount first.");
inline const QString ChargeCheckClosedText =
    QStringLiteral("Charges are not checked for quick entries.");
// The second placeholder is what the user typed and may itself contain a percent sign and a digit.
// Fill both in one arg call, or the name first and the typed text last, so that the typed text is
// not searched for placeholders.
inline const QString NotANumberText =
    QStringLiteral("The %1 \"%2\" is not a number; correct it and try again.");

// Unlock.
inline const QString UnlockPromptText =
    QStringLiteral("Type the save button's caption to unlock the record.");
inline const QString UnlockCancelText = QStringLiteral("Cancel");
inline const QString UnlockWrongText = QStringLiteral("That is not the caption; try again.");
inline const QString UnlockDeniedText =
    QStringLiteral("You may not unlock records; ask someone who may.");

// New record and typed times.
inline const QString NewRecordQuestionText =
    QStringLiteral("Keep the fields you typed for the new record? No clears the whole form.");
inline const QString BadTimeText =
    QStringLiteral("\"%1\" is not a time of day; type it as hours and minutes, such as 14:30.");
// The item goes between this text and the next, which supply the blanks on both sides of it.
inline const QString ClipboardNoteA = QStringLiteral("The code of the item ");
inline const QString ClipboardNoteB = QStringLiteral(" is on the clipboard.");

// Opening the entry form: a caption holding the block mark keeps it closed.
inline const QString EntryFormBlockText = QStringLiteral("#");
inline const QString EntryFormRefusedMessage =
    QStringLiteral("Load a record that may change first.");
inline const QString LookupOpenFailedMessage = QStringLiteral("The page \"%1\" cannot open.");
// The location windows: the mark after which the location script's answer gives the place
// (lat,lon), the text a map link on the clipboard holds, and what joins a search's parts.
inline const QString LocationMarkText = QStringLiteral("|");
inline const QString MapLinkMarker = QStringLiteral("/map?q=");
inline const QString LocationPartSeparator = QStringLiteral(",");
// How long after a navigation (and after the window opens) the window reads the place.
inline constexpr int LocationReadDelayMs = 3000;
// The location window's property that holds the place it will bring back.
inline constexpr char KeptLocationProperty[] = "KeptLocationText";
// Live data: a form whose code has no site in the deployment settings.
inline const QString LiveDataMissingMessage =
    QStringLiteral("No live data site is set for this form ([LiveData] of the deployment file).");

// --- Settings picture, font size and the settings popup -----------------------------------------
// Two taps on the settings picture within this window open the font-size prompt.
inline constexpr int SettingsTapWindowMs = 800;
inline const QString FontSizePromptMessage = QStringLiteral("Font size of the form's fields");
inline const QString FontSizePromptCancel = QStringLiteral("Cancel");
// What the prompt shows while no font size is stored.
inline constexpr double FontSizePromptDefault = 4;
// The font sizes the form takes; another answer that is a number above 0 changes nothing.
inline constexpr double FontSizeMin = 6;
inline constexpr double FontSizeMax = 48;
inline const QString FontSizeRangeMessage = QStringLiteral(
    "\"%1\" is no font size the form can show: type a number from 6 to 48. Nothing was changed.");
inline const QString SaveSettingsMessage =
    QStringLiteral("Send the clipboard's text to the back office as the form's settings?");
inline const QString SaveSettingsAccept = QStringLiteral("Send it");
// Declining opens the settings popup.
inline const QString SaveSettingsCancel = QStringLiteral("Settings");

// The field list of the settings popup: a control of the form (or a setting that names none)
// and what people read for it. The first entry chooses nothing.
inline const QString FieldChoiceText = QStringLiteral("Choose field");
// A setting of the printed form that no control of the form shows.
inline const QString ExtraFieldName = QStringLiteral("PrintTitle");
inline const QString ReplaceButtonText = QStringLiteral("Send the replacement");
inline const QString FieldSettingsValuePlaceholder = QStringLiteral("Value of the field");
inline const QString FieldSettingsExtraPlaceholder = QStringLiteral("Extra (if any)");
inline const QString FieldSettingSaveText = QStringLiteral("Save the setting");
inline const QString FieldSettingsHelpText = QStringLiteral(
    "Choose a field and type its value, then save it. In a replacement, * stands for any text.");
inline const QString ReplaceMissingMessage = QStringLiteral(
    "Type the text to replace in the first box and the text to put instead in the second.");
inline const QString ReplaceSameMessage =
    QStringLiteral("The two texts are the same: type the text to put instead in the second box.");
inline const QString ReplaceSentMessage = QStringLiteral("The replacement was sent.");
inline const QString ReplaceFromPlaceholder = QStringLiteral("The text to replace");
inline const QString ReplaceToPlaceholder = QStringLiteral("The text to put instead");
inline const QString ClipboardPlaceholder = QStringLiteral("The clipboard holds no text.");
// People write "any text" as a star; the back office matches it as SQL does.
inline const QString ReplaceFromChar = QStringLiteral("*");
inline const QString ReplaceToChar = QStringLiteral("%");
// The longest texts the popup sends; a longer one is refused in words and stays where it is.
inline constexpr int FieldValueMaxLength = 500;
inline constexpr int ReplaceTextMaxLength = 4000;
inline const QString FieldValueTooLongMessage =
    QStringLiteral("The value has %1 characters; a field setting holds at most %2.");
inline const QString ReplaceTooLongMessage =
    QStringLiteral("A text of the replacement has %1 characters; at most %2 are sent.");

inline const QString FieldSettingOperation = QStringLiteral("form_field_setting_save");
inline const QString FieldNameParam = QStringLiteral("field_name");
inline const QString FieldValueParam = QStringLiteral("field_value");
inline const QString FieldExtraParam = QStringLiteral("field_extra");
inline const QString ReplaceTextOperation = QStringLiteral("text_replacement_save");
inline const QString ReplaceNewParam = QStringLiteral("new_text");

// --- Query popup
// ----------------------------------------------------------------------------------
inline const QString QueryTimeFormat = QStringLiteral("dd.MM.yyyy HH:mm");
inline const QString QueryStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString QueryDoneMessage = QStringLiteral("The back office has the query.");
inline const QString QueryNotePlaceholder = QStringLiteral("Your note about the record");
inline const QString QueryNote2Placeholder = QStringLiteral("A second note, if any");
inline const QString QueryOperation = QStringLiteral("record_query");
inline const QString QueryFormParam = QStringLiteral("form_code");
inline const QString QueryTimeParam = QStringLiteral("asked_at");
inline const QString QueryNoteParam = QStringLiteral("note");
inline const QString QueryNote2Param = QStringLiteral("second_note");
inline const QString MessageColumn = QStringLiteral("message");
inline const QString QueryFollowUpOperation = QStringLiteral("query_follow_up");
inline const QString QueryFollowUpParam = QStringLiteral("record_id");
inline const QString ClipboardTextColumn = QStringLiteral("clipboard_text");
// An answer of many rows is shown up to about this many characters of JSON, whole rows only.
inline constexpr int QueryAnswerMaxChars = 4000;
inline const QString QueryAnswerCutNote =
    QStringLiteral("The answer has %1 rows; the first %2 are shown.");

// --- External items popup and quick entry
// ---------------------------------------------------------
inline const QString ExternalItemsLoadingText =
    QStringLiteral("Ranking the catalogue items by their distance...");
inline const QString ExternalItemsFailedText = QStringLiteral(
    "The ranked items could not be loaded: %1\nThe list opens once for each form: open the "
    "record in a new form to try again.");
inline const QString ExternalItemsEmptyText = QStringLiteral(
    "The position service ranked no catalogue items for this position. The list opens once for "
    "each form.");
inline const QString QuickEntryPlaceholder = QStringLiteral("Quick text");
inline const QString QuickEntryButtonText = QStringLiteral("Add entry");

// --- Balances
// --------------------------------------------------------------------------------------- The
// amounts' format, and read as a decimal number the zero amount.
inline const QString AmountFormat = QStringLiteral("0.00");
inline const QString BalanceOperation = QStringLiteral("record_balances");
inline const QString BalanceAmountParam = QStringLiteral("amount");
inline const QString BalanceColumnA = QStringLiteral("total");
inline const QString BalanceColumnB = QStringLiteral("owed");
inline const QString BalanceColumnC = QStringLiteral("noted");
inline const QString BalanceColumnD = QStringLiteral("debt");
inline const QString BalanceColumnE = QStringLiteral("deposit");
inline const QString BalanceColumnF = QStringLiteral("paid");
inline const QString AmountNotANumberText = QStringLiteral(
    "The amount \"%1\" is not a number (write it with a dot, such as 12.50); the balances were "
    "not refreshed.");

// --- Location preview, map link, editor height, stamps ------------------------------------------
// Between the place and the typed text of the preview and map addresses: an encoded comma, so
// that the two go as one query ("place, text").
inline const QString LocationJoinText = QStringLiteral("%2C");
inline const QString EditorHeightPromptMessage =
    QStringLiteral("Height of the remarks in pixels (40 to 2000)");
inline const QString EditorHeightPlaceholder = QStringLiteral("Height in px");
inline constexpr int EditorTapWindowMs = 600;
inline constexpr int EditorHeightMin = 40;
inline constexpr int EditorHeightMax = 2000;
// A stamp's time entry that does not hold a time blinks this often, this far apart.
inline constexpr int BlinkToggles = 5;
inline constexpr int BlinkIntervalMs = 200;
inline const QString BadTimeTitle = QStringLiteral("Time not usable");
inline const QString StampTimeRefusedText = QStringLiteral(
    "The %1 \"%2\" is not a time of day; type it as hours and minutes, such as 14:30. Nothing "
    "was saved.");
inline const QString Stamp1TimeName = QStringLiteral("opening time");
inline const QString Sec4TimeName = QStringLiteral("time of recording");

// --- A load that did not end
// ----------------------------------------------------------------------
inline const QString LoadIncompleteText = QStringLiteral(
    "The record did not load completely, so it stays read-only; search it again. (%1)");
inline const QString SaveIncompleteText = QStringLiteral(
    "The record did not load completely; search it again before saving. Nothing was saved.");

} // namespace RecordFormTexts
