// backdesk-service-peers: the demo's web API, SOAP position service and the record form's
// location pages on the loopback ports that a deployment file names (WebApi/Base, Soap/Address,
// RecordForm/LocationPreviewPrefix and RecordForm/MapLinkPrefix), answering as
// demo_service_replies.h says, and the SOAP services of both endpoint sets ([SoapServices]) on
// the loopback addresses it names, over HTTPS with the certificate that SoapServices/CaFile names
// (made there, with its key beside it, when it is not there yet) and taking the sign-ins it
// names. scripts/run starts it beside the client and stops it with the client.
//
//   backdesk-service-peers --deployment deploy/demo.ini

#include "demo_service_replies.h"
#include "http_peer.h"
#include "live_data_sites.h"
#include "local_certificate.h"
#include "soap_peer.h"
#include "soap_services_peer.h"

#include "platform/clock.h"
#include "platform/deployment.h"
#include "soap_clients/soap_services_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <csignal>
#include <map>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QStringList Schemes { QStringLiteral("http") };

bool IsLoopback(const QUrl &url)
{
    return url.host() == u"127.0.0.1" || url.host() == u"localhost";
}

// The SOAP services of [SoapServices] on its loopback addresses; none when the section names
// none. The certificate is the CA file itself (self-signed), its key beside it.
std::unique_ptr<testing_peers::SoapServicesPeer>
StartSoapServices(const platform::Deployment &deployment, QTextStream &err)
{
    namespace settings = soap_clients::SoapServicesSettings;
    testing_peers::SoapServicesPeer::Options options;
    bool any = false;
    for (const QString &label : testing_peers::SoapServicesPeer::Labels) {
        const QUrl url = settings::Address(deployment, label);
        if (!url.isEmpty() && IsLoopback(url) && url.port() > 0) {
            options.Ports.insert(label, quint16(url.port()));
            any = true;
        }
    }
    if (!any) {
        return nullptr;
    }
    const QString caFile = deployment.Path(settings::Key(QStringLiteral("CaFile")));
    if (caFile.isEmpty()) {
        throw std::runtime_error("SoapServices/CaFile names no file for the certificate of the "
                                 "services' HTTPS addresses");
    }
    const QFileInfo certificateFile(caFile);
    const QString key = certificateFile.absolutePath() + u'/' + certificateFile.completeBaseName()
        + QStringLiteral(".key");
    testing_peers::LocalCertificate certificate = testing_peers::ReadLocalCertificate(caFile, key);
    if (certificate.Certificate.isNull()
        || certificate.Certificate.expiryDate() < platform::Clock::NowUtc()) {
        // Its folder is the user's alone: the key is a secret of this computer.
        QDir().mkpath(certificateFile.absolutePath());
        QFile::setPermissions(certificateFile.absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        certificate = testing_peers::MakeLocalCertificate(
            caFile, key, QStringLiteral("IP:127.0.0.1,IP:::1,DNS:localhost"), 3650);
        err << "made the certificate of the SOAP services: " << caFile << "\n";
    }
    options.Tls = certificate.ServerConfiguration();
    options.Set1 = settings::Account(deployment, 1);
    options.Set2 = settings::Account(deployment, 2);
    auto peer = std::make_unique<testing_peers::SoapServicesPeer>(std::move(options));
    for (const QString &label : testing_peers::SoapServicesPeer::Labels) {
        err << "SOAP services peer " << label << " on " << peer->Url(label).toString() << "\n";
    }
    // A line per call: where it came, its version and action, and the size of its envelope (not
    // the envelope: a sign-in's holds the password).
    const testing_peers::SoapServicesPeer *logged = peer.get();
    QObject::connect(peer.get(), &testing_peers::SoapServicesPeer::CallReceived, peer.get(),
                     [logged, &err] {
                         const testing_peers::SoapServicesPeer::Call &call = logged->Calls().last();
                         err << "SOAP call at " << call.Address << ": "
                             << (call.Version ? soap_clients::VersionName(*call.Version)
                                              : QStringLiteral("not SOAP"))
                             << ' ' << call.Action << ", " << call.Envelope.size() << " bytes\n";
                         err.flush();
                     });
    return peer;
}

// Ends the program on SIGTERM, SIGINT or SIGHUP through the event loop, so the servers close.
int signalPipe[2] = { -1, -1 };

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    // Goes when whoever started it goes, also when that one was killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--deployment"));
    if (at < 0 || at + 1 >= arguments.size()) {
        err << "usage: backdesk-service-peers --deployment FILE\n";
        return 2;
    }
    std::unique_ptr<testing_peers::HttpPeer> webApi;
    std::unique_ptr<testing_peers::SoapPeer> soap;
    std::map<int, std::unique_ptr<testing_peers::HttpPeer>> pages;
    std::unique_ptr<testing_peers::SoapServicesPeer> services;
    try {
        const auto deployment = platform::Deployment::Load(
            arguments[at + 1], platform::Deployment::MissingFile::IsRefused);
        const QUrl base = deployment.Url(QStringLiteral("WebApi/Base"), {}, Schemes);
        const QUrl address = deployment.Url(QStringLiteral("Soap/Address"), {}, Schemes);
        if (!base.isEmpty() && IsLoopback(base) && base.port() > 0) {
            webApi = std::make_unique<testing_peers::HttpPeer>(nullptr, quint16(base.port()));
            webApi->Serve(base.path(), demo_replies::WebApiReply, 200,
                          "application/json; charset=utf-8");
            err << "web API peer on 127.0.0.1:" << webApi->Port() << base.path() << "\n";
        }
        if (!address.isEmpty() && IsLoopback(address) && address.port() > 0) {
            soap = std::make_unique<testing_peers::SoapPeer>(nullptr, quint16(address.port()));
            soap->Answer("urn:backdesk:positions/OpenSession", demo_replies::SoapReplyA);
            soap->Answer("urn:backdesk:positions/ListPositions", demo_replies::SoapReplyB);
            err << "SOAP peer on 127.0.0.1:" << soap->Port() << "\n";
        }
        // The record form's pages: the preview that the form reads a distance from, and the map.
        const std::pair<QString, const QByteArray *> locationPages[] {
            { QStringLiteral("RecordForm/LocationPreviewPrefix"), &demo_replies::PreviewPage },
            { QStringLiteral("RecordForm/MapLinkPrefix"), &demo_replies::MapPage },
        };
        for (const auto &[key, page] : locationPages) {
            const QUrl prefix(deployment.Text(key));
            if (!prefix.isValid() || !IsLoopback(prefix) || prefix.port() <= 0) {
                continue;
            }
            std::unique_ptr<testing_peers::HttpPeer> &peer = pages[prefix.port()];
            if (!peer) {
                peer = std::make_unique<testing_peers::HttpPeer>(nullptr, quint16(prefix.port()));
            }
            peer->Serve(prefix.path(), *page, 200, "text/html; charset=utf-8");
            err << "page peer on 127.0.0.1:" << peer->Port() << prefix.path() << "\n";
        }
        // The live data sites the record form opens, the three boards of the home page's menu
        // (the demo's bo_board rows name them on the board address's port) and the location page.
        const auto serve = [&](const QUrl &url, const QString &path, const QByteArray &page) {
            if (!url.isValid() || !IsLoopback(url) || url.port() <= 0) {
                return;
            }
            std::unique_ptr<testing_peers::HttpPeer> &peer = pages[url.port()];
            if (!peer) {
                peer = std::make_unique<testing_peers::HttpPeer>(nullptr, quint16(url.port()));
            }
            peer->Serve(path, page, 200, "text/html; charset=utf-8");
            err << "page peer on 127.0.0.1:" << peer->Port() << path << "\n";
        };
        const auto site = [&](const QString &key, const QByteArray &page) {
            const QUrl url(deployment.Text(key));
            serve(url, url.path(), page);
        };
        namespace sites = live_data_sites;
        site(QStringLiteral("Tools/WebAddress"),
             sites::SitePage("Site A: deliveries", sites::SiteAScript));
        site(QStringLiteral("LiveData/AddressC"),
             sites::SitePage("Site B: trade payments", sites::SiteBScript));
        site(QStringLiteral("LiveData/AddressA"),
             sites::SitePage("Sites D and E: orders", sites::SiteDEScript));
        site(QStringLiteral("LiveData/AddressB"),
             sites::SitePage("Site C: payments", sites::SiteCScript));
        site(QStringLiteral("LiveData/LocationDefaultAddress"), sites::LocationPage);
        site(QStringLiteral("LiveData/LocationSearchPrefix"), sites::LocationPage);
        const QUrl boards(deployment.Text(QStringLiteral("LiveData/BoardAddress")));
        for (const auto &[path, title] : { std::pair { "/boards/orders", "Orders board" },
                                           { "/boards/stock", "Stock board" },
                                           { "/boards/queue", "Queue board" } }) {
            serve(boards, QString::fromLatin1(path), sites::PlainPage(title));
        }
        services = StartSoapServices(deployment, err);
    } catch (const std::exception &error) {
        err << "backdesk-service-peers: " << error.what() << "\n";
        return 1;
    }
    err.flush();

    if (::pipe(signalPipe) != 0) {
        return 1;
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &application,
                     [] { QCoreApplication::quit(); });
    for (const int signal : { SIGTERM, SIGINT, SIGHUP }) {
        std::signal(signal, OnSignal);
    }
    return application.exec();
}
