/*
 * Runs the chat's client side: it opens a socket to the configured server, turns the texts that
 * arrive into a user list and a log per partner, and shows both in views placed in the caller's
 * controls. ConnectAsync makes the connection and StartReceiving then starts the loop that passes
 * messages to HandleReceived, so both calls are needed before anything received is shown. Send
 * writes a message out and records it in the partner's log, which the bubble view draws from. The
 * current connection is the shared state that late signals and resumed coroutines are compared
 * with before they change anything. Logs stay when the connection goes, while the user list is
 * emptied.
 */
#include "realtime_client.h"

#include "realtime_attention.h"
#include "realtime_bubble.h"
#include "realtime_connection.h"
#include "realtime_messages.h"
#include "realtime_models.h"
#include "services_texts.h"

#include "brenlow/back_office_settings.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/events.h"
#include "platform/handler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWebSocket>

#include <algorithm>
#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcRealtime, "backdesk.realtime")

using realtime::ConversationModel;
using realtime::ConversationView;
using realtime::LabelBlinker;
using realtime::RealtimeConnection;

// How many received texts the loop handles before it lets the event loop run: a burst of
// thousands is then handled in slices, and the window keeps answering meanwhile.
constexpr int ReceiveSliceSize = 100;

// Strips the marker wherever it occurs, so a name taken from a marked row and the plain name lead
// to the same conversation.
QString WithoutMarker(const QString &text)
{
    QString plain = text;
    return plain.remove(ServicesTexts::UnreadMarker);
}

// Finds or makes the box layout a view is added to. An existing box layout is returned as it is,
// so `margin` counts only for a layout made here.
QBoxLayout *StackOf(QWidget *container, int margin)
{
    if (auto *box = qobject_cast<QBoxLayout *>(container->layout())) {
        return box;
    }
    QLayout *other = container->layout();
    if (!other) {
        auto *stack = new QVBoxLayout(container);
        stack->setContentsMargins(margin, margin, margin, margin);
        return stack;
    }
    // A layout of another kind (a grid) is not ours to replace: the stack goes into it as one
    // widget, made once.
    const QString name = QStringLiteral("RealtimeStack");
    // Looks among the direct children because adding the widget to the container's own layout
    // makes it a child of the container. A second call therefore finds the first one's stack.
    auto *inner = container->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    if (!inner) {
        // Made without a parent; addWidget below hands it to the container, which then owns it.
        inner = new QWidget;
        inner->setObjectName(name);
        auto *stack = new QVBoxLayout(inner);
        stack->setContentsMargins(margin, margin, margin, margin);
        other->addWidget(inner);
    }
    return qobject_cast<QBoxLayout *>(inner->layout());
}

// The rules of the chat's deployment settings, for the start-up check and the connect alike.
QUrl ChatServerAddress(const platform::Deployment &deployment, const QString &key)
{
    return deployment.Url(key, {}, { QStringLiteral("ws"), QStringLiteral("wss") });
}

int ConnectTimeoutMs(const platform::Deployment &deployment)
{
    return deployment.Integer(ServicesTexts::RealtimeConnectTimeoutSetting,
                              ServicesTexts::RealtimeDefaultConnectTimeoutMs, 1);
}

// The socket's limit is a 64-bit number. It is capped at the largest int before the cast, so
// narrowing it cannot overflow.
int MaxMessageBytes(const platform::Deployment &deployment)
{
    // Up to what the socket itself can take.
    const int most = static_cast<int>(
        std::min<quint64>(QWebSocket::maxIncomingMessageSize(), std::numeric_limits<int>::max()));
    return deployment.Integer(ServicesTexts::RealtimeMaxMessageBytesSetting,
                              ServicesTexts::RealtimeDefaultMaxMessageBytes,
                              ServicesTexts::RealtimeMinMaxMessageBytes, most);
}

// The user list's look: white in both themes, as the chat panel is, and dark text.
const QString UserViewStyle = QStringLiteral(
    "QListView { background-color: white; color: black; border: none; }"
    // Every row with a background of its own, so that plain and selected rows are drawn alike.
    "QListView::item { padding: 3px 10px; background-color: transparent; }"
    "QListView::item:selected { background-color: #d6e4fa; color: black; }");
const QString UsersLeftOutStyle =
    QStringLiteral("QLabel { color: #505050; font-style: italic; padding: 4px 10px; }");

} // namespace

