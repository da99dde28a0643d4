// The web services against hostile peers on loopback: each case checks that the client lives on,
// stays within its memory, keeps its window answering, says what went wrong and writes nothing.

#include "peers/hostile_http_peer.h"
#include "platform/deployment.h"
#include "services/external_api_client.h"
#include "services/external_soap_client.h"
#include "services/services_texts.h"
#include "support/files.h"
#include "support/hostile.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using testing_peers::HostileHttpPeer;
using Behaviour = HostileHttpPeer::Behaviour;

// Which client a case drives. The test branches on it because one client is a local object and the
// other is reached through its shared instance.
enum class Client { Soap, WebApi };

struct HostileCase
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must differ from the other cases' names.
    const char *Name;
    Client Service;
    Behaviour Peer;
    // What the failure must say.
    QString Said;
};

// The bound the cases run with: small, so that a reply read whole would show in the memory.
constexpr int ReplyBound = 8 * 1024 * 1024;
// What the client may grow by while refusing: the bound, twice, and the test's own noise.
constexpr qint64 MemoryBound = 3 * ReplyBound + 48 * 1024 * 1024;

// Each case replaces the process-wide deployment, so the fixture keeps the earlier one and puts it
// back in TearDown, which also runs after a failed ASSERT.
class HostilePeerTest : public ::testing::TestWithParam<HostileCase>
{
protected:
    void SetUp() override { previous = platform::Deployment::Instance(); }
    void TearDown() override { platform::Deployment::SetInstance(previous); }

    platform::Deployment previous;
};

TEST_P(HostilePeerTest, RefusedInWords_WithinMemory_WithoutStall)
{
    const HostileCase &c = GetParam();
    HostileHttpPeer peer(c.Peer);
    QTemporaryDir folder;
    const QString bound = QString::number(ReplyBound);
    // Both services get the same peer, timeout and bound, so one deployment serves either branch
    // below. The dripping cases expect to read this timeout of 1,500 ms in the failure.
    testing_support::UseDeployment(folder.path(),
                                   (u"[Soap]\nAddress = "_s + peer.Url(u"/soap"_s).toString()
                                    + u"\nTimeoutMs = 1500\n"_s + u"MaxReplyBytes = "_s + bound
                                    + u"\n[WebApi]\nBase = "_s
                                    + peer.Url(u"/complete/"_s).toString()
                                    + u"\nTimeoutMs = 1500\nMaxReplyBytes = "_s + bound + u"\n"_s)
                                       .toUtf8());
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Listed after the deployment is in place, so whatever that step leaves in the folder counts
    // as there before, and a file that appears later is put down to the request.
    const QStringList folderBefore = testing_support::FilesBelow(folder.path());
    const QStringList dataBefore = testing_support::FilesBelow(data);

    // Measuring starts once the peer and the settings exist and goes on until the checks below, so
    // it covers the whole request.
    const testing_support::ResidentPeak memory;
    const testing_support::StallWatchdog watchdog;
    ExternalSoapClient soap;
    QString failure;
    if (c.Service == Client::Soap) {
        auto run = testing_support::Start(soap.SendRequestAAsync());
        // 30 s is far beyond the 1.5 s timeout. Running into it means the client did not give up,
        // and leaving here avoids reading the outcome of an unfinished run.
        ASSERT_TRUE(testing_support::WaitUntil([&] { return run.Done(); }, 30000));
        failure = run.ErrorText();
    } else {
        auto run = testing_support::Start(ExternalApiClient::Instance().QueryAsync(u"word"_s));
        ASSERT_TRUE(testing_support::WaitUntil([&] { return run.Done(); }, 30000));
        failure = run.ErrorText();
    }

    EXPECT_TRUE(failure.contains(c.Said)) << failure.toStdString();
    // MemoryBound is three times 8 MiB plus 48 MiB, so 72 MiB in all.
    EXPECT_LT(memory.Growth(), MemoryBound) << "peer sent " << peer.BytesSent() << " bytes";
    EXPECT_LT(watchdog.Report(), testing_support::StallWatchdog::BoundMs);
    // The lists are joined into one text so that a failure prints the file names.
    EXPECT_EQ(testing_support::FilesBelow(folder.path()).join(u", "_s).toStdString(),
              folderBefore.join(u", "_s).toStdString());
    EXPECT_EQ(testing_support::FilesBelow(data).join(u", "_s).toStdString(),
              dataBefore.join(u", "_s).toStdString());
}

// ReplyBound as the client words it: 8 * 1024 * 1024 is 8,388,608, so a new bound needs a new text
// here. The parenthesis stays open because only a part of the message is looked for.
const QString TooLarge = u"larger than the client takes (8,388,608 bytes"_s;

INSTANTIATE_TEST_SUITE_P(
    Peers, HostilePeerTest,
    ::testing::Values(
        HostileCase { "soap_huge", Client::Soap, Behaviour::Huge, TooLarge },
        HostileCase { "soap_chunked", Client::Soap, Behaviour::Chunked, TooLarge },
        HostileCase { "soap_dripping", Client::Soap, Behaviour::Dripping,
                      u"did not answer within 1,500 ms"_s },
        HostileCase { "soap_deep", Client::Soap, Behaviour::Deep,
                      u"session reply cannot be read: its elements are nested deeper than 256 "
                      u"levels"_s },
        HostileCase { "soap_fault_deep", Client::Soap, Behaviour::FaultDeep,
                      u"status 500 Internal Server Error: (the fault cannot be read: its elements "
                      u"are nested deeper than 256 levels)"_s },
        HostileCase { "soap_entities", Client::Soap, Behaviour::Entities,
                      u"declares a document type"_s },
        HostileCase { "web_api_huge", Client::WebApi, Behaviour::Huge, TooLarge },
        HostileCase { "web_api_chunked", Client::WebApi, Behaviour::Chunked, TooLarge },
        HostileCase { "web_api_dripping", Client::WebApi, Behaviour::Dripping,
                      u"did not answer within 1,500 ms"_s }),
    [](const auto &info) { return std::string(info.param.Name); });

