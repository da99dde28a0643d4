// The SOAP clients against services that are down, broken or hostile: each call fails with a
// text that names the service and says what went wrong, never the address or a secret, and
// nothing is sent that the client cannot write.

#include "soap_fixture.h"

#include "peers/hostile_http_peer.h"
#include "soap_clients/endpoint_sets.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QMutex>
#include <QScopeGuard>
#include <QTcpSocket>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using soap_clients::SoapVersion;
using soap_testing::Await;
using soap_testing::AwaitFailure;
using testing_peers::HostileHttpPeer;
using testing_peers::SoapServicesPeer;

constexpr const char *SessionNamespace = "urn:backdesk:soap:session-service";

QByteArray Envelope11(const QByteArray &body)
{
    return "<?xml version=\"1.0\"?><s:Envelope "
           "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<s:Body>"
        + body + "</s:Body></s:Envelope>";
}

enum class Called {
    // SignInAsync of set 1 over SOAP 1.1, or 1.2.
    SignIn11,
    SignIn12,
    // ProcessDocumentAsync of set 1 over plain HTTP (D1).
    ProcessDocument,
    // ProcessingOp4Async of set 1 (a 64-bit result).
    ProcessingOp4,
};

struct Bed
{
    soap_testing::PeerFixture &Fixture;
    std::unique_ptr<HostileHttpPeer> &Hostile;
    std::unique_ptr<SoapServicesPeer> &Other;
    QTemporaryDir &Folder;
    // Holds a port that nothing listens on, so that no other test's server takes it meanwhile.
    QTcpSocket &Holder;

    SoapServicesPeer &Peer() { return Fixture.Peer(); }
    // Points the deployment's `label` at `url`, with `extra` lines after and the authorities
    // of `caFile` (the peer's when empty).
    void Redirect(const QString &label, const QUrl &url, const QByteArray &extra = {},
                  const QString &caFile = {})
    {
        Fixture.Deploy(extra, QHash<QString, QUrl> { { label, url } }, caFile);
    }
};

struct BadInputCase
{
    const char *Name;
    Called Call;
    std::function<void(Bed &)> Prepare;
    QString Said;
};

void PrintTo(const BadInputCase &c, std::ostream *out)
{
    *out << c.Name;
}

class SoapBadInputTest : public ::testing::TestWithParam<BadInputCase>
{
};

TEST_P(SoapBadInputTest, FailsInWords_NamingTheService)
{
    const BadInputCase &c = GetParam();
    soap_testing::PeerFixture fixture;
    std::unique_ptr<HostileHttpPeer> hostile;
    std::unique_ptr<SoapServicesPeer> other;
    QTemporaryDir folder;
    QTcpSocket holder;
    Bed bed { fixture, hostile, other, folder, holder };
    c.Prepare(bed);

    // Every case fails well within the default time-out of 30 s: a refused connection or a
    // broken reply is said as soon as it is seen, not when the time is up.
    QElapsedTimer clock;
    clock.start();
    QString failure;
    switch (c.Call) {
    case Called::SignIn11:
    case Called::SignIn12: {
        EndpointSet1::SessionServiceClient session(
            c.Call == Called::SignIn11
                ? EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11
                : EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap12);
        failure = AwaitFailure(
            session.SignInAsync(QString::fromUtf8(soap_testing::PeerFixture::User),
                                QString::fromUtf8(soap_testing::PeerFixture::Password1)));
        EXPECT_TRUE(
            failure.startsWith(u"The session service of endpoint set 1 (SoapServices/B1) "_s)
            || failure.startsWith(u"The reply of the session service of endpoint set 1 "
                                  u"(SoapServices/B1)"_s))
            << failure.toStdString();
        break;
    }
    case Called::ProcessDocument:
    case Called::ProcessingOp4: {
        EndpointSet1::DocumentProcessingServiceClient processing(
            EndpointSet1::DocumentProcessingServiceClient::EndpointConfiguration::Http);
        failure = c.Call == Called::ProcessDocument
            ? AwaitFailure(processing.ProcessDocumentAsync(u"<Document/>"_s, u"token"_s))
            : AwaitFailure(processing.ProcessingOp4Async(u"reference"_s, u"token"_s));
        EXPECT_TRUE(failure.contains(
            u"the document processing service of endpoint set 1 (SoapServices/D1)"_s,
            Qt::CaseInsensitive))
            << failure.toStdString();
        break;
    }
    }
    EXPECT_TRUE(failure.contains(c.Said)) << failure.toStdString();
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_FALSE(failure.contains(u"127.0.0.1"_s)) << failure.toStdString();
    EXPECT_FALSE(failure.contains(QString::fromUtf8(soap_testing::PeerFixture::Password1)));
}

