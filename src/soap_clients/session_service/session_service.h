#pragma once

#include "soap_clients/soap_client.h"

#include <QString>

namespace soap_clients {

/// The session service (contract B, wsdl/session_service.wsdl) of endpoint set `SetNumber`: it
/// signs a caller in with a user name and a password and gives the session token that the calls
/// of the other services carry. Every operation's values travel in a request message whose Body
/// holds them, and come back in a response message with a Body.
template<int SetNumber> struct SessionServiceTypes
{
    struct SignInRequestBody
    {
        QString UserName;
        QString Password;

        SignInRequestBody() = default;
        SignInRequestBody(QString userName, QString password)
            : UserName(std::move(userName))
            , Password(std::move(password))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("UserName", &SignInRequestBody::UserName),
                                Member("Password", &SignInRequestBody::Password) };
        }
        friend bool operator==(const SignInRequestBody &, const SignInRequestBody &) = default;
    };

    struct SignInRequest
    {
        SignInRequestBody Body;

        SignInRequest() = default;
        explicit SignInRequest(SignInRequestBody body)
            : Body(std::move(body))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("SignIn", &SignInRequest::Body) };
        }
        friend bool operator==(const SignInRequest &, const SignInRequest &) = default;
    };

    struct SignInResponseBody
    {
        QString Token;

        SignInResponseBody() = default;
        explicit SignInResponseBody(QString token)
            : Token(std::move(token))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("Token", &SignInResponseBody::Token) };
        }
        friend bool operator==(const SignInResponseBody &, const SignInResponseBody &) = default;
    };

    struct SignInResponse
    {
        SignInResponseBody Body;

        SignInResponse() = default;
        explicit SignInResponse(SignInResponseBody body)
            : Body(std::move(body))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("SignInResponse", &SignInResponse::Body) };
        }
        friend bool operator==(const SignInResponse &, const SignInResponse &) = default;
    };

    struct SessionOp2RequestBody
    {
        QString Member1;
        QString Member2;

        SessionOp2RequestBody() = default;
        SessionOp2RequestBody(QString member1, QString member2)
            : Member1(std::move(member1))
            , Member2(std::move(member2))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &SessionOp2RequestBody::Member1),
                                Member("Member2", &SessionOp2RequestBody::Member2) };
        }
        friend bool operator==(const SessionOp2RequestBody &,
                               const SessionOp2RequestBody &) = default;
    };

    struct SessionOp2Request
    {
        SessionOp2RequestBody Body;

        SessionOp2Request() = default;
        explicit SessionOp2Request(SessionOp2RequestBody body)
            : Body(std::move(body))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("SessionOp2", &SessionOp2Request::Body) };
        }
        friend bool operator==(const SessionOp2Request &, const SessionOp2Request &) = default;
    };

    struct SessionOp2ResponseBody
    {
        QString Member1;

        SessionOp2ResponseBody() = default;
        explicit SessionOp2ResponseBody(QString member1)
            : Member1(std::move(member1))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &SessionOp2ResponseBody::Member1) };
        }
        friend bool operator==(const SessionOp2ResponseBody &,
                               const SessionOp2ResponseBody &) = default;
    };

    struct SessionOp2Response
    {
        SessionOp2ResponseBody Body;

        SessionOp2Response() = default;
        explicit SessionOp2Response(SessionOp2ResponseBody body)
            : Body(std::move(body))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("SessionOp2Response", &SessionOp2Response::Body) };
        }
        friend bool operator==(const SessionOp2Response &, const SessionOp2Response &) = default;
    };

    struct SessionOp3RequestBody
    {
        QString Member1;
        QString Member2;

        SessionOp3RequestBody() = default;
        SessionOp3RequestBody(QString member1, QString member2)
            : Member1(std::move(member1))
            , Member2(std::move(member2))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &SessionOp3RequestBody::Member1),
                                Member("Member2", &SessionOp3RequestBody::Member2) };
        }
        friend bool operator==(const SessionOp3RequestBody &,
                               const SessionOp3RequestBody &) = default;
    };

    struct SessionOp3Request
    {
        SessionOp3RequestBody Body;

        SessionOp3Request() = default;
        explicit SessionOp3Request(SessionOp3RequestBody body)
            : Body(std::move(body))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("SessionOp3", &SessionOp3Request::Body) };
        }
        friend bool operator==(const SessionOp3Request &, const SessionOp3Request &) = default;
    };

    /// The answer of operation 3 holds nothing.
    struct SessionOp3ResponseBody
    {
        SessionOp3ResponseBody() = default;
        static constexpr auto Fields() { return std::tuple {}; }
        friend bool operator==(const SessionOp3ResponseBody &,
                               const SessionOp3ResponseBody &) = default;
    };

    struct SessionOp3Response
    {
        SessionOp3ResponseBody Body;

        SessionOp3Response() = default;
        explicit SessionOp3Response(SessionOp3ResponseBody body)
            : Body(std::move(body))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("SessionOp3Response", &SessionOp3Response::Body) };
        }
        friend bool operator==(const SessionOp3Response &, const SessionOp3Response &) = default;
    };

    /// The contract's operations, in the order of its description.
    struct ISessionService : OperationHost
    {
        static constexpr ContractInfo Description { "SessionService",
                                                    SoapClientsTexts::SessionServiceNamespace,
                                                    "the session service" };
        ISessionService()
            : OperationHost(Description)
        {
        }

        /// A reply without a token, or with an empty one, fails naming the service: nothing can
        /// be sent with it, and passed on the failure would show only later, elsewhere.
        static void RequireToken(const SignInResponse &answer, const QString &service)
        {
            if (answer.Body.Token.isEmpty()) {
                throw ServiceError(
                    SoapClientsTexts::NoTokenText.arg(service.left(1).toUpper() + service.mid(1)));
            }
        }

        MessageOperation<SignInResponse(SignInRequest)> SignInAsync { this, "SignIn",
                                                                      &RequireToken };
        MessageOperation<SessionOp2Response(SessionOp2Request)> SessionOp2Async { this,
                                                                                  "SessionOp2" };
        MessageOperation<SessionOp3Response(SessionOp3Request)> SessionOp3Async { this,
                                                                                  "SessionOp3" };
    };

    struct SessionServiceEndpoints
    {
        enum class EndpointConfiguration { Soap11 = 0, Soap12 = 1 };
        static constexpr ConfigurationFamily Family = ConfigurationFamily::SoapVersions;
        static constexpr int Set = SetNumber;
        static constexpr const char *AddressKeys[2] = { SetNumber == 1 ? "B1" : "B2",
                                                        SetNumber == 1 ? "B1" : "B2" };
    };

    /// The session service's client of endpoint set SetNumber.
    class SessionServiceClient : public ClientBase<ISessionService, SessionServiceEndpoints>
    {
    public:
        using ClientBase<ISessionService, SessionServiceEndpoints>::ClientBase;
    };
};

} // namespace soap_clients
