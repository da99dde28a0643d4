#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

/// The chat's message format, shared by everything that sends over the realtime channel.
///
/// A sent message is one JSON object with the keys in the order TextKey, FromKey and, for a
/// conversation message, ToKey (the server reads them in that order). A received message is a JSON
/// array: a user list, a server notice or a conversation message (see ServicesTexts).
namespace realtime {

/// A received text that is not a message of the chat's format. The text says what was wrong; it
/// never quotes the message, which may be a person's private text.
class MessageFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The presence message the home page sends after connecting.
QString PresenceMessage(const QString &userName);
/// A conversation message from `from` to `to`.
QString ConversationMessage(const QString &text, const QString &from, const QString &to);
/// A state report (the live data page's): like presence, with a text of the page's own.
QString StateReportMessage(const QString &report, const QString &from);

/// The key under which the conversation with `userName` is kept: the name with every JoinText
/// replaced by JoinTextSubstitute.
QString ConversationKey(const QString &userName);

/// A sent message, read back by the client before it goes out.
struct SentMessage
{
    QString Text;
    QString From;
    /// Set for a conversation message only.
    std::optional<QString> To;
};

/// Reads a message built by the functions above; nullopt when `json` is not a JSON object or
/// its TextKey is not text.
std::optional<SentMessage> ReadSent(const QString &json);

/// The most names a received user list keeps; the rest are only counted.
inline constexpr int MaxListedUsers = 1000;

/// A received message.
struct ReceivedMessage
{
    enum class Kind { UserList, ServerNotice, Conversation };

    Kind MessageKind = Kind::ServerNotice;
    /// The conversation text (Conversation only).
    QString Text;
    /// The sender's name (Conversation only).
    QString Sender;
    /// The first MaxListedUsers user names in the server's order (UserList only).
    QStringList Users;
    /// How many names of the user list came after those (UserList only).
    qsizetype UsersLeftOut = 0;
};

/// Parses a received text (after StripText has been removed). Throws MessageFormatError when it
/// is not a JSON array whose element 0 is an object with a text TextKey, when a conversation
/// message lacks a text SenderKey, or when a user list's element 1 has no UsersKey holding an
/// array of names (as JSON or as a string of JSON text). Every name of a user list is checked;
/// only the first MaxListedUsers are kept.
ReceivedMessage ReadReceived(const QString &text);

} // namespace realtime
