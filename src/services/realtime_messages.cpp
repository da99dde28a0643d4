/*
 * Builds the JSON texts the chat sends and reads back both those and the server's. Building fills
 * an ordered object and dumps it as one line. Reading parses the text, checks the shape step by
 * step and copies the members into plain structs. The two readers fail differently: ReadSent
 * answers nullopt, while ReadReceived throws MessageFormatError, which its helpers raise too.
 */
#include "realtime_messages.h"

#include "services_texts.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace realtime {

namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

QString FromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

QString Dump(const Json &json)
{
    // Replacing stops a text that is not valid UTF-8 from throwing; QString never makes one,
    // but a lone surrogate could, and a message should still go out.
    return FromUtf8(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Json Parse(const QString &text)
{
    // The library's own error text can quote part of the input, so it is swapped for a fixed one.
    try {
        return Json::parse(Utf8(text));
    } catch (const Json::exception &) {
        throw MessageFormatError("the message is not JSON text");
    }
}

// A missing member and one of another type fail alike. `what` only completes the error text:
// "field" gives "the message has no text field".
QString TextMember(const Json &object, const QString &key, const char *what)
{
    const auto found = object.find(Utf8(key));
    if (found == object.end() || !found->is_string()) {
        throw MessageFormatError(std::string("the message has no text ") + what);
    }
    return FromUtf8(found->get<std::string>());
}

// The first MaxListedUsers names of a user list into `received`, and how many more it holds.
void ReadUserNames(const Json &listElement, ReceivedMessage &received)
{
    if (!listElement.is_object()) {
        throw MessageFormatError("the user list has no list of users");
    }
    const auto found = listElement.find(Utf8(ServicesTexts::UsersKey));
    if (found == listElement.end()) {
        throw MessageFormatError("the user list has no list of users");
    }
    // The server sends the names as an array, or as a string holding that array's JSON text.
    const Json names = found->is_string() ? Parse(FromUtf8(found->get<std::string>())) : *found;
    // Only one layer of string is unwrapped: a string holding an array's text passes, but a string
    // whose text is again a JSON string is refused here.
    if (!names.is_array()) {
        throw MessageFormatError("the list of users is not an array");
    }
    QStringList users;
    // Reserves for the names that are kept, not for however many the server sent.
    users.reserve(static_cast<qsizetype>(std::min<std::size_t>(names.size(), MaxListedUsers)));
    for (const Json &name : names) {
        if (!name.is_string()) {
            throw MessageFormatError("the list of users holds something other than names");
        }
        // The loop goes on past the limit so that later elements are still checked for their type.
        if (users.size() < MaxListedUsers) {
            users.append(FromUtf8(name.get<std::string>()));
        }
    }
    // With 1003 names, 1000 are kept and 3 are counted as left out. Both fields are set after the
    // loop, so a throw leaves `received` without a partial list.
    received.UsersLeftOut = static_cast<qsizetype>(names.size()) - users.size();
    received.Users = std::move(users);
}

} // namespace

QString PresenceMessage(const QString &userName)
{
    return StateReportMessage(ServicesTexts::PresenceText, userName);
}

QString ConversationMessage(const QString &text, const QString &from, const QString &to)
{
    // An ordered_json object keeps insertion order, so the order of these assignments is the order
    // of the keys in the text. Moving a line changes what is sent.
    Json message = Json::object();
    message[Utf8(ServicesTexts::TextKey)] = Utf8(text);
    message[Utf8(ServicesTexts::FromKey)] = Utf8(from);
    message[Utf8(ServicesTexts::ToKey)] = Utf8(to);
    return Dump(message);
}

QString StateReportMessage(const QString &report, const QString &from)
{
    // Without a ToKey, ReadSent leaves To unset, which is how a report is told from a conversation
    // message.
    Json message = Json::object();
    message[Utf8(ServicesTexts::TextKey)] = Utf8(report);
    message[Utf8(ServicesTexts::FromKey)] = Utf8(from);
    return Dump(message);
}

QString ConversationKey(const QString &userName)
{
    // A copy, because replace changes the string in place. A name without JoinText comes back as
    // it was.
    QString key = userName;
    return key.replace(ServicesTexts::JoinText, ServicesTexts::JoinTextSubstitute);
}

std::optional<SentMessage> ReadSent(const QString &json)
{
    Json message;
    // Parses directly instead of through Parse, since unreadable text is an ordinary nullopt here
    // and not an exception.
    try {
        message = Json::parse(Utf8(json));
    } catch (const Json::exception &) {
        return std::nullopt;
    }
    if (!message.is_object()) {
        return std::nullopt;
    }
    const auto text = message.find(Utf8(ServicesTexts::TextKey));
    if (text == message.end() || !text->is_string()) {
        return std::nullopt;
    }
    SentMessage sent;
    sent.Text = FromUtf8(text->get<std::string>());
    // The sender is optional: when it is missing or not text, From stays empty and the message is
    // still accepted.
    if (const auto from = message.find(Utf8(ServicesTexts::FromKey));
        from != message.end() && from->is_string()) {
        sent.From = FromUtf8(from->get<std::string>());
    }
    // Absence and a wrong type differ here: no ToKey means a message without a recipient, but a
    // ToKey that is not text rejects the whole message instead of passing it off as one.
    if (const auto to = message.find(Utf8(ServicesTexts::ToKey)); to != message.end()) {
        if (!to->is_string()) {
            return std::nullopt;
        }
        sent.To = FromUtf8(to->get<std::string>());
    }
    return sent;
}

ReceivedMessage ReadReceived(const QString &text)
{
    const Json message = Parse(text);
    // The order matters: element 0 may be looked at only once the value is known to be an array
    // that is not empty.
    if (!message.is_array() || message.empty() || !message[0].is_object()) {
        throw MessageFormatError("the message is not an array of objects");
    }
    const Json &head = message[0];
    ReceivedMessage received;
    const QString command = TextMember(head, ServicesTexts::TextKey, "field");
    if (command == ServicesTexts::UserListCommand) {
        // Indexing a constant array past its end is undefined, so the size is checked before
        // element 1 is used.
        if (message.size() < 2) {
            throw MessageFormatError("the user list has no list of users");
        }
        received.MessageKind = ReceivedMessage::Kind::UserList;
        ReadUserNames(message[1], received);
    } else if (command == ServicesTexts::ServerNoticeText) {
        received.MessageKind = ReceivedMessage::Kind::ServerNotice;
    } else {
        // Every text that is neither of the two fixed ones counts as conversation, so this is the
        // only kind that needs a sender.
        received.MessageKind = ReceivedMessage::Kind::Conversation;
        received.Text = command;
        received.Sender = TextMember(head, ServicesTexts::SenderKey, "sender");
    }
    return received;
}

} // namespace realtime
