#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

namespace testing_peers {

/// A self-signed certificate and its key, made with OpenSSL's command line: it serves as a
/// local service's certificate and, named in a CA file, as the authority that signed it.
struct LocalCertificate
{
    QString CertificatePath;
    QString KeyPath;
    QSslCertificate Certificate;
    QSslKey Key;

    /// A server's TLS settings with this certificate and key.
    QSslConfiguration ServerConfiguration() const;
};

/// Makes a certificate (PEM) at `certificatePath` and its key at `keyPath` (readable by its owner
/// alone), valid for `days` from now, for the names of `subjectAltName` (OpenSSL's form:
/// "IP:127.0.0.1,DNS:localhost"). Throws std::runtime_error with OpenSSL's own message when it
/// fails.
LocalCertificate MakeLocalCertificate(
    const QString &certificatePath, const QString &keyPath,
    const QString &subjectAltName = QStringLiteral("IP:127.0.0.1,IP:::1,DNS:localhost"),
    int days = 2);

/// MakeLocalCertificate into `folder`, as cert.pem and key.pem.
LocalCertificate MakeLocalCertificateIn(
    const QString &folder,
    const QString &subjectAltName = QStringLiteral("IP:127.0.0.1,IP:::1,DNS:localhost"));

/// The certificate and key made by MakeLocalCertificate before; a null certificate when they are
/// not there or cannot be read.
LocalCertificate ReadLocalCertificate(const QString &certificatePath, const QString &keyPath);

} // namespace testing_peers
