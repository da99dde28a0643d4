// The frame of the seven clients against the local peer: endpoint configurations and their
// addresses, SOAP versions, cookies per client, the reply bound, entities, the time-out,
// redirects, plain HTTP, and the deployment settings of [SoapServices].

#include "soap_fixture.h"

#include "peers/http_peer.h"
#include "services/service_error.h"
#include "soap_clients/endpoint_sets.h"
#include "soap_clients/soap_services_settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

using soap_clients::SoapVersion;
using soap_testing::Await;
using soap_testing::AwaitFailure;
using testing_peers::SoapServicesPeer;

class SoapConfigurationTest : public ::testing::Test
{
protected:
    // Signs in to the session service of `set` and returns the token.
    template<class Set> QString SignIn()
    {
        typename Set::SessionServiceClient session(
            Set::SessionServiceClient::EndpointConfiguration::Soap11);
        const QString password =
            QString::fromUtf8(Set::Number == 1 ? soap_testing::PeerFixture::Password1
                                               : soap_testing::PeerFixture::Password2);
        return Await(session.SignInAsync(QString::fromUtf8(soap_testing::PeerFixture::User),
                                         password))
            .Body.Token;
    }

    soap_testing::PeerFixture fixture;
    SoapServicesPeer &peer = fixture.Peer();
};

// Value 2 is no configuration of any client: each of the seven says so with the same text,
// whichever of the three constructors takes it, before any address is made (none is set here)
// and before anything is sent.
TEST_F(SoapConfigurationTest, ConfigurationTwo_RaisesTheOneErrorAndSendsNothing)
{
    testing_support::UseDeployment(fixture.Folder(), "");
    const QString expected = u"The endpoint configuration 2 is not one that this client knows."_s;
    const auto check = [&](auto made, const char *name) {
        SCOPED_TRACE(name);
        try {
            made();
            ADD_FAILURE() << "no error";
        } catch (const soap_clients::InvalidOperationError &error) {
            EXPECT_EQ(error.Message(), expected);
        } catch (const std::exception &error) {
            ADD_FAILURE() << "another error: " << error.what();
        }
    };
    const auto all = [&](auto type, const char *name) {
        using Client = typename decltype(type)::type;
        const auto two = typename Client::EndpointConfiguration(2);
        check([&] { Client client(two); }, name);
        check([&] { Client client(two, peer.Url(u"B1"_s).toString()); }, name);
        check([&] { Client client(two, soap_clients::EndpointAddress { peer.Url(u"B1"_s) }); },
              name);
    };
    all(std::type_identity<EndpointSet1::DocumentServiceClient>(), "document service 1");
    all(std::type_identity<EndpointSet2::DocumentServiceClient>(), "document service 2");
    all(std::type_identity<EndpointSet1::SessionServiceClient>(), "session service 1");
    all(std::type_identity<EndpointSet2::SessionServiceClient>(), "session service 2");
    all(std::type_identity<FileRequestServiceClient>(), "file request service");
    all(std::type_identity<EndpointSet1::DocumentProcessingServiceClient>(), "processing 1");
    all(std::type_identity<EndpointSet2::DocumentProcessingServiceClient>(), "processing 2");
    EXPECT_TRUE(peer.Calls().isEmpty());
}

