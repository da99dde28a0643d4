#include "soap_services_settings.h"

#include "soap_clients_texts.h"

#include "platform/deployment.h"
#include "services/service_error.h"
#include "services/services_texts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QSslCertificate>

#include <unistd.h>

Q_LOGGING_CATEGORY(soapServicesLog, "backdesk.soap")

namespace soap_clients::SoapServicesSettings {

using namespace SoapClientsTexts;

namespace {

const QString Http = QStringLiteral("http");
const QString Https = QStringLiteral("https");

[[noreturn]] void Refuse(const platform::Deployment &deployment, const QString &key,
                         const QString &expectation)
{
    throw platform::DeploymentError(
        QStringLiteral("The deployment setting '%1' in %2 must %3.")
            .arg(key, QDir::toNativeSeparators(deployment.FilePath()), expectation));
}

bool IsPlainKey(const QString &key)
{
    return key == u"D1" || key == u"D2";
}

// Whether any key of the section is set: then the whole section must be.
bool IsConfigured(const platform::Deployment &deployment)
{
    const QString prefix = Section + u'/';
    const QStringList keys = deployment.Keys();
    return std::any_of(keys.cbegin(), keys.cend(),
                       [&](const QString &key) { return key.startsWith(prefix); });
}

} // namespace

QString Key(const QString &key)
{
    return Section + u'/' + key;
}

QList<platform::DeploymentKey> DeploymentKeys()
{
    QList<platform::DeploymentKey> keys;
    for (const char *address : AddressKeys) {
        keys.append({ Key(QString::fromLatin1(address)) });
    }
    for (int set = 1; set <= 2; ++set) {
        keys.append({ Key(UserKey.arg(set)) });
        keys.append({ Key(PasswordKey.arg(set)) });
        keys.append({ Key(PasswordFileKey.arg(set)) });
    }
    keys.append({ Key(TimeoutKey) });
    keys.append({ Key(CaFileKey) });
    keys.append({ Key(AllowPlainHttpKey) });
    return keys;
}

bool IsLoopback(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl Address(const platform::Deployment &deployment, const QString &key)
{
    const QString name = Key(key);
    const QUrl url = deployment.Url(name, {}, { IsPlainKey(key) ? Http : Https });
    if (!url.isEmpty() && (!url.userName().isEmpty() || !url.password().isEmpty())) {
        Refuse(deployment, name, NoAccountExpectation);
    }
    return url;
}

int TimeoutMs(const platform::Deployment &deployment)
{
    return deployment.Integer(Key(TimeoutKey), DefaultTimeoutMs, 1, MaxTimeoutMs);
}

qint64 MaxReplyBytes(const platform::Deployment &deployment)
{
    return deployment.Integer(ServicesTexts::SoapMaxReplyBytesSetting,
                              ServicesTexts::SoapDefaultMaxReplyBytes, ServicesTexts::MinReplyBytes,
                              ServicesTexts::MaxReplyBytes);
}

bool AllowPlainHttp(const platform::Deployment &deployment)
{
    return deployment.Boolean(Key(AllowPlainHttpKey), false);
}

SignInAccount Account(const platform::Deployment &deployment, int set)
{
    const QString userKey = Key(UserKey.arg(set));
    const QString passwordKey = Key(PasswordKey.arg(set));
    const QString fileKey = Key(PasswordFileKey.arg(set));
    SignInAccount account;
    account.UserName = deployment.Text(userKey);
    if (account.UserName.isEmpty()) {
        Refuse(deployment, userKey, NotSetExpectation);
    }
    const QString file = deployment.Path(fileKey);
    if (file.isEmpty()) {
        if (!deployment.Contains(passwordKey)) {
            Refuse(deployment, passwordKey, NotSetExpectation);
        }
        account.Password = deployment.Text(passwordKey);
        return account;
    }
    if (!deployment.Text(passwordKey).isEmpty()) {
        Refuse(deployment, fileKey, BothPasswordsExpectation);
    }
    // As ~/.pgpass: a file that someone else may read or change does not hold a secret.
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile()) {
        Refuse(deployment, fileKey, PasswordFileMissingExpectation);
    }
    const QFile::Permissions shared =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if ((info.permissions() & shared) || info.ownerId() != ::getuid()) {
        Refuse(deployment, fileKey, PasswordFileOpenExpectation);
    }
    if (info.size() > MaxPasswordFileBytes) {
        Refuse(deployment, fileKey, PasswordFileSizeExpectation.arg(MaxPasswordFileBytes));
    }
    QFile read(file);
    if (!read.open(QIODevice::ReadOnly)) {
        Refuse(deployment, fileKey, PasswordFileMissingExpectation);
    }
    QByteArray line = read.read(MaxPasswordFileBytes + 1);
    line = line.left(line.indexOf('\n') < 0 ? line.size() : line.indexOf('\n'));
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    if (line.isEmpty() || line.size() > MaxPasswordFileBytes) {
        Refuse(deployment, fileKey, PasswordFileSizeExpectation.arg(MaxPasswordFileBytes));
    }
    account.Password = QString::fromUtf8(line);
    return account;
}

std::optional<QSslConfiguration> Tls(const platform::Deployment &deployment)
{
    const QString path = deployment.Path(Key(CaFileKey));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        throw ServiceError(CaFileUnusableText.arg(Key(CaFileKey), CaFileMissingText));
    }
    // The system's authorities are read once per process and file: reading them takes longer
    // than a call on loopback. User-interface thread only, as every client.
    struct Cached
    {
        QDateTime Modified;
        qint64 Size = -1;
        QSslConfiguration Base;
        QSslConfiguration Configuration;
    };
    static QHash<QString, Cached> cache;
    const QSslConfiguration base = QSslConfiguration::defaultConfiguration();
    const auto found = cache.constFind(path);
    if (found != cache.cend() && found->Modified == info.lastModified()
        && found->Size == info.size() && found->Base == base) {
        return found->Configuration;
    }
    const QList<QSslCertificate> own = QSslCertificate::fromPath(path, QSsl::Pem);
    if (own.isEmpty()) {
        throw ServiceError(CaFileUnusableText.arg(Key(CaFileKey), CaFileEmptyText));
    }
    // Adding authorities turns the system's loading on demand off, so they are added too.
    QList<QSslCertificate> authorities = base.caCertificates();
    if (authorities.isEmpty()) {
        authorities = QSslConfiguration::systemCaCertificates();
    }
    authorities += own;
    QSslConfiguration configuration = base;
    configuration.setCaCertificates(authorities);
    cache.insert(path, Cached { info.lastModified(), info.size(), base, configuration });
    return configuration;
}

