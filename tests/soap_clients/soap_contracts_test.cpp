// Every operation of the four contracts, in both endpoint sets and both endpoint configurations,
// against the local peer: the envelope the client sends validates against the contract's schema
// (xmllint, with local schemas only), carries the values it was given, and the answer (valid as
// well) comes back as the result it holds.

#include "soap_fixture.h"
#include "soap_samples.h"

#include "peers/soap_contract_tables.h"
#include "soap_clients/endpoint_sets.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using soap_clients::SoapVersion;
using soap_testing::Await;
using soap_testing::Sample;

// The arguments of an operation's public form: its parameters, or the members of its request
// (of its body, where it has one).
template<class Op> auto SampleArguments(int seed)
{
    if constexpr (Op::IsWrapped) {
        using Request = std::tuple_element_t<0, typename Op::Parameters>;
        return Sample<soap_clients::ChildrenOf<Request>>(seed);
    } else {
        return Sample<typename Op::Parameters>(seed);
    }
}

template<class Op> typename Op::Result SampleResult(int seed)
{
    if constexpr (Op::IsWrapped) {
        return soap_testing::SampleMessage<typename Op::Result>(seed);
    } else {
        return Sample<typename Op::Result>(seed);
    }
}

// Calls the public form of `operation` of `client` with `arguments` (a tuple of parameters, or
// the record of a request's members, given member by member).
template<class Op, class Arguments>
QCoro::Task<typename Op::Result> Call(const Op &operation, const Arguments &arguments)
{
    if constexpr (Op::IsWrapped) {
        return std::apply(
            [&](const auto &...field) { return operation(arguments.*field.Pointer...); },
            Arguments::Fields());
    } else {
        return std::apply([&](const auto &...value) { return operation(value...); }, arguments);
    }
}

// Which values the request carried, as the service reads them.
template<class Op, class Arguments>
bool Carried(const Op &operation, const soap_clients::XmlElement &element,
             const Arguments &arguments)
{
    const typename Op::Parameters read = soap_clients::ReadRequest(operation, element);
    if constexpr (Op::IsWrapped) {
        return soap_clients::ChildrenIn(std::get<0>(read)) == arguments;
    } else {
        return read == arguments;
    }
}

// Calls every operation of `Members` on a client of type Client made with each configuration,
// the peer answering each with a valid answer of sample values.
template<class Client, class Members>
void CallEveryOperation(soap_testing::PeerFixture &fixture, const Members &members,
                        const QString &schema, int set)
{
    soap_testing::SchemaCheck check;
    testing_peers::SoapServicesPeer &peer = fixture.Peer();
    int seed = 0;
    for (const int value : { 0, 1 }) {
        Client client { typename Client::EndpointConfiguration(value) };
        const SoapVersion version = client.GetBinding().MessageVersion;
        std::apply(
            [&](auto... member) {
                (
                    [&] {
                        const auto &operation = client.*member;
                        using Op = std::remove_cvref_t<decltype(operation)>;
                        const QByteArray name = operation.Info().Name;
                        SCOPED_TRACE(QStringLiteral("set %1, configuration %2, %3")
                                         .arg(set)
                                         .arg(value)
                                         .arg(QString::fromUtf8(name))
                                         .toStdString());
                        ++seed;
                        const auto arguments = SampleArguments<Op>(seed);
                        const typename Op::Result expected = SampleResult<Op>(seed + 1000);
                        const QByteArray answer =
                            soap_clients::WriteAnswer(operation, version, expected);
                        EXPECT_EQ(check.Problems(version, schema, answer).toStdString(), "");
                        peer.SetAnswer(name, { 200, answer, {}, {}, false });
                        const qsizetype before = peer.Calls().size();

                        const typename Op::Result result = Await(Call(operation, arguments));

                        EXPECT_TRUE(result == expected);
                        ASSERT_EQ(peer.Calls().size(), before + 1);
                        const testing_peers::SoapServicesPeer::Call &call = peer.Calls().last();
                        EXPECT_EQ(call.Version, version);
                        EXPECT_EQ(call.Action, operation.Info().Action());
                        EXPECT_EQ(check.Problems(version, schema, call.Envelope).toStdString(), "");
                        const soap_clients::XmlDocument sent(call.Envelope);
                        EXPECT_TRUE(Carried(operation, sent.BodyContent(version), arguments));
                    }(),
                    ...);
            },
            members);
    }
}

class SoapContractsTest : public ::testing::Test
{
protected:
    soap_testing::PeerFixture fixture;
};

TEST_F(SoapContractsTest, DocumentService_EveryOperationInBothSets)
{
    CallEveryOperation<EndpointSet1::DocumentServiceClient>(
        fixture, testing_peers::DocumentServiceOperations<EndpointSet1>(),
        u"document_service.xsd"_s, 1);
    CallEveryOperation<EndpointSet2::DocumentServiceClient>(
        fixture, testing_peers::DocumentServiceOperations<EndpointSet2>(),
        u"document_service.xsd"_s, 2);
}

TEST_F(SoapContractsTest, SessionService_EveryOperationInBothSets)
{
    CallEveryOperation<EndpointSet1::SessionServiceClient>(
        fixture, testing_peers::SessionServiceOperations<EndpointSet1>(), u"session_service.xsd"_s,
        1);
    CallEveryOperation<EndpointSet2::SessionServiceClient>(
        fixture, testing_peers::SessionServiceOperations<EndpointSet2>(), u"session_service.xsd"_s,
        2);
}

TEST_F(SoapContractsTest, FileRequestService_EveryOperation)
{
    CallEveryOperation<FileRequestServiceClient>(
        fixture, testing_peers::FileRequestServiceOperations(), u"file_request_service.xsd"_s, 1);
}

TEST_F(SoapContractsTest, DocumentProcessingService_EveryOperationInBothSets)
{
    CallEveryOperation<EndpointSet1::DocumentProcessingServiceClient>(
        fixture, testing_peers::DocumentProcessingServiceOperations<EndpointSet1>(),
        u"document_processing_service.xsd"_s, 1);
    CallEveryOperation<EndpointSet2::DocumentProcessingServiceClient>(
        fixture, testing_peers::DocumentProcessingServiceOperations<EndpointSet2>(),
        u"document_processing_service.xsd"_s, 2);
}

// The tables of operations that the peer and the tests use are the interfaces' own, whole and
// in order.
TEST(SoapContractTables, ListEveryOperationOfTheInterfaces)
{
    const auto names = [](const auto &members, const auto &interface) {
        QStringList listed;
        std::apply(
            [&](auto... member) {
                ((listed << QString::fromUtf8((interface.*member).Info().Name)), ...);
            },
            members);
        QStringList registered;
        for (const soap_clients::OperationInfo *operation : interface.Operations()) {
            registered << QString::fromUtf8(operation->Name);
        }
        return std::pair { listed, registered };
    };
    const auto expectSame = [](const std::pair<QStringList, QStringList> &lists) {
        EXPECT_EQ(lists.first.join(u", "_s).toStdString(),
                  lists.second.join(u", "_s).toStdString());
    };
    expectSame(names(testing_peers::DocumentServiceOperations<EndpointSet2>(),
                     EndpointSet2::IDocumentService()));
    expectSame(names(testing_peers::SessionServiceOperations<EndpointSet2>(),
                     EndpointSet2::ISessionService()));
    expectSame(names(testing_peers::FileRequestServiceOperations(), IFileRequestService()));
    expectSame(names(testing_peers::DocumentProcessingServiceOperations<EndpointSet2>(),
                     EndpointSet2::IDocumentProcessingService()));
}

} // namespace
