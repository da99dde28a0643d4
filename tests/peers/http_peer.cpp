/*
 * Answers HTTP requests from a table of routes and keeps a record of each. Serve, ServeAfter and
 * NeverAnswer fill the table; Handle records a request, parks its responder in `pending` with a
 * copy of the route, and Answer writes the reply at once or from a timer. Everything runs on the
 * event loop of the owning thread, so the shared lists need no lock.
 */
#include "http_peer.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace testing_peers {

struct HttpPeer::Pending
{
    QHttpServerResponder Responder;
    // The responder keeps a plain pointer to its socket, which goes when the client hangs up.
    QPointer<QTcpSocket> Socket;
    // A copy taken when the request came, so changing the route during a delay does not alter this
    // answer.
    Route Answer;
};

HttpPeer::HttpPeer(QObject *parent, quint16 wantedPort)
    : QObject(parent)
    , server(std::make_unique<QHttpServer>())
{
    // No route is registered with QHttpServer itself, so every request ends up in this handler.
    server->setMissingHandler(
        [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            Handle(request, std::move(responder));
        });
    port = server->listen(QHostAddress::LocalHost, wantedPort);
    if (port == 0) {
        throw std::runtime_error("the HTTP peer could not listen on 127.0.0.1");
    }
}

// Defined here because Pending and QHttpServer are incomplete types in the header, and the
// unique_ptr members need them whole to delete them.
HttpPeer::~HttpPeer() = default;

QUrl HttpPeer::Url(const QString &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(path);
    return url;
}

void HttpPeer::Serve(const QString &path, const QByteArray &body, int status,
                     const QByteArray &contentType)
{
    routes.insert(path, Route { status, body, contentType, {}, true });
}

void HttpPeer::ServeAfter(const QString &path, std::chrono::milliseconds delay,
                          const QByteArray &body, int status, const QByteArray &contentType)
{
    routes.insert(path, Route { status, body, contentType, delay, true });
}

void HttpPeer::NeverAnswer(const QString &path)
{
    // The status 0 is never sent, since Handle does not call Answer for such a route.
    routes.insert(path, Route { 0, {}, {}, {}, false });
}

// Compares paths without their queries: /a?x=1 and /a?x=2 both count for /a.
int HttpPeer::RequestCount(const QString &path) const
{
    return int(std::count_if(requests.cbegin(), requests.cend(),
                             [&](const Request &request) { return request.Path == path; }));
}

void HttpPeer::Handle(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QString path = request.url().path();
    static const QHash<QHttpServerRequest::Method, QByteArray> methodNames {
        { QHttpServerRequest::Method::Get, "GET" },
        { QHttpServerRequest::Method::Put, "PUT" },
        { QHttpServerRequest::Method::Delete, "DELETE" },
        { QHttpServerRequest::Method::Post, "POST" },
        { QHttpServerRequest::Method::Head, "HEAD" },
        { QHttpServerRequest::Method::Options, "OPTIONS" },
        { QHttpServerRequest::Method::Patch, "PATCH" },
        { QHttpServerRequest::Method::Connect, "CONNECT" },
        { QHttpServerRequest::Method::Trace, "TRACE" },
    };
    // Unlike `path`, which is decoded and serves as the route key, this keeps the encoding: a
    // request for /a%20b?x=1 has that as target and "/a b" as path.
    const QByteArray target = request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    requests.append(Request { methodNames.value(request.method(), "UNKNOWN"), target, path,
                              request.query(), request.headers(), request.body() });

    const auto found = routes.constFind(path);
    const Route route = found != routes.cend()
        ? *found
        : Route { 404, QByteArrayLiteral("not found"), QByteArrayLiteral("text/plain"), {}, true };
    // The socket must be read out before the next line moves the responder away.
    QPointer<QTcpSocket> socket(responder.socket());
    auto held = std::make_unique<Pending>(Pending { std::move(responder), socket, route });
    // The vector may move its unique_ptrs as it grows, but the Pending each one owns stays put, so
    // this pointer remains usable for the timer.
    Pending *raw = held.get();
    pending.push_back(std::move(held));
    if (route.Answers) {
        if (route.Delay.count() > 0) {
            // With `this` as context, the timer's call is dropped if the peer is destroyed first.
            QTimer::singleShot(route.Delay, this, [this, raw] { Answer(raw); });
        } else {
            Answer(raw);
        }
    }
    Q_EMIT RequestReceived(path);
}

void HttpPeer::Answer(Pending *answer)
{
    // Only the pointer's value is compared here; it is not followed until the entry is known to
    // exist.
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [answer](const auto &held) { return held.get() == answer; });
    if (it == pending.end()) {
        return;
    }
    // A client may have hung up during the delay; then nothing is written and the entry is just
    // dropped.
    if (answer->Socket && answer->Socket->state() == QAbstractSocket::ConnectedState) {
        answer->Responder.write(
            answer->Answer.Body, answer->Answer.ContentType,
            static_cast<QHttpServerResponder::StatusCode>(answer->Answer.Status));
    }
    // Destroys the Pending, so `answer` must not be used after this.
    pending.erase(it);
}

} // namespace testing_peers
