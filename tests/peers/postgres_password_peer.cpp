#include "postgres_password_peer.h"

#include "serving_thread.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <future>
#include <stdexcept>

namespace testing_peers {

namespace {

// The protocol's request codes, sent in place of a protocol version.
constexpr quint32 SslRequest = 80877103;
constexpr quint32 GssEncryptionRequest = 80877104;
constexpr quint32 ProtocolVersion3 = 196608;
constexpr quint32 CleartextPasswordRequest = 3;

constexpr int WaitMs = 5000;

QByteArray ReadExactly(QTcpSocket &socket, qint64 size)
{
    QDeadlineTimer deadline(WaitMs);
    while (socket.bytesAvailable() < size) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) {
            return {};
        }
    }
    return socket.read(size);
}

QByteArray Int32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A message of the server: its type, its length (counting itself) and its body.
QByteArray Message(char type, const QByteArray &body)
{
    return type + Int32(quint32(body.size() + 4)) + body;
}

// A client's start and the password it sends when asked for it; null when it sends none.
QString ReadPassword(QTcpSocket &socket)
{
    for (;;) {
        const QByteArray head = ReadExactly(socket, 8);
        if (head.size() < 8) {
            return QString();
        }
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        const quint32 code = qFromBigEndian<quint32>(head.constData() + 4);
        if (code == SslRequest || code == GssEncryptionRequest) {
            socket.write("N"); // neither: the client goes on in plain text
            socket.waitForBytesWritten(WaitMs);
            continue;
        }
        if (code != ProtocolVersion3 || length < 8 || length > 10000) {
            return QString();
        }
        ReadExactly(socket, length - 8); // the user, database and options
        break;
    }
    socket.write(Message('R', Int32(CleartextPasswordRequest)));
    socket.waitForBytesWritten(WaitMs);
    const QByteArray head = ReadExactly(socket, 5);
    if (head.size() < 5 || head.at(0) != 'p') {
        return QString();
    }
    const quint32 length = qFromBigEndian<quint32>(head.constData() + 1);
    if (length < 5 || length > 10000) {
        return QString();
    }
    QByteArray password = ReadExactly(socket, length - 4);
    password.chop(1); // its terminating NUL
    return QString::fromUtf8(password);
}

void Refuse(QTcpSocket &socket)
{
    // The fields, each ended by a NUL, and one NUL more (the literal's own) after the last.
    static constexpr char refusal[] = "SFATAL\0VFATAL\0C28P01\0Mpassword authentication failed\0";
    socket.write(Message('E', QByteArray(refusal, sizeof refusal)));
    socket.waitForBytesWritten(WaitMs);
}

} // namespace

PostgresPasswordPeer::PostgresPasswordPeer()
{
    port = StartServingThread(
        thread, [this](std::promise<quint16> &listening) { Serve(listening); },
        "the PostgreSQL password peer");
}

PostgresPasswordPeer::~PostgresPasswordPeer()
{
    stopping = true;
    thread.join();
}

QStringList PostgresPasswordPeer::Passwords() const
{
    QMutexLocker lock(&mutex);
    return passwords;
}

void PostgresPasswordPeer::Serve(std::promise<quint16> &listening)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost)) {
        listening.set_value(0);
        return;
    }
    // The promise belongs to the constructor, which returns once it has the port.
    listening.set_value(server.serverPort());
    while (!stopping) {
        if (!server.waitForNewConnection(50)) {
            continue;
        }
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            const QString password = ReadPassword(*socket);
            if (!password.isNull()) {
                // Kept before the refusal, which ends the client's wait.
                {
                    QMutexLocker lock(&mutex);
                    passwords.append(password);
                }
                Refuse(*socket);
            }
            socket->disconnectFromHost();
            delete socket;
        }
    }
}

} // namespace testing_peers