// The user model belongs to the client and not to a view, so the list's contents outlast the
// replacement of the controls.
RealtimeClient::RealtimeClient(QObject *parent)
    : QObject(parent)
    , userModel(new realtime::UserListModel(this))
{
}

RealtimeClient::~RealtimeClient()
{
    // Runs while the child objects still exist. Disconnect takes the connection out of the
    // client's children, so it is not deleted with them and can finish its close handshake.
    Disconnect();
}

RealtimeClient *RealtimeClient::Instance()
{
    // The user-interface thread only, as every caller is; hence no lock.
    static QPointer<RealtimeClient> instance;
    // The application object owns the client. The guarded pointer turns null when the client is
    // destroyed, so a later call makes a new one and does not return a dangling pointer.
    if (!instance) {
        instance = new RealtimeClient(QCoreApplication::instance());
    }
    return instance;
}

void RealtimeClient::SetControls(const ChatControls &controls)
{
    userList = controls.UserList;
    conversationPanel = controls.ConversationPanel;
    partnerLabel = controls.PartnerLabel;
    newMessageIndicator = controls.NewMessageIndicator;
    chatTitleLabel = controls.ChatTitleLabel;
    messageEntry = controls.MessageEntry;
    sendLabel = controls.SendLabel;
    if (partnerLabel) {
        // The partner's name comes from the server; it is a name, never markup.
        partnerLabel->setTextFormat(Qt::PlainText);
    }
    // Comes after the fields are set, because MakeViews compares the parents of the present views
    // with the new controls.
    MakeViews();
}

