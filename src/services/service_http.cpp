#include "service_http.h"

#include "service_error.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace service_http {

QNetworkAccessManager *Manager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return manager;
}

QCoro::Task<Reply> SendAsync(QNetworkRequest request, std::optional<QByteArray> postBody,
                             int timeoutMs, FailureTexts texts)
{
    request.setTransferTimeout(timeoutMs);
    // Redirects would send the request (and a POST's body) where the deployment did not say.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = postBody ? Manager()->post(request, *postBody) : Manager()->get(request);
    // The wait resumes inside the reply's signal: the reply goes once control is back in the
    // event loop.
    const auto release = qScopeGuard([reply] { reply->deleteLater(); });
    // The transfer timeout restarts with every byte that arrives; this bounds the whole answer.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    bool timedOut = false;
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, &timedOut] {
        timedOut = true;
        reply->abort();
    });
    deadline->start(timeoutMs);
    co_await reply;
    deadline->stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (status.isValid() && !timedOut && error != QNetworkReply::OperationCanceledError
        && error != QNetworkReply::RemoteHostClosedError) {
        co_return Reply {
            status.toInt(),
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
            reply->readAll()
        };
    }
    if (timedOut || error == QNetworkReply::OperationCanceledError
        || error == QNetworkReply::TimeoutError) {
        throw ServiceError(texts.Timeout.arg(timeoutMs));
    }
    // The reply's own error text names the address; the failure's name does not.
    const QMetaEnum names = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    const char *name = names.valueToKey(error);
    throw ServiceError(
        texts.Unreachable.arg(name ? QString::fromLatin1(name) : QString::number(int(error))));
}

} // namespace service_http
