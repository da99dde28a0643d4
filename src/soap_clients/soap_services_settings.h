#pragma once

#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

namespace soap_clients {

/// A sign-in of the session service. The password is never logged or shown.
struct SignInAccount
{
    QString UserName;
    QString Password;
};

/// The deployment settings of the SOAP services ([SoapServices]): nine addresses, two sign-ins,
/// the time-out of a call, the certificate authorities and the switch for plain HTTP. The reply
/// bound is the position service's (Soap/MaxReplyBytes).
///
/// No key of the section set: the services are not configured, and a client says so when it is
/// made. Once one is set, every address and both sign-ins must be: a missing or malformed one
/// stops the start with a message that names it.
namespace SoapServicesSettings {

/// Every key of the section.
QList<platform::DeploymentKey> DeploymentKeys();

/// Reads the section as the clients will, so that what is missing or malformed stops the start:
/// throws platform::DeploymentError naming the file and the key. A plain http:// address of
/// another computer for D1 or D2 is refused unless AllowPlainHttp is true, and then logged as a
/// warning. The password files are read; a CaFile that exists must hold a certificate.
void CheckDeployment(const platform::Deployment &deployment);

/// "SoapServices/<key>".
QString Key(const QString &key);

/// The address of `key` ("A1" ... "D2s"), empty when it is not set; DeploymentError when it is
/// malformed.
QUrl Address(const platform::Deployment &deployment, const QString &key);

/// The sign-in of endpoint set `set` (1 or 2): the user name and the password (or the first line
/// of the password file). DeploymentError when it is not set or its file cannot be used.
SignInAccount Account(const platform::Deployment &deployment, int set);

/// How long one call may take, in milliseconds.
int TimeoutMs(const platform::Deployment &deployment);

/// The largest reply taken, in bytes (Soap/MaxReplyBytes).
qint64 MaxReplyBytes(const platform::Deployment &deployment);

/// Whether plain http:// may name another computer.
bool AllowPlainHttp(const platform::Deployment &deployment);

/// The TLS settings of the calls: the application's default configuration with the
/// certificate authorities of CaFile added to the system's; none when CaFile is not set. Read
/// once per file (and again when it changes). Throws ServiceError naming the key when the file
/// is missing or holds no certificate.
std::optional<QSslConfiguration> Tls(const platform::Deployment &deployment);

/// Whether `url` names this computer (127.0.0.0/8, ::1, localhost).
bool IsLoopback(const QUrl &url);

} // namespace SoapServicesSettings

} // namespace soap_clients
