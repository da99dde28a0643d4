#pragma once

#include "platform/secure_storage.h"

#include <QString>

// Names that the session's screens share with the back office, the stores and each other. The
// back-office names are the ones db/operations uses; the wording of the people's texts is ours.
namespace SessionTexts {

// The aliases of the two fonts packed with the client, registered at start-up.
inline const QString PrimaryFont = QStringLiteral("PrimaryFontAlias");
inline const QString SecondaryFont = QStringLiteral("SecondaryFontAlias");

// The one-character flag text that marks an option or status cell as on.
inline const QString FlagYes = QStringLiteral("Y");

// Back-office operations and their parameters.
inline const QString SignInOperation = QStringLiteral("sign_in");
inline const QString UserOptionsOperation = QStringLiteral("user_options");
inline const QString ChangePasswordOperation = QStringLiteral("change_password");
inline const QString UserParam = QStringLiteral("user");
inline const QString ScopeParam = QStringLiteral("scope");
// The typed password, enciphered: the back office gives a user's row only to its owner.
inline const QString PasswordParam = QStringLiteral("password");
inline const QString PasswordUserParam = QStringLiteral("user_code");
inline const QString CurrentPasswordParam = QStringLiteral("current_password");
inline const QString NewPasswordParam = QStringLiteral("new_password");

// Columns of the sign-in result, which becomes the user table.
inline const QString PasswordColumn = QStringLiteral("password");
inline const QString MessageColumn = QStringLiteral("message");
inline const QString UserCodeColumn = QStringLiteral("user_code");
inline const QString UserNameColumn = QStringLiteral("user_name");
inline const QString FullNameColumn = QStringLiteral("full_name");
inline const QString ScopeColumn = QStringLiteral("scope");
inline const QString EndpointOptionColumn = QStringLiteral("endpoint_set");
inline const QString SocketOptionColumn = QStringLiteral("socket_host");
inline const QString AvatarUserColumn = QStringLiteral("avatar_user");
inline const QString InfoUserColumn = QStringLiteral("info_user");
inline const QString UserLevelColumn = QStringLiteral("user_level");
inline const QString MessagingIdColumn = QStringLiteral("messaging_id");
inline const QString SummaryFlagColumn = QStringLiteral("summary_flag");

// The pages' background picture and the client's logo, first shown by the sign-in page.
inline const QString PageBackgroundImage = QStringLiteral(":/images/page_background.png");
inline const QString AppLogoImage = QStringLiteral(":/images/menu_icon.png");

// Stores.
inline const QString BackgroundColorPreference = QStringLiteral("page_back");
inline const QString RememberMePreference = QStringLiteral("RememberSwitch");
inline const QString RememberedPasswordKey = QStringLiteral("signin");
inline const QString SignInSection = QStringLiteral("login");
inline const QString SavedUserKey = QStringLiteral("last_user_name");
inline const QString SavedScopeKey = QStringLiteral("last_scope_text");

// Alerts shared by many screens.
inline const QString AlertOkText = QStringLiteral("OK");
inline const QString AlertCloseText = QStringLiteral("Close");
inline const QString NoticeAlertTitle = QStringLiteral("Notice");

// What a keychain failure means for the user, in words: never the keychain library's own text.
inline const QString KeychainNoServiceText = QStringLiteral("No keychain service is running");
inline const QString KeychainRefusedText = QStringLiteral(
    "The keychain is locked or refused access (unlock it to have the password remembered)");
inline const QString KeychainTimedOutText = QStringLiteral("The keychain did not answer in time");

/// The words for why the keychain could not be used, to start a sentence with.
inline QString KeychainProblem(const platform::SecureStorageError &error)
{
    switch (error.Why()) {
    case platform::SecureStorageError::Cause::Refused:
        return KeychainRefusedText;
    case platform::SecureStorageError::Cause::TimedOut:
        return KeychainTimedOutText;
    case platform::SecureStorageError::Cause::NoService:
        break;
    }
    return KeychainNoServiceText;
}

// The three characters of which a new password must hold at least one.
inline const QString RequiredCharA = QStringLiteral(".");
inline const QString RequiredCharB = QStringLiteral("!");
inline const QString RequiredCharC = QStringLiteral("#");

} // namespace SessionTexts
