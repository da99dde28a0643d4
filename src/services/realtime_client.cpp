#include "realtime_client.h"

#include "realtime_attention.h"
#include "realtime_bubble.h"
#include "realtime_connection.h"
#include "realtime_messages.h"
#include "services_texts.h"

#include "brenlow/back_office_settings.h"
#include "platform/deployment.h"
#include "platform/events.h"
#include "platform/handler.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcRealtime, "backdesk.realtime")

using realtime::LabelBlinker;
using realtime::RealtimeConnection;

QString WithoutMarker(const QString &text)
{
    QString plain = text;
    return plain.remove(ServicesTexts::UnreadMarker);
}

QBoxLayout *StackOf(QWidget *container, int margin)
{
    if (auto *box = qobject_cast<QBoxLayout *>(container->layout())) {
        return box;
    }
    QLayout *other = container->layout();
    if (!other) {
        auto *stack = new QVBoxLayout(container);
        stack->setContentsMargins(margin, margin, margin, margin);
        stack->setAlignment(Qt::AlignTop);
        return stack;
    }
    // A layout of another kind (a grid) is not ours to replace: the stack goes into it as one
    // widget, made once.
    const QString name = QStringLiteral("RealtimeStack");
    auto *inner = container->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    if (!inner) {
        inner = new QWidget;
        inner->setObjectName(name);
        auto *stack = new QVBoxLayout(inner);
        stack->setContentsMargins(margin, margin, margin, margin);
        stack->setAlignment(Qt::AlignTop);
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

} // namespace

RealtimeClient::RealtimeClient(QObject *parent)
    : QObject(parent)
{
}

RealtimeClient::~RealtimeClient()
{
    Disconnect();
}

RealtimeClient *RealtimeClient::Instance()
{
    // The user-interface thread only, as every caller is; hence no lock.
    static QPointer<RealtimeClient> instance;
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
             { ServicesTexts::RealtimeConnectTimeoutSetting } };
}

void RealtimeClient::CheckDeployment(const platform::Deployment &deployment)
{
    ChatServerAddress(deployment, ServicesTexts::RealtimeFirstHostSetting);
    ChatServerAddress(deployment, ServicesTexts::RealtimeSecondHostSetting);
    ConnectTimeoutMs(deployment);
}

QCoro::Task<QString> RealtimeClient::ConnectAsync()
{
    if (connection && connection->IsOpen()) {
        co_return ServicesTexts::ConnectedText;
    }
    QPointer self(this);
    if (connection && connection->IsConnecting()) {
        QPointer<RealtimeConnection> running = connection;
        const QString failure = co_await running->Open({}, 0);
        co_return failure.isEmpty() ? ServicesTexts::ConnectedText : failure;
    }

    QUrl address;
    int timeoutMs = ServicesTexts::RealtimeDefaultConnectTimeoutMs;
    try {
        address = ServerAddress();
        timeoutMs = ConnectTimeoutMs(platform::Deployment::Instance());
    } catch (const std::exception &error) {
        co_return Failed(QString::fromUtf8(error.what()));
    }
    if (address.isEmpty()) {
        co_return Failed(ServicesTexts::ChatNoAddressText);
    }

    // A socket that is no longer open is of no use: its loop, if any, has ended or ends now.
    if (connection) {
        connection->deleteLater();
    }
    auto *fresh = new RealtimeConnection(this);
    connection = fresh;
    connect(fresh, &RealtimeConnection::Closed, this, [this, fresh] { OnConnectionClosed(fresh); });
    connect(fresh, &RealtimeConnection::Written, this, [this, fresh] {
        if (fresh == connection) {
            pendingSends.clear();
        }
    });
    SetState(ConnectionState::Connecting);

    QPointer<RealtimeConnection> opening = fresh;
    const QString failure = co_await fresh->Open(address, timeoutMs);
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
    lastFailure.clear();
    SetState(ConnectionState::Online);
    co_return ServicesTexts::ConnectedText;
}

