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
        bool ok = false;
        const qint64 child = id.toLongLong(&ok);
        if (ok && child > 0) {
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
    QDir(folder->path()).mkpath(QStringLiteral("root"));
    QDir(folder->path()).mkpath(QStringLiteral("empty"));
}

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
                              "pasv_enable=YES\n"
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
                        folder->filePath(QStringLiteral("vsftpd.log")))
                   .toUtf8());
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
    server.kill();
    for (const qint64 session : sessions) {
        ::kill(pid_t(session), SIGKILL);
    }
    server.waitForFinished(5000);
}

bool FtpPeer::IsRunning() const
{
    return server.state() == QProcess::Running;
}

QUrl FtpPeer::Address() const
{
    return QUrl(QStringLiteral("ftp://127.0.0.1:%1/").arg(port));
}

} // namespace testing_peers
