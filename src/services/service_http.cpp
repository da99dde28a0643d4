#include "service_http.h"

#include "service_error.h"

#include <QCoreApplication>
#include <QCoroAbstractSocket>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace service_http {

namespace {

constexpr qint64 ReadBufferBytes = 1024 * 1024;

} // namespace

QNetworkAccessManager *Manager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return manager;
}

namespace {

constexpr qsizetype MaxHeadBytes = 64 * 1024;

[[noreturn]] void Unreachable(const FailureTexts &texts, const QString &name)
{
    throw ServiceError(texts.Unreachable.arg(name));
}

QString SocketErrorName(const QAbstractSocket &socket)
{
    const QMetaEnum names = QMetaEnum::fromType<QAbstractSocket::SocketError>();
    const char *name = names.valueToKey(socket.error());
    return name ? QString::fromLatin1(name) : QString::number(int(socket.error()));
}

// Ends a wait for a connection (and its TLS handshake) however it ends: connected (encrypted),
// failed, or closed. QCoro's waitForConnected waits for the connection alone, so a refused one
// would take the whole time-out to be seen.
class ConnectionEnd : public QObject
{
    Q_OBJECT

public:
    explicit ConnectionEnd(QTcpSocket *socket, bool encrypted)
    {
        if (encrypted) {
            connect(static_cast<QSslSocket *>(socket), &QSslSocket::encrypted, this,
                    &ConnectionEnd::Ended);
        } else {
            connect(socket, &QAbstractSocket::connected, this, &ConnectionEnd::Ended);
        }
        connect(socket, &QAbstractSocket::errorOccurred, this, &ConnectionEnd::Ended);
        connect(socket, &QAbstractSocket::disconnected, this, &ConnectionEnd::Ended);
    }

Q_SIGNALS:
    void Ended();
};

// What a wait for more of the reply gave.
enum class More { Data, Closed, TimedOut };

// Takes what the socket holds into `pending`, waiting for more until `deadline` when it holds
// nothing. A socket still open with nothing in it has run out of time (the wait's timer may end
// a little before the deadline does).
QCoro::Task<More> ReadMore(QTcpSocket *socket, QByteArray &pending, QDeadlineTimer deadline)
{
    if (socket->bytesAvailable() == 0) {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            co_return More::Closed;
        }
        if (!deadline.hasExpired()) {
            co_await qCoro(socket).waitForReadyRead(
                std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime())));
        }
    }
    const QByteArray more = socket->read(ReadBufferBytes);
    pending += more;
    if (!more.isEmpty()) {
        co_return More::Data;
    }
    co_return socket->state() == QAbstractSocket::ConnectedState ? More::TimedOut : More::Closed;
}

// Aborts and deletes a socket once control is back in the event loop: a wait for data resumes
// inside the socket's signal, and the socket must not go while it emits.
struct SocketLater
{
    void operator()(QTcpSocket *gone) const
    {
        gone->abort();
        gone->deleteLater();
    }
};
using Socket = std::unique_ptr<QTcpSocket, SocketLater>;

} // namespace

struct KeptConnection::State
{
    Socket Open;
    bool Encrypted = false;
    QString Host;
    quint16 Port = 0;
    bool Busy = false;
};

struct KeptConnectionAccess
{
    static KeptConnection::State &Of(KeptConnection &connection) { return *connection.state; }
};

KeptConnection::KeptConnection()
    : state(std::make_unique<State>())
{
}

KeptConnection::~KeptConnection() = default;

bool KeptConnection::IsOpen() const
{
    return state->Open && state->Open->state() == QAbstractSocket::ConnectedState;
}

