// The four operations that the document chains call, end to end against backdesk-service-peers
// started as scripts/run starts it: with the demo's deployment file (here a copy on free ports,
// so that a demo that runs on this machine keeps its own), the certificate that the peers make
// at their first start in the file SoapServices/CaFile names, and that file trusted by the client.

#include "soap_fixture.h"

#include "documents/document_rows.h"
#include "soap_clients/endpoint_sets.h"
#include "soap_clients/soap_services_settings.h"
#include "support/ports.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using soap_testing::Await;

// The demo's deployment file with every loopback port of [SoapServices] moved to a free one, the
// position service, web API and page peers left out, and the CA file in `folder`.
QByteArray DemoDeploymentIn(const QString &folder)
{
    QFile demo(QStringLiteral(BACKDESK_DEMO_DEPLOYMENT));
    if (!demo.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read the demo's deployment file";
        return {};
    }
    QByteArray copy;
    QByteArray section;
    for (QByteArray line : demo.readAll().split('\n')) {
        if (line.startsWith('[')) {
            section = line;
        }
        const QByteArray key = line.split('=').value(0).trimmed();
        if (section == "[SoapServices]" && line.contains("://127.0.0.1:")) {
            static const QRegularExpression port(u":\\d+/"_s);
            line = QString::fromUtf8(line)
                       .replace(port, u":%1/"_s.arg(testing_support::ClosedPort()))
                       .toUtf8();
        } else if (section == "[SoapServices]" && key == "CaFile") {
            line = "CaFile = " + folder.toUtf8() + "/services/certificate.pem";
        } else if ((section == "[WebApi]" && key == "Base")
                   || (section == "[Soap]" && key == "Address")
                   || (section == "[RecordForm]"
                       && (key == "LocationPreviewPrefix" || key == "MapLinkPrefix"))
                   || (section == "[Tools]" && key == "WebAddress")
                   || (section == "[LiveData]" && line.contains("://127.0.0.1:"))) {
            // Only the SOAP services run here: the other peers (the web API, the record form's
            // pages, the live data sites and boards) would take the demo's fixed ports, which a
            // test beside this one or a running demo may hold.
            line = key + " =";
        }
        copy += line + '\n';
    }
    return copy;
}

class SoapEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The free ports are picked before the peers take them; should another program take one
        // in between, the peers say so and end, and a second pick is tried.
        QByteArray said;
        for (int attempt = 0; attempt < 3 && peers.state() != QProcess::Running; ++attempt) {
            ASSERT_TRUE(
                testing_support::WriteFile(deploymentPath, DemoDeploymentIn(folder.path())));
            peers.setProcessChannelMode(QProcess::MergedChannels);
            peers.start(QStringLiteral(BACKDESK_SERVICE_PEERS),
                        { u"--deployment"_s, deploymentPath });
            ASSERT_TRUE(peers.waitForStarted(30000));
            said.clear();
            testing_support::WaitUntil([&] {
                said += peers.readAll();
                return said.contains("SOAP services peer D2s on")
                    || peers.state() == QProcess::NotRunning;
            });
            if (peers.state() == QProcess::Running && !said.contains("SOAP services peer D2s on")) {
                break;
            }
        }
        ASSERT_TRUE(peers.state() == QProcess::Running
                    && said.contains("SOAP services peer D2s on"))
            << said.constData();
        platform::Deployment::SetInstance(platform::Deployment::Load(deploymentPath));
        soap_clients::SoapServicesSettings::CheckDeployment(platform::Deployment::Instance());
    }

    void TearDown() override
    {
        peers.terminate();
        if (!peers.waitForFinished(30000)) {
            peers.kill();
            peers.waitForFinished(30000);
        }
    }

    // The sign-in of `set`, as the deployment names it.
    static soap_clients::SignInAccount Account(int set)
    {
        return soap_clients::SoapServicesSettings::Account(platform::Deployment::Instance(), set);
    }

    // Sends `document` through the chain of `Set`: sign in, have it processed, send the result.
    template<class Set> typename Set::DocumentRecord04 SendThrough(const QString &document)
    {
        const soap_clients::SignInAccount account = Account(Set::Number);
        typename Set::SessionServiceClient session(
            Set::SessionServiceClient::EndpointConfiguration::Soap11);
        typename Set::DocumentProcessingServiceClient processing(
            Set::DocumentProcessingServiceClient::EndpointConfiguration::Http);
        typename Set::DocumentServiceClient documents(
            Set::DocumentServiceClient::EndpointConfiguration::Soap11);
        const auto signedIn = Await(session.SignInAsync(account.UserName, account.Password));
        EXPECT_TRUE(signedIn.Body.Token.startsWith(u"set%1-"_s.arg(Set::Number)));
        const QString processed =
            Await(processing.ProcessDocumentAsync(document, signedIn.Body.Token));
        EXPECT_TRUE(
            processed.startsWith(u"<ProcessedDocument endpointSet=\"%1\">"_s.arg(Set::Number)))
            << processed.toStdString();
        return Await(documents.SendProcessedDocumentAsync(processed, signedIn.Body.Token, true));
    }

    QTemporaryDir folder;
    const QString deploymentPath = folder.filePath(u"deployment.ini"_s);
    soap_testing::DeploymentGuard guard;
    QProcess peers;
};

