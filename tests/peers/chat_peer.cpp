#include "chat_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <QWebSocketServer>

#include <stdexcept>

namespace testing_peers {

namespace {

QString Compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

ChatPeer::ChatPeer(Protocol protocol, QObject *parent)
    : QObject(parent)
    , protocol(std::move(protocol))
{
    Listen(0);
}

ChatPeer::~ChatPeer()
{
    for (const Client &client : std::as_const(clients)) {
        if (client.Socket) {
            client.Socket->disconnect(this);
            client.Socket->abort();
            delete client.Socket.data();
        }
    }
}

QUrl ChatPeer::Url() const
{
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(QStringLiteral("/chat"));
    return url;
}

int ChatPeer::ClientCount() const
{
    int count = 0;
    for (const Client &client : clients) {
        count += client.Socket ? 1 : 0;
    }
    return count;
}

QStringList ChatPeer::Users() const
{
    QStringList users;
    for (const Client &client : clients) {
        if (client.Socket && !client.Name.isEmpty()) {
            users.append(client.Name);
        }
    }
    return users;
}

void ChatPeer::Listen(quint16 wanted)
{
    if (!server) {
        server = new QWebSocketServer(QStringLiteral("chat peer"), QWebSocketServer::NonSecureMode,
                                      this);
        connect(server, &QWebSocketServer::newConnection, this, &ChatPeer::Accept);
    }
    if (!server->listen(QHostAddress::LocalHost, wanted)) {
        throw std::runtime_error("the chat peer cannot listen on 127.0.0.1: "
                                 + server->errorString().toStdString());
    }
    port = server->serverPort();
}

void ChatPeer::Accept()
{
    while (QWebSocket *socket = server->nextPendingConnection()) {
        socket->setParent(this);
        clients.append(Client { socket, {} });
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { OnText(socket, text); });
        connect(socket, &QWebSocket::disconnected, this,
                [this, socket] { OnDisconnected(socket); });
    }
}

void ChatPeer::OnText(QWebSocket *socket, const QString &text)
{
    received.append(text);
    Q_EMIT MessageReceived(text);

    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString body = message.value(protocol.TextKey).toString();
    const QString from = message.value(protocol.FromKey).toString();
    if (message.contains(protocol.ToKey)) {
        SendTo(
            message.value(protocol.ToKey).toString(),
            Compact({ QJsonObject { { protocol.TextKey, body }, { protocol.SenderKey, from } } }));
        return;
    }
    if (body == protocol.PresenceText) {
        for (Client &client : clients) {
            if (client.Socket == socket) {
                client.Name = from;
            }
        }
        if (SendUserListOnPresence) {
            SendUserList(Users(), AutoUserListForm);
        }
    }
}

void ChatPeer::OnDisconnected(QWebSocket *socket)
{
    // A client that started the close handshake has left its code; one cut off has not.
    if (socket->closeCode() != QWebSocketProtocol::CloseCodeAbnormalDisconnection) {
        closes.append(Close { static_cast<int>(socket->closeCode()), socket->closeReason() });
    }
    for (Client &client : clients) {
        if (client.Socket == socket) {
            client.Socket = nullptr;
        }
    }
    socket->deleteLater();
}

void ChatPeer::SendUserList(const QStringList &users, UserListForm form)
{
    Broadcast(UserListText(users, form));
}

QString ChatPeer::UserListText(const QStringList &users, UserListForm form) const
{
    const QJsonArray names = QJsonArray::fromStringList(users);
    const QJsonValue listed =
        form == UserListForm::Array ? QJsonValue(names) : QJsonValue(Compact(names));
    return Compact({ QJsonObject { { protocol.TextKey, protocol.UserListCommand } },
                     QJsonObject { { protocol.UsersKey, listed } } });
}

void ChatPeer::SendNotice()
{
    Broadcast(Compact({ QJsonObject { { protocol.TextKey, protocol.ServerNoticeText } } }));
}

void ChatPeer::SendConversation(const QString &sender, const QString &text,
                                const QString &recipient)
{
    const QString message =
        Compact({ QJsonObject { { protocol.TextKey, text }, { protocol.SenderKey, sender } } });
    if (recipient.isEmpty()) {
        Broadcast(message);
    } else {
        SendTo(recipient, message);
    }
}

void ChatPeer::SendRaw(const QString &text, int frameSize)
{
    for (const Client &client : std::as_const(clients)) {
        if (!client.Socket) {
            continue;
        }
        const quint64 before = client.Socket->outgoingFrameSize();
        if (frameSize > 0) {
            client.Socket->setOutgoingFrameSize(static_cast<quint64>(frameSize));
        }
        client.Socket->sendTextMessage(text);
        client.Socket->setOutgoingFrameSize(before);
    }
}

void ChatPeer::SendTo(const QString &recipient, const QString &text)
{
    for (const Client &client : std::as_const(clients)) {
        if (client.Socket && client.Name == recipient) {
            client.Socket->sendTextMessage(text);
        }
    }
}

void ChatPeer::Broadcast(const QString &text)
{
    SendRaw(text);
}

void ChatPeer::DropAll()
{
    server->close();
    for (const Client &client : std::as_const(clients)) {
        if (client.Socket) {
            client.Socket->abort();
        }
    }
}

void ChatPeer::Restart()
{
    Listen(port);
}

} // namespace testing_peers