namespace {

// A kept connection that the peer closed before any of the answer came: the request did not
// reach a service that answers on it, and a fresh connection may carry it.
struct ClosedBeforeAnswer
{
};

// Connects `socket` (a QSslSocket when `encrypted`) to the address, within the deadline.
QCoro::Task<> ConnectAsync(QTcpSocket *socket, const QUrl &url, bool encrypted, quint16 port,
                           const std::optional<QSslConfiguration> &tls, QDeadlineTimer deadline,
                           int timeoutMs, const FailureTexts &texts)
{
    const auto remaining = [&] {
        return std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
    };
    socket->setReadBufferSize(ReadBufferBytes);
    if (encrypted) {
        auto *secure = static_cast<QSslSocket *>(socket);
        if (tls) {
            secure->setSslConfiguration(*tls);
        }
        const ConnectionEnd ended(secure, true);
        secure->connectToHostEncrypted(url.host(), port);
        if (!secure->isEncrypted() && secure->state() != QAbstractSocket::UnconnectedState) {
            co_await qCoro(&ended, &ConnectionEnd::Ended, remaining());
        }
        if (!secure->isEncrypted()) {
            // Still on its way: the time is up (the wait's timer may end a little early).
            if (secure->state() != QAbstractSocket::UnconnectedState
                && secure->error() == QAbstractSocket::UnknownSocketError) {
                throw ServiceError(texts.Timeout.arg(timeoutMs));
            }
            Unreachable(texts, SocketErrorName(*secure));
        }
        co_return;
    }
    const ConnectionEnd ended(socket, false);
    socket->connectToHost(url.host(), port);
    if (socket->state() != QAbstractSocket::ConnectedState
        && socket->state() != QAbstractSocket::UnconnectedState) {
        co_await qCoro(&ended, &ConnectionEnd::Ended, remaining());
    }
    if (socket->state() != QAbstractSocket::ConnectedState) {
        if (socket->state() == QAbstractSocket::HostLookupState
            || socket->state() == QAbstractSocket::ConnectingState) {
            throw ServiceError(texts.Timeout.arg(timeoutMs));
        }
        Unreachable(texts, SocketErrorName(*socket));
    }
}

// What one request on a connection gave: the answer, and whether the connection may carry the
// next request (HTTP/1.1, not closed by the peer, a body of known end and nothing after it).
struct Exchanged
{
    Reply Answer;
    bool Keepable = false;
};

// Writes the request on `socket` and reads its answer within the deadline and the bound.
QCoro::Task<Exchanged> ExchangeAsync(QTcpSocket *socket, const QByteArray &head,
                                     const QByteArray &postBody, QDeadlineTimer deadline,
                                     int timeoutMs, qint64 maxBytes, const FailureTexts &texts,
                                     bool reused)
{
    const auto timedOut = [&] {
        return ServiceError(texts.Timeout.arg(timeoutMs));
    };
    socket->write(head);
    socket->write(postBody);

    // The status line and the header fields; an interim answer (100 Continue) is passed over.
    QByteArray pending;
    qsizetype headEnd = -1;
    QList<QByteArray> lines;
    Exchanged exchanged;
    Reply &reply = exchanged.Answer;
    bool answered = false;
    do {
        while ((headEnd = pending.indexOf("\r\n\r\n")) < 0) {
            if (pending.size() > MaxHeadBytes) {
                Unreachable(texts, QStringLiteral("ProtocolFailure"));
            }
            const More more = co_await ReadMore(socket, pending, deadline);
            if (more == More::TimedOut) {
                throw timedOut();
            }
            if (more == More::Closed) {
                if (reused && !answered && pending.isEmpty()) {
                    throw ClosedBeforeAnswer {};
                }
                Unreachable(texts, QStringLiteral("RemoteHostClosedError"));
            }
        }
        answered = true;
        lines = pending.left(headEnd).split('\n');
        const QList<QByteArray> statusParts = lines.value(0).trimmed().split(' ');
        bool statusRead = false;
        reply.Status = statusParts.value(1).toInt(&statusRead);
        if (!statusParts.value(0).startsWith("HTTP/1.") || !statusRead) {
            Unreachable(texts, QStringLiteral("ProtocolFailure"));
        }
        if (reply.Status < 200) {
            pending.remove(0, headEnd + 4);
        }
    } while (reply.Status < 200);
    reply.ReasonPhrase = lines.value(0).trimmed().split(' ').mid(2).join(' ');
    bool keepable = lines.value(0).startsWith("HTTP/1.1");
    std::optional<qint64> length;
    bool chunked = false;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray line = lines[index].trimmed();
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray lowerName = name.toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        reply.Headers.append({ name, value });
        if (lowerName == "content-length") {
            bool known = false;
            length = value.toLongLong(&known);
            if (!known || *length < 0) {
                Unreachable(texts, QStringLiteral("ProtocolFailure"));
            }
        } else if (lowerName == "transfer-encoding") {
            chunked = value.toLower().contains("chunked");
        } else if (lowerName == "connection" && value.toLower().contains("close")) {
            keepable = false;
        }
    }
    pending.remove(0, headEnd + 4);
    if (!chunked && length && *length > maxBytes) {
        throw ServiceError(texts.TooLarge.arg(maxBytes));
    }
    if (length && !chunked) {
        reply.Body.reserve(qsizetype(*length));
    }
    const auto take = [&](qsizetype bytes) {
        if (qint64(reply.Body.size()) + bytes > maxBytes) {
            throw ServiceError(texts.TooLarge.arg(maxBytes));
        }
        reply.Body += QByteArrayView(pending).first(bytes);
        pending.remove(0, bytes);
    };
    const auto needMore = [&]() -> QCoro::Task<> {
        const More more = co_await ReadMore(socket, pending, deadline);
        if (more == More::TimedOut) {
            throw timedOut();
        }
        if (more == More::Closed) {
            Unreachable(texts, QStringLiteral("RemoteHostClosedError"));
        }
    };

