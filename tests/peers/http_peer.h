#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

namespace testing_peers {

/// A local HTTP server for tests, over QHttpServer: it listens on 127.0.0.1 on a free port,
/// answers each configured path with a fixed status and body (at once, after a delay, or never)
/// and records every request it receives. A path that is not configured gets 404.
///
/// It is served by the event loop of the thread that made it, so a test that waits with
/// QTest::qWaitFor (or any other running event loop) lets it answer.
///
/// \code
/// testing_peers::HttpPeer peer;
/// peer.Serve(u"/notice"_s, "hello");
/// config.NoticeAddress = peer.Url(u"/notice"_s);
/// ...
/// EXPECT_EQ(peer.RequestCount(u"/notice"_s), 1);
/// \endcode
class HttpPeer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpPeer)

public:
    /// One request as it arrived.
    struct Request
    {
        QByteArray Method;
        /// The request target as it was sent: path and query, percent-encodings kept.
        QByteArray Target;
        QString Path;
        QUrlQuery Query;
        QList<QPair<QByteArray, QByteArray>> Headers;
        QByteArray Body;
    };

    /// Starts listening on `port` of 127.0.0.1 (0: a free one); throws std::runtime_error when
    /// that port cannot be had.
    explicit HttpPeer(QObject *parent = nullptr, quint16 port = 0);
    ~HttpPeer() override;

    /// The port it listens on.
    quint16 Port() const { return port; }
    /// `http://127.0.0.1:<port><path>`.
    QUrl Url(const QString &path) const;

    /// Answers every request for `path` (any method) with `status` and `body`, replacing what
    /// the path did before.
    void Serve(const QString &path, const QByteArray &body, int status = 200,
               const QByteArray &contentType = "text/plain; charset=utf-8");
    /// Like Serve, but each answer leaves only `delay` after its request came.
    void ServeAfter(const QString &path, std::chrono::milliseconds delay, const QByteArray &body,
                    int status = 200, const QByteArray &contentType = "text/plain; charset=utf-8");
    /// Takes every request for `path` and never answers it (the connection stays open until the
    /// client gives up or the peer goes), as a hung server does.
    void NeverAnswer(const QString &path);

    /// Every request received so far, oldest first.
    const QList<Request> &Requests() const { return requests; }
    /// How many requests for `path` were received.
    int RequestCount(const QString &path) const;

Q_SIGNALS:
    /// A request arrived (it is already in Requests()).
    void RequestReceived(const QString &path);

private:
    struct Route
    {
        int Status = 200;
        QByteArray Body;
        QByteArray ContentType;
        std::chrono::milliseconds Delay { 0 };
        bool Answers = true;
    };
    struct Pending;

    void Handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    void Answer(Pending *pending);

    std::unique_ptr<QHttpServer> server;
    quint16 port = 0;
    QHash<QString, Route> routes;
    QList<Request> requests;
    // Answers that are still to be given (delayed) or never will be (held).
    std::vector<std::unique_ptr<Pending>> pending;
};

} // namespace testing_peers
