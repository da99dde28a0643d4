/*
 * Turns the signals of one QWebSocket into outcomes that coroutines can await. A caller queues a
 * completion in one of three lists (open, activity, close), and the socket's signal handlers, a
 * timer or the destructor complete it. Received texts go into the inbox before the waiters are
 * woken, so a resumed loop finds them there. An instance opens first, receives next, and after
 * CloseNormally deletes itself.
 */
#include "realtime_connection.h"

#include "services_texts.h"

#include <algorithm>

namespace realtime {

namespace {

// Long enough for the close frame to reach a server on a slow line; short enough that nothing
// lingers once the window that closed the chat has gone.
constexpr int CloseGraceMs = 3000;

} // namespace

RealtimeConnection::RealtimeConnection(QObject *parent)
    : QObject(parent)
{
    // As a member, the socket is destroyed, and so leaves the child list, before the QObject base
    // deletes its children.
    socket.setParent(this);
    socket.setOutgoingFrameSize(FrameSize);
    openTimer.setSingleShot(true);

    connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        inbox.enqueue(text);
        Wake();
    });
    // The receive loop does not look at the message type, so binary messages are read as UTF-8.
    connect(&socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &bytes) {
        inbox.enqueue(QString::fromUtf8(bytes));
        Wake();
    });
    connect(&socket, &QWebSocket::connected, this, [this] { FinishOpen({}); });
    // Qt 6.4 names the signal after the getter, hence the overload.
    connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError) { FinishOpen(socket.errorString()); });
    connect(&socket, &QWebSocket::disconnected, this, [this] {
        // Does nothing unless an open is still running. Closed goes out before Wake, so its
        // handlers have run before the activity waiters are completed.
        FinishOpen(ServicesTexts::ChatConnectionLostText);
        WakeCloseWaiters();
        Q_EMIT Closed();
        Wake();
    });
    connect(&socket, &QWebSocket::bytesWritten, this, [this] { Q_EMIT Written(); });
    connect(&openTimer, &QTimer::timeout, this, [this] {
        // The outcome is settled before the abort, so that signals the abort causes cannot replace
        // the timeout text.
        FinishOpen(ServicesTexts::ChatConnectTimeoutText);
        socket.abort();
    });
}

RealtimeConnection::~RealtimeConnection()
{
    // Whoever waits must resume and find the connection gone rather than wait for ever.
    FinishOpen(ServicesTexts::ChatConnectionLostText);
    WakeCloseWaiters();
    Wake();
}

void RealtimeConnection::SetIncomingLimit(qint64 bytes)
{
    // Clamped before the cast: -1 would otherwise become the largest quint64 and lift the limit.
    const auto limit = static_cast<quint64>(std::max<qint64>(1, bytes));
    socket.setMaxAllowedIncomingMessageSize(limit);
    socket.setMaxAllowedIncomingFrameSize(limit);
}

qint64 RealtimeConnection::IncomingLimit() const
{
    return static_cast<qint64>(socket.maxAllowedIncomingMessageSize());
}

bool RealtimeConnection::ClosedAsTooBig() const
{
    return socket.closeCode() == QWebSocketProtocol::CloseCodeTooMuchData;
}

QCoro::Task<QString> RealtimeConnection::Open(QUrl address, int timeoutMs)
{
    platform::Completion<QString> done;
    // Queued before the socket opens, so even an immediate failure finds this waiter. A caller
    // joining a running open has its own address and timeout ignored.
    openWaiters.append(done);
    if (!opening) {
        opening = true;
        openTimer.start(timeoutMs);
        socket.open(address);
    }
    co_return co_await done;
}

void RealtimeConnection::FinishOpen(const QString &failure)
{
    if (!opening) {
        return;
    }
    // Cleared, like the list, before anyone is completed, so that a resumed caller can start a new
    // open.
    opening = false;
    openTimer.stop();
    for (const platform::Completion<QString> &waiter : std::exchange(openWaiters, {})) {
        waiter.Complete(failure);
    }
}

QCoro::Task<> RealtimeConnection::WaitForActivity()
{
    platform::Completion<> activity;
    activityWaiters.append(activity);
    co_await activity;
}

void RealtimeConnection::Wake()
{
    for (const platform::Completion<> &waiter : std::exchange(activityWaiters, {})) {
        waiter.Complete();
    }
}

QCoro::Task<> RealtimeConnection::WaitUntilClosed(int timeoutMs)
{
    if (socket.state() == QAbstractSocket::UnconnectedState) {
        co_return;
    }
    platform::Completion<> closed;
    closeWaiters.append(closed);
    // The timer completes the same completion as a close would; it neither closes the socket nor
    // tells the caller which came first.
    QTimer::singleShot(timeoutMs, this, [closed] { closed.Complete(); });
    co_await closed;
}

void RealtimeConnection::WakeCloseWaiters()
{
    for (const platform::Completion<> &waiter : std::exchange(closeWaiters, {})) {
        waiter.Complete();
    }
}

void RealtimeConnection::CloseNormally(const QString &reason)
{
    // Connected before close is called, so that an immediate Closed is not missed. Deletion is
    // deferred because the emitting handler still uses the object afterwards.
    connect(this, &RealtimeConnection::Closed, this, &QObject::deleteLater);
    QTimer::singleShot(CloseGraceMs, this, &QObject::deleteLater);
    // An unconnected socket will not signal a disconnect, so deletion is requested here instead of
    // after the grace time.
    if (socket.state() == QAbstractSocket::UnconnectedState) {
        deleteLater();
        return;
    }
    socket.close(QWebSocketProtocol::CloseCodeNormal, reason);
    socket.flush();
}

} // namespace realtime
