#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QWaitCondition>

#include <memory>
#include <optional>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace testing_peers {

/// A local chat server for tests, over QWebSocketServer on 127.0.0.1 (a free port).
///
/// It speaks the chat's message format with the key names it is given: a client announces
/// itself with a presence message ({TextKey: PresenceText, FromKey: name}), after which the peer
/// sends every client the user list (in the form AutoUserListForm says); a conversation message
/// ({TextKey, FromKey, ToKey}) is relayed to the client(s) announced under ToKey as
/// [{TextKey: text, SenderKey: from}]. Everything it receives is recorded as it arrived, and so
/// is each close code and reason a client sends.
///
/// Tests can also send user lists, notices, conversation messages and raw (malformed) frames
/// themselves, drop every client at once (the server going away) and start listening again on
/// the same port. It is served by the event loop of the thread that made it.
class ChatPeer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatPeer)

public:
    /// The key names and command texts of the format; the client's values.
    struct Protocol
    {
        QString TextKey;
        QString FromKey;
        QString ToKey;
        QString SenderKey;
        QString UsersKey;
        QString UserListCommand;
        QString ServerNoticeText;
        QString PresenceText;
    };

    /// The two forms a user list's names come in: a JSON array, or a string holding one.
    enum class UserListForm { Array, String };

    /// A close frame a client sent.
    struct Close
    {
        int Code = 0;
        QString Reason;
    };

    /// Starts listening on `port` of 127.0.0.1 (0: a free one); throws std::runtime_error when
    /// the port cannot be had.
    explicit ChatPeer(Protocol protocol, QObject *parent = nullptr, quint16 port = 0);
    ~ChatPeer() override;

    quint16 Port() const { return port; }
    /// `ws://127.0.0.1:<port>/chat`.
    QUrl Url() const;

    /// Every text received, from any client, in order.
    QStringList Received() const { return received; }
    /// Clients connected now.
    int ClientCount() const;
    /// Names announced by the connected clients, in the order they announced themselves.
    QStringList Users() const;
    /// The close frames clients sent, in the order they arrived.
    QList<Close> Closes() const { return closes; }

    /// Whether a presence message makes the peer send the user list to every client.
    bool SendUserListOnPresence = true;
    /// The form of the user lists sent on presence.
    UserListForm AutoUserListForm = UserListForm::Array;

    /// Sends every client a user list of `users`.
    void SendUserList(const QStringList &users, UserListForm form);
    /// Sends every client a server notice.
    void SendNotice();
    /// Sends a conversation message from `sender` to the clients announced as `recipient`, or
    /// to every client when `recipient` is empty.
    void SendConversation(const QString &sender, const QString &text,
                          const QString &recipient = {});
    /// Sends `count` conversation messages from `sender` at once, as SendConversation does, with
    /// the texts "message 0", "message 1", ...: a server flooding the client.
    void SendConversationBurst(const QString &sender, int count, const QString &recipient = {});
    /// Sends `text` as it is to every client, in frames of at most `frameSize` bytes (0: the
    /// socket's default; a frame may be larger than the client takes).
    void SendRaw(const QString &text, int frameSize = 0);

    /// The server going away: stops listening and cuts every client off without a close
    /// handshake.
    void DropAll();
    /// Listens again on the same port after DropAll; throws std::runtime_error when it cannot.
    void Restart();

Q_SIGNALS:
    /// A text arrived from a client.
    void MessageReceived(const QString &text);
    /// A client's close frame arrived.
    void CloseReceived(int code, const QString &reason);

private:
    struct Client
    {
        QPointer<QWebSocket> Socket;
        QString Name;
        bool CloseSeen = false;
    };

    void Listen(quint16 wanted);
    void Accept();
    void OnText(QWebSocket *socket, const QString &text);
    void OnClose(QWebSocket *socket);
    void OnDisconnected(QWebSocket *socket);
    void SendTo(const QString &recipient, const QString &text);
    void Broadcast(const QString &text);
    QString UserListText(const QStringList &users, UserListForm form) const;

    Protocol protocol;
    QWebSocketServer *server = nullptr;
    quint16 port = 0;
    QList<Client> clients;
    QStringList received;
    QList<Close> closes;
};

/// A WebSocket server for one client on 127.0.0.1 that records what arrives on the wire. A thread
/// of its own reads with blocking reads, so it sees every byte the client handed to the system,
/// whatever the test's thread does meanwhile, and loses nothing to a server library's way of
/// ending a connection. It answers the opening handshake and nothing more, and it can be held
/// from reading, as a server that takes nothing more.
class WebSocketWirePeer
{
public:
    /// Starts listening; throws std::runtime_error when no port on 127.0.0.1 can be had.
    WebSocketWirePeer();
    ~WebSocketWirePeer();
    WebSocketWirePeer(const WebSocketWirePeer &) = delete;
    WebSocketWirePeer &operator=(const WebSocketWirePeer &) = delete;

    /// `ws://127.0.0.1:<port>/chat`.
    QUrl Url() const { return url; }
    /// Waits up to `timeoutMs`, without running the calling thread's events, for the client's
    /// close frame; nullopt when none came.
    std::optional<ChatPeer::Close> WaitForClose(int timeoutMs);
    /// The size in bytes of the longest message received so far.
    qsizetype LongestMessage() const;
    /// Stops reading until Release (or the end of the object).
    void Hold();
    void Release();

private:
    void Serve(QSemaphore *listening);
    bool Handshake(QTcpSocket &socket);
    void TakeFrames(QByteArray &buffer);
    bool Stopping() const;

    QUrl url;
    std::unique_ptr<QThread> thread;

    mutable QMutex mutex;
    QWaitCondition changed;
    std::optional<ChatPeer::Close> close;
    qsizetype longestMessage = 0;
    qsizetype messageSoFar = 0;
    bool holding = false;
    bool stopping = false;
};

} // namespace testing_peers
