#pragma once

#include "soap_channel.h"
#include "soap_clients_texts.h"
#include "soap_values.h"

#include "platform/deployment.h"
#include "services/service_error.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>
#include <tuple>
#include <utility>

// The frame of the SOAP service clients: a contract interface is a struct of Operation members,
// one per operation of the contract's description, made from one line each (its result and
// parameter types, its name, its parameters' element names); a client is that struct over a
// Channel, with the four constructors and the endpoint configurations of its contract.
namespace soap_clients {

/// A configuration value that no endpoint configuration of the client has.
class InvalidOperationError : public platform::Error
{
public:
    using Error::Error;
};

/// The base of a contract interface: its contract, its operations in the order of their
/// description, and the channel its operations go through (none for an interface made on its
/// own, which only describes the contract).
class OperationHost
{
public:
    OperationHost(const OperationHost &) = delete;
    OperationHost &operator=(const OperationHost &) = delete;

    const ContractInfo &Contract() const { return contract; }
    /// The operations, in the order of the description.
    const QList<const OperationInfo *> &Operations() const { return operations; }

    /// The channel of the client; ServiceError when the interface belongs to no client.
    std::shared_ptr<Channel> ChannelForCall() const
    {
        if (!channel) {
            throw ServiceError(
                SoapClientsTexts::NotConnectedText.arg(QString::fromUtf8(contract.DisplayName)));
        }
        return channel;
    }

protected:
    explicit OperationHost(const ContractInfo &contract)
        : contract(contract)
    {
    }
    ~OperationHost() = default;

    void Register(const OperationInfo *operation) { operations.append(operation); }
    template<class> friend class Operation;
    template<class> friend class MessageOperation;

