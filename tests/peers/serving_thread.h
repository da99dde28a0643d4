#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_peers {

/// Starts `serve` on `thread` and returns the port it listens on, once it listens. `serve` sets
/// the promise to the port, or to 0 when it could not listen; then the thread is joined and
/// std::runtime_error names `peerName`. For peers that serve on a thread of their own, so that
/// a client may block on them.
inline quint16 StartServingThread(std::thread &thread,
                                  std::function<void(std::promise<quint16> &)> serve,
                                  const std::string &peerName)
{
    std::promise<quint16> listening;
    std::future<quint16> listeningPort = listening.get_future();
    // The promise lives in this frame, which the thread's first step is done with before it
    // returns: it sets the promise, and this call waits for that.
    thread = std::thread([&listening, serve = std::move(serve)] { serve(listening); });
    const quint16 port = listeningPort.get();
    if (port == 0) {
        thread.join();
        throw std::runtime_error(peerName + " found no port to listen on");
    }
    return port;
}

} // namespace testing_peers
