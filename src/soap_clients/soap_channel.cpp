#include "soap_channel.h"

#include "soap_clients_texts.h"
#include "soap_services_settings.h"

#include "platform/deployment.h"
#include "services/service_http.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkRequest>

namespace soap_clients {

using namespace SoapClientsTexts;

namespace {

QString Capital(QString text)
{
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

} // namespace

QByteArray OperationInfo::Action() const
{
    return QByteArray(Contract->Namespace) + '/' + Name;
}

QByteArray OperationInfo::ResponseName() const
{
    return QByteArray(Name) + "Response";
}

QByteArray OperationInfo::ResultName() const
{
    return QByteArray(Name) + "Result";
}

EndpointAddress EndpointAddress::FromText(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()
        || (scheme != u"http" && scheme != u"https")) {
        throw ServiceError(BadAddressText);
    }
    return { url };
}

SoapFault::SoapFault(const QString &service, FaultText fault)
    : ServiceError(FaultReportedText.arg(
        service, fault.Code.isEmpty() ? NoFaultCodeText : fault.Code, fault.Text))
    , fault(std::move(fault))
{
}

Channel::Channel(const ContractInfo &contract, Binding binding, EndpointAddress endpoint,
                 QString endpointName, QString service)
    : contract(contract)
    , binding(std::move(binding))
    , endpoint(std::move(endpoint))
    , endpointName(std::move(endpointName))
    , service(std::move(service))
    , cookies(std::make_unique<QNetworkCookieJar>())
    , kept(std::make_unique<service_http::KeptConnection>())
{
    const platform::Deployment &deployment = platform::Deployment::Instance();
    const QString scheme = this->endpoint.Uri.scheme().toLower();
    const QString needed =
        this->binding.TransportSecurity ? QStringLiteral("https") : QStringLiteral("http");
    if (scheme != needed) {
        throw ServiceError(WrongSchemeText.arg(this->service, needed, scheme));
    }
    // The session token travels in every call: not in clear beyond this computer unless the
    // deployment says so.
    if (!this->binding.TransportSecurity && !SoapServicesSettings::IsLoopback(this->endpoint.Uri)
        && !SoapServicesSettings::AllowPlainHttp(deployment)) {
        throw ServiceError(PlainHttpRefusedText.arg(this->service));
    }
    timeoutMs = SoapServicesSettings::TimeoutMs(deployment);
    maxBytes = std::min(this->binding.MaxReceivedMessageSize,
                        SoapServicesSettings::MaxReplyBytes(deployment));
    if (this->binding.TransportSecurity) {
        tls = SoapServicesSettings::Tls(deployment);
    }
}

Channel::~Channel() = default;

int Channel::CookieCount() const
{
    return int(cookies->cookiesForUrl(endpoint.Uri).size());
}

void Channel::ThrowUnwritable(const UnwritableValue &error) const
{
    throw ServiceError(RequestUnwritableText.arg(service, error.Message()));
}

void Channel::ThrowUnreadable(const UnreadableMessage &error) const
{
    throw ServiceError(ReplyUnreadableText.arg(service, error.Message()));
}

QCoro::Task<ReplyDocument> Channel::CallAsync(OperationInfo operation, QByteArray envelope)
{
    const SoapVersion version = binding.MessageVersion;
    QNetworkRequest request(endpoint.Uri);
    const QByteArray action = operation.Action();
    if (version == SoapVersion::Soap11) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, Soap11MediaType);
        request.setRawHeader(SoapActionHeader, '"' + action + '"');
    } else {
        // SOAP 1.2 names the action in its media type and has no header of its own for it.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray(Soap12MediaType + "; action=\"" + action + '"'));
    }
    if (binding.AllowCookies) {
        QByteArray header;
        for (const QNetworkCookie &cookie : cookies->cookiesForUrl(endpoint.Uri)) {
            header +=
                (header.isEmpty() ? "" : "; ") + cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        }
        if (!header.isEmpty()) {
            request.setRawHeader("Cookie", header);
        }
    }
    const QString who = Capital(service);
    const service_http::FailureTexts texts { TimeoutText.arg(who), UnreachableText.arg(who),
                                             TooLargeText.arg(service) };
    // Named, not a braced temporary inside the co_await: GCC 12 mishandles those.
    service_http::PostOptions options;
    options.Tls = tls;
    options.Keep = kept.get();
    service_http::Reply reply = co_await service_http::PostAsync(
        request, std::move(envelope), timeoutMs, maxBytes, texts, std::move(options));
    if (binding.AllowCookies) {
        for (const auto &[name, value] : reply.Headers) {
            if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0) {
                cookies->setCookiesFromUrl(QNetworkCookie::parseCookies(value), endpoint.Uri);
            }
        }
    }

    if (!service_http::IsSuccess(reply.Status)) {
        // A fault says more than its status; anything else is the status alone.
        std::optional<soap_clients::FaultText> fault;
        try {
            const XmlDocument document(std::move(reply.Body));
            const XmlElement content = document.BodyContent(version);
            if (IsFault(content, version)) {
                fault = ReadFault(content, version);
            }
        } catch (const UnreadableMessage &) {
        }
        if (fault) {
            throw SoapFault(who, *fault);
        }
        throw ServiceError(StatusText.arg(
            who,
            QString(QString::number(reply.Status) + u' ' + QString::fromUtf8(reply.ReasonPhrase))
                .trimmed()));
    }

    std::optional<ReplyDocument> read;
    std::optional<soap_clients::FaultText> fault;
    try {
        XmlDocument document(std::move(reply.Body));
        const XmlElement content = document.BodyContent(version);
        if (IsFault(content, version)) {
            fault = ReadFault(content, version);
        } else if (!content.Is(operation.ResponseName(), contract.Namespace)) {
            throw UnreadableMessage(WrongAnswerText.arg(
                QString::fromUtf8(operation.ResponseName()), QString::fromUtf8(contract.Namespace),
                QString::fromUtf8(content.LocalName()), QString::fromUtf8(content.Namespace())));
        } else {
            read.emplace(ReplyDocument { std::move(document), content });
        }
    } catch (const UnreadableMessage &error) {
        ThrowUnreadable(error);
    }
    if (fault) {
        throw SoapFault(who, *fault);
    }
    co_return std::move(*read);
}

} // namespace soap_clients
