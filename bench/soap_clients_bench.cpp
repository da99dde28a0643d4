// The SOAP service clients on loopback, against the tests' SOAP services peer on a thread of its
// own, over HTTPS with a certificate made for the run. Goals:
// - one SignInAsync round trip of a client that keeps its connection: under 5 ms;
// - a fresh client's first SignInAsync, its TLS handshake included (the path of every sending
//   chain): under 30 ms;
// - writing the envelope of a SendProcessedDocument call with a 10 MB document, and reading an
//   answer of 10 MB: under 100 ms each, and a peak of resident memory under three times the
//   envelope's size above what the process held before (reported as peak_growth_ratio).

#include "peers/local_certificate.h"
#include "peers/soap_services_peer.h"
#include "platform/deployment.h"
#include "soap_clients/endpoint_sets.h"
#include "support/hostile.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

constexpr const char *User = "bench";
constexpr const char *Password = "bench password";

// The peer on a thread of its own, so that its work is not the client's, and deployment settings
// that name it and trust its certificate.
class Services
{
public:
    Services()
    {
        certificate = testing_peers::MakeLocalCertificateIn(folder.path());
        thread.start();
        QObject context;
        context.moveToThread(&thread);
        QMetaObject::invokeMethod(
            &context,
            [this] {
                testing_peers::SoapServicesPeer::Options options;
                options.Tls = certificate.ServerConfiguration();
                options.Set1 = { QString::fromUtf8(User), QString::fromUtf8(Password) };
                options.Set2 = options.Set1;
                peer = new testing_peers::SoapServicesPeer(std::move(options));
            },
            Qt::BlockingQueuedConnection);
        const QString path = QDir(folder.path()).filePath(QStringLiteral("deployment.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(peer->DeploymentLines() + "CaFile = " + certificate.CertificatePath.toUtf8()
                   + '\n');
        file.close();
        platform::Deployment::SetInstance(platform::Deployment::Load(path));
    }
    ~Services()
    {
        QMetaObject::invokeMethod(
            peer, [this] { delete peer; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

private:
    QTemporaryDir folder;
    testing_peers::LocalCertificate certificate;
    QThread thread;
    testing_peers::SoapServicesPeer *peer = nullptr;
};

Services &TheServices()
{
    static Services services;
    return services;
}

using Session = EndpointSet1::SessionServiceClient;

void BM_SignInKeptConnection(benchmark::State &state)
{
    TheServices();
    Session client(Session::EndpointConfiguration::Soap11);
    const QString user = QString::fromUtf8(User);
    const QString password = QString::fromUtf8(Password);
    try {
        QCoro::waitFor(client.SignInAsync(user, password));
        for (auto _ : state) {
            QElapsedTimer clock;
            clock.start();
            const auto response = QCoro::waitFor(client.SignInAsync(user, password));
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            benchmark::DoNotOptimize(response.Body.Token);
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_SignInKeptConnection)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SignInFreshClient(benchmark::State &state)
{
    TheServices();
    const QString user = QString::fromUtf8(User);
    const QString password = QString::fromUtf8(Password);
    try {
        for (auto _ : state) {
            QElapsedTimer clock;
            clock.start();
            Session client(Session::EndpointConfiguration::Soap11);
            const auto response = QCoro::waitFor(client.SignInAsync(user, password));
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            benchmark::DoNotOptimize(response.Body.Token);
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_SignInFreshClient)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr qsizetype DocumentBytes = 10 * 1000 * 1000;

// The request as the client writes it: the same writer and the same operation's description.
void BM_WriteSendProcessedDocumentEnvelope(benchmark::State &state)
{
    static const EndpointSet1::IDocumentService description;
    const soap_clients::OperationInfo &info = description.SendProcessedDocumentAsync.Info();
    // A document of XML text, with the markup a document has.
    QString document;
    document.reserve(DocumentBytes);
    while (document.size() < DocumentBytes) {
        document += QStringLiteral("<Line number=\"1\">Item &amp; service, 12.50</Line>\n");
    }
    const QString token = QStringLiteral("set1-0123456789abcdef");
    double worstRatio = 0;
    qsizetype size = 0;
    for (auto _ : state) {
        const testing_support::ResidentPeak peak;
        QElapsedTimer clock;
        clock.start();
        soap_clients::EnvelopeWriter out(soap_clients::SoapVersion::Soap11,
                                         soap_clients::TextBytes(document, token));
        out.OpenOperation(info.Name, info.Contract->Namespace);
        soap_clients::WriteValue(out, info.Parameters[0], document);
        soap_clients::WriteValue(out, info.Parameters[1], token);
        soap_clients::WriteValue(out, info.Parameters[2], true);
        out.Close(info.Name);
        const QByteArray envelope = out.Finish();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        size = envelope.size();
        worstRatio = std::max(worstRatio, double(peak.Growth()) / double(envelope.size()));
    }
    state.counters["envelope_mb"] = double(size) / 1e6;
    state.counters["peak_growth_ratio"] = worstRatio;
}
BENCHMARK(BM_WriteSendProcessedDocumentEnvelope)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The answer as the client reads it: parsed in place, its record read member by member.
void BM_ReadSendProcessedDocumentAnswer(benchmark::State &state)
{
    static const EndpointSet1::IDocumentService description;
    const auto &operation = description.SendProcessedDocumentAsync;
    EndpointSet1::DocumentRecord04 record;
    record.ReplyXml = QStringLiteral("<DocumentReply>") + QString(DocumentBytes / 2, u'r')
        + QStringLiteral("</DocumentReply>");
    record.Content = QString::fromLatin1(QByteArray(DocumentBytes * 3 / 8, 'x').toBase64());
    const QByteArray answer =
        soap_clients::WriteAnswer(operation, soap_clients::SoapVersion::Soap11, record);
    double worstRatio = 0;
    for (auto _ : state) {
        QByteArray received = answer;
        received.detach();
        const testing_support::ResidentPeak peak;
        QElapsedTimer clock;
        clock.start();
        EndpointSet1::DocumentRecord04 read;
        {
            const soap_clients::XmlDocument document(std::move(received));
            const soap_clients::XmlElement content =
                document.BodyContent(soap_clients::SoapVersion::Soap11);
            soap_clients::XmlElement previous;
            soap_clients::ReadMember(content, operation.Info().Contract->Namespace, previous,
                                     operation.Info().ResultName().constData(), read);
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (read.Content.size() != record.Content.size()) {
            state.SkipWithError("the answer was not read whole");
            break;
        }
        worstRatio = std::max(worstRatio, double(peak.Growth()) / double(answer.size()));
    }
    state.counters["envelope_mb"] = double(answer.size()) / 1e6;
    state.counters["peak_growth_ratio"] = worstRatio;
}
BENCHMARK(BM_ReadSendProcessedDocumentAnswer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // Large blocks are mapped and given back as they are freed, so that the resident peak of an
    // iteration is its own and not memory that an earlier one left in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