SoapServicesPeer::Answer Answer(QByteArray body, int status = 200, QByteArray type = {})
{
    return { status, std::move(body), std::move(type), {}, false };
}

INSTANTIATE_TEST_SUITE_P(
    Peers, SoapBadInputTest,
    ::testing::Values(
        BadInputCase { "down", Called::ProcessDocument,
                       [](Bed &bed) {
                           // Bound, never listening: a connection to it is refused.
                           ASSERT_TRUE(bed.Holder.bind(QHostAddress::LocalHost, 0,
                                                       QAbstractSocket::DontShareAddress));
                           QUrl closed(u"http://127.0.0.1/document-processing-service"_s);
                           closed.setPort(bed.Holder.localPort());
                           bed.Redirect(u"D1"_s, closed);
                       },
                       u"could not be reached (ConnectionRefusedError)"_s },
        BadInputCase { "html_with_success", Called::SignIn11,
                       [](Bed &bed) {
                           bed.Peer().SetAnswer(
                               "SignIn",
                               Answer("<html><body><h1>Down for maintenance</h1></body>"
                                      "</html>",
                                      200, "text/html"));
                       },
                       u"cannot be read: it is not a SOAP 1.1 envelope: its root is html"_s },
        BadInputCase { "html_with_failure", Called::SignIn11,
                       [](Bed &bed) {
                           bed.Peer().SetAnswer("SignIn",
                                                Answer("<!DOCTYPE html><html><body>Busy</body>"
                                                       "</html>",
                                                       503, "text/html"));
                       },
                       u"answered with status 503 Service Unavailable."_s },
        BadInputCase { "fault_with_success", Called::SignIn11,
                       [](Bed &bed) {
                           bed.Peer().SetAnswer(
                               "SignIn",
                               Answer(soap_clients::WriteFault(SoapVersion::Soap11, false,
                                                               u"Try again in a minute."_s)));
                       },
                       u"reported a fault (Server): Try again in a minute."_s },
        BadInputCase {
            "fault_of_soap12_with_subcode", Called::SignIn12,
            [](Bed &bed) {
                bed.Peer().SetAnswer(
                    "SignIn",
                    Answer("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
                           "xmlns:b=\"urn:b\"><s:Body><s:Fault><s:Code><s:Value>s:Sender"
                           "</s:Value><s:Subcode><s:Value>b:Locked</s:Value></s:Subcode>"
                           "</s:Code><s:Reason><s:Text xml:lang=\"en\">The account is "
                           "locked.</s:Text></s:Reason></s:Fault></s:Body></s:Envelope>",
                           400));
            },
            u"reported a fault (Sender/Locked): The account is locked."_s },
        BadInputCase { "cut_mid_reply", Called::ProcessDocument,
                       [](Bed &bed) {
                           bed.Hostile =
                               std::make_unique<HostileHttpPeer>(HostileHttpPeer::Behaviour::Cut);
                           bed.Redirect(u"D1"_s, bed.Hostile->Url(u"/d"_s));
                       },
                       u"could not be reached (RemoteHostClosedError)"_s },
        BadInputCase { "one_byte_at_a_time", Called::ProcessDocument,
                       [](Bed &bed) {
                           bed.Hostile = std::make_unique<HostileHttpPeer>(
                               HostileHttpPeer::Behaviour::Dripping);
                           bed.Redirect(u"D1"_s, bed.Hostile->Url(u"/d"_s), "TimeoutMs = 1500\n");
                       },
                       u"did not answer within 1,500 ms."_s },
        BadInputCase { "deep_reply", Called::ProcessDocument,
                       [](Bed &bed) {
                           bed.Hostile =
                               std::make_unique<HostileHttpPeer>(HostileHttpPeer::Behaviour::Deep);
                           bed.Redirect(u"D1"_s, bed.Hostile->Url(u"/d"_s));
                       },
                       u"its elements are nested deeper than 256 levels"_s },
        BadInputCase { "not_xml", Called::SignIn11,
                       [](Bed &bed) { bed.Peer().SetAnswer("SignIn", Answer("token=abc")); },
                       u"cannot be read: it is not XML"_s },
        BadInputCase {
            "other_version", Called::SignIn11,
            [](Bed &bed) {
                bed.Peer().SetAnswer(
                    "SignIn",
                    Answer("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\">"
                           "<s:Body/></s:Envelope>"));
            },
            u"it is not a SOAP 1.1 envelope: its root is Envelope of the namespace "
            u"\"http://www.w3.org/2003/05/soap-envelope\" (a SOAP 1.2 envelope)"_s },
        BadInputCase { "wrong_namespace", Called::SignIn11,
                       [](Bed &bed) {
                           bed.Peer().SetAnswer(
                               "SignIn",
                               Answer(Envelope11("<SignInResponse xmlns=\"urn:other\">"
                                                 "<Token>t</Token></SignInResponse>")));
                       },
                       u"its Body holds SignInResponse of the namespace \"urn:other\", not "
                       u"SignInResponse of \"urn:backdesk:soap:session-service\""_s },
        BadInputCase { "member_in_another_namespace", Called::SignIn11,
                       [](Bed &bed) {
                           bed.Peer().SetAnswer(
                               "SignIn",
                               Answer(Envelope11("<r:SignInResponse xmlns:r=\""
                                                 + QByteArray(SessionNamespace)
                                                 + "\"><Token>t</Token></r:SignInResponse>")));
                       },
                       u"it has no SignInResponse/Token"_s },
        BadInputCase { "missing_token", Called::SignIn11,
                       [](Bed &bed) {
                           bed.Peer().SetAnswer(
                               "SignIn",
                               Answer(Envelope11("<SignInResponse xmlns=\""
                                                 + QByteArray(SessionNamespace) + "\"/>")));
                       },
                       u"it has no SignInResponse/Token"_s },
        BadInputCase { "empty_token", Called::SignIn11,
                       [](Bed &bed) {
                           bed.Peer().SetAnswer("SignIn",
                                                Answer(Envelope11("<SignInResponse xmlns=\""
                                                                  + QByteArray(SessionNamespace)
                                                                  + "\"><Token></Token>"
                                                                    "</SignInResponse>")));
                       },
                       u"signed in without giving a session token"_s },
        BadInputCase { "not_a_number", Called::ProcessingOp4,
                       [](Bed &bed) {
                           bed.Peer().SetAnswer(
                               "ProcessingOp4",
                               Answer(Envelope11(
                                   "<ProcessingOp4Response xmlns=\"urn:backdesk:soap:"
                                   "document-processing-service\"><ProcessingOp4Result>"
                                   "12x</ProcessingOp4Result></ProcessingOp4Response>")));
                       },
                       u"ProcessingOp4Response/ProcessingOp4Result (\"12x\") is not a whole number "
                       u"of 64 bits"_s },
        BadInputCase { "certificate_of_another_name", Called::SignIn11,
                       [](Bed &bed) {
                           const testing_peers::LocalCertificate elsewhere =
                               testing_peers::MakeLocalCertificateIn(bed.Folder.path(),
                                                                     u"DNS:services.example.org"_s);
                           testing_peers::SoapServicesPeer::Options options;
                           options.Tls = elsewhere.ServerConfiguration();
                           bed.Other = std::make_unique<SoapServicesPeer>(std::move(options));
                           bed.Redirect(u"B1"_s, bed.Other->Url(u"B1"_s), {},
                                        elsewhere.CertificatePath);
                       },
                       u"could not be reached (SslHandshakeFailedError)"_s },
        BadInputCase { "certificate_not_trusted", Called::SignIn12,
                       [](Bed &bed) {
                           // Without CaFile: the system's authorities alone.
                           testing_support::UseDeployment(bed.Folder.path(),
                                                          bed.Peer().DeploymentLines());
                       },
                       u"could not be reached (SslHandshakeFailedError)"_s }),
    [](const auto &info) { return std::string(info.param.Name); });

