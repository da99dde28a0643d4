#pragma once

#include "platform/completion.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

namespace realtime {

/// Largest frame the client sends; longer messages go out in several frames. What arrives is
/// assembled from any number of frames into one text, up to the connection's incoming limit.
inline constexpr int FrameSize = 8192;

/// One WebSocket connection of the realtime client and the texts it has received but the receive
/// loop has not taken yet. The client replaces it on every new connect; an old one that is no
/// longer open is simply deleted.
class RealtimeConnection : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RealtimeConnection)

public:
    explicit RealtimeConnection(QObject *parent = nullptr);
    ~RealtimeConnection() override;

    QWebSocket &Socket() { return socket; }
    /// The largest message, and frame, the socket takes in; a larger one is refused as its
    /// header arrives (frame) or as it grows past the limit (message), before it is assembled,
    /// and the socket closes with code 1009. Set before Open.
    void SetIncomingLimit(qint64 bytes);
    qint64 IncomingLimit() const;
    /// Whether the socket closed with code 1009 (a message was too big).
    bool ClosedAsTooBig() const;
    bool IsOpen() const { return socket.state() == QAbstractSocket::ConnectedState; }
    bool IsConnecting() const { return opening; }

    /// Opens the socket; resolves to an empty text when it is open, else the failure's text.
    /// While one open runs, a second call waits for the same outcome.
    QCoro::Task<QString> Open(QUrl address, int timeoutMs);

    /// Whether a received text waits for the loop.
    bool HasMessage() const { return !inbox.isEmpty(); }
    QString TakeMessage() { return inbox.dequeue(); }
    /// Resumes when a text arrives, the socket closes or the connection goes.
    QCoro::Task<> WaitForActivity();

    /// Whether a receive loop takes this connection's texts. One loop per connection: a second
    /// one would only compete with the first for the same texts.
    bool Receiving = false;

    /// Starts the normal close (code 1000 and `reason`) and lets the connection delete itself
    /// once the socket has closed (Qt closes it as soon as everything it held, the close frame
    /// last, has gone out, without waiting for the server's answer), or after a short grace time.
    void CloseNormally(const QString &reason);
    /// Resumes once the socket is closed (at once when it is), the connection goes, or
    /// `timeoutMs` has passed, whichever comes first.
    QCoro::Task<> WaitUntilClosed(int timeoutMs);

Q_SIGNALS:
    /// The socket left the open state (the server closed it, the network failed, or a close).
    void Closed();
    /// A text went from the client's buffer to the network.
    void Written();

private:
    void FinishOpen(const QString &failure);
    void Wake();
    void WakeCloseWaiters();

    QWebSocket socket;
    QQueue<QString> inbox;
    bool opening = false;
    QTimer openTimer;
    QList<platform::Completion<QString>> openWaiters;
    QList<platform::Completion<>> activityWaiters;
    QList<platform::Completion<>> closeWaiters;
};

} // namespace realtime
