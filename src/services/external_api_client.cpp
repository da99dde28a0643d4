#include "external_api_client.h"

#include "service_error.h"
#include "service_http.h"
#include "services_texts.h"

#include "platform/deployment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkRequest>

namespace {

using namespace ServicesTexts;

const QStringList WebApiSchemes { QStringLiteral("http"), QStringLiteral("https") };

QUrl BaseAddress(const platform::Deployment &deployment)
{
    return deployment.Url(WebApiBaseSetting, {}, WebApiSchemes);
}

int TimeoutMs(const platform::Deployment &deployment)
{
    // The default applies when the setting is absent; the limits 1 and 600000 keep a wait to ten
    // minutes at most.
    return deployment.Integer(WebApiTimeoutSetting, WebApiDefaultTimeoutMs, 1, 600000);
}

int MaxBytes(const platform::Deployment &deployment)
{
    return deployment.Integer(WebApiMaxReplyBytesSetting, WebApiDefaultMaxReplyBytes, MinReplyBytes,
                              MaxReplyBytes);
}

} // namespace

ExternalApiClient &ExternalApiClient::Instance()
{
    // A function-local static is made once, also when two threads ask at the same time.
    static ExternalApiClient instance;
    return instance;
}

// With a base ending in "?q=" and the word "a b", the result ends in "?q=a%20b".
QUrl ExternalApiClient::QueryUrl(const QUrl &base, const QString &text)
{
    // The base ends where the word goes (often inside its query), so the two are joined as
    // bytes; strict parsing keeps every percent-encoding as it was made.
    return QUrl::fromEncoded(base.toEncoded() + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

QString ExternalApiClient::PickCandidate(const QByteArray &body, const QString &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        throw ServiceError(WebApiReplyText.arg(QStringLiteral("it is not JSON (%1 at byte %2)")
                                                   .arg(parseError.errorString())
                                                   .arg(parseError.offset)));
    }
    if (!document.isObject()) {
        throw ServiceError(WebApiReplyText.arg(QStringLiteral("it is not a JSON object")));
    }
    const QJsonValue items = document.object().value(ItemsKey);
    if (!items.isArray()) {
        throw ServiceError(
            WebApiReplyText.arg(QStringLiteral("it has no array \"%1\"").arg(ItemsKey)));
    }
    // For "ab", U+FFFD, "d" the known part is "ab": a candidate "abc" is taken, since nothing
    // after the first unreadable character is compared. A word that begins with U+FFFD has an
    // empty known part, so the first candidate with a non-empty text fits.
    const qsizetype unreadable = text.indexOf(UnreadableChar);
    const QString known = unreadable < 0 ? text : text.left(unreadable);
    for (const QJsonValue &item : items.toArray()) {
        // An entry without candidates (missing, not an array or empty) is passed over.
        const QJsonValue candidates = item.toObject().value(CandidatesKey);
        for (const QJsonValue &candidate : candidates.toArray()) {
            const QJsonValue value = candidate.toObject().value(CandidateTextKey);
            // A candidate sent as a number is compared by its text form, 12 as "12".
            const QString candidateText =
                value.isString() ? value.toString() : value.toVariant().toString();
            if (candidateText.startsWith(known)) {
                return candidateText;
            }
        }
    }
    return text;
}

QCoro::Task<QString> ExternalApiClient::QueryAsync(QString text)
{
    const platform::Deployment &deployment = platform::Deployment::Instance();
    const QUrl base = BaseAddress(deployment);
    const int timeoutMs = TimeoutMs(deployment);
    const int maxBytes = MaxBytes(deployment);
    if (base.isEmpty()) {
        throw ServiceError(WebApiNoAddressText);
    }
    QNetworkRequest request(QueryUrl(base, text));
    const service_http::Reply reply = co_await service_http::SendAsync(
        request, std::nullopt, timeoutMs, maxBytes,
        { WebApiTimeoutText, WebApiUnreachableText, WebApiTooLargeText });
    if (!service_http::IsSuccess(reply.Status)) {
        throw ServiceError(WebApiStatusText.arg(
            QString(QString::number(reply.Status) + u' ' + QString::fromUtf8(reply.ReasonPhrase))
                .trimmed()));
    }
    co_return PickCandidate(reply.Body, text);
}

QList<platform::DeploymentKey> ExternalApiClient::DeploymentKeys()
{
    return { { WebApiBaseSetting }, { WebApiTimeoutSetting }, { WebApiMaxReplyBytesSetting } };
}

void ExternalApiClient::CheckDeployment(const platform::Deployment &deployment)
{
    BaseAddress(deployment);
    TimeoutMs(deployment);
    MaxBytes(deployment);
}
