#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace testing_peers {

/// A real FTP server on 127.0.0.1: vsftpd, run as a child process with a generated configuration,
/// serving a temporary folder to the anonymous user (any other user name is refused), with active
/// and passive mode allowed and no writing.
///
/// vsftpd shuts the anonymous user into its root folder, which needs root rights; where the tests
/// run without them, Start() fails and says why, and the tests skip.
///
/// \code
/// testing_peers::FtpPeer peer;
/// peer.AddFile("a/X-C12-20261226.pdf", "bytes");
/// ASSERT_TRUE(peer.Start()) << peer.Problem().toStdString();
/// // ftp://127.0.0.1:<peer.Port()>/a/X-C12-20261226.pdf
/// \endcode
class FtpPeer
{
public:
    FtpPeer();
    ~FtpPeer();
    FtpPeer(const FtpPeer &) = delete;
    FtpPeer &operator=(const FtpPeer &) = delete;

    /// Writes a file under the served folder (its folders are made); before or after Start.
    void AddFile(const QString &relativePath, const QByteArray &content);
    /// Makes a folder under the served folder.
    void AddFolder(const QString &relativePath);
    /// The served folder on disk.
    QString RootPath() const;

    /// Makes a symbolic link at `relativePath` to `target` (as written, e.g. "." or ".."); vsftpd
    /// follows it inside the served folder.
    void AddLink(const QString &relativePath, const QString &target);

    /// Limits the transfer rate of every session to `bytesPerSecond` (0: no limit); before Start.
    void SetMaxRate(int bytesPerSecond) { maxRate = bytesPerSecond; }
    /// Refuses passive mode (PASV and EPSV), so that only active mode works; before Start.
    void RefusePassiveMode() { passiveAllowed = false; }
    /// Serves FTP over TLS from the first byte (ftps://) with a certificate made at Start for
    /// 127.0.0.1, which CertificateFile() names; before Start.
    void UseTls() { tls = true; }
    /// The PEM certificate the server presents (with UseTls, once started).
    QString CertificateFile() const;

    /// Starts the server and waits until it takes connections; false (with Problem()) when it
    /// cannot run here.
    bool Start();
    /// Stops the server and every session it runs, at once.
    void Stop();
    bool IsRunning() const;
    QString Problem() const { return problem; }

    quint16 Port() const { return port; }
    /// `ftp://127.0.0.1:<port>/` (`ftps://` with UseTls).
    QUrl Address() const;

private:
    bool MakeCertificate();

    std::unique_ptr<QTemporaryDir> folder;
    QProcess server;
    quint16 port = 0;
    int maxRate = 0;
    bool passiveAllowed = true;
    bool tls = false;
    QString problem;
};

/// A real FTP server with an account: pyftpdlib (Debian's python3-pyftpdlib) serving a temporary
/// folder on 127.0.0.1 to one user with a password, read-only, and to no one else (the anonymous
/// user included). Active and passive mode.
class FtpAccountPeer
{
public:
    FtpAccountPeer(QString user, QString password);
    ~FtpAccountPeer();
    FtpAccountPeer(const FtpAccountPeer &) = delete;
    FtpAccountPeer &operator=(const FtpAccountPeer &) = delete;

    void AddFile(const QString &relativePath, const QByteArray &content);
    /// Starts the server and waits until it takes connections; false (with Problem()) when it
    /// cannot run here.
    bool Start();
    QString Problem() const { return problem; }
    /// `ftp://127.0.0.1:<port>/`.
    QUrl Address() const;

private:
    QString user;
    QString password;
    std::unique_ptr<QTemporaryDir> folder;
    QProcess server;
    quint16 port = 0;
    QString problem;
};

} // namespace testing_peers
