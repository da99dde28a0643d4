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
inline const QString FormCodeParam = QStringLiteral("form_code");
inline const QString SettingsColorColumn = QStringLiteral("back_color");
inline const QString SettingsPictureColumn = QStringLiteral("picture");
inline const QString SettingsCaptionColumn = QStringLiteral("caption");
inline const QString SettingsNoteColumn = QStringLiteral("note");
inline const QString FormTitleColumn = QStringLiteral("title");
// The catalogue set of the form: which form types and subjects its pickers offer.
inline const QString SettingsCodeColumn = QStringLiteral("settings_code");

inline const QString HistoryAOperation = QStringLiteral("record_history");
inline const QString HistoryBOperation = QStringLiteral("record_change_history");
inline const QString ReleaseRecordParam = QStringLiteral("record_id");
inline const QString RecordReleaseOperation = QStringLiteral("record_release");
inline const QString UserCodeParam = QStringLiteral("user_code");
inline const QString DeviceAddressParam = QStringLiteral("device_address");

inline const QString SettingsUploadOperation = QStringLiteral("form_setting_upload");
inline const QString SettingsUploadParam = QStringLiteral("setting");

// --- Catalogue chain ------------------------------------------------------------------------
inline const QString SettingsCodeParam = QStringLiteral("settings_code");

inline const QString FormTypesOperation = QStringLiteral("form_types");
inline const QString FormTypeNameColumn = QStringLiteral("type_name");

inline const QString Dropdown1ItemsOperation = QStringLiteral("subjects");
inline const QString Dropdown1TextColumn = QStringLiteral("subject_text");

inline const QString ChoiceItemsOperation = QStringLiteral("choices");
inline const QString ChoiceFirstColumn = QStringLiteral("choice_text");
inline const QString ChoiceSecondColumn = QStringLiteral("choice_code");

inline const QString Sec9ItemsOperation = QStringLiteral("regions");
inline const QString Sec9FirstColumn = QStringLiteral("region_name");
inline const QString Sec9SecondColumn = QStringLiteral("region_code");

// The year picker is built on the device; its column is also what a record load selects by.
inline const QString YearColumn = QStringLiteral("record_year");

inline const QString Sec10ItemsOperation = QStringLiteral("periods");
inline const QString Sec10FirstColumn = QStringLiteral("period_name");

inline const QString Sec13ItemsOperation = QStringLiteral("categories");
inline const QString Sec13FirstColumn = QStringLiteral("category_name");
inline const QString Sec13SecondColumn = QStringLiteral("category_code");

inline const QString Sec15ItemsOperation = QStringLiteral("site_kinds");
inline const QString Sec15FirstColumn = QStringLiteral("site_kind_name");
inline const QString Sec15SecondColumn = QStringLiteral("site_kind_code");

inline const QString Dropdown2ItemsOperation = QStringLiteral("contacts");
inline const QString Dropdown2FirstColumn = QStringLiteral("contact_name");
inline const QString Dropdown2SecondColumn = QStringLiteral("contact_code");

// --- Searchable dropdowns -------------------------------------------------------------------
inline const QString Dropdown3ItemsOperation = QStringLiteral("region_places");
inline const QString Dropdown3ItemsParam = QStringLiteral("region_code");
inline const QString Dropdown3FirstColumn = QStringLiteral("place_name");
inline const QString Dropdown3SecondColumn = QStringLiteral("place_code");

inline const QString Dropdown4ItemsOperation = QStringLiteral("catalog_items");
// The item's name is what the list shows; its code is carried along.
inline const QString Dropdown4SecondColumn = QStringLiteral("item_name");
inline const QString Dropdown4FirstColumn = QStringLiteral("item_code");

inline const QString Dropdown5ItemsOperation = QStringLiteral("item_variants");
inline const QString Dropdown5TextColumn = QStringLiteral("variant_name");
inline const QString Dropdown5KeyColumn = QStringLiteral("variant_code");

inline const QString Dropdown5DefaultOperation = QStringLiteral("item_default_variant");
inline const QString Dropdown5DefaultParam = QStringLiteral("item_code");

inline const QString DependentItemsOperation = QStringLiteral("sites");
inline const QString DependentItemsParam = QStringLiteral("site_kind_code");
inline const QString DependentFirstColumn = QStringLiteral("site_name");
inline const QString DependentSecondColumn = QStringLiteral("site_code");

inline const QString SubItemsOperation = QStringLiteral("site_units");
inline const QString SubItemsParam = QStringLiteral("site_code");
// The unit's name is what the list shows; its code is carried along.
inline const QString SubItemsSecondColumn = QStringLiteral("unit_name");
inline const QString SubItemsFirstColumn = QStringLiteral("unit_code");

// --- Form codes that openers hand over ------------------------------------------------------
// Orders, payments, deliveries and returns, each with a short and a two-letter variant.
inline const QString FormCodeA1 = QStringLiteral("A");
inline const QString FormCodeA2 = QStringLiteral("B");
inline const QString FormCodeC1 = QStringLiteral("C");
inline const QString FormCodeD1 = QStringLiteral("D");
inline const QString FormCodeA3 = QStringLiteral("AX");
inline const QString FormCodeA4 = QStringLiteral("BX");
inline const QString FormCodeC2 = QStringLiteral("CX");
inline const QString FormCodeD2 = QStringLiteral("DX");

// --- Who may do what ------------------------------------------------------------------------
// User levels (the user table's user_level) that may choose the catalogue item and its variant.
inline constexpr std::array ItemEditLevels { 2, 7, 11, 18 };
// User codes of the supervisors, who get the quick entry on new orders and payments.
inline const QString SupervisorCodeA = QStringLiteral("U0001");
inline const QString SupervisorCodeB = QStringLiteral("U0004");

// --- Fixed values of the form ---------------------------------------------------------------
inline const QString ZeroText = QStringLiteral("0");
inline const QString NoCodeText = QStringLiteral("--");
inline const QString JoinText = QStringLiteral(" ");
// Two blanks that leaving the subject entry folds into one.
inline const QString Dropdown1ReplacedText = QStringLiteral("  ");
// Site kinds whose second row keeps the first row's handling off.
inline const QStringList FixedCodesA { QStringLiteral("WAREHOUSE"),
                                       QStringLiteral("REGIONAL DISTRIBUTION HUB"),
                                       QStringLiteral("PARTNER COLLECTION POINT"),
                                       QStringLiteral("DEPOT") };
inline const QString CaptionPrefix = QStringLiteral("New ");
inline const QString NoteSuffix = QStringLiteral(":");
inline const QString FormDateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString ShortTimeFormat = QStringLiteral("HH:mm");

// --- Preferences ----------------------------------------------------------------------------
inline const QString FormFontSizePreference = QStringLiteral("FormFontSize");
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
inline const QString NoSettingsTitle = QStringLiteral("Form not available");
inline const QString NoSettingsMessage =
    QStringLiteral("The back office has no settings for the form \"%1\", so it cannot open.");

} // namespace RecordFormTexts
