#pragma once

#include <QtGlobal>

#include <atomic>
#include <future>
#include <thread>

namespace testing_peers {

/// A server that is up but does not serve: it takes every TCP connection on 127.0.0.1 and never
/// sends a byte, so a client waits until its own timeout gives up (a hung back office, or a
/// network that swallows the replies). Connections stay open until the peer goes.
///
/// It serves on a thread of its own, so a client may block on it (libpq's connect does) and the
/// peer still takes the next connection.
///
/// \code
/// testing_peers::SilentPeer peer;
/// // connect to postgresql://clerk@127.0.0.1:<peer.Port()>/office?connect_timeout=2 ...
/// EXPECT_EQ(peer.ConnectionCount(), 1);
/// \endcode
class SilentPeer
{
public:
    /// Starts listening on 127.0.0.1; throws std::runtime_error when no port can be had.
    SilentPeer();
    ~SilentPeer();
    SilentPeer(const SilentPeer &) = delete;
    SilentPeer &operator=(const SilentPeer &) = delete;

    quint16 Port() const { return port; }
    /// How many connections it has taken so far.
    int ConnectionCount() const { return connections; }

private:
    void Serve(std::promise<quint16> &listening);

    quint16 port = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> connections { 0 };
    std::thread thread;
};

} // namespace testing_peers
