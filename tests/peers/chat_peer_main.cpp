// backdesk-chat-peer: a small chat server for the demo, on 127.0.0.1. scripts/run starts it beside
// the client so that a new user can chat at once. It relays messages between the users who are
// signed in, and lists the demo staff who are not signed in as scripted users: one greets each
// user who arrives, and each answers what is written to it.
#include "peers/chat_peer.h"
#include "services/services_texts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_peers::ChatPeer;

// How long a scripted user takes to answer, so that an answer reads as one.
constexpr int AnswerDelayMs = 700;
// How often the user list is sent again when someone has left (the peer is told of arrivals
// only).
constexpr int UserListCheckMs = 2000;

ChatPeer::Protocol ClientProtocol()
{
    return {
        ServicesTexts::TextKey,          ServicesTexts::FromKey,     ServicesTexts::ToKey,
        ServicesTexts::SenderKey,        ServicesTexts::UsersKey,    ServicesTexts::UserListCommand,
        ServicesTexts::ServerNoticeText, ServicesTexts::PresenceText
    };
}

// One chat server on one port, with the scripted users who are not signed in there.
class DemoChat : public QObject
{
public:
    DemoChat(quint16 port, QStringList scripted, QObject *parent)
        : QObject(parent)
        , scripted(std::move(scripted))
        , peer(ClientProtocol(), this, port)
    {
        peer.SendUserListOnPresence = false;
        connect(&peer, &ChatPeer::MessageReceived, this, [this](const QString &text) {
            // The peer takes a new user's name after it has told of the message.
            QTimer::singleShot(0, this, [this, text] { OnMessage(text); });
        });
        connect(&userListCheck, &QTimer::timeout, this, [this] {
            // A user who left is greeted again on coming back.
            const QStringList signedIn = peer.Users();
            greeted.removeIf([&signedIn](const QString &name) { return !signedIn.contains(name); });
            if (Listed() != lastListed) {
                SendUserList();
            }
        });
        userListCheck.start(UserListCheckMs);
    }

    quint16 Port() const { return peer.Port(); }

private:
    // The users signed in here, then the scripted users who are not.
    QStringList Listed() const
    {
        QStringList users = peer.Users();
        users.removeDuplicates();
        for (const QString &name : scripted) {
            if (!users.contains(name)) {
                users.append(name);
            }
        }
        return users;
    }

    void SendUserList()
    {
        lastListed = Listed();
        peer.SendUserList(lastListed, ChatPeer::UserListForm::Array);
    }

    bool IsScripted(const QString &name) const
    {
        return scripted.contains(name) && !peer.Users().contains(name);
    }

    void OnMessage(const QString &text)
    {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString body = message.value(ServicesTexts::TextKey).toString();
        const QString from = message.value(ServicesTexts::FromKey).toString();
        if (from.isEmpty()) {
            return;
        }
        if (message.contains(ServicesTexts::ToKey)) {
            const QString to = message.value(ServicesTexts::ToKey).toString();
            if (IsScripted(to)) {
                Answer(to, from,
                       QStringLiteral("%1 here. You wrote: \"%2\". I am a scripted demo user; "
                                      "sign in as %1 in a second client to chat for real.")
                           .arg(to, body));
            }
            return;
        }
        if (body == ServicesTexts::PresenceText) {
            SendUserList();
            // A client tells of its presence more than once; it is greeted once.
            if (greeted.contains(from)) {
                return;
            }
            greeted.insert(from);
            const QStringList others = Listed();
            for (const QString &name : others) {
                if (IsScripted(name) && name != from) {
                    Answer(name, from,
                           QStringLiteral("Welcome, %1. This is the demo chat: pick a name in the "
                                          "list and write; the scripted users answer.")
                               .arg(from));
                    break;
                }
            }
        }
    }

    void Answer(const QString &sender, const QString &recipient, const QString &text)
    {
        QTimer::singleShot(AnswerDelayMs, this, [this, sender, recipient, text] {
            peer.SendConversation(sender, text, recipient);
        });
    }

    QStringList scripted;
    ChatPeer peer;
    QTimer userListCheck;
    QStringList lastListed;
    QSet<QString> greeted;
};

// SIGTERM and SIGINT end the event loop through a socket pair, so the peer closes its
// connections and exits normally.
int signalPipe[2] = { -1, -1 };

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void QuitOnSignals(QCoreApplication &application)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application,
                     [] { QCoreApplication::quit(); });
    struct sigaction action
    {
    };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("backdesk-chat-peer"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A small chat server on 127.0.0.1 for the demo: relays messages between the users who "
        "are signed in and answers for the scripted users."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Listen on <port> of 127.0.0.1 (repeatable)."),
        QStringLiteral("port"));
    const QCommandLineOption usersOption(
        QStringLiteral("scripted-users"),
        QStringLiteral("The scripted users, separated by commas (default: demo,clerk,twin)."),
        QStringLiteral("names"), QStringLiteral("demo,clerk,twin"));
    const QCommandLineOption parentOption(
        QStringLiteral("stop-with-parent"),
        QStringLiteral("Stop when the process that started the peer ends, however it ends."));
    parser.addOptions({ portOption, usersOption, parentOption });
    parser.process(application);

    if (parser.isSet(parentOption)) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have gone before the line above.
        if (::getppid() == 1) {
            return 0;
        }
    }
    QuitOnSignals(application);

    const QStringList ports = parser.values(portOption);
    if (ports.isEmpty()) {
        std::fprintf(stderr, "backdesk-chat-peer: give at least one --port\n");
        return 2;
    }
    QStringList scripted = parser.value(usersOption).split(u',', Qt::SkipEmptyParts);
    for (QString &name : scripted) {
        name = name.trimmed();
    }
    std::vector<std::unique_ptr<DemoChat>> chats;
    for (const QString &text : ports) {
        bool ok = false;
        const uint port = text.toUInt(&ok);
        if (!ok || port == 0 || port > 65535) {
            std::fprintf(stderr, "backdesk-chat-peer: '%s' is not a port (1 to 65535)\n",
                         qPrintable(text));
            return 2;
        }
        try {
            chats.push_back(
                std::make_unique<DemoChat>(static_cast<quint16>(port), scripted, nullptr));
        } catch (const std::runtime_error &error) {
            std::fprintf(stderr, "backdesk-chat-peer: port %u: %s\n", port, error.what());
            return 1;
        }
        std::printf("backdesk-chat-peer: listening on ws://127.0.0.1:%u\n", port);
    }
    std::fflush(stdout);
    return QCoreApplication::exec();
}
