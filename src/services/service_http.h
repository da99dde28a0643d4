#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QSslConfiguration>
#include <QString>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace service_http {

/// The one network access manager of the web services, made on first use as a child of the
/// application object (and made again when that one went). User-interface thread only.
QNetworkAccessManager *Manager();

/// What a service answered: its HTTP status and body, whatever the status.
struct Reply
{
    int Status = 0;
    QByteArray ReasonPhrase;
    QByteArray Body;
    /// The header fields of a POST's answer, names as sent, in order (empty for a GET).
    QList<QPair<QByteArray, QByteArray>> Headers;
};

/// The texts of a service's transport failures, each with the placeholder that it names.
struct FailureTexts
{
    /// %1: the waited milliseconds.
    QString Timeout;
    /// %1: the network failure's name.
    QString Unreachable;
    /// %1: the largest reply taken, in bytes.
    QString TooLarge;
};

/// Sends `request` (a GET, or a POST of `postBody`) and waits at most `timeoutMs` for the whole
/// answer. Returns the answer whatever its status; throws ServiceError with `texts` when no
/// answer came (refused, cut, timed out) or when its body is larger than `maxBytes` (refused on
/// its Content-Length, or as soon as more arrived). The failure text never holds the address.
QCoro::Task<Reply> SendAsync(QNetworkRequest request, std::optional<QByteArray> postBody,
                             int timeoutMs, qint64 maxBytes, FailureTexts texts);

/// A connection that one caller keeps open between its POSTs to one service (HTTP/1.1
/// keep-alive), so that its next call costs no new connection or TLS handshake. One POST uses it
/// at a time; a POST while it is in use opens a socket of its own. It closes when it goes.
/// User-interface thread only.
class KeptConnection
{
public:
    KeptConnection();
    ~KeptConnection();
    KeptConnection(const KeptConnection &) = delete;
    KeptConnection &operator=(const KeptConnection &) = delete;

    /// Whether a connection is open and waiting for the next POST.
    bool IsOpen() const;

    struct State;

private:
    friend struct KeptConnectionAccess;
    std::unique_ptr<State> state;
};

/// What a POST may ask beyond SendAsync's.
struct PostOptions
{
    /// For an https address: the TLS settings (the authorities a certificate must be signed by);
    /// without them the application's default configuration.
    std::optional<QSslConfiguration> Tls;
    /// Keeps the connection open for the caller's next POST; the caller keeps it alive until the
    /// POST has ended.
    KeptConnection *Keep = nullptr;
};

/// SendAsync's POST with `options`: over a socket of its own, never following a redirect (a 3xx
/// is returned as it came), the reply's header fields returned with it.
QCoro::Task<Reply> PostAsync(QNetworkRequest request, QByteArray postBody, int timeoutMs,
                             qint64 maxBytes, FailureTexts texts, PostOptions options = {});

/// Whether `status` is a success (2xx).
inline bool IsSuccess(int status)
{
    return status >= 200 && status < 300;
}

} // namespace service_http
