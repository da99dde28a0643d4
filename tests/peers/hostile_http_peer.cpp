#include "hostile_http_peer.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <stdexcept>

namespace testing_peers {

namespace {

// Every answer ends by itself after this much, whatever the client does.
constexpr qint64 MostBytes = qint64(4) * 1024 * 1024 * 1024;
constexpr int MostMs = 60000;
constexpr qint64 StreamBlock = 64 * 1024;
// What may wait in the socket before the next block is written.
constexpr qint64 MostQueued = 1024 * 1024;
constexpr int DripIntervalMs = 20;
constexpr int DripBytes = 4096;

QByteArray Head(int status, const QByteArray &reason, const QByteArray &fields)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n" + fields + "\r\n";
}

QByteArray Fixed(int status, const QByteArray &reason, const QByteArray &body)
{
    return Head(status, reason, "Content-Length: " + QByteArray::number(body.size()) + "\r\n")
        + body;
}

} // namespace

class HostileHttpPeer::Server : public QTcpServer
{
public:
    Server(Behaviour behaviour, QByteArray body, std::optional<QSslConfiguration> tls)
        : behaviour(behaviour)
        , body(std::move(body))
        , tls(std::move(tls))
    {
    }

    std::atomic<qint64> sent { 0 };

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = nullptr;
        if (tls) {
            auto *encrypted = new QSslSocket(this);
            encrypted->setSslConfiguration(*tls);
            encrypted->setSocketDescriptor(descriptor);
            encrypted->startServerEncryption();
            socket = encrypted;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto request = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, answered] {
            if (*answered) {
                socket->readAll();
                return;
            }
            *request += socket->readAll();
            const qsizetype end = request->indexOf("\r\n\r\n");
            if (end < 0) {
                return;
            }
            // The request's own body (a SOAP envelope) is taken whole before the answer starts.
            qsizetype length = 0;
            for (const QByteArray &line : request->left(end).split('\n')) {
                if (line.toLower().startsWith("content-length:")) {
                    length = line.mid(15).trimmed().toLongLong();
                }
            }
            if (request->size() < end + 4 + length) {
                return;
            }
            *answered = true;
            Answer(socket);
        });
    }

