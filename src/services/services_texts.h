#pragma once

#include <QByteArray>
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

// --- Web API ---------------------------------------------------------------------------------
// Deployment settings of the web API that completes damaged words: the base address (http or
// https) that the percent-encoded word is appended to, and how long one query may take.
inline const QString WebApiBaseSetting = QStringLiteral("WebApi/Base");
inline const QString WebApiTimeoutSetting = QStringLiteral("WebApi/TimeoutMs");
inline constexpr int WebApiDefaultTimeoutMs = 8000;
// The largest reply the web API may send, in bytes: a larger one is refused on its
// Content-Length or as soon as more has arrived.
inline const QString WebApiMaxReplyBytesSetting = QStringLiteral("WebApi/MaxReplyBytes");
inline constexpr int WebApiDefaultMaxReplyBytes = 16 * 1024 * 1024;
// The range every reply bound of the services must lie in.
inline constexpr int MinReplyBytes = 1024;
inline constexpr int MaxReplyBytes = 1024 * 1024 * 1024;
// Members of the web API's reply: {ItemsKey: [{CandidatesKey: [{CandidateTextKey: "..."}]}]}.
inline const QString ItemsKey = QStringLiteral("results");
inline const QString CandidatesKey = QStringLiteral("alternatives");
inline const QString CandidateTextKey = QStringLiteral("value");
// Stands for each character that could not be read.
inline constexpr QChar UnreadableChar = QChar(0xFFFD);

inline const QString WebApiNoAddressText =
    QStringLiteral("The web API's address (WebApi/Base) is not set in the deployment settings.");
// %1: how long the client waited, in milliseconds.
inline const QString WebApiTimeoutText =
    QStringLiteral("The web API did not answer within %L1 ms.");
// %1: the network failure's name.
inline const QString WebApiUnreachableText =
    QStringLiteral("The web API could not be reached (%1).");
// %1: the HTTP status and its reason phrase.
inline const QString WebApiStatusText = QStringLiteral("The web API answered with status %1.");
// %1: what is wrong with the reply.
inline const QString WebApiReplyText = QStringLiteral("The web API's reply cannot be read: %1.");
// %1: the largest reply taken, in bytes.
inline const QString WebApiTooLargeText = QStringLiteral(
    "The web API's reply is larger than the client takes (%L1 bytes, WebApi/MaxReplyBytes); it "
    "was refused.");

// --- Field extraction ------------------------------------------------------------------------
// The back office's field definitions: one row per field, in the order that decides which row
// fills a control that several rows name.
inline const QString FieldDefinitionsOperation = QStringLiteral("field_definitions");
inline const QString PatternColumn = QStringLiteral("label_pattern");
inline const QString InnerPatternColumn = QStringLiteral("value_pattern");
inline const QString TargetColumn = QStringLiteral("target");
// A row's first pattern is its label pattern followed by this: the rest of the label's line.
inline const QString FirstStageSuffix = QStringLiteral(" *: *(.*)");
// A row's second pattern, searched in the first one's value, is this followed by its value
// pattern: the first place in the value where the value pattern matches.
inline const QString SecondStagePrefix = QStringLiteral("(?s)\\A.*?");
// Cleaning of the clipboard text: carriage returns go, tabs become blanks.
inline const QString ReplaceFromChar = QStringLiteral("\r");
inline const QString JoinChar = QStringLiteral("\t");
// Inside an extracted value, underscores (a scanner's stand-in for blanks) become blanks.
inline const QString ReplaceToChar = QStringLiteral("_");
// Fill marks that scanners leave in damaged words; removed before the word is looked up.
inline const QString QueryStripA = QStringLiteral("**");
inline const QString QueryStripB = QStringLiteral("~~");
// The combining marks that Unicode form D separates from their base letters.
inline const QString AccentPattern = QStringLiteral("\\p{Mn}");
// A text that holds the marker gets the prefix in front: a labelled line of its own, which a
// field definition can read.
inline const QString MarkerText = QStringLiteral("PLACED THROUGH THE WEB SHOP");
inline const QString MarkerPrefix = QStringLiteral("REFERENCE: WEB SHOP\n");

