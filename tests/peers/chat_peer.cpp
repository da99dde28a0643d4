/*
 * Runs two kinds of local WebSocket server for tests. ChatPeer works through signals on its
 * thread's event loop: Accept ties each socket to OnText, OnClose and OnDisconnected, which share
 * the clients list. Entries there outlive their sockets, so a null Socket marks a client that has
 * gone. A presence message gives an entry its name, and SendTo delivers by that name.
 * WebSocketWirePeer instead runs Serve on a thread of its own, takes one connection, answers the
 * handshake and parses frames by hand. Its results reach the calling thread under a mutex, with a
 * wait condition that announces a close frame, Release or shutdown.
 */
#include "chat_peer.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <stdexcept>

namespace testing_peers {

namespace {

QString Compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

ChatPeer::ChatPeer(Protocol protocol, QObject *parent, quint16 port)
    : QObject(parent)
    , protocol(std::move(protocol))
{
    Listen(port);
}

ChatPeer::~ChatPeer()
{
    for (const Client &client : std::as_const(clients)) {
        if (client.Socket) {
            // abort() can emit disconnected at once. Without this line OnDisconnected would run
            // during the loop, clear the entry and queue a second deletion of the socket.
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

// Names come in the order the clients connected, and a name announced by two clients is listed
// twice. A departed client's name stays in its entry but is skipped because its Socket is null.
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

// Serves both the constructor and Restart. The server object and its connection to Accept are made
// once, since a second connect would run Accept twice for each newConnection.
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
    // With `wanted` 0 the system picks the port, so the real one is stored here. Url reports it,
    // and Restart asks for the same one after DropAll.
    port = server->serverPort();
}

void ChatPeer::Accept()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied
    // until it yields null.
    while (QWebSocket *socket = server->nextPendingConnection()) {
        socket->setParent(this);
        clients.append(Client { socket, {} });
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { OnText(socket, text); });
        // The close frame, not the end of the connection: a client that is gone without one
        // (a process that quit with the frame still unsent) leaves a default code behind.
        connect(socket, &QWebSocket::aboutToClose, this, [this, socket] { OnClose(socket); });
        connect(socket, &QWebSocket::disconnected, this,
                [this, socket] { OnDisconnected(socket); });
    }
}

void ChatPeer::OnText(QWebSocket *socket, const QString &text)
{
    // Recording and signalling come before parsing, so text that is not valid JSON is kept too. A
    // slot called directly by MessageReceived runs before a presence message's name is stored, and
    // Users() does not show that name yet.
    received.append(text);
    Q_EMIT MessageReceived(text);

    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString body = message.value(protocol.TextKey).toString();
    const QString from = message.value(protocol.FromKey).toString();
    // The presence of the key decides, not its value: a message with ToKey is relayed and never
    // treated as a presence message, whatever its text.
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

void ChatPeer::OnClose(QWebSocket *socket)
{
    for (Client &client : clients) {
        // The socket says it is about to close once for the frame and again as it answers.
        if (client.Socket == socket && !client.CloseSeen) {
            client.CloseSeen = true;
            const Close close { static_cast<int>(socket->closeCode()), socket->closeReason() };
            closes.append(close);
            Q_EMIT CloseReceived(close.Code, close.Reason);
        }
    }
}

// The entry stays in the list with a null Socket, so the loops that may be calling abort() on the
// list's sockets keep valid iterators. Deletion is deferred because the socket is still emitting
// the signal that led here.
void ChatPeer::OnDisconnected(QWebSocket *socket)
{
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

// Builds an array of two objects, the command and then the names. For users a and b, the second
// object holds ["a","b"] in the Array form, and the single string "[\"a\",\"b\"]" in the String
// form, which the client has to parse again.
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

void ChatPeer::SendConversationBurst(const QString &sender, int count, const QString &recipient)
{
    for (int index = 0; index < count; ++index) {
        SendConversation(sender, QStringLiteral("message %1").arg(index), recipient);
    }
}

void ChatPeer::SendRaw(const QString &text, int frameSize)
{
    for (const Client &client : std::as_const(clients)) {
        if (!client.Socket) {
            continue;
        }
        // The frame size belongs to the socket and would affect later messages, so it is put back
        // after the send. sendTextMessage splits the text during the call: 10 bytes with a
        // frameSize of 4 go out as frames of 4, 4 and 2.
        const quint64 before = client.Socket->outgoingFrameSize();
        if (frameSize > 0) {
            client.Socket->setOutgoingFrameSize(static_cast<quint64>(frameSize));
        }
        client.Socket->sendTextMessage(text);
        client.Socket->setOutgoingFrameSize(before);
    }
}

// Reaches each connected client that announced the name, so two clients sharing it both get the
// text. When nobody has the name, the text is dropped without an error.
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
    // Listening ends first, so a client that reconnects as soon as it is cut off is refused until
    // Restart.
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

WebSocketWirePeer::WebSocketWirePeer()
{
    QSemaphore listening;
    thread.reset(QThread::create([this, &listening] { Serve(&listening); }));
    thread->start();
    // Serve sets url before it releases the semaphore and does not change it afterwards, so from
    // here on url can be read without the mutex. The semaphore lives on this stack, so Serve must
    // not touch it after releasing it.
    listening.acquire();
    if (url.isEmpty()) {
        // The destructor does not run when a constructor throws, and a QThread must not be
        // destroyed while running, so the thread is waited for here. Serve returns at once when
        // url is empty.
        thread->wait();
        throw std::runtime_error("the wire peer cannot listen on 127.0.0.1");
    }
}

WebSocketWirePeer::~WebSocketWirePeer()
{
    {
        // The lock has to end before the wait below: Serve takes the same mutex in Stopping and
        // TakeFrames, and would block forever if it were still held.
        const QMutexLocker lock(&mutex);
        stopping = true;
        changed.wakeAll();
    }
    thread->wait();
}

std::optional<ChatPeer::Close> WebSocketWirePeer::WaitForClose(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&mutex);
    // Short waits against the peer's own deadline: a wait that ends early (as some preloaded
    // clocks make it) only costs another round.
    while (!close && !deadline.hasExpired()) {
        changed.wait(&mutex, QDeadlineTimer(std::min<qint64>(50, deadline.remainingTime())));
    }
    // The recorded close is not cleared, so later calls return it at once. A timeout of 0 just
    // reports what has arrived so far.
    return close;
}

qsizetype WebSocketWirePeer::LongestMessage() const
{
    const QMutexLocker lock(&mutex);
    return longestMessage;
}

// Takes effect between two reads of Serve, so a read already under way still completes. The
// opening handshake does not look at this flag.
void WebSocketWirePeer::Hold()
{
    const QMutexLocker lock(&mutex);
    holding = true;
}

void WebSocketWirePeer::Release()
{
    const QMutexLocker lock(&mutex);
    holding = false;
    changed.wakeAll();
}

bool WebSocketWirePeer::Stopping() const
{
    const QMutexLocker lock(&mutex);
    return stopping;
}

// Runs on the peer's thread, which has no event loop: everything here blocks, in short steps, so
// that the destructor is heard.
void WebSocketWirePeer::Serve(QSemaphore *listening)
{
    constexpr int StepMs = 20;
    QTcpServer server;
    if (server.listen(QHostAddress::LocalHost)) {
        url = QUrl(QStringLiteral("ws://127.0.0.1:%1/chat").arg(server.serverPort()));
    }
    listening->release();
    if (url.isEmpty()) {
        return;
    }
    while (!server.hasPendingConnections()) {
        if (Stopping()) {
            return;
        }
        server.waitForNewConnection(StepMs);
    }
    // The socket is created as a child of `server`. Being declared later, it is destroyed first
    // and removes itself from its parent, so it is not deleted twice.
    std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
    if (!Handshake(*socket)) {
        return;
    }
    QByteArray buffer;
    while (!Stopping() && socket->state() == QAbstractSocket::ConnectedState) {
        {
            QMutexLocker lock(&mutex);
            if (holding) {
                changed.wait(&mutex, StepMs);
                continue;
            }
        }
        // Bytes may already be in the socket's buffer, and waitForReadyRead reports only new ones,
        // so bytesAvailable is asked first.
        if (socket->bytesAvailable() > 0 || socket->waitForReadyRead(StepMs)) {
            buffer += socket->readAll();
            TakeFrames(buffer);
        }
    }
    // What came with the end of the connection.
    buffer += socket->readAll();
    TakeFrames(buffer);
}

bool WebSocketWirePeer::Handshake(QTcpSocket &socket)
{
    QByteArray request;
    while (!request.contains("\r\n\r\n")) {
        if (Stopping() || socket.state() != QAbstractSocket::ConnectedState) {
            return false;
        }
        if (socket.waitForReadyRead(20)) {
            request += socket.readAll();
        }
    }
    QByteArray key;
    for (const QByteArray &line : request.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Header names are compared in lower case because HTTP ignores their case. Splitting at
        // '\n' leaves a '\r' on each line, which trimmed() takes off the value.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "sec-websocket-key") {
            key = line.mid(colon + 1).trimmed();
        }
    }
    // The WebSocket standard's proof that the server understood the request: the key as sent,
    // still in Base64, joined to a fixed GUID, hashed with SHA-1 and encoded in Base64.
    const QByteArray accept =
        QCryptographicHash::hash(QByteArray(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"),
                                 QCryptographicHash::Sha1)
            .toBase64();
    socket.write(QByteArray("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                            "Connection: Upgrade\r\nSec-WebSocket-Accept: "
                            + accept + "\r\n\r\n"));
    // No event loop runs on this thread to flush the reply, so it is pushed out here.
    return socket.waitForBytesWritten(5000);
}

// Takes the complete frames off the front of `buffer` (a client's frames are masked).
void WebSocketWirePeer::TakeFrames(QByteArray &buffer)
{
    const auto byte = [&buffer](qsizetype at) {
        return static_cast<quint8>(buffer.at(at));
    };
    while (buffer.size() >= 2) {
        const bool last = byte(0) & 0x80;
        const int opcode = byte(0) & 0x0F;
        const bool masked = byte(1) & 0x80;
        quint64 length = byte(1) & 0x7F;
        qsizetype at = 2;
        // A 7-bit length of 126 or 127 means the real length follows in 2 or 8 bytes, highest byte
        // first. For example, 126 followed by 0x01 0x00 gives (1 << 8) | 0 = 256, and the mask
        // then starts at offset 4 and the payload at 8.
        const int lengthBytes = length == 126 ? 2 : length == 127 ? 8 : 0;
        if (buffer.size() < at + lengthBytes) {
            return;
        }
        if (lengthBytes > 0) {
            length = 0;
            for (int index = 0; index < lengthBytes; ++index) {
                length = (length << 8) | byte(at++);
            }
        }
        const qsizetype maskAt = at;
        at += masked ? 4 : 0;
        if (quint64(buffer.size() - at) < length) {
            return;
        }
        QByteArray payload = buffer.mid(at, qsizetype(length));
        if (masked) {
            for (qsizetype index = 0; index < payload.size(); ++index) {
                payload[index] = char(payload.at(index) ^ buffer.at(maskAt + index % 4));
            }
        }
        // The frame is removed only after unmasking, which reads the four mask bytes from
        // `buffer`.
        buffer.remove(0, at + qsizetype(length));

        const QMutexLocker lock(&mutex);
        if (opcode == 0x8) {
            // The payload of a close frame starts with the code, highest byte first: 0x03 0xE8
            // gives 1000. The rest is the reason. A frame without a code is recorded as 0.
            const int code =
                payload.size() >= 2 ? (quint8(payload.at(0)) << 8) | quint8(payload.at(1)) : 0;
            close = ChatPeer::Close { code, QString::fromUtf8(payload.mid(2)) };
            changed.wakeAll();
        } else if (opcode <= 0x2) {
            // Opcode 0 continues a message; opcodes 1 and 2 begin a text or a binary one.
            messageSoFar = (opcode == 0 ? messageSoFar : 0) + payload.size();
            // Only the last fragment completes a message: 100 bytes without the final bit, then a
            // continuation of 50 with it, count as 150. Pings and pongs have higher opcodes and
            // skip this branch, so one arriving between fragments leaves the running sum alone.
            if (last) {
                longestMessage = qMax(longestMessage, messageSoFar);
            }
        }
    }
}

} // namespace testing_peers
