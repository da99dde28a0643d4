#include "ftp_peer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace testing_peers {

namespace {

const QString ServerProgram = QStringLiteral("/usr/sbin/vsftpd");

// Listening on port 0 makes the system choose an unused port. The probe closes on return, which
// leaves the number for vsftpd to bind; 0 means that no port was had.
quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return probe.serverPort();
}

// The processes below `pid`, deepest first: the sessions that vsftpd forks for each connection.
QList<qint64> Descendants(qint64 pid)
{
    QList<qint64> found;
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly)) {
        return found;
    }
    const QList<QByteArray> ids = children.readAll().simplified().split(' ');
    for (const QByteArray &id : ids) {
        // An empty list still splits into one empty piece, which fails the conversion and is
        // skipped.
        bool ok = false;
        const qint64 child = id.toLongLong(&ok);
        if (ok && child > 0) {
            // Recursing before appending gives the order: if 100 forked 101 and 101 forked 102,
            // the result for 100 is 102, 101.
            found += Descendants(child);
            found.append(child);
        }
    }
    return found;
}

} // namespace

FtpPeer::FtpPeer()
    : folder(std::make_unique<QTemporaryDir>())
{
    // The anonymous user (not root) reads the served folder; it may not write there.
    QFile::setPermissions(folder->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The served files get a subfolder of their own, so the configuration and the log, written one
    // level up, are not offered to clients.
    QDir(folder->path()).mkpath(QStringLiteral("root"));
    QDir(folder->path()).mkpath(QStringLiteral("empty"));
}

// QProcess would end only the server itself on destruction; Stop also reaches the forked sessions.
FtpPeer::~FtpPeer()
{
    Stop();
}

QString FtpPeer::RootPath() const
{
    return folder->filePath(QStringLiteral("root"));
}

void FtpPeer::AddFolder(const QString &relativePath)
{
    QDir(RootPath()).mkpath(relativePath);
}

void FtpPeer::AddLink(const QString &relativePath, const QString &target)
{
    const QString path = QDir(RootPath()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::link(target, path);
}

QString FtpPeer::CertificateFile() const
{
    return folder->filePath(QStringLiteral("certificate.pem"));
}

bool FtpPeer::MakeCertificate()
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                    folder->filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                    CertificateFile(), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                    QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1") });
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        problem = QStringLiteral("openssl made no certificate: %1")
                      .arg(QString::fromUtf8(openssl.readAll()).trimmed());
        return false;
    }
    return true;
}

void FtpPeer::AddFile(const QString &relativePath, const QByteArray &content)
{
    const QString path = QDir(RootPath()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(content);
    }
}

