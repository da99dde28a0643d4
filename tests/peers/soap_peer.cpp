/*
 * Turns each request into a recorded call and then a reply. Handle takes the action from the
 * SOAPAction header, appends the call, and looks the action up in routes, which Answer and
 * NeverAnswer fill. A route that answers is written back with its own status; one that does not
 * has its responder parked in held, so the client keeps waiting.
 */
#include "soap_peer.h"

#include "http_headers.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

#include <algorithm>
#include <stdexcept>

namespace testing_peers {

SoapPeer::SoapPeer(QObject *parent, quint16 wantedPort)
    : QObject(parent)
    , server(std::make_unique<QHttpServer>())
{
    // No route is registered with the server, so a request of whatever path or method ends up in
    // Handle.
    server->setMissingHandler(
        [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            Handle(request, std::move(responder));
        });
    port = server->listen(QHostAddress::LocalHost, wantedPort);
    if (port == 0) {
        throw std::runtime_error("the SOAP peer could not listen on 127.0.0.1");
    }
}

// Defaulted here, where the types behind the unique_ptrs are complete; the header only declares
// them.
SoapPeer::~SoapPeer() = default;

QUrl SoapPeer::Url() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(QStringLiteral("/service"));
    return url;
}

void SoapPeer::Answer(const QByteArray &action, const QByteArray &body, int status)
{
    routes.insert(action, Route { body, status, true });
}

void SoapPeer::NeverAnswer(const QByteArray &action)
{
    routes.insert(action, Route { {}, 0, false });
}

int SoapPeer::CallCount(const QByteArray &action) const
{
    return int(std::count_if(calls.cbegin(), calls.cend(),
                             [&](const Call &call) { return call.Action == action; }));
}

// The text goes into the XML as it stands, so a caller escapes it first, as Handle does: & has to
// come in as &amp;.
QByteArray SoapPeer::FaultEnvelope(const QByteArray &faultString)
{
    return QByteArrayLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
               "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>")
        + faultString
        + QByteArrayLiteral("</faultstring></soap:Fault></soap:Body></soap:Envelope>");
}

void SoapPeer::Handle(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QByteArray action = WithoutQuotes(HeaderValue(request, "SOAPAction"));
    // Recorded before the lookup, so calls without a route and calls that are never answered count
    // in CallCount too.
    calls.append(Call { action, HeaderValue(request, "Content-Type"), request.body() });
    const auto found = routes.constFind(action);
    if (found == routes.cend()) {
        responder.write(
            FaultEnvelope("no such action: " + QString::fromUtf8(action).toHtmlEscaped().toUtf8()),
            "text/xml; charset=utf-8", QHttpServerResponder::StatusCode::InternalServerError);
        return;
    }
    if (!found->Answers) {
        held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        return;
    }
    responder.write(found->Body, "text/xml; charset=utf-8",
                    static_cast<QHttpServerResponder::StatusCode>(found->Status));
}

} // namespace testing_peers
