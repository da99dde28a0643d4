#include "silent_peer.h"

#include "serving_thread.h"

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
    port = StartServingThread(
        thread, [this](std::promise<quint16> &listening) { Serve(listening); }, "the silent peer");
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
