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

// Deployment settings of the call answering service. Only Server turns it on; the account and
// the prompt come from the deployment file, never from code.
inline const QString SipServerSetting = QStringLiteral("Sip/Server");
inline const QString SipUserSetting = QStringLiteral("Sip/User");
inline const QString SipPasswordSetting = QStringLiteral("Sip/Password");
inline const QString SipPromptSetting = QStringLiteral("Sip/PromptWav");
inline const QString SipListenAddressSetting = QStringLiteral("Sip/ListenAddress");
inline const QString SipListenPortSetting = QStringLiteral("Sip/ListenPort");
inline constexpr int SipDefaultPort = 5060;

// The call answering row of the home page's settings panel and what it says.
inline const QString CallAnsweringCaption = QStringLiteral("Call answering");
inline const QString CallAnsweringOffText = QStringLiteral("Off (no SIP server is set)");
// %1: the user, %2: the server.
inline const QString CallAnsweringRegisteringText = QStringLiteral("Registering %1 at %2");
inline const QString CallAnsweringRegisteredText = QStringLiteral("Registered as %1 at %2");
// %1: the time of the next attempt (hh:mm), %2: its number, %3: the most attempts, %4: why the
// last one failed.
inline const QString CallAnsweringRetryingText =
    QStringLiteral("Retrying at %1 (attempt %2 of %3): %4");
// %1: the status code, %2: the server's reason phrase.
inline const QString CallAnsweringRefusedText =
    QStringLiteral("Refused by the server (%1 %2), stopped");
// %1: the most attempts.
inline const QString CallAnsweringNoAnswerText =
    QStringLiteral("The server did not answer (%1 attempts), stopped");
// %1: address:port.
inline const QString CallAnsweringCannotListenText = QStringLiteral("Cannot listen on %1, stopped");
// %1: the path, %2: what is wrong with it.
inline const QString CallAnsweringPromptUnreadableText =
    QStringLiteral("Prompt unreadable (%1): %2, stopped");
// %1: the setting, %2: what is wrong with it.
inline const QString CallAnsweringBadSettingText = QStringLiteral("%1 %2, stopped");
inline const QString CallAnsweringStoppedText = QStringLiteral("Stopped");
// %1: the caller.
inline const QString CallAnsweringOnCallText = QStringLiteral("; on a call with %1");
// %1: calls answered since sign-in; %2: calls that could not be answered.
inline const QString CallAnsweringCountText = QStringLiteral("; calls answered: %1");
inline const QString CallAnsweringFailedCountText = QStringLiteral(", not served: %1");

// Why an attempt or a setting failed.
inline const QString SipNoAnswerReason = QStringLiteral("the server did not answer");
// %1: the status code, %2: the reason phrase.
inline const QString SipServerAnswerReason = QStringLiteral("%1 %2");
inline const QString SipSendFailedReason = QStringLiteral("the request could not be sent");
inline const QString SipServerMalformedText = QStringLiteral("is not a host or host:port");
inline const QString SipServerUnresolvedText = QStringLiteral("does not resolve to an address");
inline const QString SipNotSetText = QStringLiteral("is not set");
inline const QString SipListenAddressMalformedText = QStringLiteral("is not an IP address");
inline const QString SipListenPortMalformedText = QStringLiteral("is not a port (1-65535)");
inline const QString SipPromptPathMalformedText = QStringLiteral("is not a path");
inline const QString SipPromptMissingText = QStringLiteral("no such file");
inline const QString SipPromptNotWavText = QStringLiteral("not a WAV file librem can read");
// %1: sampling rate, %2: channels.
inline const QString SipPromptWrongFormatText =
    QStringLiteral("%1 Hz, %2 channel(s); it must be 8000 Hz, 16-bit, mono PCM");

// What the speaker sink says when it cannot play.
inline const QString SpeakerNoDeviceText =
    QStringLiteral("No audio output device; the received audio is dropped.");
inline const QString SpeakerFormatUnsupportedText = QStringLiteral(
    "The audio output cannot play 8 kHz 16-bit mono; the received audio is dropped.");

} // namespace ServicesTexts
