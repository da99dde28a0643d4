#pragma once

#include "peers/local_certificate.h"
#include "peers/soap_services_peer.h"
#include "platform/deployment.h"
#include "support/files.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

// What the SOAP client tests share: a certificate made once per test program, the local peer
// of the nine addresses, and deployment settings that name it.
namespace soap_testing {

/// The certificate of the peer (for 127.0.0.1, ::1 and localhost), made with OpenSSL the first
/// time it is asked for, in a folder that goes with the program.
inline const testing_peers::LocalCertificate &PeerCertificate()
{
    static QTemporaryDir folder;
    static const testing_peers::LocalCertificate certificate =
        testing_peers::MakeLocalCertificateIn(folder.path());
    return certificate;
}

/// The process's deployment settings while it lives; the previous ones after.
class DeploymentGuard
{
public:
    DeploymentGuard() = default;
    ~DeploymentGuard() { platform::Deployment::SetInstance(previous); }
    DeploymentGuard(const DeploymentGuard &) = delete;
    DeploymentGuard &operator=(const DeploymentGuard &) = delete;

private:
    platform::Deployment previous = platform::Deployment::Instance();
};

/// The peer with the sign-ins of both sets, and deployment settings that name its addresses and
/// trust its certificate; `extra` goes at the end of the deployment file.
class PeerFixture
{
public:
    static constexpr const char *User = "documents";
    static constexpr const char *Password1 = "first set's password";
    static constexpr const char *Password2 = "second set's password";

    explicit PeerFixture(const QByteArray &extra = {})
    {
        testing_peers::SoapServicesPeer::Options options;
        options.Tls = PeerCertificate().ServerConfiguration();
        options.Set1 = { QString::fromUtf8(User), QString::fromUtf8(Password1) };
        options.Set2 = { QString::fromUtf8(User), QString::fromUtf8(Password2) };
        peer = std::make_unique<testing_peers::SoapServicesPeer>(std::move(options));
        Deploy(extra);
    }

    /// Writes and uses the deployment file: the peer's lines (with the addresses of `elsewhere`
    /// in place of its own), CaFile (the peer's certificate unless `caFile` names another), then
    /// `extra`.
    void Deploy(const QByteArray &extra, const QHash<QString, QUrl> &elsewhere = {},
                const QString &caFile = {})
    {
        testing_support::UseDeployment(
            folder.path(),
            peer->DeploymentLines(elsewhere) + "CaFile = "
                + (caFile.isEmpty() ? PeerCertificate().CertificatePath : caFile).toUtf8() + '\n'
                + extra);
    }

    testing_peers::SoapServicesPeer &Peer() { return *peer; }
    QString Folder() const { return folder.path(); }

private:
    DeploymentGuard guard;
    QTemporaryDir folder;
    std::unique_ptr<testing_peers::SoapServicesPeer> peer;
};

/// Waits for `task` (with the generous bound of the tests) and returns what it gave; a failure
/// of the test when it threw or did not end, with what it threw.
template<class T> T Await(QCoro::Task<T> task)
{
    auto run = testing_support::Start(std::move(task));
    const bool ended = testing_support::WaitUntil([&] { return run.Done(); });
    if (!ended) {
        ADD_FAILURE() << "the call did not end";
        return T {};
    }
    if (run.Error()) {
        ADD_FAILURE() << "the call failed: " << run.ErrorText().toStdString();
        return T {};
    }
    return run.Value();
}

/// Waits for `task` and returns the text of its failure; a failure of the test when it did not
/// fail.
template<class T> QString AwaitFailure(QCoro::Task<T> task)
{
    auto run = testing_support::Start(std::move(task));
    if (!testing_support::WaitUntil([&] { return run.Done(); })) {
        ADD_FAILURE() << "the call did not end";
        return {};
    }
    if (!run.Error()) {
        ADD_FAILURE() << "the call did not fail";
    }
    return run.ErrorText();
}

} // namespace soap_testing
