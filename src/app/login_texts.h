#pragma once

#include <QString>

// Texts that only the sign-in page uses. The wording is ours; code and tests refer to the names.
namespace LoginTexts {

// Window title, captions and button.
inline const QString SignInWindowTitle = QStringLiteral("Backdesk - sign in to your organisation");
inline const QString UserCaption = QStringLiteral("User name");
inline const QString PasswordCaption = QStringLiteral("Password");
inline const QString ScopeCaption = QStringLiteral("Office");
inline const QString EndpointSetCaption = QStringLiteral("Alt. SOAP");
inline const QString SocketHostCaption = QStringLiteral("Alt. chat");
inline const QString AutoOpenCaption = QStringLiteral("Auto open");
inline const QString RememberCaption = QStringLiteral("Remember me");
inline const QString SignInButtonText = QStringLiteral("Sign in");
// The button's caption while a sign-in runs.
inline const QString SigningInButtonText = QStringLiteral("Signing in…");

// The notice line under the card.
inline const QString NoticePrefix = QStringLiteral("Client version: ");
inline const QString NoticeFailureText = QStringLiteral("No notice found");

// Alerts of the sign-in.
inline const QString SignInAlertTitle = QStringLiteral("Sign in");
inline const QString NoAccountMessage =
    QStringLiteral("There is no account with this user name at this office.");
inline const QString PasswordMismatchMessage = QStringLiteral("The password is not correct.");
inline const QString NoCipherMessage = QStringLiteral(
    "Passwords cannot be checked: this deployment lacks the cipher settings (Cipher/PassPhrase "
    "and Cipher/Iv). Please ask your administrator.");
// The remembered password is kept: a wrong cipher setting must not wipe it, and it serves again
// once the setting is right.
inline const QString UndecipherableRememberedMessage = QStringLiteral(
    "The remembered password could not be used (it may have been saved with other cipher "
    "settings), so you were not signed in by yourself. Please type your password to sign in.");
// %1: why the keychain could not be used (SessionTexts::KeychainProblem).
inline const QString UnreadableRememberedMessage = QStringLiteral(
    "%1, so the remembered password cannot be used. Please type your password to sign in.");
inline const QString SignedInPrefix = QStringLiteral("You are signed in. ");
inline const QString NotRememberedMessage =
    QStringLiteral("%1, so the password cannot be remembered; sign-in works without it.");
inline const QString NotForgottenMessage =
    QStringLiteral("%1, so the remembered password could not be removed yet.");
inline const QString UserNotSavedMessage =
    QStringLiteral("You are signed in, but your user name could not be kept for the next start: "
                   "%1");
inline const QString FolderBrowserFailedMessage =
    QStringLiteral("The program '%1' could not be started to show the folder %2.");

} // namespace LoginTexts