    if (chunked) {
        for (;;) {
            qsizetype lineEnd = -1;
            while ((lineEnd = pending.indexOf("\r\n")) < 0) {
                if (pending.size() > MaxHeadBytes) {
                    Unreachable(texts, QStringLiteral("ProtocolFailure"));
                }
                co_await needMore();
            }
            bool sized = false;
            const qint64 size =
                pending.left(lineEnd).split(';').value(0).trimmed().toLongLong(&sized, 16);
            if (!sized || size < 0) {
                Unreachable(texts, QStringLiteral("ProtocolFailure"));
            }
            pending.remove(0, lineEnd + 2);
            if (size == 0) {
                break;
            }
            if (qint64(reply.Body.size()) + size > maxBytes) {
                throw ServiceError(texts.TooLarge.arg(maxBytes));
            }
            for (qint64 left = size; left > 0;) {
                if (pending.isEmpty()) {
                    co_await needMore();
                }
                const qsizetype bytes = qsizetype(std::min<qint64>(left, pending.size()));
                take(bytes);
                left -= bytes;
            }
            while (pending.size() < 2) {
                co_await needMore();
            }
            pending.remove(0, 2);
        }
        // The empty line after the last chunk, when it came with it; a connection without it
        // (or with trailer fields) is not taken again, so nothing of this answer is read as the
        // next one's.
        if (pending.startsWith("\r\n")) {
            pending.remove(0, 2);
        } else {
            keepable = false;
        }
    } else if (length) {
        while (qint64(reply.Body.size()) + pending.size() < *length) {
            take(pending.size());
            co_await needMore();
        }
        take(qsizetype(*length - reply.Body.size()));
    } else {
        // No length: the body ends where the peer closes.
        keepable = false;
        for (;;) {
            take(pending.size());
            const More more = co_await ReadMore(socket, pending, deadline);
            if (more == More::TimedOut) {
                throw timedOut();
            }
            if (more == More::Closed) {
                break;
            }
        }
        take(pending.size());
    }
    exchanged.Keepable = keepable && pending.isEmpty() && socket->bytesAvailable() == 0
        && socket->state() == QAbstractSocket::ConnectedState;
    co_return exchanged;
}

} // namespace