// A token of a megabyte is taken and passed on as it came: nothing trims or bounds it below the
// reply bound.
TEST(SoapTokens, LargeToken_IsPassedOnUnchanged)
{
    soap_testing::PeerFixture fixture;
    const QString token = u"set1-"_s + QString(1024 * 1024, u'k');
    fixture.Peer().SetAnswer(
        "SignIn",
        Answer(Envelope11("<SignInResponse xmlns=\"" + QByteArray(SessionNamespace) + "\"><Token>"
                          + token.toUtf8() + "</Token></SignInResponse>")));
    EndpointSet1::SessionServiceClient session(
        EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11);
    const QString received = Await(session.SignInAsync(u"u"_s, u"p"_s)).Body.Token;
    EXPECT_EQ(received, token);
    EndpointSet1::DocumentProcessingServiceClient processing(
        EndpointSet1::DocumentProcessingServiceClient::EndpointConfiguration::Http);
    // Not a token the peer gave: refused there, after it was sent whole.
    AwaitFailure(processing.ProcessDocumentAsync(u"<Document/>"_s, received));
    const QList<SoapServicesPeer::Call> calls = fixture.Peer().CallsOf("ProcessDocument");
    ASSERT_EQ(calls.size(), 1);
    static const EndpointSet1::IDocumentProcessingService description;
    const soap_clients::XmlDocument sent(calls[0].Envelope);
    const auto [document, carried] = soap_clients::ReadRequest(
        description.ProcessDocumentAsync, sent.BodyContent(SoapVersion::Soap11));
    EXPECT_EQ(carried, token);
}

