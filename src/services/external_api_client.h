#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

/// The web API that completes words in which some characters could not be read (each one stands
/// as U+FFFD): one GET of the deployment's WebApi/Base followed by the percent-encoded word,
/// answered with candidate texts as JSON. Used on the user-interface thread; queries keep no
/// state between them and may overlap.
class ExternalApiClient
{
public:
    /// The process's one client, made on first use.
    static ExternalApiClient &Instance();

    /// Asks the web API for completions of `text` and returns the first candidate that starts
    /// with the known part of `text` (what comes before its first U+FFFD; the whole text when it
    /// holds none), or `text` itself when none does. Throws ServiceError when WebApi/Base is
    /// not set (then nothing is sent), when the API cannot be reached, does not answer within
    /// WebApi/TimeoutMs, answers with a status outside 2xx, or sends a reply that is not a JSON
    /// object with an array under ServicesTexts::ItemsKey.
    QCoro::Task<QString> QueryAsync(QString text);

    /// The address that QueryAsync asks for `text`: `base` followed by the UTF-8 bytes of `text`
    /// with everything but ASCII letters, digits and `-._~` percent-encoded, byte for byte.
    static QUrl QueryUrl(const QUrl &base, const QString &text);
    /// The candidate that QueryAsync returns for `text` from the reply `body`. Throws
    /// ServiceError when the reply is not the JSON object described above.
    static QString PickCandidate(const QByteArray &body, const QString &text);

    /// The deployment keys the web API reads (ServicesTexts::WebApi...Setting).
    static QList<platform::DeploymentKey> DeploymentKeys();
    /// Reads the web API's settings as QueryAsync does, so that a malformed one stops the start.
    /// Throws platform::DeploymentError naming the file and the key.
    static void CheckDeployment(const platform::Deployment &deployment);

private:
    ExternalApiClient() = default;
};
