#pragma once

#include "soap_xml.h"

#include "services/service_error.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>

class QNetworkCookieJar;

namespace service_http {
class KeptConnection;
}

namespace soap_clients {

/// A contract: the base name of its description (wsdl/<...>.wsdl names its port type
/// I<Name> and its service <Name>), its target namespace and its name for people.
struct ContractInfo
{
    const char *Name;
    const char *Namespace;
    const char *DisplayName;
};

/// The most parameters an operation of the contracts has.
inline constexpr int MaxParameters = 8;

/// One operation of a contract as its description gives it: its name, the element names of its
/// parameters in order, and whether a message class wraps them.
struct OperationInfo
{
    const ContractInfo *Contract = nullptr;
    const char *Name = nullptr;
    std::array<const char *, MaxParameters> Parameters {};
    int ParameterCount = 0;
    /// The request and the response are message classes whose members (or whose body's members)
    /// are the children of the operation's element.
    bool Wrapped = false;

    /// The SOAP action: the contract's namespace, '/', the operation's name.
    QByteArray Action() const;
    /// The element of the answer: the operation's name followed by "Response".
    QByteArray ResponseName() const;
    /// The element of an unwrapped answer's value: the operation's name followed by "Result".
    QByteArray ResultName() const;
};

/// A binding: the SOAP version and transport security of an endpoint configuration, with the
/// sizes and the cookie switch the services' descriptions give. The client reads a reply up to
/// the smaller of MaxReceivedMessageSize and the deployment's Soap/MaxReplyBytes.
struct Binding
{
    QString Name;
    SoapVersion MessageVersion = SoapVersion::Soap11;
    /// HTTPS.
    bool TransportSecurity = false;
    /// Cookies that the service sets are kept and sent with the client's later calls.
    bool AllowCookies = true;
    qint64 MaxBufferSize = 2147483647;
    qint64 MaxReceivedMessageSize = 2147483647;
};

/// The address of an endpoint.
struct EndpointAddress
{
    QUrl Uri;

    /// The address of `text`; ServiceError when it is not an absolute http:// or https:// address.
    static EndpointAddress FromText(const QString &text);
};

/// A service answered with a SOAP fault, of either version, with any status.
class SoapFault : public ServiceError
{
public:
    SoapFault(const QString &service, FaultText fault);

    /// The fault's code (SOAP 1.2: its subcodes too, joined by '/'), without prefixes.
    const QString &Code() const { return fault.Code; }
    /// The fault's text (SOAP 1.1 faultstring, SOAP 1.2 Reason), cut to a length an alert holds.
    const QString &Text() const { return fault.Text; }

private:
    FaultText fault;
};

/// A reply read up to the operation's element.
struct ReplyDocument
{
    XmlDocument Document;
    XmlElement Answer;
};

/// What one client object talks through: its binding, its endpoint, its cookies and its kept
/// connection. A call holds it until the call ends, also when its client has gone.
class Channel
{
public:
    /// Takes the time-out, the reply bound and the certificate authorities from the process's
    /// deployment settings. Throws ServiceError, before anything is sent, when the address does
    /// not suit the binding (http:// for transport security, https:// without it) or is plain
    /// http:// to another computer while SoapServices/AllowPlainHttp is not set.
    Channel(const ContractInfo &contract, Binding binding, EndpointAddress endpoint,
            QString endpointName, QString service);
    ~Channel();
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    const Binding &GetBinding() const { return binding; }
    const EndpointAddress &Endpoint() const { return endpoint; }
    const QString &EndpointName() const { return endpointName; }
    /// The service for people: "the session service of endpoint set 1 (SoapServices/B1)".
    const QString &Service() const { return service; }

    /// Writes an envelope of the binding's version around what `write` writes into it; an
    /// UnwritableValue becomes a ServiceError naming the service.
    template<class Write> QByteArray Envelope(qsizetype expectedBytes, Write &&write) const
    {
        try {
            EnvelopeWriter out(binding.MessageVersion, expectedBytes);
            write(out);
            return out.Finish();
        } catch (const UnwritableValue &error) {
            ThrowUnwritable(error);
        }
    }

    /// Posts `envelope` for `operation` and returns the reply read up to the operation's answer.
    /// Throws SoapFault for a fault (whatever the status) and ServiceError for everything else
    /// that is not that answer: no answer in time, a refused or broken connection, a failed TLS
    /// handshake, a status outside 2xx, a reply too large, not XML, not an envelope of the
    /// binding's version or with another element in its body.
    QCoro::Task<ReplyDocument> CallAsync(OperationInfo operation, QByteArray envelope);

    /// Runs `read` on an answer; an UnreadableMessage becomes a ServiceError naming the service.
    template<class Read> void ReadAnswer(const ReplyDocument &reply, Read &&read) const
    {
        try {
            read(reply.Answer);
        } catch (const UnreadableMessage &error) {
            ThrowUnreadable(error);
        }
    }

    /// The number of cookies held for the endpoint.
    int CookieCount() const;

private:
    [[noreturn]] void ThrowUnwritable(const UnwritableValue &error) const;
    [[noreturn]] void ThrowUnreadable(const UnreadableMessage &error) const;

    const ContractInfo &contract;
    Binding binding;
    EndpointAddress endpoint;
    QString endpointName;
    QString service;
    int timeoutMs = 0;
    qint64 maxBytes = 0;
    std::optional<QSslConfiguration> tls;
    QString tlsProblem;
    std::unique_ptr<QNetworkCookieJar> cookies;
    std::unique_ptr<service_http::KeptConnection> kept;
};

} // namespace soap_clients
