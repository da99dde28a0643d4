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

    /// Limits the transfer rate of every session to `bytesPerSecond` (0: no limit); before Start.
    void SetMaxRate(int bytesPerSecond) { maxRate = bytesPerSecond; }

    /// Starts the server and waits until it takes connections; false (with Problem()) when it
    /// cannot run here.
    bool Start();
    /// Stops the server and every session it runs, at once.
    void Stop();
    bool IsRunning() const;
    QString Problem() const { return problem; }

    quint16 Port() const { return port; }
    /// `ftp://127.0.0.1:<port>/`.
    QUrl Address() const;

private:
    std::unique_ptr<QTemporaryDir> folder;
    QProcess server;
    quint16 port = 0;
    int maxRate = 0;
    QString problem;
};

} // namespace testing_peers
