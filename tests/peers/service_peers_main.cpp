// backdesk-service-peers: the demo's web API, SOAP position service and the record form's
// location pages on the loopback ports that a deployment file names (WebApi/Base, Soap/Address,
// RecordForm/LocationPreviewPrefix and RecordForm/MapLinkPrefix), answering as
// demo_service_replies.h says.
// scripts/run starts it beside the client and stops it with the client.
//
//   backdesk-service-peers --deployment deploy/demo.ini

#include "demo_service_replies.h"
#include "http_peer.h"
#include "soap_peer.h"

#include "platform/deployment.h"

#include <QCoreApplication>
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