// A POST over a socket of our own. Qt's network thread does not keep to a reply's read buffer
// for a request with a body, and reads a fast peer's gigabytes into memory before the refusal
// reaches it; a socket on this thread with a read buffer reads only what is taken.
QCoro::Task<Reply> PostAsync(QNetworkRequest request, QByteArray postBody, int timeoutMs,
                             qint64 maxBytes, FailureTexts texts, PostOptions options)
{
    const QUrl url = request.url();
    const bool encrypted = url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    const quint16 port = quint16(url.port(encrypted ? 443 : 80));
    const QDeadlineTimer deadline(timeoutMs);

    QByteArray head = "POST "
        + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment)
        + " HTTP/1.1\r\n";
    if (!head.startsWith("POST /")) {
        head.insert(5, '/');
    }
    const bool defaultPort = url.port() < 0;
    const QByteArray host = url.host().contains(u':') ? '[' + url.host().toLatin1() + ']'
                                                      : url.host(QUrl::FullyEncoded).toLatin1();
    head +=
        "Host: " + host + (defaultPort ? QByteArray() : ':' + QByteArray::number(port)) + "\r\n";
    const QVariant contentType = request.header(QNetworkRequest::ContentTypeHeader);
    if (contentType.isValid()) {
        head += "Content-Type: " + contentType.toByteArray() + "\r\n";
    }
    for (const QByteArray &name : request.rawHeaderList()) {
        head += name + ": " + request.rawHeader(name) + "\r\n";
    }
    // HTTP/1.1 keeps a connection open unless it says otherwise.
    head += "Content-Length: " + QByteArray::number(postBody.size())
        + (options.Keep ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");

    // The kept connection serves this POST when it leads to the same place and is idle; it is
    // this POST's until it ends, and one meanwhile opens a socket of its own.
    KeptConnection::State *kept = options.Keep ? &KeptConnectionAccess::Of(*options.Keep) : nullptr;
    const bool usesKept = kept && !kept->Busy;
    Socket socket;
    if (usesKept && kept->Open && kept->Encrypted == encrypted && kept->Host == url.host()
        && kept->Port == port && kept->Open->state() == QAbstractSocket::ConnectedState
        && kept->Open->bytesAvailable() == 0) {
        socket = std::move(kept->Open);
    }
    kept = usesKept ? kept : nullptr;
    if (kept) {
        kept->Open.reset();
        kept->Busy = true;
    }
    const auto release = qScopeGuard([kept] {
        if (kept) {
            kept->Busy = false;
        }
    });
    const bool reused = bool(socket);
    if (!socket) {
        socket.reset(encrypted ? new QSslSocket : new QTcpSocket);
        co_await ConnectAsync(socket.get(), url, encrypted, port, options.Tls, deadline, timeoutMs,
                              texts);
    }
    std::optional<Exchanged> exchanged;
    bool again = false;
    try {
        exchanged = co_await ExchangeAsync(socket.get(), head, postBody, deadline, timeoutMs,
                                           maxBytes, texts, reused);
    } catch (const ClosedBeforeAnswer &) {
        again = true;
    }
    if (again) {
        socket.reset(encrypted ? new QSslSocket : new QTcpSocket);
        co_await ConnectAsync(socket.get(), url, encrypted, port, options.Tls, deadline, timeoutMs,
                              texts);
        exchanged = co_await ExchangeAsync(socket.get(), head, postBody, deadline, timeoutMs,
                                           maxBytes, texts, false);
    }
    if (kept && exchanged->Keepable) {
        kept->Open = std::move(socket);
        kept->Encrypted = encrypted;
        kept->Host = url.host();
        kept->Port = port;
    }
    co_return std::move(exchanged->Answer);
}

