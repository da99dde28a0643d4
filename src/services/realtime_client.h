#pragma once

#include "realtime_models.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QLabel;
class QListView;
class QWidget;

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

namespace realtime {
class ConversationView;
class RealtimeConnection;
} // namespace realtime

/// The chat controls of the home page that the realtime client fills and draws into. The page
/// keeps owning them; the client only holds guarded pointers, so a control that goes is simply
/// no longer drawn into.
struct ChatControls
{
    /// Container of the user list; the client puts its list view of the users into it (with a
    /// vertical layout, when it has none) and a note under it when a list was cut short.
    QWidget *UserList = nullptr;
    /// Container of the open conversation; the client puts its view of the bubbles into it (with
    /// a vertical layout, when it has none).
    QWidget *ConversationPanel = nullptr;
    /// The name of the user whose conversation is open; empty when none is.
    QLabel *PartnerLabel = nullptr;
    /// Its font size blinks when a conversation message arrives.
    QLabel *NewMessageIndicator = nullptr;
    /// Its text colour blinks when a conversation message arrives.
    QLabel *ChatTitleLabel = nullptr;
    /// The entry for a new message; shown when a conversation opens.
    QWidget *MessageEntry = nullptr;
    /// The send control; shown when a conversation opens.
    QLabel *SendLabel = nullptr;
};

/// The process's one WebSocket connection to the chat server and the in-app side of the chat:
/// the conversations of this session (in memory only), the user list, the view of the open
/// conversation, and the attention signals (window flash, blinks) for a new message.
///
/// The home page hands over its ChatControls, awaits ConnectAsync, and on ConnectedText sends
/// the presence message and calls StartReceiving. Everything runs on the user-interface thread.
///
/// A received conversation message is drawn only when its conversation is the open one, also
/// the first message from a sender. Opening a conversation shows that conversation from its
/// start. An own message that cannot go out is drawn as not delivered. A text that is not a chat
/// message is skipped and the loop goes on; one connection never has two loops.
///
/// Whatever the server sends, the client stays bounded: a message larger than the deployment's
/// Realtime/MaxMessageBytes is refused by the socket (which closes, and the chat goes offline);
/// a conversation keeps its last realtime::ConversationHistoryLimit entries and the client its
/// ConversationLimit most recent conversations; a user list shows its first
/// realtime::MaxListedUsers names; and the views draw only the rows in sight. A connection that
/// ends clears the user list.
class RealtimeClient : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RealtimeClient)

public:
    enum class ConnectionState { Offline, Connecting, Online };
    Q_ENUM(ConnectionState)

    /// The most conversations the client keeps; a new one beyond it drops the one that was
    /// quiet longest (never the open one).
    static constexpr int ConversationLimit = 1000;

    /// A client of its own (tests run several in one process); the application uses Instance().
    explicit RealtimeClient(QObject *parent = nullptr);
    ~RealtimeClient() override;

    /// The process-wide client, created on first use (a child of the application object).
    static RealtimeClient *Instance();

    /// Takes the home page's chat controls; they may be replaced at any time.
    void SetControls(const ChatControls &controls);
    ChatControls Controls() const;

    /// The address ConnectAsync uses: the deployment's second chat host when the shared
    /// configuration says so, else the first. Throws platform::DeploymentError when it is
    /// malformed; empty when it is not set.
    static QUrl ServerAddress();

    /// The deployment keys the chat reads (ServicesTexts::Realtime...Setting).
    static QList<platform::DeploymentKey> DeploymentKeys();
    /// Reads every chat setting of `deployment` as ConnectAsync does (both server addresses, the
    /// connect timeout and the message limit), so that a malformed one stops the start, not the
    /// first connect.
    /// Throws platform::DeploymentError naming the file and the key.
    static void CheckDeployment(const platform::Deployment &deployment);

    /// Connects, unless the socket is open already (then no new socket is made). Resolves to
    /// ServicesTexts::ConnectedText when the socket is open afterwards, else to a text that says
    /// why not (never containing a secret). A connect that is under way is shared, not repeated.
    QCoro::Task<QString> ConnectAsync();

    /// Sends `message` (a JSON object built with the functions of realtime_messages.h) and does
    /// not wait. Only an open socket sends. A conversation message (one with ToKey) is kept in
    /// its conversation and drawn as an own bubble when that conversation is open; one that could
    /// not go out is kept and drawn as not delivered. A conversation message whose text is empty
    /// is not sent at all. Other messages are only sent.
    void Send(const QString &message);

    /// Starts the receive loop on the open socket; it runs until the socket closes. Does nothing
    /// when the socket is not open or a loop already runs on it.
    void StartReceiving();

    /// Closes the socket normally (code 1000 and ServicesTexts::CloseReason), not waiting for the
    /// server's answer, and clears the user list. A later ConnectAsync makes a new socket. Safe
    /// without a socket.
    void Disconnect();
    /// Disconnect, then resolves once the socket has closed, that is once what it still held and
    /// the close frame have gone out, or after `timeoutMs` when they cannot. For a caller that
    /// ends the process next, so that the server learns the user left.
    QCoro::Task<> DisconnectAsync(int timeoutMs);

    /// Shows the users of a received user-list text; false when it is not one.
    bool ShowUserList(const QString &text);

    /// Opens the conversation with `userName` (a tap on the user, or Return on the selected
    /// one): clears the user's unread marker, names the partner, shows the conversation's kept
    /// entries with the newest in sight, then shows the entry and the send control instead of the
    /// user list.
    void OpenConversation(const QString &userName);
    /// Empties the conversation view (no conversation is drawn until the next one opens).
    void CloseConversation();

    ConnectionState State() const { return state; }
    /// Whether the socket is open.
    bool IsOpen() const;
    /// Whether a receive loop runs on the current socket.
    bool IsReceiving() const;
    /// Why the last connect failed or the connection ended; empty while online.
    QString LastFailure() const { return lastFailure; }

    /// The conversation with `userName` in the order it happened (its last
    /// realtime::ConversationHistoryLimit entries); empty when there is none.
    QList<ChatEntry> Conversation(const QString &userName) const;
    /// How many conversations the client keeps.
    int ConversationCount() const { return static_cast<int>(conversations.size()); }
    /// The users of the last user list as they are shown (with the unread marker where set).
    QStringList UserRows() const { return userModel->Rows(); }
    /// The model of the user list.
    realtime::UserListModel *UserModel() const { return userModel; }
    /// How many users the last user list left out.
    qsizetype UsersLeftOut() const { return usersLeftOut; }
    /// The view of the users inside ChatControls::UserList; null without that control.
    QListView *UserView() const;
    /// The view of the open conversation inside ChatControls::ConversationPanel; null without
    /// that control.
    realtime::ConversationView *ConversationListView() const;