// The processing service: configuration 0 is SOAP 1.1 over plain HTTP to D1 (D2), 1 the same
// message over HTTPS to D1s (D2s).
TEST_F(SoapConfigurationTest, ProcessingService_ZeroReachesThePlainAddress_OneTheHttpsOne)
{
    const auto check = [&](auto type, const QString &token, const QString &plain,
                           const QString &secure) {
        using Client = typename decltype(type)::type;
        Client overHttp(Client::EndpointConfiguration::Http);
        Client overHttps(Client::EndpointConfiguration::Https);
        EXPECT_EQ(overHttp.Endpoint().Uri, peer.Url(plain));
        EXPECT_EQ(overHttps.Endpoint().Uri, peer.Url(secure));
        EXPECT_EQ(overHttp.EndpointName(), u"Http"_s);
        EXPECT_EQ(overHttps.EndpointName(), u"Https"_s);
        const QString first = Await(overHttp.ProcessDocumentAsync(u"<Document/>"_s, token));
        const QString second = Await(overHttps.ProcessDocumentAsync(u"<Document/>"_s, token));
        EXPECT_EQ(first, second);
        const QList<SoapServicesPeer::Call> calls = peer.CallsOf("ProcessDocument");
        ASSERT_GE(calls.size(), 2);
        const SoapServicesPeer::Call &http = calls[calls.size() - 2];
        const SoapServicesPeer::Call &https = calls.last();
        EXPECT_EQ(http.Address, plain);
        EXPECT_EQ(https.Address, secure);
        EXPECT_EQ(http.Version, SoapVersion::Soap11);
        EXPECT_EQ(https.Version, SoapVersion::Soap11);
        EXPECT_EQ(http.Envelope, https.Envelope);
    };
    check(std::type_identity<EndpointSet1::DocumentProcessingServiceClient>(),
          SignIn<EndpointSet1>(), u"D1"_s, u"D1s"_s);
    check(std::type_identity<EndpointSet2::DocumentProcessingServiceClient>(),
          SignIn<EndpointSet2>(), u"D2"_s, u"D2s"_s);
}

// Contracts A, B and C: both configurations reach the one address; 0 speaks SOAP 1.1 with a
// SOAPAction header, 1 SOAP 1.2 with the action in the media type and no header of any kind.
TEST_F(SoapConfigurationTest, SoapVersions_OneSendsSoap12WithoutAddressing_ToTheSameAddress)
{
    const auto check = [&](auto type, const QString &label, auto call) {
        using Client = typename decltype(type)::type;
        SCOPED_TRACE(label.toStdString());
        Client soap11(Client::EndpointConfiguration::Soap11);
        Client soap12(Client::EndpointConfiguration::Soap12);
        EXPECT_EQ(soap11.Endpoint().Uri, peer.Url(label));
        EXPECT_EQ(soap12.Endpoint().Uri, peer.Url(label));
        EXPECT_EQ(soap11.GetBinding().Name, u"BasicHttpBinding"_s);
        EXPECT_EQ(soap12.GetBinding().Name, u"CustomBinding"_s);
        EXPECT_EQ(soap12.EndpointName(), u"Soap12"_s);
        AwaitFailure(call(soap11));
        AwaitFailure(call(soap12));
        ASSERT_GE(peer.Calls().size(), 2);
        const SoapServicesPeer::Call &first = peer.Calls()[peer.Calls().size() - 2];
        const SoapServicesPeer::Call &second = peer.Calls().last();
        EXPECT_EQ(first.Address, label);
        EXPECT_EQ(second.Address, label);
        EXPECT_EQ(first.Version, SoapVersion::Soap11);
        EXPECT_TRUE(first.ContentType.startsWith("text/xml"));
        EXPECT_EQ(first.SoapActionHeader.value_or("(none)"), '"' + first.Action + '"');
        EXPECT_EQ(second.Version, SoapVersion::Soap12);
        EXPECT_EQ(second.ContentType,
                  "application/soap+xml; charset=utf-8; action=\"" + second.Action + '"');
        EXPECT_FALSE(second.SoapActionHeader.has_value());
        EXPECT_EQ(second.Action, first.Action);
        EXPECT_FALSE(second.Envelope.contains("Header"));
        EXPECT_FALSE(second.Envelope.contains("addressing"));
        EXPECT_TRUE(
            second.Envelope.contains("xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\""));
    };
    // The calls carry no token the peer gave: each is refused, after it was sent.
    check(std::type_identity<EndpointSet1::DocumentServiceClient>(), u"A1"_s,
          [](auto &client) { return client.SendProcessedDocumentAsync(u"d"_s, u"t"_s, true); });
    check(std::type_identity<EndpointSet2::DocumentServiceClient>(), u"A2"_s,
          [](auto &client) { return client.SendProcessedDocumentAsync(u"d"_s, u"t"_s, true); });
    check(std::type_identity<EndpointSet1::SessionServiceClient>(), u"B1"_s,
          [](auto &client) { return client.SignInAsync(u"someone"_s, u"wrong"_s); });
    check(std::type_identity<EndpointSet2::SessionServiceClient>(), u"B2"_s,
          [](auto &client) { return client.SignInAsync(u"someone"_s, u"wrong"_s); });
    check(std::type_identity<FileRequestServiceClient>(), u"C"_s,
          [](auto &client) { return client.RequestFileAsync({}, {}, {}, {}, {}, {}, {}, u"t"_s); });
}