QString RealtimeClient::Failed(const QString &failure)
{
    lastFailure = failure;
    SetState(ConnectionState::Offline);
    return failure;
}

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

    ChatEntry entry { sent->Text, true, false };
    if (open) {
        const qint64 written = connection->Socket().sendTextMessage(message);
        entry.Delivered = written >= message.toUtf8().size();
    }
    const QString key = realtime::ConversationKey(*sent->To);
    QList<ChatEntry> &log = conversations[key];
    log.append(entry);
    ChatBubble *bubble = IsOpenConversation(key) ? AddBubble(entry) : nullptr;
    if (entry.Delivered) {
        pendingSends.append({ key, static_cast<int>(log.size() - 1), bubble });
    }
}

void RealtimeClient::StartReceiving()
{
    if (!connection || !connection->IsOpen() || connection->Receiving) {
        return;
    }
    platform::Fire(this, &RealtimeClient::ReceiveLoop, QPointer(connection));
}

QCoro::Task<> RealtimeClient::ReceiveLoop(QPointer<RealtimeConnection> source)
{
    QPointer self(this);
    source->Receiving = true;
    // What arrived before the socket closed is still handled.
    while (self && source && (source->HasMessage() || source->IsOpen())) {
        if (!source->HasMessage()) {
            co_await source->WaitForActivity();
            continue;
        }
        HandleReceived(source->TakeMessage());
    }
    if (source) {
        source->Receiving = false;
    }
}

void RealtimeClient::Disconnect()
{
    if (!connection) {
        return;
    }
    RealtimeConnection *closing = connection;
    connection = nullptr;
    // From here the connection is on its own: it goes once the close handshake is done.
    closing->disconnect(this);
    closing->setParent(nullptr);
    closing->CloseNormally(ServicesTexts::CloseReason);
    // The close frame is flushed behind what is still buffered, so those messages go out.
    pendingSends.clear();
    OnConnectionClosed(nullptr);
}

QCoro::Task<> RealtimeClient::DisconnectAsync(int timeoutMs)
{
    // The connection outlives the client's hold on it until its close is done (or it gives up).
    QPointer<RealtimeConnection> closing = connection;
    Disconnect();
    if (closing) {
        co_await closing->WaitUntilClosed(timeoutMs);
    }
}

void RealtimeClient::OnConnectionClosed(RealtimeConnection *closed)
{
    if (closed && closed != connection) {
        return;
    }
    // An own message still in the buffer when the socket closed never reached the server.
    for (const PendingSend &pending : std::exchange(pendingSends, {})) {
        auto found = conversations.find(pending.Key);
        if (found != conversations.end() && pending.Index < found->size()) {
            (*found)[pending.Index].Delivered = false;
        }
        if (pending.Bubble) {
            pending.Bubble->SetDelivered(false);
        }
    }
    if (closed && lastFailure.isEmpty()) {
        lastFailure = ServicesTexts::ChatOfflineText;
    }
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
        Q_EMIT MessageSkipped(QString::fromUtf8(error.what()));
        return;
    }
    switch (message.MessageKind) {
    case realtime::ReceivedMessage::Kind::UserList:
        BuildUserLabels(message.Users);
        Q_EMIT UserListReceived(message.Users);
        break;
    case realtime::ReceivedMessage::Kind::ServerNotice:
        break;
    case realtime::ReceivedMessage::Kind::Conversation:
        HandleConversationMessage(message.Sender, message.Text);
        break;
    }
}

bool RealtimeClient::ShowUserList(const QString &text)
{
    QString stripped = text;
    stripped.remove(ServicesTexts::StripText);
    try {
        const realtime::ReceivedMessage message = realtime::ReadReceived(stripped);
        if (message.MessageKind != realtime::ReceivedMessage::Kind::UserList) {
            return false;
        }
        BuildUserLabels(message.Users);
        return true;
    } catch (const realtime::MessageFormatError &) {
        return false;
    }
}

