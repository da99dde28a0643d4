// The services' own POST keeping a caller's connection: one connection for a caller's calls in
// turn, a fresh one when the service closed the kept one or another call holds it, and the
// answer's header fields returned with it.

#include "services/service_http.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QHostAddress>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// How the server treats a connection after its first answer.
enum class Then {
    KeepsItOpen,
    // Closes it at once, without saying so in the answer.
    ClosesIt,
    // Keeps it, and closes it without an answer when the next request comes: a service that
    // closed an idle connection as the client sent on it.
    DropsTheNextRequest,
};

// Answers requests with "ok" and a cookie, and counts the connections.
class CountingServer : public QTcpServer
{
public:
    explicit CountingServer(Then then)
        : then(then)
    {
        listen(QHostAddress::LocalHost, 0);
    }

    int Connections = 0;
    int Requests = 0;

    QUrl Url() const { return QUrl(u"http://127.0.0.1:%1/service"_s.arg(serverPort())); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        ++Connections;
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto pending = std::make_shared<QByteArray>();
        auto answered = std::make_shared<int>(0);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending, answered] {
            *pending += socket->readAll();
            // Each request has a body of "x" and says so.
            qsizetype end = -1;
            while ((end = pending->indexOf("\r\n\r\nx")) >= 0) {
                pending->remove(0, end + 5);
                if (then == Then::DropsTheNextRequest && *answered > 0) {
                    socket->disconnectFromHost();
                    return;
                }
                ++Requests;
                ++*answered;
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nSet-Cookie: n="
                              + QByteArray::number(Requests) + "\r\n\r\nok");
                if (then == Then::ClosesIt) {
                    socket->disconnectFromHost();
                }
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    Then then;
};

QCoro::Task<service_http::Reply> Post(const QUrl &url, service_http::KeptConnection *keep)
{
    service_http::PostOptions options;
    options.Keep = keep;
    return service_http::PostAsync(
        QNetworkRequest(url), "x", 10000, 1024,
        { u"timed out after %1"_s, u"unreachable: %1"_s, u"larger than %1"_s }, std::move(options));
}

service_http::Reply Await(QCoro::Task<service_http::Reply> task)
{
    auto run = testing_support::Start(std::move(task));
    EXPECT_TRUE(testing_support::WaitUntil([&] { return run.Done(); }));
    EXPECT_EQ(run.ErrorText().toStdString(), "");
    return run.Done() && !run.Error() ? run.Value() : service_http::Reply {};
}

TEST(ServiceHttpKeptConnection, CallsInTurn_ShareOneConnection_AndSeeTheirHeaders)
{
    CountingServer server(Then::KeepsItOpen);
    service_http::KeptConnection kept;
    const service_http::Reply first = Await(Post(server.Url(), &kept));
    const service_http::Reply second = Await(Post(server.Url(), &kept));
    EXPECT_EQ(first.Body, "ok");
    EXPECT_EQ(second.Body, "ok");
    EXPECT_EQ(server.Connections, 1);
    EXPECT_TRUE(kept.IsOpen());
    const auto cookie = [](const service_http::Reply &reply) {
        for (const auto &[name, value] : reply.Headers) {
            if (name == "Set-Cookie") {
                return value;
            }
        }
        return QByteArray();
    };
    EXPECT_EQ(cookie(first), "n=1");
    EXPECT_EQ(cookie(second), "n=2");

    // Without a kept connection, each call has its own.
    Await(Post(server.Url(), nullptr));
    Await(Post(server.Url(), nullptr));
    EXPECT_EQ(server.Connections, 3);
}

// Closed before the call (seen on the kept socket) or as the call was sent (no answer came on
// it at all): either way the call goes over a connection of its own, and once.
TEST(ServiceHttpKeptConnection, ServiceClosedTheKeptOne_TheNextCallOpensAnother)
{
    for (const Then then : { Then::ClosesIt, Then::DropsTheNextRequest }) {
        CountingServer server(then);
        service_http::KeptConnection kept;
        EXPECT_EQ(Await(Post(server.Url(), &kept)).Body, "ok");
        EXPECT_EQ(Await(Post(server.Url(), &kept)).Body, "ok");
        EXPECT_EQ(Await(Post(server.Url(), &kept)).Body, "ok");
        EXPECT_EQ(server.Requests, 3);
        EXPECT_EQ(server.Connections, 3);
    }
}

TEST(ServiceHttpKeptConnection, TwoCallsAtOnce_EachHasAConnection)
{
    CountingServer server(Then::KeepsItOpen);
    service_http::KeptConnection kept;
    auto first = testing_support::Start(Post(server.Url(), &kept));
    auto second = testing_support::Start(Post(server.Url(), &kept));
    ASSERT_TRUE(testing_support::WaitUntil([&] { return first.Done() && second.Done(); }));
    EXPECT_EQ(first.ErrorText().toStdString(), "");
    EXPECT_EQ(second.ErrorText().toStdString(), "");
    EXPECT_EQ(server.Connections, 2);
    // One of them is kept for the next call.
    Await(Post(server.Url(), &kept));
    EXPECT_EQ(server.Connections, 2);
}

} // namespace
