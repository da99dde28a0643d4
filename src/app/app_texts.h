#pragma once

#include <QString>

// Texts of the application frame. Their wording is ours; code refers to them by these names.
namespace AppTexts {

inline const QString ProductName = QStringLiteral("Backdesk");
inline const QString ShellTitle = QStringLiteral("Backdesk");
inline const QString SignInItemTitle = QStringLiteral("Sign in");
inline const QString SignInRoute = QStringLiteral("signin");

// Files of the fonts packed with the client, registered under SessionTexts::PrimaryFont and
// SessionTexts::SecondaryFont at start-up.
inline const QString PrimaryFontFile = QStringLiteral(":/fonts/PrimaryFontFile.ttf");
inline const QString SecondaryFontFile = QStringLiteral(":/fonts/SecondaryFontFile.ttf");

// The file that the embedded back office lives in, inside the user's data folder.
inline const QString EmbeddedBackOfficeFile = QStringLiteral("backoffice.sqlite");

} // namespace AppTexts
