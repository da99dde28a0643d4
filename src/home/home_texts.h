#pragma once

#include "session/session_texts.h"
#include "widgets/shared_formats.h"

#include <QColor>
#include <QString>
#include <QStringList>

// Names that the home page shares with the back office, the deployment file and the screens it
// hosts. The back-office names are the ones db/operations uses; the wording of the people's texts
// is ours.
namespace HomeTexts {

// Back-office operations of the load, their parameters and columns.
inline const QString AvatarOperation = QStringLiteral("user_avatar");
inline const QString AvatarUserParam = QStringLiteral("avatar_user");
// Base64 of the picture's bytes (a BYTEA column reads as Base64 too).
inline const QString AvatarImageColumn = QStringLiteral("image");
inline const QString HomeTableOperation = QStringLiteral("home_values");
// Rates that the document screens read from the home table, as decimal texts.
inline const QString AddedLevyRateColumn = QStringLiteral("added_levy_rate");
inline const QString DeductedLevyRateColumn = QStringLiteral("deducted_levy_rate");

// The live data boards' addresses.
inline const QString BoardAddressOperation = QStringLiteral("board_address");
inline const QString BoardKeyParam = QStringLiteral("board");
inline const QString BoardAddressColumn = QStringLiteral("address");
inline const QString BoardKeyA = QStringLiteral("orders_board");
inline const QString BoardKeyB = QStringLiteral("stock_board");
inline const QString BoardKeyC = QStringLiteral("queue_board");

// The record form that the board entry of the menu opens.
inline const QString FormCodeA1 = QStringLiteral("A");

// Deployment settings of the desktop program entry: the program, then its arguments one key
// each (DesktopProgramArg1, DesktopProgramArg2, ...), so no shell ever splits a command line.
inline const QString DesktopProgramSetting = QStringLiteral("Desktop/DesktopProgram");
inline const QString DesktopProgramArgumentSetting = QStringLiteral("Desktop/DesktopProgramArg");

// The external target of the information line: the deployment setting with its web address,
// the folder under the home folder that the folder browser (Desktop/FolderBrowserProgram)
// opens, made when missing (the client's local folder, where the lists save their files), and
// what follows the folder on the program's command line (the folder browsers of this platform
// take the folder alone).
inline const QString ExternalTargetAddressSetting = QStringLiteral("Desktop/ExternalTargetAddress");
inline const QStringList ExternalArguments = {};
inline const QString ExternalTargetMessage = QStringLiteral(
    "The organisation's page opens in your browser, and your Downloads folder beside it.");
inline const QString NoExternalTargetMessage =
    QStringLiteral("No page is set for the information line (Desktop/ExternalTargetAddress).");
inline const QString ExternalTargetFailedMessage =
    QStringLiteral("The page %1 could not be opened.");
inline const QString LocalFolderFailedMessage = QStringLiteral("The folder %1 could not be made.");
inline const QString FolderBrowserFailedMessage =
    QStringLiteral("The program \"%1\" could not be started on the folder %2.");

// Object names of a tab's two buttons, so that tests and tools find them.
inline const QString TabTitleButtonName = QStringLiteral("TabTitleButton");
inline const QString TabCloseButtonName = QStringLiteral("TabCloseButton");

// Images of the layout (the logo and the background are the sign-in page's own files).
using SessionTexts::AppLogoImage;
using SessionTexts::PageBackgroundImage;
inline const QString AvatarPlaceholderImage = QStringLiteral(":/home/avatar_placeholder.png");

// Captions and glyphs of the layout.
inline const QString ChangePasswordCaption = QStringLiteral("Change password");
inline const QString RememberMeCaption = QStringLiteral("Remember me");
inline const QString BackgroundColorCaption = QStringLiteral("Background");
inline const QString EndpointSetCaption = QStringLiteral("Alt. SOAP");
inline const QString NewMessageGlyph = QStringLiteral("\u2709");
inline const QString TabCloseGlyph = QStringLiteral("\u2715");
inline const QString BackGlyph = QStringLiteral("\u2190");
inline const QString ReconnectGlyph = QStringLiteral("\u21bb");
inline const QString SendGlyph = QStringLiteral("\u27a4");
inline const QString InfoHiddenCaption = QStringLiteral("Mode switch");
inline const QString MessagePlaceholder = QStringLiteral("Type a message");

// The window title and the information line.
inline const QString WindowTitlePrefix = QStringLiteral("Backdesk - ");
inline const QString EnvironmentTextA = QStringLiteral("SOAP: first endpoint set");
inline const QString EnvironmentTextB = QStringLiteral("SOAP: second endpoint set");
inline const QString SocketHostTextA = QStringLiteral(" | chat 1");
inline const QString SocketHostTextB = QStringLiteral(" | chat 2");
inline const QString InfoJoinText = QStringLiteral(" ");
inline const QString InfoMiddleText = QStringLiteral(" at ");
inline const QString VersionPrefix = QStringLiteral(" v");
inline const QString InfoDateFormat = QStringLiteral("dddd d MMMM yyyy, HH:mm");
// The time on the line is the sign-in's; the line is not a clock.
inline const QString SignedInText = QStringLiteral("signed in %1");

// The information line's red and green, deep enough to read at 4.5:1 on its strip, which is
// white at opacity 200 over the page in both themes.
inline const QColor InfoGreenColor = QColor(0, 100, 0);
inline const QColor InfoRedColor = QColor(160, 16, 16);

// The nine background colours of the settings panel; option 8's colour is this text.
inline const QString NoColorOptionName = QStringLiteral("Picture (default)");
inline const QString ColorOptionNames[9] = {
    NoColorOptionName,       QStringLiteral("Blue"),       QStringLiteral("Sand"),
    QStringLiteral("Grey"),  QStringLiteral("Light grey"), QStringLiteral("Green"),
    QStringLiteral("Lilac"), QStringLiteral("Stone"),      QStringLiteral("Salmon"),
};
inline const QString ColorOption8Hex = QStringLiteral("#F8CBAD");

// Alerts.
inline const QString ExitMessage = QStringLiteral("Close Backdesk and every window it opened?");
inline const QString ExitAcceptText = QStringLiteral("Exit");
inline const QString ExitCancelText = QStringLiteral("Cancel");
inline const QString NotYetAvailableTitle = QStringLiteral("Not yet available");
inline const QString NotYetAvailableMessage =
    QStringLiteral("The screen \"%1\" is not available in this version of Backdesk yet.");
inline const QString NoScreenMessage =
    QStringLiteral("The menu entry \"%1\" has no screen in this version of Backdesk.");
inline const QString NoBoardAddressMessage =
    QStringLiteral("The back office has no address for the board \"%1\".");
inline const QString NoDesktopProgramMessage = QStringLiteral(
    "No desktop program is set in the deployment settings (Desktop/DesktopProgram).");
inline const QString DesktopProgramFailedMessage =
    QStringLiteral("The program \"%1\" could not be started.");
inline const QString ChatOfflineNote = QStringLiteral("Chat is offline: %1\nTap %2 to try again.");
inline const QString AvatarUnreadableNote = QStringLiteral("Your picture could not be read.");

// The tool buttons view: its web page (a deployment setting; blank when unset), the captions of
// its three buttons, its notice and its binding-context marker.
inline const QString ToolWebAddressSetting = QStringLiteral("Tools/WebAddress");
inline const QString ToolReturnCaption = QStringLiteral("Return");
inline const QString SaveButtonCaption = QStringLiteral("Save it");
inline const QString ToolExtractCaption = QStringLiteral("Read page");
inline const QString ToolNoticeMessage = QStringLiteral("The tools have no notice.");
inline const QString ToolButtonsMarker = QStringLiteral("ToolButtonsMarker");

} // namespace HomeTexts
