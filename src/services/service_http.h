#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QString>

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

/// Whether `status` is a success (2xx).
inline bool IsSuccess(int status)
{
    return status >= 200 && status < 300;
}

} // namespace service_http