void CheckDeployment(const platform::Deployment &deployment)
{
    TimeoutMs(deployment);
    MaxReplyBytes(deployment);
    const bool allowPlain = AllowPlainHttp(deployment);
    // A CA file that is not there yet may be made later (the demo's peers make theirs when they
    // first start); one that is there must be usable.
    const QString caPath = deployment.Path(Key(CaFileKey));
    if (!caPath.isEmpty() && QFileInfo::exists(caPath)
        && QSslCertificate::fromPath(caPath, QSsl::Pem).isEmpty()) {
        Refuse(deployment, Key(CaFileKey), CaFileExpectation);
    }
    if (!IsConfigured(deployment)) {
        return;
    }
    for (const char *address : AddressKeys) {
        const QString key = QString::fromLatin1(address);
        const QUrl url = Address(deployment, key);
        if (url.isEmpty()) {
            Refuse(deployment, Key(key), NotSetExpectation);
        }
        if (IsPlainKey(key) && !IsLoopback(url)) {
            if (!allowPlain) {
                Refuse(deployment, Key(key), PlainHttpExpectation);
            }
            qCWarning(soapServicesLog).noquote() << PlainHttpWarningText.arg(Key(key));
        }
    }
    Account(deployment, 1);
    Account(deployment, 2);
}

} // namespace soap_clients::SoapServicesSettings