// The other constructors: an address of their own, and a binding of the caller's with the
// endpoint's default name.
TEST_F(SoapConfigurationTest, OtherConstructors_TakeTheirAddressAndBinding)
{
    EndpointSet2::SessionServiceClient elsewhere(
        EndpointSet2::SessionServiceClient::EndpointConfiguration::Soap12,
        peer.Url(u"B1"_s).toString());
    EXPECT_EQ(elsewhere.Endpoint().Uri, peer.Url(u"B1"_s));
    EXPECT_EQ(elsewhere.GetBinding().MessageVersion, SoapVersion::Soap12);
    soap_clients::Binding binding;
    binding.Name = u"BasicHttpBinding"_s;
    binding.TransportSecurity = true;
    EndpointSet1::SessionServiceClient own(binding,
                                           soap_clients::EndpointAddress { peer.Url(u"B2"_s) });
    EXPECT_EQ(own.EndpointName(), u"BasicHttpBinding_ISessionService"_s);
    // Nothing to open: the task has ended as it is made.
    EXPECT_TRUE(testing_support::Start(own.OpenAsync()).Done());
    const QString token =
        Await(own.SignInAsync(QString::fromUtf8(soap_testing::PeerFixture::User),
                              QString::fromUtf8(soap_testing::PeerFixture::Password2)))
            .Body.Token;
    EXPECT_TRUE(token.startsWith(SoapServicesPeer::TokenPrefix(2)));
    EXPECT_THROW(
        EndpointSet1::SessionServiceClient(
            EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11, u"nowhere"_s),
        ServiceError);
    // https bindings take https addresses only, and the reverse.
    EXPECT_THROW(EndpointSet1::SessionServiceClient(
                     EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11,
                     peer.Url(u"D1"_s).toString()),
                 ServiceError);
}

// A cookie that the service sets goes back with the same client's next call, and only there.
TEST_F(SoapConfigurationTest, Cookies_GoBackOnTheClientsNextCall_ANewClientHasNone)
{
    const QString user = QString::fromUtf8(soap_testing::PeerFixture::User);
    const QString password = QString::fromUtf8(soap_testing::PeerFixture::Password1);
    EndpointSet1::SessionServiceClient first(
        EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11);
    Await(first.SignInAsync(user, password));
    Await(first.SignInAsync(user, password));
    EndpointSet1::SessionServiceClient second(
        EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11);
    Await(second.SignInAsync(user, password));
    const QList<SoapServicesPeer::Call> calls = peer.CallsOf("SignIn");
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].Cookie, QByteArray());
    EXPECT_TRUE(calls[1].Cookie.startsWith("BackdeskPeer=B1-")) << calls[1].Cookie.constData();
    EXPECT_EQ(calls[2].Cookie, QByteArray());
    EXPECT_EQ(first.CookieCount(), 1);
}

// A reply of several megabytes is read whole; one larger than the bound is refused, in words.
TEST_F(SoapConfigurationTest, LargeReply_IsRead_AReplyOverTheBoundIsRefused)
{
    const QString token = SignIn<EndpointSet1>();
    constexpr qint64 Size = 6 * 1024 * 1024;
    peer.SetContentBytes(Size);
    EndpointSet1::DocumentServiceClient documents(
        EndpointSet1::DocumentServiceClient::EndpointConfiguration::Soap11);
    const EndpointSet1::DocumentRecord04 record =
        Await(documents.SendProcessedDocumentAsync(u"<Document/>"_s, token, true));
    EXPECT_EQ(QByteArray::fromBase64(record.Content.toLatin1()).size(), Size);

    fixture.Deploy("[Soap]\nMaxReplyBytes = 1048576\n");
    EndpointSet1::DocumentServiceClient bounded(
        EndpointSet1::DocumentServiceClient::EndpointConfiguration::Soap11);
    const QString failure =
        AwaitFailure(bounded.SendProcessedDocumentAsync(u"<Document/>"_s, token, true));
    EXPECT_TRUE(failure.startsWith(u"The reply of the document service of endpoint set 1 "
                                   u"(SoapServices/A1) is larger than the client takes "
                                   u"(1,048,576 bytes, Soap/MaxReplyBytes)"_s))
        << failure.toStdString();
}