QCoro::Task<Reply> SendAsync(QNetworkRequest request, std::optional<QByteArray> postBody,
                             int timeoutMs, qint64 maxBytes, FailureTexts texts)
{
    request.setTransferTimeout(timeoutMs);
    // Redirects would send the request (and a POST's body) where the deployment did not say.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (postBody) {
        co_return co_await PostAsync(std::move(request), std::move(*postBody), timeoutMs, maxBytes,
                                     std::move(texts), {});
    }
    QNetworkReply *reply = Manager()->get(request);
    // Without a read buffer, Qt's network thread reads as fast as the peer sends and queues it
    // all for this thread; with one, it waits until this thread has taken what came. (Qt 6.4
    // does not keep to it for a request with a body: a POST goes through PostAsync.)
    reply->setReadBufferSize(ReadBufferBytes);
    // The transfer timeout restarts with every byte that arrives; this bounds the whole answer.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    bool timedOut = false;
    // The body is taken as it arrives, so that the reply never holds more than one read's worth
    // beside it, and refused as soon as it is larger than the bound: a peer that sends gigabytes
    // costs the client the bound, not the gigabytes.
    QByteArray body;
    bool tooLarge = false;
    // The abort waits for the event loop: it finishes the reply, which resumes this frame, and
    // the frame must not go while one of the handlers below still runs.
    const auto refuse = [reply, &tooLarge] {
        tooLarge = true;
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const QMetaObject::Connection onTimeout =
        QObject::connect(deadline, &QTimer::timeout, reply, [reply, &timedOut] {
            timedOut = true;
            reply->abort();
        });
    const QMetaObject::Connection onHeaders =
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
            bool known = false;
            const qint64 declared =
                reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (!known || tooLarge) {
                return;
            }
            if (declared > maxBytes) {
                refuse();
            } else if (declared > body.capacity()) {
                body.reserve(qsizetype(declared));
            }
        });
    const QMetaObject::Connection onData =
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            if (tooLarge) {
                return;
            }
            const qint64 available = reply->bytesAvailable();
            if (qint64(body.size()) + available > maxBytes) {
                refuse();
                return;
            }
            const qsizetype start = body.size();
            body.resize(start + qsizetype(available));
            const qint64 read = reply->read(body.data() + start, available);
            body.resize(start + qsizetype(std::max<qint64>(read, 0)));
        });
    // The wait resumes inside the reply's signal: the reply goes once control is back in the
    // event loop, and the handlers that point into this frame go with the frame.
    const auto release = qScopeGuard([=] {
        QObject::disconnect(onTimeout);
        QObject::disconnect(onHeaders);
        QObject::disconnect(onData);
        reply->deleteLater();
    });
    deadline->start(timeoutMs);
    co_await reply;
    deadline->stop();

    if (tooLarge) {
        throw ServiceError(texts.TooLarge.arg(maxBytes));
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (status.isValid() && !timedOut && error != QNetworkReply::OperationCanceledError
        && error != QNetworkReply::RemoteHostClosedError) {
        // What the last readyRead left.
        const qint64 rest = reply->bytesAvailable();
        if (qint64(body.size()) + rest > maxBytes) {
            throw ServiceError(texts.TooLarge.arg(maxBytes));
        }
        if (rest > 0) {
            body += reply->read(rest);
        }
        co_return Reply {
            status.toInt(),
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
            std::move(body),
            {},
        };
    }
    if (timedOut || error == QNetworkReply::OperationCanceledError
        || error == QNetworkReply::TimeoutError) {
        throw ServiceError(texts.Timeout.arg(timeoutMs));
    }
    // The reply's own error text names the address; the failure's name does not.
    const QMetaEnum names = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    const char *name = names.valueToKey(error);
    throw ServiceError(
        texts.Unreachable.arg(name ? QString::fromLatin1(name) : QString::number(int(error))));
}

} // namespace service_http

#include "service_http.moc"