    std::shared_ptr<Channel> channel;

private:
    const ContractInfo &contract;
    QList<const OperationInfo *> operations;
};

/// The number of bytes of the texts among `values`, to reserve for the envelope.
template<class... P> qsizetype TextBytes(const P &...values)
{
    qsizetype bytes = 0;
    (
        [&] {
            if constexpr (std::is_same_v<P, QString>) {
                bytes += values.size();
            }
        }(),
        ...);
    return bytes;
}

template<class Signature> class Operation;

/// An operation whose parameters are passed as they are: its call writes each as an element of
/// its name inside the operation's element, and reads the answer's <Name>Result.
template<class R, class... P> class Operation<R(P...)>
{
public:
    using Result = R;
    using Parameters = std::tuple<P...>;
    static constexpr bool IsWrapped = false;

    Operation(OperationHost *host, const char *name,
              std::array<const char *, sizeof...(P)> parameters)
        : host(host)
    {
        info.Contract = &host->Contract();
        info.Name = name;
        info.ParameterCount = int(sizeof...(P));
        std::copy(parameters.begin(), parameters.end(), info.Parameters.begin());
        host->Register(&info);
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

    /// Sends the values unchanged and returns the task of the answer's value.
    QCoro::Task<R> operator()(P... values) const
    {
        return Invoke(host->ChannelForCall(), info, std::move(values)...);
    }

    const OperationInfo &Info() const { return info; }

private:
    // The channel and the description go into the call, which may outlive its client.
    static QCoro::Task<R> Invoke(std::shared_ptr<Channel> channel, OperationInfo info, P... values)
    {
        QByteArray envelope = channel->Envelope(TextBytes(values...), [&](EnvelopeWriter &out) {
            out.OpenOperation(info.Name, info.Contract->Namespace);
            std::size_t index = 0;
            (WriteValue(out, info.Parameters[index++], values), ...);
            out.Close(info.Name);
        });
        const ReplyDocument reply = co_await channel->CallAsync(info, std::move(envelope));
        R result {};
        channel->ReadAnswer(reply, [&](const XmlElement &answer) {
            XmlElement previous;
            ReadMember(answer, info.Contract->Namespace, previous, info.ResultName().constData(),
                       result);
        });
        co_return result;
    }

    OperationHost *host;
    OperationInfo info;
};

/// The public form of a wrapped operation: takes the members of the request's values (its
/// body's, where it has one) and builds the request from them.
template<class Self, class Request, class Response, class Members> class MessageBuilder;

template<class Self, class Request, class Response, class... M>
class MessageBuilder<Self, Request, Response, TypeList<M...>>
{
public:
    /// Makes the request with its constructor without arguments (and its body, stored in its
    /// Body), sets the values in member order and calls the interface's form with it.
    QCoro::Task<Response> operator()(M... values) const
    {
        Request request;
        if constexpr (BodyMessage<Request>) {
            ChildrenOf<Request> body;
            request.Body = std::move(body);
        }
        auto &target = ChildrenIn(request);
        std::apply(
            [&](const auto &...field) { ((target.*field.Pointer = std::move(values)), ...); },
            ChildrenOf<Request>::Fields());
        return static_cast<const Self &>(*this).Send(std::move(request));
    }
};

template<class Signature> class MessageOperation;

/// An operation whose values travel in message classes: the interface's form takes the
/// request message, the public form its members (MessageBuilder). The members of the request
/// (or of its body) are the children of the operation's element, those of the response (or of
/// its body) the children of the answer's.
template<class Response, class Request>
class MessageOperation<Response(Request)>
    : public MessageBuilder<MessageOperation<Response(Request)>, Request, Response,
                            FieldTypes<ChildrenOf<Request>>>
{
public:
    using Result = Response;
    using Parameters = std::tuple<Request>;
    static constexpr bool IsWrapped = true;
    /// A check of the answer beyond its form; throws ServiceError naming the service.
    using Check = void (*)(const Response &answer, const QString &service);

    MessageOperation(OperationHost *host, const char *name, Check check = nullptr)
        : host(host)
        , check(check)
    {
        info.Contract = &host->Contract();
        info.Name = name;
        info.Wrapped = true;
        info.ParameterCount = 1;
        host->Register(&info);
    }
    MessageOperation(const MessageOperation &) = delete;
    MessageOperation &operator=(const MessageOperation &) = delete;

    /// The interface's form: sends the request and returns the task of the response.
    QCoro::Task<Response> operator()(Request request) const { return Send(std::move(request)); }
    using MessageBuilder<MessageOperation, Request, Response,
                         FieldTypes<ChildrenOf<Request>>>::operator();

    const OperationInfo &Info() const { return info; }

    QCoro::Task<Response> Send(Request request) const
    {
        return Invoke(host->ChannelForCall(), info, check, std::move(request));
    }

private:
    static QCoro::Task<Response> Invoke(std::shared_ptr<Channel> channel, OperationInfo info,
                                        Check check, Request request)
    {
        QByteArray envelope = channel->Envelope(0, [&](EnvelopeWriter &out) {
            out.OpenOperation(info.Name, info.Contract->Namespace);
            WriteMembers(out, ChildrenIn(request));
            out.Close(info.Name);
        });
        const ReplyDocument reply = co_await channel->CallAsync(info, std::move(envelope));
        Response response;
        channel->ReadAnswer(reply, [&](const XmlElement &answer) {
            ReadMembers(answer, info.Contract->Namespace, ChildrenIn(response));
        });
        if (check) {
            check(response, channel->Service());
        }
        co_return response;
    }

    OperationHost *host;
    Check check;
    OperationInfo info;
};

/// How the two endpoint configurations of a contract bind.
enum class ConfigurationFamily {
    /// Value 0 SOAP 1.1 and value 1 SOAP 1.2, both over HTTPS, one address.
    SoapVersions,
    /// SOAP 1.1 over plain HTTP (value 0) or HTTPS (value 1), an address each.
    Transports,
};

/// The binding of configuration `value` of `family`, as the services' descriptions set it;
/// InvalidOperationError for a value that is neither 0 nor 1.
Binding BindingFor(ConfigurationFamily family, int value);

/// The name of configuration `value` of `family` ("Soap11", "Soap12", "Http", "Https").
QString ConfigurationName(ConfigurationFamily family, int value);

/// The service for people: its name, its endpoint set when it has one (0: none) and the setting
/// of its address when it came from one.
QString ServiceName(const ContractInfo &contract, int set, const QString &addressKey);

/// The address of `key` in the process's deployment settings; ServiceError naming the setting
/// when it is not set.
EndpointAddress DeploymentAddress(const QString &service, const QString &key);

/// A client of the contract `Interface` with the endpoint configurations of `Endpoints`:
/// `Endpoints` holds the nested enumeration EndpointConfiguration (values 0 and 1), the family
/// of its bindings, the endpoint set and the keys of the addresses of values 0 and 1.
template<class Interface, class Endpoints> class ClientBase : public Interface
{
public:
    using EndpointConfiguration = typename Endpoints::EndpointConfiguration;

    /// The binding and address of `configuration`, the endpoint named after the configuration.
    /// InvalidOperationError before any address is made for a value other than 0 and 1;
    /// ServiceError when its address is not set or does not suit it.
    explicit ClientBase(EndpointConfiguration configuration)
    {
        Binding binding = GetBindingForEndpoint(configuration);
        EndpointAddress address = GetEndpointAddress(configuration);
        Connect(std::move(binding), std::move(address), Name(configuration), Key(configuration));
    }

    /// The binding of `configuration` to the address `address`.
    ClientBase(EndpointConfiguration configuration, const QString &address)
    {
        Binding binding = GetBindingForEndpoint(configuration);
        Connect(std::move(binding), EndpointAddress::FromText(address), Name(configuration), {});
    }

    /// The binding of `configuration` to `address`.
    ClientBase(EndpointConfiguration configuration, const EndpointAddress &address)
    {
        Binding binding = GetBindingForEndpoint(configuration);
        Connect(std::move(binding), address, Name(configuration), {});
    }

    /// `binding` to `address`; the endpoint has the default name, the binding's and the
    /// contract's.
    ClientBase(const Binding &binding, const EndpointAddress &address)
    {
        Connect(binding, address, binding.Name + u"_I" + QString::fromUtf8(this->Contract().Name),
                {});
    }

    /// Completes at once: the client opens its connection with its first call.
    QCoro::Task<> OpenAsync() { co_return; }

    const Binding &GetBinding() const { return this->channel->GetBinding(); }
    const EndpointAddress &Endpoint() const { return this->channel->Endpoint(); }
    const QString &EndpointName() const { return this->channel->EndpointName(); }
    /// The number of cookies the client holds for its service.
    int CookieCount() const { return this->channel->CookieCount(); }

private:
    static Binding GetBindingForEndpoint(EndpointConfiguration configuration)
    {
        return BindingFor(Endpoints::Family, int(configuration));
    }

    static EndpointAddress GetEndpointAddress(EndpointConfiguration configuration)
    {
        const int value = int(configuration);
        // As the binding: the same failure for the same value.
        BindingFor(Endpoints::Family, value);
        return DeploymentAddress(ServiceName(Interface::Description, Endpoints::Set, {}),
                                 QString::fromLatin1(Endpoints::AddressKeys[value]));
    }

    static QString Name(EndpointConfiguration configuration)
    {
        return ConfigurationName(Endpoints::Family, int(configuration));
    }

    static QString Key(EndpointConfiguration configuration)
    {
        return QString::fromLatin1(Endpoints::AddressKeys[int(configuration)]);
    }

    void Connect(Binding binding, EndpointAddress address, QString name, const QString &key)
    {
        this->channel = std::make_shared<Channel>(
            this->Contract(), std::move(binding), std::move(address), std::move(name),
            ServiceName(this->Contract(), Endpoints::Set, key));
    }
};

// --- The service's side: what a local service (the tests' peer) reads and writes -------------

/// The values of a request of `operation` from its element `element`: the parameters in order,
/// or the one request message. UnreadableMessage naming what is missing or malformed.
template<class Op>
typename Op::Parameters ReadRequest(const Op &operation, const XmlElement &element)
{
    const OperationInfo &info = operation.Info();
    typename Op::Parameters values;
    if constexpr (Op::IsWrapped) {
        ReadMembers(element, info.Contract->Namespace, ChildrenIn(std::get<0>(values)));
    } else {
        XmlElement previous;
        std::size_t index = 0;
        std::apply(
            [&](auto &...value) {
                (ReadMember(element, info.Contract->Namespace, previous, info.Parameters[index++],
                            value),
                 ...);
            },
            values);
    }
    return values;
}

/// The envelope of `operation`'s answer with `result`.
template<class Op>
QByteArray WriteAnswer(const Op &operation, SoapVersion version, const typename Op::Result &result)
{
    const OperationInfo &info = operation.Info();
    EnvelopeWriter out(version, TextBytes(result));
    out.OpenOperation(info.ResponseName(), info.Contract->Namespace);
    if constexpr (Op::IsWrapped) {
        WriteMembers(out, ChildrenIn(result));
    } else {
        WriteValue(out, info.ResultName(), result);
    }
    out.Close(info.ResponseName());
    return out.Finish();
}

/// The envelope of a fault of `version`: the sender's (the request was wrong) or the receiver's.
QByteArray WriteFault(SoapVersion version, bool senderFault, const QString &text);

} // namespace soap_clients