// A reply with a document type is refused unread: its entities are never expanded, an external
// one never read.
TEST_F(SoapConfigurationTest, EntitiesOfAReply_AreNeverExpandedNorRead)
{
    QFile secret(fixture.Folder() + u"/secret.txt"_s);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("the content of a local file");
    secret.close();
    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY a \"lol\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><SignInResponse "
        "xmlns=\"urn:backdesk:soap:session-service\"><Token>&c;</Token></SignInResponse></s:Body>"
        "</s:Envelope>";
    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY x SYSTEM \"file://"
        + secret.fileName().toUtf8()
        + "\">]><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
          "<SignInResponse xmlns=\"urn:backdesk:soap:session-service\"><Token>&x;</Token>"
          "</SignInResponse></s:Body></s:Envelope>";
    for (const QByteArray &body : { laughs, external }) {
        peer.SetAnswer("SignIn", { 200, body, {}, {}, false });
        EndpointSet1::SessionServiceClient session(
            EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11);
        const QString failure = AwaitFailure(session.SignInAsync(u"u"_s, u"p"_s));
        EXPECT_TRUE(failure.contains(u"declares a document type"_s)) << failure.toStdString();
        EXPECT_FALSE(failure.contains(u"content of a local file"_s));
        EXPECT_FALSE(failure.contains(u"lol"_s));
    }
}

// A service that takes the call and never answers: the call ends after SoapServices/TimeoutMs,
// in words.
TEST_F(SoapConfigurationTest, HangingService_EndsAfterTheTimeout)
{
    fixture.Deploy("TimeoutMs = 400\n");
    SoapServicesPeer::Answer never;
    never.Never = true;
    peer.SetAnswer("SignIn", never);
    EndpointSet2::SessionServiceClient session(
        EndpointSet2::SessionServiceClient::EndpointConfiguration::Soap12);
    QElapsedTimer clock;
    clock.start();
    const QString failure = AwaitFailure(session.SignInAsync(u"u"_s, u"p"_s));
    EXPECT_EQ(failure.toStdString(),
              "The session service of endpoint set 2 (SoapServices/B2) did not answer within "
              "400 ms.");
    EXPECT_GE(clock.elapsed(), 390);
    EXPECT_LT(clock.elapsed(), testing_support::kWaitBoundMs);
}

// A redirect is an answer like any other that is not a success: the call fails with its status
// and nothing goes where it points.
TEST_F(SoapConfigurationTest, Redirect_IsNotFollowed)
{
    testing_peers::HttpPeer elsewhere;
    elsewhere.Serve(u"/session-service"_s, "<not reached/>");
    SoapServicesPeer::Answer moved;
    moved.Status = 307;
    moved.Body = "moved";
    moved.ContentType = "text/plain";
    moved.Headers = { { "Location", elsewhere.Url(u"/session-service"_s).toEncoded() } };
    peer.SetAnswer("SignIn", moved);
    EndpointSet1::SessionServiceClient session(
        EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11);
    const QString failure = AwaitFailure(session.SignInAsync(u"u"_s, u"p"_s));
    EXPECT_EQ(failure.toStdString(),
              "The session service of endpoint set 1 (SoapServices/B1) answered with status 307 "
              "Temporary Redirect.");
    EXPECT_TRUE(elsewhere.Requests().isEmpty());
}

// Plain HTTP to another computer would carry the token in clear: refused when the client is
// made, before anything is sent, unless the deployment allows it.
TEST_F(SoapConfigurationTest, PlainHttpToAnotherComputer_IsRefusedUnlessAllowed)
{
    const QString address = u"http://192.0.2.10:8080/document-processing-service"_s;
    const auto make = [&] {
        EndpointSet1::DocumentProcessingServiceClient client(
            EndpointSet1::DocumentProcessingServiceClient::EndpointConfiguration::Http, address);
    };
    try {
        make();
        ADD_FAILURE() << "made";
    } catch (const ServiceError &error) {
        EXPECT_TRUE(error.Message().contains(u"crosses the network in clear"_s)
                    || error.Message().contains(u"cross the network in clear"_s))
            << error.what();
    }
    fixture.Deploy("AllowPlainHttp = true\n");
    EXPECT_NO_THROW(make());
    EXPECT_TRUE(peer.Calls().isEmpty());
}