Q_SIGNALS:
    /// The connection went online, started connecting or went offline.
    void ConnectionStateChanged(RealtimeClient::ConnectionState state);
    /// A conversation message arrived (after it was kept and drawn).
    void ConversationMessageReceived(const QString &sender, const QString &text);
    /// A user list arrived and is shown (`users`: the names kept).
    void UserListReceived(const QStringList &users);
    /// A received text was not a chat message and was skipped; `reason` says what was wrong.
    void MessageSkipped(const QString &reason);

private:
    struct PendingSend
    {
        QPointer<realtime::ConversationModel> Log;
        qint64 Sequence = 0;
    };

    struct ConversationLog
    {
        realtime::ConversationModel *Model = nullptr;
        // When the conversation last changed, on the client's own clock.
        quint64 LastActive = 0;
    };

    QCoro::Task<> ReceiveLoop(QPointer<realtime::RealtimeConnection> connection);
    void HandleReceived(const QString &raw);
    void HandleConversationMessage(const QString &sender, const QString &text);
    void ShowUsers(const QStringList &users, qsizetype leftOut);
    void DrawAttention(const QString &sender, bool conversationOpen);
    QCoro::Task<> FlashWindows();

    bool IsOpenConversation(const QString &key) const;
    // The log under `key`, made (dropping the quietest one beyond ConversationLimit) when new.
    realtime::ConversationModel *LogFor(const QString &key);
    void DropQuietestConversation();
    void MakeViews();
    void SetState(ConnectionState newState);
    // Records a failed connect and gives its text back (a copy, for co_return).
    QString Failed(const QString &failure);
    void OnConnectionClosed(realtime::RealtimeConnection *closed);

    QPointer<realtime::RealtimeConnection> connection;
    ConnectionState state = ConnectionState::Offline;
    QString lastFailure;

    QPointer<QWidget> userList;
    QPointer<QWidget> conversationPanel;
    QPointer<QLabel> partnerLabel;
    QPointer<QLabel> newMessageIndicator;
    QPointer<QLabel> chatTitleLabel;
    QPointer<QWidget> messageEntry;
    QPointer<QLabel> sendLabel;

    QPointer<QListView> userView;
    QPointer<QLabel> usersLeftOutNote;
    QPointer<realtime::ConversationView> conversationView;
    realtime::UserListModel *userModel = nullptr;
    qsizetype usersLeftOut = 0;
    QHash<QString, ConversationLog> conversations;
    quint64 activityClock = 0;
    // Own messages handed to the socket but not yet written out; when the socket closes first
    // they did not go out.
    QList<PendingSend> pendingSends;
    bool flashing = false;
};