void RealtimeClient::MakeViews()
{
    // Views made for controls that have been replaced go; the new controls get their own.
    if (userView && userView->parentWidget() != userList) {
        // Deleting the widgets clears the guarded pointers, and the tests for a missing view
        // further down rely on that to build new ones.
        delete userView.data();
        delete usersLeftOutNote.data();
    }
    if (conversationView && conversationView->parentWidget() != conversationPanel) {
        delete conversationView.data();
    }

    if (userList && !userView) {
        auto *view = new QListView(userList);
        view->setObjectName(ServicesTexts::UserListViewName);
        view->setModel(userModel);
        view->setStyleSheet(UserViewStyle);
        view->setFrameShape(QFrame::NoFrame);
        // Lets the view measure one row and use that height for the rest, which keeps a long user
        // list cheap to lay out.
        view->setUniformItemSizes(true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setTextElideMode(Qt::ElideRight);
        view->setCursor(Qt::PointingHandCursor);
        // A tap opens the user's conversation, and so does Return on the selected user (or a
        // double click, or a single one where the desktop activates items so).
        const auto open = [this](const QModelIndex &index) {
            if (index.isValid()) {
                OpenConversation(userModel->Name(index.row()));
            }
        };
        // Where a single click also activates, `open` runs twice for it. The second run finds the
        // conversation's model already set and does not reset the view.
        connect(view, &QListView::clicked, this, open);
        connect(view, &QListView::activated, this, open);
        auto *note = new QLabel(userList);
        note->setObjectName(ServicesTexts::UserListNoteName);
        note->setStyleSheet(UsersLeftOutStyle);
        note->setWordWrap(true);
        // Uses the count kept from the last ShowUsers, so a note made after a list arrived still
        // shows the right number.
        note->setVisible(usersLeftOut > 0);
        note->setText(ServicesTexts::UsersLeftOutNote.arg(usersLeftOut));
        QBoxLayout *stack = StackOf(userList, 0);
        // The stretch of 1 gives the list the free height; the note below it takes just what its
        // text needs.
        stack->addWidget(view, 1);
        stack->addWidget(note);
        userView = view;
        usersLeftOutNote = note;
    }
    if (conversationPanel && !conversationView) {
        // The view has no model until OpenConversation gives it a partner's log.
        auto *view = new ConversationView(conversationPanel);
        StackOf(conversationPanel, 10)->addWidget(view, 1);
        conversationView = view;
    }
}

ChatControls RealtimeClient::Controls() const
{
    return { userList,       conversationPanel, partnerLabel, newMessageIndicator,
             chatTitleLabel, messageEntry,      sendLabel };
}

QUrl RealtimeClient::ServerAddress()
{
    const QString key = brenlow::BackOfficeConfig::Shared().UseSecondSocketHost
        ? ServicesTexts::RealtimeSecondHostSetting
        : ServicesTexts::RealtimeFirstHostSetting;
    return ChatServerAddress(platform::Deployment::Instance(), key);
}

QList<platform::DeploymentKey> RealtimeClient::DeploymentKeys()
{
    return { { ServicesTexts::RealtimeFirstHostSetting },
             { ServicesTexts::RealtimeSecondHostSetting },
             { ServicesTexts::RealtimeConnectTimeoutSetting },
             { ServicesTexts::RealtimeMaxMessageBytesSetting } };
}

// The values are dropped; the reads are the point, made through the same helpers as in
// ConnectAsync so that both apply the same rules. Both hosts are read here, whichever one is
// selected.
void RealtimeClient::CheckDeployment(const platform::Deployment &deployment)
{
    ChatServerAddress(deployment, ServicesTexts::RealtimeFirstHostSetting);
    ChatServerAddress(deployment, ServicesTexts::RealtimeSecondHostSetting);
    ConnectTimeoutMs(deployment);
    MaxMessageBytes(deployment);
}

// The result is a text for the user: ConnectedText on success, otherwise the reason for the
// failure. An open connection is kept and answers at once.
QCoro::Task<QString> RealtimeClient::ConnectAsync()
{
    if (connection && connection->IsOpen()) {
        co_return ServicesTexts::ConnectedText;
    }
    QPointer self(this);
    if (connection && connection->IsConnecting()) {
        // A second caller makes no socket of its own: it waits on the connection that is already
        // opening and reports that outcome. The local pointer is used because the member may
        // change during the wait.
        QPointer<RealtimeConnection> running = connection;
        const QString failure = co_await running->Open({}, 0);
        co_return failure.isEmpty() ? ServicesTexts::ConnectedText : failure;
    }

    QUrl address;
    int timeoutMs = ServicesTexts::RealtimeDefaultConnectTimeoutMs;
    int maxMessageBytes = ServicesTexts::RealtimeDefaultMaxMessageBytes;
    // Reading the settings can throw. The error's text then becomes the result and the state goes
    // to offline, so the caller sees it like a failed connect.
    try {
        address = ServerAddress();
        timeoutMs = ConnectTimeoutMs(platform::Deployment::Instance());
        maxMessageBytes = MaxMessageBytes(platform::Deployment::Instance());
    } catch (const std::exception &error) {
        co_return Failed(QString::fromUtf8(error.what()));
    }
    if (address.isEmpty()) {
        co_return Failed(ServicesTexts::ChatNoAddressText);
    }

    // A socket that is no longer open is of no use: its loop, if any, has ended or ends now.
    if (connection) {
        // Deleted later and not at once, since this may run while one of the connection's own
        // signals or its receive loop is still active.
        connection->deleteLater();
    }
    auto *fresh = new RealtimeConnection(this);
    fresh->SetIncomingLimit(maxMessageBytes);
    connection = fresh;
    // The handler carries the connection it was made for, so OnConnectionClosed can tell a late
    // signal of a replaced connection from one of the current connection.
    connect(fresh, &RealtimeConnection::Closed, this, [this, fresh] { OnConnectionClosed(fresh); });
    connect(fresh, &RealtimeConnection::Written, this, [this, fresh] {
        // Once the current connection reports its data written, the pending messages no longer
        // count as at risk, and a later close leaves them marked as delivered. A replaced
        // connection must not empty the list of its successor.
        if (fresh == connection) {
            pendingSends.clear();
        }
    });
    SetState(ConnectionState::Connecting);

    QPointer<RealtimeConnection> opening = fresh;
    const QString failure = co_await fresh->Open(address, timeoutMs);
    // The client may have been destroyed during the wait, so this test comes before any member is
    // read and the result is built from locals alone.
    if (!self) {
        co_return failure.isEmpty() ? ServicesTexts::ConnectedText : failure;
    }
    if (opening != connection) {
        // Disconnect or a newer connect replaced this one while it was opening.
        co_return failure.isEmpty() ? ServicesTexts::ChatConnectionLostText : failure;
    }
    if (!failure.isEmpty() || !connection->IsOpen()) {
        co_return Failed(failure.isEmpty() ? ServicesTexts::ChatConnectionLostText : failure);
    }
    // Cleared on success, because OnConnectionClosed records a reason only when none is there. A
    // leftover failure would hide why this connection ended.
    lastFailure.clear();
    SetState(ConnectionState::Online);
    co_return ServicesTexts::ConnectedText;
}

// Replaces any reason OnConnectionClosed noted while the socket was opening, as the one from the
// attempt itself is more exact. The text is stored before the state changes, and returned so that
// callers can pass it straight on.
QString RealtimeClient::Failed(const QString &failure)
{
    lastFailure = failure;
    SetState(ConnectionState::Offline);
    return failure;
}

// A message without a recipient is sent if the connection is open and leaves no entry. One with a
// recipient but blank text is dropped. Any other is logged even when offline, so the user sees it
// with its "not delivered" note.
void RealtimeClient::Send(const QString &message)
{
    const std::optional<realtime::SentMessage> sent = realtime::ReadSent(message);
    if (!sent) {
        // A caller's mistake, not the user's: the message is never built from typed text.
        qCWarning(lcRealtime) << "A message that is not a chat message object was not sent.";
        return;
    }
    const bool open = IsOpen();
    if (!sent->To) {
        if (open) {
            connection->Socket().sendTextMessage(message);
        }
        return;
    }
    if (sent->Text.trimmed().isEmpty()) {
        return;
    }

    // An own message starts as not delivered and stays so when there is no open connection.
    ChatEntry entry { sent->Text, true, false };
    if (open) {
        const qint64 written = connection->Socket().sendTextMessage(message);
        // The socket counts bytes, not characters, hence the comparison with the UTF-8 size: "é"
        // is one character but two bytes, so a return of 1 would count as not delivered.
        entry.Delivered = written >= message.toUtf8().size();
    }
    ConversationModel *log = LogFor(realtime::ConversationKey(*sent->To));
    const qint64 sequence = log->Append(entry);
    if (entry.Delivered) {
        // Being accepted by the socket only means being buffered. The entry is remembered by its
        // sequence number so that OnConnectionClosed can take the delivered mark back.
        pendingSends.append({ log, sequence });
    }
}

// Must be called after each successful connect, as ConnectAsync does not do it. The flag sits on
// the connection, so a second call starts no second loop for it, while a new connection gets its
// own.
void RealtimeClient::StartReceiving()
{
    if (!connection || !connection->IsOpen() || connection->Receiving) {
        return;
    }
    platform::Fire(this, &RealtimeClient::ReceiveLoop, QPointer(connection));
}

// Handles messages in order of arrival. Client and connection can both go away during a wait, so
// each wait is followed by `continue`, which repeats the loop's test before either is used.
QCoro::Task<> RealtimeClient::ReceiveLoop(QPointer<RealtimeConnection> source)
{
    QPointer self(this);
    source->Receiving = true;
    // What arrived before the socket closed is still handled.
    int handled = 0;
    while (self && source && (source->HasMessage() || source->IsOpen())) {
        if (!source->HasMessage()) {
            // Waiting lets the event loop run, so a new slice starts from zero.
            handled = 0;
            co_await source->WaitForActivity();
            continue;
        }
        // After 100 messages in a row the loop yields once; the 101st is taken after the test
        // above has been made again.
        if (handled == ReceiveSliceSize) {
            handled = 0;
            co_await platform::Delay(0);
            continue;
        }
        ++handled;
        HandleReceived(source->TakeMessage());
    }
    // The flag belongs to the connection, so it is reset even if the client is gone by now.
    if (source) {
        source->Receiving = false;
    }
}

void RealtimeClient::Disconnect()
{
    if (!connection) {
        return;
    }
    // The member is cleared first, so code reached from the steps below already finds no
    // connection.
    RealtimeConnection *closing = connection;
    connection = nullptr;
    // From here the connection is on its own: it goes once the close handshake is done.
    closing->disconnect(this);
    // Without a parent the connection survives the client's destruction, which the destructor
    // depends on.
    closing->setParent(nullptr);
    closing->CloseNormally(ServicesTexts::CloseReason);
    // The close frame is flushed behind what is still buffered, so those messages go out.
    pendingSends.clear();
    // The signal handlers were cut off above, so the clean-up is called by hand. Null stands for a
    // close that was asked for: it passes the test for stale connections and records no failure.
    OnConnectionClosed(nullptr);
}

QCoro::Task<> RealtimeClient::DisconnectAsync(int timeoutMs)
{
    // The connection outlives the client's hold on it until its close is done (or it gives up).
    QPointer<RealtimeConnection> closing = connection;
    // The connection was copied beforehand because this call clears the member. No member is used
    // after the wait below, so the client may be destroyed meanwhile.
    Disconnect();
    if (closing) {
        co_await closing->WaitUntilClosed(timeoutMs);
    }
}

// Clean-up shared by a dropped connection and a wanted disconnect. The pending list is emptied
// before it is walked, so changes made to it in the meantime do not disturb the loop.
void RealtimeClient::OnConnectionClosed(RealtimeConnection *closed)
{
    if (closed && closed != connection) {
        return;
    }
    // An own message still in the buffer when the socket closed never reached the server.
    for (const PendingSend &pending : std::exchange(pendingSends, {})) {
        // The log may be gone by now, since LogFor drops a quiet conversation when there are too
        // many.
        if (pending.Log) {
            pending.Log->SetDelivered(pending.Sequence, false);
        }
    }
    // An earlier reason is kept, and a close through Disconnect sets none.
    if (closed && lastFailure.isEmpty()) {
        lastFailure = closed->ClosedAsTooBig()
            ? ServicesTexts::ChatMessageTooLargeText.arg(closed->IncomingLimit())
            : ServicesTexts::ChatConnectionDroppedText;
    }
    // Without a connection nobody can be reached: an old list would only offer them.
    ShowUsers({}, 0);
    SetState(ConnectionState::Offline);
}

void RealtimeClient::HandleReceived(const QString &raw)
{
    QString text = raw;
    text.remove(ServicesTexts::StripText);
    if (text.isEmpty()) {
        return;
    }
    realtime::ReceivedMessage message;
    try {
        message = realtime::ReadReceived(text);
    } catch (const realtime::MessageFormatError &error) {
        // A message that cannot be read is reported and skipped; the receive loop goes on with the
        // next one.
        Q_EMIT MessageSkipped(QString::fromUtf8(error.what()));
        return;
    }
    switch (message.MessageKind) {
    case realtime::ReceivedMessage::Kind::UserList:
        // The list is updated before the signal, so a slot that looks at the model finds the new
        // users.
        ShowUsers(message.Users, message.UsersLeftOut);
        Q_EMIT UserListReceived(message.Users);
        break;
    case realtime::ReceivedMessage::Kind::ServerNotice:
        break;
    case realtime::ReceivedMessage::Kind::Conversation:
        HandleConversationMessage(message.Sender, message.Text);
        break;
    }
}

// Shows a user list given as text, without a connection. Text of another kind or in a bad format
// returns false and leaves the present list alone. Unlike HandleReceived, it emits no signal.
bool RealtimeClient::ShowUserList(const QString &text)
{
    QString stripped = text;
    stripped.remove(ServicesTexts::StripText);
    try {
        const realtime::ReceivedMessage message = realtime::ReadReceived(stripped);
        if (message.MessageKind != realtime::ReceivedMessage::Kind::UserList) {
            return false;
        }
        ShowUsers(message.Users, message.UsersLeftOut);
        return true;
    } catch (const realtime::MessageFormatError &) {
        return false;
    }
}

void RealtimeClient::ShowUsers(const QStringList &users, qsizetype leftOut)
{
    userModel->SetUsers(users);
    usersLeftOut = leftOut;
    if (usersLeftOutNote) {
        usersLeftOutNote->setText(ServicesTexts::UsersLeftOutNote.arg(leftOut));
        usersLeftOutNote->setVisible(leftOut > 0);
    }
}

void RealtimeClient::OpenConversation(const QString &userName)
{
    const QString name = WithoutMarker(userName);
    userModel->MarkRead(name);
    if (partnerLabel) {
        // The label is also state: IsOpenConversation reads its text to learn whose conversation
        // is showing.
        partnerLabel->setText(name);
    }
    if (conversationPanel) {
        conversationPanel->show();
    }
    if (conversationView) {
        // Makes an empty log for a partner without messages and counts as activity for an existing
        // one.
        ConversationModel *log = LogFor(realtime::ConversationKey(name));
        // Setting the same model again would scroll to the end and lose the place of a user
        // reading further up.
        if (conversationView->model() != log) {
            conversationView->setModel(log);
        }
    }
    // Who chose the partner from the list types next: the focus goes with them to the entry
    // rather than to whatever follows the hidden list.
    const bool listHadFocus = userList && userList->isAncestorOf(QApplication::focusWidget());
    if (userList) {
        userList->hide();
    }
    if (messageEntry) {
        messageEntry->show();
        if (listHadFocus) {
            messageEntry->setFocus(Qt::OtherFocusReason);
        }
    }
    if (sendLabel) {
        sendLabel->show();
    }
}

// Detaches the log from the view but keeps it, so reopening shows it again. With no view on it, it
// can be dropped like the others. The panel and the partner label are not changed here.
void RealtimeClient::CloseConversation()
{
    if (conversationView) {
        conversationView->setModel(nullptr);
    }
}

void RealtimeClient::HandleConversationMessage(const QString &sender, const QString &text)
{
    const QString key = realtime::ConversationKey(sender);
    LogFor(key)->Append({ text, false, true });
    // Settled before the signal: a slot that opens this conversation does not change whether the
    // message counts as unread.
    const bool open = IsOpenConversation(key);
    Q_EMIT ConversationMessageReceived(sender, text);
    DrawAttention(sender, open);
}

void RealtimeClient::DrawAttention(const QString &sender, bool conversationOpen)
{
    // One round of flashing at a time: messages that arrive during it start no further round.
    if (!flashing) {
        platform::Fire(this, &RealtimeClient::FlashWindows);
    }
    // The unread mark is for conversations out of sight; the two labels below blink in either
    // case.
    if (!conversationOpen) {
        userModel->MarkUnread(sender, realtime::LabelBlinkSteps);
    }
    LabelBlinker::Start(newMessageIndicator, LabelBlinker::Mode::FontSize);
    LabelBlinker::Start(chatTitleLabel, LabelBlinker::Mode::TextColour);
}

QCoro::Task<> RealtimeClient::FlashWindows()
{
    QPointer self(this);
    flashing = true;
    co_await realtime::FlashOpenWindows();
    // The flag is a member, so it is reset only if the client outlived the flashing.
    if (self) {
        flashing = false;
    }
}

// isHidden tells whether the panel itself was hidden, so a panel in a minimised window still
// counts as open. The label's name goes through ConversationKey because `key` was made that way.
bool RealtimeClient::IsOpenConversation(const QString &key) const
{
    return conversationPanel && !conversationPanel->isHidden() && partnerLabel
        && !partnerLabel->text().isEmpty()
        && realtime::ConversationKey(partnerLabel->text()) == key;
}

// Expects a key from ConversationKey. The returned log stays owned here and may be deleted by a
// later call that needs room, so it should not be held without a guard.
ConversationModel *RealtimeClient::LogFor(const QString &key)
{
    auto found = conversations.find(key);
    if (found == conversations.end()) {
        if (conversations.size() >= ConversationLimit) {
            // Makes room before inserting, so that the new log cannot be picked as the quietest
            // one itself.
            DropQuietestConversation();
        }
        found = conversations.insert(
            key, { new ConversationModel(realtime::ConversationHistoryLimit, this) });
    }
    // A counter in place of a time: every call gets a higher number, so two logs do not tie.
    found->LastActive = ++activityClock;
    return found->Model;
}

// Drops the log with the lowest activity number, passing over the one on screen because the view
// still draws from it. With numbers 5, 2 and 9 and the 2 on screen, the 5 goes. If there is no
// other log, nothing is dropped.
void RealtimeClient::DropQuietestConversation()
{
    const QAbstractItemModel *shown = conversationView ? conversationView->model() : nullptr;
    auto quietest = conversations.end();
    for (auto it = conversations.begin(); it != conversations.end(); ++it) {
        if (it->Model != shown
            && (quietest == conversations.end() || it->LastActive < quietest->LastActive)) {
            quietest = it;
        }
    }
    if (quietest != conversations.end()) {
        // The model goes first, as the entry that points to it is gone after the erase.
        delete quietest->Model;
        conversations.erase(quietest);
    }
}

void RealtimeClient::SetState(ConnectionState newState)
{
    if (state == newState) {
        return;
    }
    // Stored before the signal, so slots that ask for the state get the new one. Setting the same
    // state again emits nothing.
    state = newState;
    Q_EMIT ConnectionStateChanged(state);
}

bool RealtimeClient::IsOpen() const
{
    return connection && connection->IsOpen();
}

bool RealtimeClient::IsReceiving() const
{
    return connection && connection->Receiving;
}

// Looks up without LogFor, so asking neither creates a log nor counts as activity. An unknown user
// gives an empty list.
QList<ChatEntry> RealtimeClient::Conversation(const QString &userName) const
{
    const auto found = conversations.constFind(realtime::ConversationKey(userName));
    return found == conversations.cend() ? QList<ChatEntry>() : found->Model->Entries();
}

// Null until SetControls has been given a user list to put the view in.
QListView *RealtimeClient::UserView() const
{
    return userView;
}

ConversationView *RealtimeClient::ConversationListView() const
{
    return conversationView;
}
