#pragma once

#include <QString>

// Names that the side menu shares with the back office (db/operations/menu_*.sql and
// form_settings.sql) and with the home page, which runs the operations the menu names.
namespace MenuTexts {

// The signed-in user's menu: one row per entry, every cell read as text.
inline const QString MenuOperation = QStringLiteral("user_menu");
inline const QString MenuUserParam = QStringLiteral("user_code");
inline const QString MenuIdColumn = QStringLiteral("id");
inline const QString MenuParentColumn = QStringLiteral("parent");
// Also the name of MenuNode's caption property, so that code binding by name finds it.
inline const QString MenuCaptionColumn = QStringLiteral("caption");
inline const QString MenuTargetColumn = QStringLiteral("target");
// The parent key of a top-level entry.
inline const QString ZeroText = QStringLiteral("0");

// Whether a caption stands for a record form, and which.
inline const QString MenuFormOperation = QStringLiteral("menu_caption_form");
inline const QString MenuCaptionParam = QStringLiteral("caption");
inline const QString FormCodeColumn = QStringLiteral("form_code");
inline const QString FormTitleColumn = QStringLiteral("title");

// The record form's settings row; the menu opens a form only when the form has one.
inline const QString FormSettingsOperation = QStringLiteral("form_settings");
inline const QString FormCodeParam = QStringLiteral("form_code");

// A menu row names the home page operation it runs by a stem (the operation's own name, such as
// "ShowScheduleGridView"); the home page knows it under the stem followed by this suffix.
inline const QString OperationSuffix = QStringLiteral("Action");

/// The name under which the home page runs the operation that a menu row's `stem` names.
inline QString OperationName(const QString &stem)
{
    return stem + OperationSuffix;
}

} // namespace MenuTexts
