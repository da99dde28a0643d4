#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>
#include <optional>

class QThread;

namespace testing_peers {

/// An HTTP server on 127.0.0.1 that answers every request the way a hostile or broken peer
/// would. It serves on a thread of its own, so that what it sends costs the client's thread
/// nothing but the reading, and every answer stops by itself (after its byte or time limit)
/// if the client never hangs up.
class HostileHttpPeer
{
public:
    enum class Behaviour {
        /// Declares a 4 GiB body and sends until the client hangs up.
        Huge,
        /// A chunked body without end (no length), until the client hangs up.
        Chunked,
        /// A short body, one byte every 20 ms.
        Dripping,
        /// A SOAP envelope whose body nests 100,000 elements (about 0.7 MB).
        Deep,
        /// Status 500 with a SOAP fault whose text nests 100,000 elements.
        FaultDeep,
        /// A reply whose document type defines entities that each multiply the one before.
        Entities,
        /// The body given to the constructor, with its length, sent in blocks as the client
        /// takes them (so the peer holds no copy of it beside its own).
        Body,
        /// Declares a body of 64 KiB, sends 1 KiB of it and closes the connection.
        Cut,
    };

    /// Starts serving `behaviour`; throws std::runtime_error when it cannot listen.
    explicit HostileHttpPeer(Behaviour behaviour);
    /// Starts serving `body` (Behaviour::Body) to every request; over TLS with `tls` (a local
    /// certificate and key), so that Url() is https.
    explicit HostileHttpPeer(QByteArray body, std::optional<QSslConfiguration> tls = {});
    ~HostileHttpPeer();
    HostileHttpPeer(const HostileHttpPeer &) = delete;
    HostileHttpPeer &operator=(const HostileHttpPeer &) = delete;

    /// `http://127.0.0.1:<port><path>`.
    QUrl Url(const QString &path = QStringLiteral("/")) const;
    /// How many bytes of bodies it has sent so far (any thread).
    qint64 BytesSent() const;

    /// The body of Deep and FaultDeep: `levels` nested elements inside a SOAP body (a fault's
    /// text when `inFault`).
    static QByteArray DeepEnvelope(int levels, bool inFault);
    /// The body of Entities.
    static QByteArray EntityEnvelope();

private:
    HostileHttpPeer(Behaviour behaviour, QByteArray body, std::optional<QSslConfiguration> tls);

    class Server;
    std::unique_ptr<QThread> thread;
    Server *server = nullptr;
    quint16 port = 0;
    bool encrypted = false;
};

} // namespace testing_peers