// --- [SoapServices] at start -------------------------------------------------------------------

struct DeploymentCase
{
    const char *Name;
    // Lines of [SoapServices] in place of the valid ones they name (by key), or added.
    QByteArray Lines;
    // What the refusal says; empty: accepted.
    QString Refusal;
};

void PrintTo(const DeploymentCase &c, std::ostream *out)
{
    *out << c.Name;
}

// Nine loopback addresses and both sign-ins, with `changes` replacing the lines of their keys or
// added to them.
QByteArray SectionWith(const QByteArray &changes)
{
    QList<QByteArray> lines {
        "A1 = https://127.0.0.1:1001/a",  "A2 = https://127.0.0.1:1002/a",
        "B1 = https://127.0.0.1:1003/b",  "B2 = https://127.0.0.1:1004/b",
        "C = https://localhost:1005/c",   "D1 = http://127.0.0.1:1006/d",
        "D1s = https://127.0.0.1:1007/d", "D2 = http://[::1]:1008/d",
        "D2s = https://127.0.0.1:1009/d", "Set1User = one",
        "Set1Password = first secret",    "Set2User = two",
        "Set2Password = second secret",
    };
    for (const QByteArray &change : changes.split('\n')) {
        if (change.isEmpty()) {
            continue;
        }
        const QByteArray key = change.split('=').value(0).trimmed();
        const bool remove = change.startsWith('-');
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const QByteArray &line) {
            return line.split('=').value(0).trimmed() == (remove ? key.mid(1) : key);
        });
        if (found != lines.end()) {
            lines.erase(found);
        }
        if (!remove) {
            lines.append(change);
        }
    }
    return "[SoapServices]\n" + lines.join('\n') + '\n';
}