bool FtpPeer::Start()
{
    if (::geteuid() != 0) {
        problem = QStringLiteral("vsftpd needs root rights to serve an anonymous root folder");
        return false;
    }
    if (!QFileInfo(ServerProgram).isExecutable()) {
        problem = QStringLiteral("%1 is not installed").arg(ServerProgram);
        return false;
    }
    if (tls && !MakeCertificate()) {
        return false;
    }
    port = FreePort();
    const QString config = folder->filePath(QStringLiteral("vsftpd.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        problem = QStringLiteral("cannot write %1").arg(config);
        return false;
    }
    file.write(QStringLiteral("listen=YES\n"
                              "listen_ipv6=NO\n"
                              "listen_address=127.0.0.1\n"
                              "listen_port=%1\n"
                              "background=NO\n"
                              "anonymous_enable=YES\n"
                              "no_anon_password=YES\n"
                              "anon_root=%2\n"
                              "anon_max_rate=%3\n"
                              "local_enable=NO\n"
                              "write_enable=NO\n"
                              "secure_chroot_dir=%4\n"
                              "port_enable=YES\n"
                              "connect_from_port_20=NO\n"
                              "pasv_enable=%6\n"
                              "seccomp_sandbox=NO\n"
                              "max_clients=0\n"
                              "max_per_ip=0\n"
                              "xferlog_enable=NO\n"
                              "syslog_enable=NO\n"
                              "vsftpd_log_file=%5\n")
                   .arg(port)
                   .arg(RootPath())
                   .arg(maxRate)
                   .arg(folder->filePath(QStringLiteral("empty")),
                        folder->filePath(QStringLiteral("vsftpd.log")),
                        passiveAllowed ? QStringLiteral("YES") : QStringLiteral("NO"))
                   .toUtf8());
    if (tls) {
        // TLS from the first byte (ftps://), for the control and the data connections.
        file.write(QStringLiteral("ssl_enable=YES\n"
                                  "implicit_ssl=YES\n"
                                  "allow_anon_ssl=YES\n"
                                  "force_anon_logins_ssl=YES\n"
                                  "force_anon_data_ssl=YES\n"
                                  "require_ssl_reuse=NO\n"
                                  "rsa_cert_file=%1\n"
                                  "rsa_private_key_file=%2\n")
                       .arg(CertificateFile(), folder->filePath(QStringLiteral("key.pem")))
                       .toUtf8());
    }
    file.close();
    server.setProgram(ServerProgram);
    server.setArguments({ config });
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start();
    // Bounds long enough for a machine that runs many tests at once; they end as soon as the
    // server is there.
    constexpr int StartBoundMs = 30000;
    if (!server.waitForStarted(StartBoundMs)) {
        problem = QStringLiteral("vsftpd did not start: %1").arg(server.errorString());
        return false;
    }
    const QDeadlineTimer deadline(StartBoundMs);
    while (!deadline.hasExpired()) {
        if (server.state() != QProcess::Running) {
            problem = QStringLiteral("vsftpd stopped: %1")
                          .arg(QString::fromUtf8(server.readAll()).trimmed());
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(200)) {
            return true;
        }
        QThread::msleep(20);
    }
    problem = QStringLiteral("vsftpd took no connection on port %1").arg(port);
    Stop();
    return false;
}

void FtpPeer::Stop()
{
    if (server.state() == QProcess::NotRunning) {
        return;
    }
    // The server first, so that it forks no new session, then each session it forked.
    const QList<qint64> sessions = Descendants(server.processId());
    // The session ids had to be collected before this: once the server is dead, its children pass
    // to another parent and can't be found through its id.
    server.kill();
    for (const qint64 session : sessions) {
        ::kill(pid_t(session), SIGKILL);
    }
    // Collects the ended process, so that the state is NotRunning and a second Stop returns early.
    server.waitForFinished(5000);
}

bool FtpPeer::IsRunning() const
{
    return server.state() == QProcess::Running;
}

QUrl FtpPeer::Address() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/")
                    .arg(tls ? QStringLiteral("ftps") : QStringLiteral("ftp"))
                    .arg(port));
}

namespace {

// pyftpdlib's own server, with one account and nothing else.
const QString AccountServerScript = QStringLiteral(R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
port, root, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elr')
class Handler(FTPHandler):
    pass
Handler.authorizer = authorizer
Handler.permit_privileged_ports = True
server = FTPServer(('127.0.0.1', port), Handler)
print('listening', flush=True)
server.serve_forever()
)");
const QString PythonProgram = QStringLiteral("/usr/bin/python3");

} // namespace

FtpAccountPeer::FtpAccountPeer(QString user, QString password)
    : user(std::move(user))
    , password(std::move(password))
    , folder(std::make_unique<QTemporaryDir>())
{
}

FtpAccountPeer::~FtpAccountPeer()
{
    if (server.state() != QProcess::NotRunning) {
        server.kill();
        server.waitForFinished(5000);
    }
}

void FtpAccountPeer::AddFile(const QString &relativePath, const QByteArray &content)
{
    const QString path = QDir(folder->path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(content);
    }
}

bool FtpAccountPeer::Start()
{
    QProcess probe;
    probe.start(PythonProgram, { QStringLiteral("-c"), QStringLiteral("import pyftpdlib") });
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0) {
        problem = QStringLiteral("pyftpdlib is not installed (python3-pyftpdlib)");
        return false;
    }
    port = FreePort();
    server.setProgram(PythonProgram);
    server.setArguments({ QStringLiteral("-c"), AccountServerScript, QString::number(port),
                          folder->path(), user, password });
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start();
    if (!server.waitForStarted(5000)) {
        problem = QStringLiteral("pyftpdlib did not start: %1").arg(server.errorString());
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (server.state() != QProcess::Running) {
            problem = QStringLiteral("pyftpdlib stopped: %1")
                          .arg(QString::fromUtf8(server.readAll()).trimmed());
            return false;
        }
        QTcpSocket connection;
        connection.connectToHost(QHostAddress::LocalHost, port);
        if (connection.waitForConnected(200)) {
            return true;
        }
        QThread::msleep(20);
    }
    problem = QStringLiteral("pyftpdlib took no connection on port %1").arg(port);
    return false;
}

QUrl FtpAccountPeer::Address() const
{
    return QUrl(QStringLiteral("ftp://127.0.0.1:%1/").arg(port));
}

} // namespace testing_peers
