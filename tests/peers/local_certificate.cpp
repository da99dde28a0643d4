#include "local_certificate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace testing_peers {

QSslConfiguration LocalCertificate::ServerConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(Certificate);
    configuration.setPrivateKey(Key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

LocalCertificate ReadLocalCertificate(const QString &certificatePath, const QString &keyPath)
{
    LocalCertificate made;
    made.CertificatePath = certificatePath;
    made.KeyPath = keyPath;
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(made.CertificatePath);
    QFile key(made.KeyPath);
    if (certificates.size() != 1 || !key.open(QIODevice::ReadOnly)) {
        return made;
    }
    // An elliptic-curve key: its handshake is the fastest of those that every TLS stack takes.
    made.Key = QSslKey(key.readAll(), QSsl::Ec);
    if (made.Key.isNull()) {
        return made;
    }
    made.Certificate = certificates[0];
    return made;
}

LocalCertificate MakeLocalCertificateIn(const QString &folder, const QString &subjectAltName)
{
    return MakeLocalCertificate(QDir(folder).filePath(QStringLiteral("cert.pem")),
                                QDir(folder).filePath(QStringLiteral("key.pem")), subjectAltName);
}

LocalCertificate MakeLocalCertificate(const QString &certificate, const QString &key,
                                      const QString &subjectAltName, int days)
{
    QDir().mkpath(QFileInfo(certificate).absolutePath());
    QDir().mkpath(QFileInfo(key).absolutePath());
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                    QStringLiteral("-days"), QString::number(days), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Backdesk local services"), QStringLiteral("-addext"),
                    QStringLiteral("subjectAltName=") + subjectAltName });
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        throw std::runtime_error("openssl could not make a certificate: "
                                 + openssl.readAll().toStdString());
    }
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    LocalCertificate made = ReadLocalCertificate(certificate, key);
    if (made.Certificate.isNull()) {
        throw std::runtime_error("openssl made a certificate that Qt cannot read");
    }
    return made;
}

} // namespace testing_peers