private:
    void Answer(QTcpSocket *socket)
    {
        switch (behaviour) {
        case Behaviour::Huge:
            socket->write(
                Head(200, "OK", "Content-Length: " + QByteArray::number(MostBytes) + "\r\n"));
            Stream(socket, false);
            return;
        case Behaviour::Chunked:
            socket->write(Head(200, "OK", "Transfer-Encoding: chunked\r\n"));
            Stream(socket, true);
            return;
        case Behaviour::Dripping:
            socket->write(
                Head(200, "OK", "Content-Length: " + QByteArray::number(DripBytes) + "\r\n"));
            Drip(socket);
            return;
        case Behaviour::Deep:
            socket->write(Fixed(200, "OK", DeepEnvelope(100000, false)));
            break;
        case Behaviour::FaultDeep:
            socket->write(Fixed(500, "Internal Server Error", DeepEnvelope(100000, true)));
            break;
        case Behaviour::Entities:
            socket->write(Fixed(200, "OK", EntityEnvelope()));
            break;
        case Behaviour::Body:
            socket->write(
                Head(200, "OK", "Content-Length: " + QByteArray::number(body.size()) + "\r\n"));
            SendBody(socket);
            return;
        case Behaviour::Cut:
            socket->write(Head(200, "OK", "Content-Length: 65536\r\n"));
            socket->write(QByteArray(1024, 'x'));
            sent += 1024;
            break;
        }
        socket->disconnectFromHost();
    }

    // Blocks of 'x' as fast as the client takes them, up to MostBytes.
    void Stream(QTcpSocket *socket, bool chunked)
    {
        const QByteArray block(StreamBlock, 'x');
        const QByteArray chunk = QByteArray::number(StreamBlock, 16) + "\r\n" + block + "\r\n";
        auto more = [this, socket, block, chunk, chunked, total = qint64(0)]() mutable {
            while (socket->state() == QAbstractSocket::ConnectedState
                   && socket->bytesToWrite() < MostQueued && total < MostBytes) {
                socket->write(chunked ? chunk : block);
                total += StreamBlock;
                sent += StreamBlock;
            }
            if (total >= MostBytes) {
                socket->disconnectFromHost();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    // The body, a block at a time as the client takes it.
    void SendBody(QTcpSocket *socket)
    {
        auto more = [this, socket, at = qsizetype(0)]() mutable {
            while (socket->state() == QAbstractSocket::ConnectedState
                   && socket->bytesToWrite() < MostQueued && at < body.size()) {
                const qsizetype size = std::min<qsizetype>(StreamBlock, body.size() - at);
                socket->write(body.constData() + at, size);
                at += size;
                sent += size;
            }
            if (at >= body.size() && socket->bytesToWrite() == 0) {
                socket->disconnectFromHost();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    // One byte every DripIntervalMs, for at most MostMs.
    void Drip(QTcpSocket *socket)
    {
        auto *timer = new QTimer(socket);
        QPointer<QTcpSocket> guarded(socket);
        auto count = std::make_shared<int>(0);
        connect(timer, &QTimer::timeout, socket, [this, guarded, timer, count] {
            if (!guarded || guarded->state() != QAbstractSocket::ConnectedState
                || ++*count > DripBytes || *count * DripIntervalMs > MostMs) {
                timer->stop();
                if (guarded) {
                    guarded->disconnectFromHost();
                }
                return;
            }
            guarded->write("x");
            ++sent;
        });
        timer->start(DripIntervalMs);
    }

    const Behaviour behaviour;
    const QByteArray body;
    const std::optional<QSslConfiguration> tls;
};

HostileHttpPeer::HostileHttpPeer(Behaviour behaviour)
    : HostileHttpPeer(behaviour, QByteArray(), std::nullopt)
{
}

HostileHttpPeer::HostileHttpPeer(QByteArray body, std::optional<QSslConfiguration> tls)
    : HostileHttpPeer(Behaviour::Body, std::move(body), std::move(tls))
{
}

HostileHttpPeer::HostileHttpPeer(Behaviour behaviour, QByteArray body,
                                 std::optional<QSslConfiguration> tls)
    : thread(std::make_unique<QThread>())
    , encrypted(tls.has_value())
{
    // Made here and moved: it listens and serves on the peer's thread.
    server = new Server(behaviour, std::move(body), std::move(tls));
    server->moveToThread(thread.get());
    thread->start();
    QMetaObject::invokeMethod(
        server,
        [this] { port = server->listen(QHostAddress::LocalHost, 0) ? server->serverPort() : 0; },
        Qt::BlockingQueuedConnection);
    if (port == 0) {
        throw std::runtime_error("the hostile HTTP peer could not listen on 127.0.0.1");
    }
}

HostileHttpPeer::~HostileHttpPeer()
{
    QMetaObject::invokeMethod(
        server, [this] { delete server; }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
}

QUrl HostileHttpPeer::Url(const QString &path) const
{
    QUrl url;
    url.setScheme(encrypted ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(path);
    return url;
}

qint64 HostileHttpPeer::BytesSent() const
{
    return server ? server->sent.load() : 0;
}

QByteArray HostileHttpPeer::DeepEnvelope(int levels, bool inFault)
{
    QByteArray nested;
    nested.reserve(qsizetype(levels) * 7);
    for (int level = 0; level < levels; ++level) {
        nested += "<a>";
    }
    nested += "deep";
    for (int level = 0; level < levels; ++level) {
        nested += "</a>";
    }
    const QByteArray inner = inFault
        ? QByteArray("<s:Fault><faultcode>s:Server</faultcode><faultstring>" + nested
                     + "</faultstring></s:Fault>")
        : QByteArray("<R><Result>" + nested + "</Result></R>");
    return "<?xml version=\"1.0\"?><s:Envelope "
           "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        + inner + "</s:Body></s:Envelope>";
}

QByteArray HostileHttpPeer::EntityEnvelope()
{
    QByteArray declarations = "<!ENTITY e0 \"laugh\">";
    for (int level = 1; level <= 9; ++level) {
        QByteArray value;
        for (int copy = 0; copy < 10; ++copy) {
            value += "&e" + QByteArray::number(level - 1) + ';';
        }
        declarations += "<!ENTITY e" + QByteArray::number(level) + " \"" + value + "\">";
    }
    return "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [" + declarations
        + "]><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R>"
          "<Result><Session>&e9;</Session></Result></R></s:Body></s:Envelope>";
}

} // namespace testing_peers