// The position service over https, which the client reads on a socket of its own: a certificate
// it trusts gives the reply, one it does not is refused at once, in words, before any data.
TEST(SoapOverTls, TrustedCertificate_GivesTheReply_AnotherIsRefusedAtOnce)
{
    QTemporaryDir folder;
    QProcess openssl;
    // Makes a self-signed certificate with the openssl program, which must be on the path. The key
    // has no passphrase, so QSslKey can read it as it is, and the loopback address is an IP
    // alternative name because the host is checked as well as the signature.
    openssl.start(u"openssl"_s,
                  { u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                    folder.filePath(u"key.pem"_s), u"-out"_s, folder.filePath(u"cert.pem"_s),
                    u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                    u"subjectAltName=IP:127.0.0.1"_s });
    // waitForFinished also returns false when the program could not be started, so a machine
    // without openssl fails here and not later on a missing file.
    ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(folder.filePath(u"cert.pem"_s));
    // fromPath gives an empty list when it finds no readable certificate, and the code below takes
    // element 0.
    ASSERT_EQ(certificates.size(), 1);
    QFile keyFile(folder.filePath(u"key.pem"_s));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration server = QSslConfiguration::defaultConfiguration();
    server.setLocalCertificate(certificates[0]);
    server.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    const QByteArray reply =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R><Result>"
        "<S>over TLS</S></Result></R></s:Body></s:Envelope>";
    HostileHttpPeer peer(reply, server);
    const platform::Deployment previous = platform::Deployment::Instance();
    const QSslConfiguration previousTls = QSslConfiguration::defaultConfiguration();
    // A failed ASSERT leaves the test at once. Without this guard the later tests of the process
    // would keep this deployment and go on trusting the test's certificate.
    const auto restore = qScopeGuard([&] {
        platform::Deployment::SetInstance(previous);
        QSslConfiguration::setDefaultConfiguration(previousTls);
    });
    testing_support::UseDeployment(
        folder.path(),
        (u"[Soap]\nAddress = "_s + peer.Url(u"/soap"_s).toString() + u"\nTimeoutMs = 10000\n"_s)
            .toUtf8());

    // Not signed by an authority the client knows.
    QElapsedTimer clock;
    clock.start();
    // The refusal has to come first, while the default TLS configuration does not yet know the
    // certificate.
    ExternalSoapClient refusing;
    auto refused = testing_support::Start(refusing.SendRequestAAsync());
    ASSERT_TRUE(testing_support::WaitUntil([&] { return refused.Done(); }, 20000));
    EXPECT_TRUE(refused.ErrorText().contains(u"could not be reached (SslHandshakeFailedError)"_s))
        << refused.ErrorText().toStdString();
    // Half of the 10 s timeout set above, so a refusal that came only from running out of time
    // would fail here.
    EXPECT_LT(clock.elapsed(), 5000);

    // Being self-signed, the certificate is its own authority, so adding it as one is enough. The
    // client is made after the change, so the result does not hang on when a client picks up the
    // default.
    QSslConfiguration trusting = previousTls;
    trusting.addCaCertificate(certificates[0]);
    QSslConfiguration::setDefaultConfiguration(trusting);
    ExternalSoapClient client;
    auto run = testing_support::Start(client.SendRequestAAsync());
    ASSERT_TRUE(testing_support::WaitUntil([&] { return run.Done(); }, 20000));
    EXPECT_EQ(run.ErrorText(), QString());
    // The EXPECT above does not stop the test, so the value is read only when there is no error.
    if (!run.Error()) {
        EXPECT_EQ(run.Value(), u"over TLS"_s);
    }
}

// Without the network: the nesting a real reply has is read, one level more than the bound is
// not, and the text of a deep but allowed element is read without recursion.
TEST(SoapReplyDepth, BoundIsExact)
{
    // Wraps a text in the given number of nested elements inside Result. With a bound of 256 the
    // calls below ask for 252 and 253 of them, which makes 256 levels in all, still read, and 257,
    // refused.
    const auto reply = [](int levels) -> QByteArray {
        QByteArray nested;
        for (int level = 0; level < levels; ++level) {
            nested += "<a>";
        }
        nested += "text";
        for (int level = 0; level < levels; ++level) {
            nested += "</a>";
        }
        return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R>"
               "<Result>"
            + nested + "</Result></R></s:Body></s:Envelope>";
    };
    // Envelope, Body, R and Result take four levels.
    EXPECT_EQ(ExternalSoapClient::ReadFirstReply(reply(ServicesTexts::SoapMaxDepth - 4)),
              u"text"_s);
    EXPECT_THROW(ExternalSoapClient::ReadFirstReply(reply(ServicesTexts::SoapMaxDepth - 3)),
                 std::exception);
}

} // namespace