void RealtimeClient::BuildUserLabels(const QStringList &users)
{
    userLabels.clear();
    delete userStack.data();
    if (!userList) {
        return;
    }
    auto *stack = new QWidget;
    stack->setObjectName(QStringLiteral("UserStack"));
    auto *layout = new QVBoxLayout(stack);
    layout->setContentsMargins(10, 10, 10, 10);
    for (const QString &user : users) {
        auto *label = new QLabel(user, stack);
        label->setObjectName(ServicesTexts::UserLabelName);
        label->setTextFormat(Qt::PlainText);
        label->setCursor(Qt::PointingHandCursor);
        layout->addWidget(label);
        QPointer<RealtimeClient> self(this);
        QPointer<QLabel> tapped(label);
        platform::OnTapped(label, label, [self, tapped] {
            if (self && tapped) {
                self->OpenConversation(tapped);
            }
        });
        userLabels.append(label);
    }
    StackOf(userList, 0)->addWidget(stack);
    userStack = stack;
}

void RealtimeClient::OpenConversation(QLabel *userLabel)
{
    if (!userLabel) {
        return;
    }
    const QString name = WithoutMarker(userLabel->text());
    userLabel->setText(name);
    LabelBlinker::Stop(userLabel, LabelBlinker::Mode::TextColour);
    if (partnerLabel) {
        partnerLabel->setText(name);
    }
    ClearPanel();
    if (conversationPanel) {
        conversationPanel->show();
    }
    for (const ChatEntry &entry : conversations.value(realtime::ConversationKey(name))) {
        AddBubble(entry);
    }
    if (userList) {
        userList->hide();
    }
    if (messageEntry) {
        messageEntry->show();
    }
    if (sendLabel) {
        sendLabel->show();
    }
}

void RealtimeClient::HandleConversationMessage(const QString &sender, const QString &text)
{
    const QString key = realtime::ConversationKey(sender);
    const ChatEntry entry { text, false, true };
    conversations[key].append(entry);
    const bool open = IsOpenConversation(key);
    if (open) {
        AddBubble(entry);
    }
    Q_EMIT ConversationMessageReceived(sender, text);
    DrawAttention(sender, open);
}

void RealtimeClient::DrawAttention(const QString &sender, bool conversationOpen)
{
    if (!flashing) {
        platform::Fire(this, &RealtimeClient::FlashWindows);
    }
    if (!conversationOpen) {
        for (const QPointer<QLabel> &label : std::as_const(userLabels)) {
            if (label && WithoutMarker(label->text()) == sender) {
                label->setText(sender + ServicesTexts::UnreadMarker);
                LabelBlinker::Start(label, LabelBlinker::Mode::TextColour);
            }
        }
    }
    LabelBlinker::Start(newMessageIndicator, LabelBlinker::Mode::FontSize);
    LabelBlinker::Start(chatTitleLabel, LabelBlinker::Mode::TextColour);
}

QCoro::Task<> RealtimeClient::FlashWindows()
{
    QPointer self(this);
    flashing = true;
    co_await realtime::FlashOpenWindows();
    if (self) {
        flashing = false;
    }
}

bool RealtimeClient::IsOpenConversation(const QString &key) const
{
    return conversationPanel && !conversationPanel->isHidden() && partnerLabel
        && !partnerLabel->text().isEmpty()
        && realtime::ConversationKey(partnerLabel->text()) == key;
}

ChatBubble *RealtimeClient::AddBubble(const ChatEntry &entry)
{
    if (!conversationPanel) {
        return nullptr;
    }
    auto *bubble = new ChatBubble(entry.Text, entry.Own);
    bubble->SetDelivered(entry.Delivered);
    StackOf(conversationPanel, 10)->addWidget(bubble);
    return bubble;
}

void RealtimeClient::ClearPanel()
{
    if (!conversationPanel) {
        return;
    }
    const auto bubbles = conversationPanel->findChildren<ChatBubble *>();
    for (ChatBubble *bubble : bubbles) {
        delete bubble;
    }
}

void RealtimeClient::SetState(ConnectionState newState)
{
    if (state == newState) {
        return;
    }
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

QList<ChatEntry> RealtimeClient::Conversation(const QString &userName) const
{
    return conversations.value(realtime::ConversationKey(userName));
}

QList<QLabel *> RealtimeClient::UserLabels() const
{
    QList<QLabel *> labels;
    for (const QPointer<QLabel> &label : userLabels) {
        if (label) {
            labels.append(label);
        }
    }
    return labels;
}