class SoapServicesDeploymentTest : public ::testing::TestWithParam<DeploymentCase>
{
protected:
    void SetUp() override
    {
        // A password file of the owner alone, and one that others may read.
        ASSERT_TRUE(testing_support::WriteFile(folder.filePath(u"own.txt"_s), "file secret\r\n"));
        QFile::setPermissions(folder.filePath(u"own.txt"_s), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(testing_support::WriteFile(folder.filePath(u"shared.txt"_s), "file secret\n"));
        QFile::setPermissions(folder.filePath(u"shared.txt"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        ASSERT_TRUE(testing_support::WriteFile(folder.filePath(u"empty.pem"_s), "no certificate"));
    }

    QTemporaryDir folder;
};

TEST_P(SoapServicesDeploymentTest, CheckedAtStart_NamingTheKey_NeverTheSecret)
{
    const DeploymentCase &c = GetParam();
    const platform::Deployment deployment = testing_support::WriteDeployment(
        folder.path(), QByteArray(c.Lines).replace("FOLDER", folder.path().toUtf8()));
    QString refusal;
    try {
        deployment.RefuseUnknownKeys(soap_clients::SoapServicesSettings::DeploymentKeys());
        soap_clients::SoapServicesSettings::CheckDeployment(deployment);
    } catch (const platform::DeploymentError &error) {
        refusal = error.Message();
    }
    if (c.Refusal.isEmpty()) {
        EXPECT_EQ(refusal.toStdString(), "");
    } else {
        EXPECT_TRUE(refusal.contains(c.Refusal)) << refusal.toStdString();
    }
    for (const QString &secret :
         { u"first secret"_s, u"second secret"_s, u"file secret"_s, u"hunter2"_s }) {
        EXPECT_FALSE(refusal.contains(secret)) << refusal.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoapServicesDeploymentTest,
    ::testing::Values(
        DeploymentCase { "no_section", "; nothing of the SOAP services\n", {} },
        DeploymentCase { "complete", SectionWith({}), {} },
        DeploymentCase { "one_address_unset", SectionWith("-B2"),
                         u"'SoapServices/B2'"_s + u" in "_s },
        DeploymentCase { "empty_address", SectionWith("D2s ="), u"'SoapServices/D2s'"_s },
        DeploymentCase { "not_an_address", SectionWith("A1 = documents, please"),
                         u"'SoapServices/A1'"_s },
        DeploymentCase { "plain_where_https_belongs", SectionWith("C = http://127.0.0.1:1005/c"),
                         u"'SoapServices/C' in"_s },
        DeploymentCase { "https_where_plain_belongs", SectionWith("D1 = https://127.0.0.1:1/d"),
                         u"must be an absolute address starting with http://"_s },
        DeploymentCase { "account_in_the_address",
                         SectionWith("B1 = https://user:hunter2@127.0.0.1:1003/b"),
                         u"'SoapServices/B1'"_s },
        DeploymentCase { "plain_http_elsewhere", SectionWith("D2 = http://192.0.2.7/d"),
                         u"'SoapServices/D2'"_s },
        DeploymentCase { "plain_http_elsewhere_allowed",
                         SectionWith("D2 = http://192.0.2.7/d\nAllowPlainHttp = true"),
                         {} },
        DeploymentCase { "user_unset", SectionWith("-Set2User"), u"'SoapServices/Set2User'"_s },
        DeploymentCase { "password_unset", SectionWith("-Set1Password"),
                         u"'SoapServices/Set1Password'"_s },
        DeploymentCase {
            "password_file", SectionWith("-Set1Password\nSet1PasswordFile = own.txt"), {} },
        DeploymentCase { "password_twice", SectionWith("Set1PasswordFile = own.txt"),
                         u"'SoapServices/Set1PasswordFile'"_s },
        DeploymentCase { "password_file_others_read",
                         SectionWith("-Set2Password\nSet2PasswordFile = shared.txt"),
                         u"chmod 600"_s },
        DeploymentCase { "password_file_missing",
                         SectionWith("-Set2Password\nSet2PasswordFile = FOLDER/none.txt"),
                         u"'SoapServices/Set2PasswordFile'"_s },
        DeploymentCase { "timeout_zero", SectionWith("TimeoutMs = 0"),
                         u"'SoapServices/TimeoutMs'"_s },
        DeploymentCase { "ca_file_without_certificate", SectionWith("CaFile = empty.pem"),
                         u"'SoapServices/CaFile'"_s },
        DeploymentCase { "ca_file_not_there_yet", SectionWith("CaFile = later/ca.pem"), {} },
        DeploymentCase { "allow_plain_http_malformed", SectionWith("AllowPlainHttp = perhaps"),
                         u"'SoapServices/AllowPlainHttp'"_s },
        DeploymentCase { "unknown_key", SectionWith("A3 = https://127.0.0.1:1/a"), u"A3"_s }),
    [](const auto &info) { return std::string(info.param.Name); });

// The sign-in that callers pass: the password as written, or the first line of its file.
TEST(SoapServicesAccount, PasswordComesFromTheDeploymentOrItsFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(
        testing_support::WriteFile(folder.filePath(u"own.txt"_s), "from the file\r\nrest\n"));
    QFile::setPermissions(folder.filePath(u"own.txt"_s), QFile::ReadOwner | QFile::WriteOwner);
    const platform::Deployment deployment = testing_support::WriteDeployment(
        folder.path(), SectionWith("-Set2Password\nSet2PasswordFile = own.txt"));
    const soap_clients::SignInAccount first =
        soap_clients::SoapServicesSettings::Account(deployment, 1);
    const soap_clients::SignInAccount second =
        soap_clients::SoapServicesSettings::Account(deployment, 2);
    EXPECT_EQ(first.UserName, u"one"_s);
    EXPECT_EQ(first.Password, u"first secret"_s);
    EXPECT_EQ(second.UserName, u"two"_s);
    EXPECT_EQ(second.Password, u"from the file"_s);
}

// Without [SoapServices] the clients are made only to say what is missing.
TEST(SoapServicesUnset, ClientSaysWhichAddressIsMissing)
{
    soap_testing::DeploymentGuard guard;
    platform::Deployment::SetInstance(platform::Deployment());
    try {
        EndpointSet2::DocumentProcessingServiceClient client(
            EndpointSet2::DocumentProcessingServiceClient::EndpointConfiguration::Https);
        ADD_FAILURE() << "made";
    } catch (const ServiceError &error) {
        EXPECT_EQ(error.Message(),
                  u"The address of the document processing service of endpoint set 2 "
                  u"(SoapServices/D2s) is not set in the deployment settings."_s);
    }
}

} // namespace