inline const QString ExtractionNoTextText =
    QStringLiteral("The clipboard holds no text to take the fields from.");
// %1: the back office's failure.
inline const QString ExtractionDefinitionsFailedText =
    QStringLiteral("The field definitions could not be read: %1");
// %1: the target control's name; %2: which pattern; %3: the pattern; %4: the regular
// expression engine's message.
inline const QString ExtractionBadPatternText =
    QStringLiteral("The %2 pattern for %1 is not a valid regular expression (%3): %4.");
// The progress of the damaged words' repair, shown when it lasts. %1: words asked, %2: of how
// many.
inline const QString ExtractionRepairProgressText =
    QStringLiteral("Completing damaged words through the web API: %1 of %2");
inline const QString ExtractionRepairCancelText = QStringLiteral("Cancel");
inline const QString ExtractionRepairProgressName = QStringLiteral("RepairProgress");
inline constexpr int ExtractionRepairProgressDelayMs = 500;
inline const QString ExtractionLabelPatternName = QStringLiteral("label");
inline const QString ExtractionValuePatternName = QStringLiteral("value");

// The archive store: one ZIP file of records, each an entry named by its normalised key and the
// local time of writing as an 18-digit tick count, plus one index entry.
inline const QString ArchiveFileSetting = QStringLiteral("Archive/File");
// The largest index and the largest record the store reads, in bytes; a larger entry (or one
// that claims to be larger) is refused before it is read.
inline const QString ArchiveMaxIndexBytesSetting = QStringLiteral("Archive/MaxIndexBytes");
inline const QString ArchiveMaxRecordBytesSetting = QStringLiteral("Archive/MaxRecordBytes");
inline constexpr int ArchiveDefaultMaxIndexBytes = 16 * 1024 * 1024;
inline constexpr int ArchiveDefaultMaxRecordBytes = 1024 * 1024;
inline constexpr int ArchiveMinBoundBytes = 1024;
inline constexpr int ArchiveMaxBoundBytes = 1024 * 1024 * 1024;
// Under the user's data folder when the deployment names no file.
inline const QString ArchiveDefaultFile = QStringLiteral("Archive/records.zip");
inline const QString IndexEntryName = QStringLiteral("index");
// Keys become entry names with JoinText and then this character replaced by JoinTextSubstitute,
// so that no key makes a folder inside the archive.
inline const QString ArchiveKeyChar = QStringLiteral("/");
// After a key, like JoinText, in the texts that FindEntries substitutes into.
inline const QString KeyTailText = QStringLiteral(", ");
// The tick count that ends every record entry's name: exactly 18 digits, so a key's own digits
// stay part of it.
inline const QString EntrySuffixPattern = QStringLiteral("\\d{18}$");
inline constexpr int ArchiveTickDigits = 18;
// The text form of ArchiveStore::RecordKind::Kind1 in stored records.
inline const QString RecordKind1Text = QStringLiteral("Kind1");

// Failures of the archive store. %1: the archive file (or its folder).
inline const QString ArchiveFolderFailedMessage =
    QStringLiteral("The archive's folder %1 cannot be made.");
inline const QString ArchiveNotZipMessage =
    QStringLiteral("%1 is not a ZIP archive; it was left as it is.");
// %2: what the ZIP library says.
inline const QString ArchiveOpenFailedMessage =
    QStringLiteral("The archive %1 cannot be opened: %2.");
inline const QString ArchiveWriteFailedMessage =
    QStringLiteral("The archive %1 cannot be written (%2); it was left as it was.");
// %1: the largest entry name a ZIP archive holds, in bytes of UTF-8 text.
inline const QString ArchiveKeyTooLongMessage =
    QStringLiteral("The key is too long to name an archive entry (at most %L1 bytes).");