// What the document builders read of the reply: the document id in the document-id attribute
// of the first child of the root's fifth child (variant A) and of its last child (variant B),
// which are one, and a Base64 file.
void ExpectReadableReply(const QString &replyXml, const QString &content, int set)
{
    const soap_clients::XmlDocument reply(replyXml.toUtf8());
    QList<soap_clients::XmlElement> children;
    for (soap_clients::XmlElement child = reply.Root().FirstChild(); !child.IsNull();
         child = child.Next()) {
        children.append(child);
    }
    ASSERT_EQ(children.size(), 5) << replyXml.toStdString();
    const QString id = u"DOC-%1-"_s.arg(set);
    EXPECT_TRUE(replyXml.contains(DocumentFormat::DocumentIdName + u"=\""_s + id))
        << replyXml.toStdString();
    EXPECT_FALSE(children[4].FirstChild().IsNull());
    EXPECT_EQ(children.last().FirstChild().LocalName(), children[4].FirstChild().LocalName());
    EXPECT_FALSE(QByteArray::fromBase64(content.toLatin1(), QByteArray::AbortOnBase64DecodingErrors)
                     .isEmpty());
}

TEST_F(SoapEndToEndTest, BothChainsAndTheFileRequest_AgainstTheDemosServices)
{
    const EndpointSet1::DocumentRecord04 first =
        SendThrough<EndpointSet1>(u"<Document n=\"1\"/>"_s);
    ExpectReadableReply(first.ReplyXml, first.Content, 1);
    const EndpointSet2::DocumentRecord04 second =
        SendThrough<EndpointSet2>(u"<Document n=\"2\"/>"_s);
    ExpectReadableReply(second.ReplyXml, second.Content, 2);

    // The file request, with the token of set 1's session service.
    const soap_clients::SignInAccount account = Account(1);
    EndpointSet1::SessionServiceClient session(
        EndpointSet1::SessionServiceClient::EndpointConfiguration::Soap11);
    FileRequestServiceClient files(FileRequestServiceClient::EndpointConfiguration::Soap11);
    const QString token = Await(session.SignInAsync(account.UserName, account.Password)).Body.Token;
    const QString file = Await(files.RequestFileAsync(
        QString(2128, u'a'), QString(1732, u'b'), u"DOCUMENT"_s, u"Party A"_s,
        { u"DOC-1-000001"_s, u"DOC-1-000002"_s }, {}, u"01"_s, token));
    EXPECT_EQ(file.toStdString(),
              "File DOCUMENT of Party A for DOC-1-000001, DOC-1-000002; option 01; request "
              "texts of 2128 and 1732 characters.\n");

    // The certificate the peers made at their first start; its key is theirs alone.
    const QFileInfo key(folder.filePath(u"services/certificate.key"_s));
    EXPECT_TRUE(key.exists());
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// The set 2 token is not taken by set 1's services.
TEST_F(SoapEndToEndTest, TokenOfTheOtherSet_IsRefused)
{
    const soap_clients::SignInAccount account = Account(2);
    EndpointSet2::SessionServiceClient session(
        EndpointSet2::SessionServiceClient::EndpointConfiguration::Soap11);
    const QString token = Await(session.SignInAsync(account.UserName, account.Password)).Body.Token;
    EndpointSet1::DocumentProcessingServiceClient processing(
        EndpointSet1::DocumentProcessingServiceClient::EndpointConfiguration::Http);
    const QString failure =
        soap_testing::AwaitFailure(processing.ProcessDocumentAsync(u"<Document/>"_s, token));
    EXPECT_TRUE(failure.contains(u"is not one that the session service of endpoint set 1 gave"_s))
        << failure.toStdString();
}

} // namespace
