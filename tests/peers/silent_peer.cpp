#include "silent_peer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <stdexcept>
#include <vector>

namespace testing_peers {

namespace {

// How long one wait for a new connection lasts; the peer notices that it should stop after one.
constexpr int AcceptWaitMs = 20;

} // namespace

SilentPeer::SilentPeer()
{
    std::promise<quint16> listening;
    std::future<quint16> listeningPort = listening.get_future();
    thread = std::thread([this, &listening] { Serve(listening); });
    port = listeningPort.get();
    if (port == 0) {
        thread.join();
        throw std::runtime_error("the silent peer found no port to listen on");
    }
}

SilentPeer::~SilentPeer()
{
    stopping = true;
    thread.join();
}

void SilentPeer::Serve(std::promise<quint16> &listening)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost)) {
        listening.set_value(0);
        return;
    }
    // The promise belongs to the constructor, which returns once it has the port.
    listening.set_value(server.serverPort());
    // Kept open and never read: the client sees a connection that never answers, not one that
    // was closed on it.
    std::vector<std::unique_ptr<QTcpSocket>> taken;
    while (!stopping) {
        if (!server.waitForNewConnection(AcceptWaitMs)) {
            continue;
        }
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            taken.emplace_back(socket);
            ++connections;
        }
    }
}

} // namespace testing_peers