// %2: the entry's name, %3: the size it claims, %4: the bound, %5: the bound's setting.
inline const QString ArchiveEntryTooLargeMessage = QStringLiteral(
    "The archive %1 holds an entry \"%2\" of %L3 bytes, more than the client reads (%L4 bytes, "
    "%5); it was left as it is.");
// %2: the entry's name, %3: what is wrong with it.
inline const QString ArchiveDamagedMessage = QStringLiteral(
    "The archive %1 is damaged: its entry \"%2\" cannot be read (%3); it was left as it is.");
// %1: why the client's ZIP support (its backend plugin) could not be loaded.
inline const QString ArchiveUnavailableMessage =
    QStringLiteral("The archive cannot be used: the client's ZIP support could not be loaded "
                   "(%1). Reinstalling the client puts it back.");
inline const QString ArchiveIndexDamagedMessage =
    QStringLiteral("The index of the archive %1 is not a list of texts; it was kept as it is and "
                   "the text was not added.");

// The archive store view.
inline const QString ArchiveViewTitle = QStringLiteral("Archive of record");
inline const QString KeyCaption = QStringLiteral("Key of the record:");
inline const QString ValueCaption = QStringLiteral("Record value");
inline const QString QuerySendText = QStringLiteral("Archive");
inline const QString DeleteCaption = QStringLiteral("Delete");
inline const QString BothMissingMessage =
    QStringLiteral("Write a key and a value before saving a record.");
inline const QString KeyMissingMessage = QStringLiteral("Write a key before saving the record.");
inline const QString ValueMissingMessage = QStringLiteral("Write a value before saving a record.");
inline const QString RecordExistsMessage =
    QStringLiteral("A record of this key is already archived; it was not written again.");
// %1: the store's failure.
inline const QString ArchiveFailedMessage = QStringLiteral("Nothing was changed. %1");
inline const QString ArchiveOutOfMemoryMessage =
    QStringLiteral("The archive needs more memory than the client can have for it.");
// %1: what the failure says of itself.
inline const QString ArchiveUnexpectedMessage =
    QStringLiteral("The archive could not be worked on: %1");
// What a save or a delete did; %1: the key.
inline const QString ArchivedMessage = QStringLiteral("The record of key %1 is archived.");
inline const QString DeletedMessage = QStringLiteral("The records of key %1 are deleted.");

// --- SOAP position service -------------------------------------------------------------------
// Deployment settings of the position service: its address (http or https), the fixed addend
// that both requests carry (nine digits at most), and how long one request may take.
inline const QString SoapAddressSetting = QStringLiteral("Soap/Address");
inline const QString SoapRequestAddendSetting = QStringLiteral("Soap/RequestAddend");
inline const QString SoapTimeoutSetting = QStringLiteral("Soap/TimeoutMs");
inline constexpr int SoapDefaultTimeoutMs = 10000;
// The largest reply the position service may send, in bytes (see WebApiMaxReplyBytesSetting).
inline const QString SoapMaxReplyBytesSetting = QStringLiteral("Soap/MaxReplyBytes");
inline constexpr int SoapDefaultMaxReplyBytes = 64 * 1024 * 1024;
// The deepest nesting of elements a reply may have; a deeper one is refused unread.
inline constexpr int SoapMaxDepth = 256;
inline constexpr int SoapMaxRequestAddend = 999999999;

inline const QByteArray SoapActionHeaderName = QByteArrayLiteral("SOAPAction");
inline const QByteArray SoapActionA = QByteArrayLiteral("\"urn:backdesk:positions/OpenSession\"");
inline const QByteArray SoapActionB = QByteArrayLiteral("\"urn:backdesk:positions/ListPositions\"");
inline const QByteArray SoapMediaType = QByteArrayLiteral("text/xml; charset=utf-8");

// The two envelopes, cut where the numbers and the first reply's text go.
inline const QString EnvelopeA1 =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                   "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                   "<soap:Body><OpenSession xmlns=\"urn:backdesk:positions\"><timeValue>");
inline const QString EnvelopeMid = QStringLiteral("</timeValue><addend>");
inline const QString EnvelopeA3 =
    QStringLiteral("</addend></OpenSession></soap:Body></soap:Envelope>");
