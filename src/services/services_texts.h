#pragma once

#include <QString>

// Names that the services share with their servers and with the screens that call them. The chat
// server must use the same message keys and command texts; the people's texts are ours.
namespace ServicesTexts {

// Deployment settings of the chat server: two ws:// or wss:// addresses, one chosen at sign-in.
inline const QString RealtimeFirstHostSetting = QStringLiteral("Realtime/FirstHost");
inline const QString RealtimeSecondHostSetting = QStringLiteral("Realtime/SecondHost");
// How long a connection attempt may take before it counts as failed, in milliseconds.
inline const QString RealtimeConnectTimeoutSetting = QStringLiteral("Realtime/ConnectTimeoutMs");
inline constexpr int RealtimeDefaultConnectTimeoutMs = 10000;
// The largest message (and frame) the client takes from the chat server, in bytes; the socket
// refuses a larger one before assembling it and closes with code 1009.
inline const QString RealtimeMaxMessageBytesSetting = QStringLiteral("Realtime/MaxMessageBytes");
inline constexpr int RealtimeDefaultMaxMessageBytes = 1 << 20;
inline constexpr int RealtimeMinMaxMessageBytes = 1024;

// Keys of the chat messages. A sent message is an object {TextKey, FromKey[, ToKey]} in that
// order; a received one is an array whose element 0 carries TextKey (and SenderKey for a
// conversation message) and, for a user list, element 1 carries UsersKey.
inline const QString TextKey = QStringLiteral("message");
inline const QString FromKey = QStringLiteral("from");
inline const QString ToKey = QStringLiteral("dest");
inline const QString SenderKey = QStringLiteral("sender");
inline const QString UsersKey = QStringLiteral("users");

// Values of TextKey that are commands, not conversation text.
inline const QString UserListCommand = QStringLiteral("list_of_users_connected_to_chat_service");
inline const QString ServerNoticeText = QStringLiteral("announce");
inline const QString PresenceText = QStringLiteral("presence");

// Removed from every received text before it is parsed. Raw line breaks can only sit between the
// JSON tokens (inside strings they are escaped), so removing them never changes a message.
inline const QString StripText = QStringLiteral("\r\n\r\n");

// Object names of the views and the note the client puts into the chat controls, so that tests
// and tools find them.
inline const QString UserListViewName = QStringLiteral("UserListView");
inline const QString UserListNoteName = QStringLiteral("UserListNote");
inline const QString ConversationViewName = QStringLiteral("ConversationView");

// User names become conversation keys with this character replaced.
inline const QString JoinText = QStringLiteral(" ");
inline const QString JoinTextSubstitute = QStringLiteral("_");

// What ConnectAsync returns when the socket is open; any other result is the failure's text.
inline const QString ConnectedText = QStringLiteral("chat is connected");
// Reason sent with the normal close (code 1000).
inline const QString CloseReason = QStringLiteral("client closed");

// Texts people see.
inline const QString UnreadMarker = QStringLiteral(" (new message)");
inline const QString NotDeliveredText = QStringLiteral("Not delivered");
inline const QString ChatOfflineText = QStringLiteral("Chat is offline");
inline const QString ChatNoAddressText =
    QStringLiteral("The chat server's address is not set in the deployment settings.");
inline const QString ChatConnectTimeoutText =
    QStringLiteral("The chat server did not answer in time.");
inline const QString ChatConnectionLostText =
    QStringLiteral("The connection to the chat server closed while connecting.");
inline const QString ChatConnectionDroppedText =
    QStringLiteral("The connection to the chat server was lost.");
// %1: the largest message the client takes, in bytes.
inline const QString ChatMessageTooLargeText = QStringLiteral(
    "The chat server sent a message larger than the client takes (%L1 bytes); the connection "
    "was closed.");
// Under a user list that was cut short; %1: how many users it leaves out.
inline const QString UsersLeftOutNote = QStringLiteral("%L1 more users are not listed.");

} // namespace ServicesTexts