// A value that XML cannot carry is said before anything is sent.
TEST(SoapUnwritable, ControlCharacter_IsRefusedBeforeAnythingIsSent)
{
    soap_testing::PeerFixture fixture;
    EndpointSet2::DocumentProcessingServiceClient processing(
        EndpointSet2::DocumentProcessingServiceClient::EndpointConfiguration::Https);
    const QString failure =
        AwaitFailure(processing.ProcessDocumentAsync(u"<Document>\u0001</Document>"_s, u"t"_s));
    EXPECT_EQ(failure.toStdString(),
              "Nothing was sent to the document processing service of endpoint set 2 "
              "(SoapServices/D2s): the text of document holds a character that XML cannot carry "
              "(U+0001).");
    EXPECT_TRUE(fixture.Peer().Calls().isEmpty());
}

// Nothing the clients log carries a sign-in's password, whether the sign-in succeeds or fails.
TEST(SoapSecrets, PasswordsAreNeverLogged)
{
    static QMutex lock;
    static QStringList logged;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            const QMutexLocker locked(&lock);
            logged << message;
        });
    const auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });
    QLoggingCategory::setFilterRules(u"backdesk.*=true"_s);
    const auto rules = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });
    soap_testing::PeerFixture fixture("AllowPlainHttp = true\n");
    EndpointSet1::SessionServiceClient session(
        EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11);
    Await(session.SignInAsync(QString::fromUtf8(soap_testing::PeerFixture::User),
                              QString::fromUtf8(soap_testing::PeerFixture::Password1)));
    AwaitFailure(session.SignInAsync(QString::fromUtf8(soap_testing::PeerFixture::User),
                                     QString::fromUtf8(soap_testing::PeerFixture::Password2)));
    soap_clients::SoapServicesSettings::CheckDeployment(platform::Deployment::Instance());
    const QMutexLocker locked(&lock);
    for (const QString &message : logged) {
        EXPECT_FALSE(message.contains(QString::fromUtf8(soap_testing::PeerFixture::Password1)))
            << message.toStdString();
        EXPECT_FALSE(message.contains(QString::fromUtf8(soap_testing::PeerFixture::Password2)))
            << message.toStdString();
    }
}

} // namespace