inline const QString EnvelopeB1 =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                   "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                   "<soap:Body><ListPositions xmlns=\"urn:backdesk:positions\"><counter>");
inline const QString EnvelopeB2 = QStringLiteral("</counter><timeValue>");
inline const QString EnvelopeB3 = QStringLiteral("</addend><session>");
inline const QString EnvelopeB4 =
    QStringLiteral("</session></ListPositions></soap:Body></soap:Envelope>");

// The entered position: two numbers with `.` as the decimal mark, separated by a comma (blanks
// are removed first).
inline const QString PairPattern = QStringLiteral("^(-?\\d+(?:\\.\\d+)?),(-?\\d+(?:\\.\\d+)?)$");
// The record form's entry that holds the position.
inline const QString PositionEntryName = QStringLiteral("Sec15Entry2");

// The back office's rows to rank, by the signed-in user's code.
inline const QString SoapCatalogOperation = QStringLiteral("soap_catalog");
inline const QString SoapUserCodeParam = QStringLiteral("user_code");
inline const QString SoapFlagColumn = QStringLiteral("in_ranking");
inline const QString SoapVariantColumn = QStringLiteral("variant_name");
inline const QString SoapItemNameColumn = QStringLiteral("item_name");
// Added to the ranked table: the item's two values joined by ListMarkText, and the distance.
inline const QString PositionColumn = QStringLiteral("position");
inline const QString DistanceColumn = QStringLiteral("distance");
inline const QString ListMarkText = QStringLiteral(";");
inline const QString NoDistanceText = QStringLiteral("n/a");

inline const QString SoapNoAddressText = QStringLiteral(
    "The position service's address (Soap/Address) is not set in the deployment settings.");
// %1: the waited milliseconds.
inline const QString SoapTimeoutText =
    QStringLiteral("The position service did not answer within %L1 ms.");
// %1: the network failure's name.
inline const QString SoapUnreachableText =
    QStringLiteral("The position service could not be reached (%1).");
// %1: the HTTP status and its reason phrase; %2: the fault's text.
inline const QString SoapStatusText =
    QStringLiteral("The position service answered with status %1: %2");
// %1: the fault's text.
inline const QString SoapFaultText = QStringLiteral("The position service reported a fault: %1");
inline const QString SoapNoFaultText = QStringLiteral("(no fault text)");
// %1: which reply; %2: what is wrong with it.
inline const QString SoapReplyText =
    QStringLiteral("The position service's %1 cannot be read: %2.");
// %1: the largest reply taken, in bytes.
inline const QString SoapTooLargeText =
    QStringLiteral("The position service's reply is larger than the client takes (%L1 bytes, "
                   "Soap/MaxReplyBytes); it was refused.");
// What is wrong with a reply nested too deep (%1: the deepest nesting taken) or carrying a
// document type, whose entities the client never expands.
inline const QString SoapTooDeepText =
    QStringLiteral("its elements are nested deeper than %1 levels");
inline const QString SoapDoctypeText =
    QStringLiteral("it declares a document type, which no reply of the service carries");
inline const QString SoapFaultUnreadableText = QStringLiteral("(the fault cannot be read: %1)");
inline const QString SoapFirstReplyName = QStringLiteral("session reply");
inline const QString SoapSecondReplyName = QStringLiteral("position list");
// %1: the entry's name; %2: its text.
inline const QString SoapBadPairText = QStringLiteral(
    "The position in %1 (\"%2\") is not two numbers with a comma between them, such as "
    "51.5072, -0.1276.");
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
// %1: why the client's SIP support (its backend plugin) could not be loaded.
inline const QString CallAnsweringUnavailableText =
    QStringLiteral("Cannot start: the client's SIP support could not be loaded (%1). "
                   "Reinstalling the client puts it back.");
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
