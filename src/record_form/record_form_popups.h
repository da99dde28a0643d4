/*
 * Gives the code that builds the popups and the code that searches for their widgets one spelling
 * of each name. There is one block per popup, led by the name that NewPopup sets on the host page
 * and followed by those of its controls. The names are all different, and a new one has to be too,
 * because a search by object name cannot tell two widgets of the same name apart.
 */
#pragma once

#include <QString>

// The object names of the record form's four popups and their controls, by which tests and the
// form's own code find them.
namespace RecordFormPopups {

// As inline constants, these are one object each for the whole program, however many source files
// include them.
inline const QString SettingsPopupName = QStringLiteral("SettingsPopup");
inline const QString SettingsCloseName = QStringLiteral("SettingsCloseLabel");
inline const QString ReplaceButtonName = QStringLiteral("ReplaceButton");
inline const QString FieldPickerName = QStringLiteral("FieldPicker");
inline const QString FieldValueEntryName = QStringLiteral("FieldValueEntry");
inline const QString FieldExtraEntryName = QStringLiteral("FieldExtraEntry");
inline const QString FieldSaveButtonName = QStringLiteral("FieldSaveButton");
inline const QString FieldHelpLabelName = QStringLiteral("FieldHelpLabel");
inline const QString FieldStatusLabelName = QStringLiteral("FieldStatusLabel");
inline const QString ReplaceFromEditorName = QStringLiteral("ReplaceFromEditor");
inline const QString ReplaceToEditorName = QStringLiteral("ReplaceToEditor");
inline const QString ClipboardEditorName = QStringLiteral("ClipboardEditor");

inline const QString QueryPopupName = QStringLiteral("QueryPopup");
inline const QString QueryCloseName = QStringLiteral("QueryCloseLabel");
inline const QString QueryTimeEntryName = QStringLiteral("QueryTimeEntry");
inline const QString QueryNoteEditorName = QStringLiteral("QueryNoteEditor");
inline const QString QueryNote2EditorName = QStringLiteral("QueryNote2Editor");
inline const QString QuerySendButtonName = QStringLiteral("QuerySendButton");

inline const QString ExternalItemsPopupName = QStringLiteral("ExternalItemsPopup");
inline const QString ExternalItemsCloseName = QStringLiteral("ExternalItemsClose");
inline const QString ExternalItemsListName = QStringLiteral("ExternalItemsList");
// This one label shows the loading, empty and failure texts in turn, and is hidden when the list
// appears.
inline const QString ExternalItemsMessageName = QStringLiteral("ExternalItemsMessage");

inline const QString QuickEntryPopupName = QStringLiteral("QuickEntryPopup");
inline const QString QuickEntryCloseName = QStringLiteral("QuickEntryClose");
inline const QString QuickEntryEntryName = QStringLiteral("QuickEntryEntry");
inline const QString QuickEntryButtonName = QStringLiteral("QuickEntryButton");

} // namespace RecordFormPopups
