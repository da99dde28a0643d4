#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <thread>

namespace testing_peers {

/// A stand-in PostgreSQL server that only asks for the password. It answers each client's start
/// with a request for the password in clear text, keeps what the client sends and refuses it
/// ("password authentication failed"). It shows which password a client sends, which the test
/// server (run with `trust`) never asks for.
///
/// It serves on a thread of its own, so a client may block on it (libpq's connect does).
///
/// \code
/// testing_peers::PostgresPasswordPeer peer;
/// // connect to postgresql://clerk@127.0.0.1:<peer.Port()>/office with some password ...
/// EXPECT_EQ(peer.Passwords(), QStringList { u"secret"_s });
/// \endcode
class PostgresPasswordPeer
{
public:
    /// Starts listening on 127.0.0.1; throws std::runtime_error when no port can be had.
    PostgresPasswordPeer();
    ~PostgresPasswordPeer();
    PostgresPasswordPeer(const PostgresPasswordPeer &) = delete;
    PostgresPasswordPeer &operator=(const PostgresPasswordPeer &) = delete;

    quint16 Port() const { return port; }
    /// The passwords clients sent, in order; none when a client had none to send.
    QStringList Passwords() const;

private:
    void Serve(std::promise<quint16> &listening);

    quint16 port = 0;
    std::atomic<bool> stopping { false };
    mutable QMutex mutex;
    QStringList passwords;
    std::thread thread;
};

} // namespace testing_peers
