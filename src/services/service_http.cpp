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

// Ends a wait for the TLS handshake however it ends: encrypted, failed, or closed.
class HandshakeEnd : public QObject
{
    Q_OBJECT

public:
    explicit HandshakeEnd(QSslSocket *socket)
    {
        connect(socket, &QSslSocket::encrypted, this, &HandshakeEnd::Ended);
        connect(socket, &QAbstractSocket::errorOccurred, this, &HandshakeEnd::Ended);
        connect(socket, &QAbstractSocket::disconnected, this, &HandshakeEnd::Ended);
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

} // namespace

// A POST over a socket of our own. Qt's network thread does not keep to a reply's read buffer
// for a request with a body, and reads a fast peer's gigabytes into memory before the refusal
// reaches it; a socket on this thread with a read buffer reads only what is taken.
QCoro::Task<Reply> PostAsync(QNetworkRequest request, QByteArray postBody, int timeoutMs,
                             qint64 maxBytes, FailureTexts texts)
{
    const QUrl url = request.url();
    const bool encrypted = url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    const quint16 port = quint16(url.port(encrypted ? 443 : 80));
    // The wait for data resumes inside the socket's signal: it goes once control is back in the
    // event loop, never while it emits.
    const auto later = [](QTcpSocket *gone) {
        gone->abort();
        gone->deleteLater();
    };
    std::unique_ptr<QTcpSocket, decltype(later)> socket(encrypted ? new QSslSocket : new QTcpSocket,
                                                        later);
    socket->setReadBufferSize(ReadBufferBytes);
    const QDeadlineTimer deadline(timeoutMs);
    const auto timedOut = [&] {
        return ServiceError(texts.Timeout.arg(timeoutMs));
    };
    const auto remaining = [&] {
        return std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
    };

    if (encrypted) {
        auto *tls = static_cast<QSslSocket *>(socket.get());
        const HandshakeEnd ended(tls);
        tls->connectToHostEncrypted(url.host(), port);
        if (!tls->isEncrypted() && tls->state() != QAbstractSocket::UnconnectedState) {
            co_await qCoro(&ended, &HandshakeEnd::Ended, remaining());
        }
        if (!tls->isEncrypted()) {
            // Still on its way: the time is up (the wait's timer may end a little early).
            if (tls->state() != QAbstractSocket::UnconnectedState
                && tls->error() == QAbstractSocket::UnknownSocketError) {
                throw timedOut();
            }
            Unreachable(texts, SocketErrorName(*tls));
        }
    } else {
        socket->connectToHost(url.host(), port);
        if (!co_await qCoro(socket.get()).waitForConnected(remaining())) {
            if (socket->state() == QAbstractSocket::HostLookupState
                || socket->state() == QAbstractSocket::ConnectingState) {
                throw timedOut();
            }
            Unreachable(texts, SocketErrorName(*socket));
        }
    }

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
    head +=
        "Content-Length: " + QByteArray::number(postBody.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    socket->write(postBody);

    // The status line and the header fields; an interim answer (100 Continue) is passed over.
    QByteArray pending;
    qsizetype headEnd = -1;
    QList<QByteArray> lines;
    Reply reply;
    do {
        while ((headEnd = pending.indexOf("\r\n\r\n")) < 0) {
            if (pending.size() > MaxHeadBytes) {
                Unreachable(texts, QStringLiteral("ProtocolFailure"));
            }
            const More more = co_await ReadMore(socket.get(), pending, deadline);
            if (more == More::TimedOut) {
                throw timedOut();
            }
            if (more == More::Closed) {
                Unreachable(texts, QStringLiteral("RemoteHostClosedError"));
            }
        }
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
    std::optional<qint64> length;
    bool chunked = false;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray line = lines[index].trimmed();
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool known = false;
            length = value.toLongLong(&known);
            if (!known || *length < 0) {
                Unreachable(texts, QStringLiteral("ProtocolFailure"));
            }
        } else if (name == "transfer-encoding") {
            chunked = value.toLower().contains("chunked");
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
        const More more = co_await ReadMore(socket.get(), pending, deadline);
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
    } else if (length) {
        while (qint64(reply.Body.size()) + pending.size() < *length) {
            take(pending.size());
            co_await needMore();
        }
        take(qsizetype(*length - reply.Body.size()));
    } else {
        // No length: the body ends where the peer closes.
        for (;;) {
            take(pending.size());
            const More more = co_await ReadMore(socket.get(), pending, deadline);
            if (more == More::TimedOut) {
                throw timedOut();
            }
            if (more == More::Closed) {
                break;
            }
        }
        take(pending.size());
    }
    co_return reply;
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
                                     std::move(texts));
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
