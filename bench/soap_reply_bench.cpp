// Reading a SOAP reply of 64 MiB, the default bound, from a peer on loopback: the request sent,
// the reply's status and headers read and its body taken whole. Goals: below 300 ms, and a peak of
// resident memory below twice the reply's size above what the process held before (reported as
// peak_growth_ratio, from /proc/self/status).

#include "peers/hostile_http_peer.h"
#include "services/service_http.h"
#include "services/services_texts.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkRequest>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 ReplyBytes = ServicesTexts::SoapDefaultMaxReplyBytes;

qint64 StatusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).simplified().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

// A well-formed envelope of exactly `bytes`, its session text filling what the markup leaves.
QByteArray Envelope(qint64 bytes)
{
    const QByteArray head = "<?xml version=\"1.0\"?><s:Envelope "
                            "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R>"
                            "<Result><Session>";
    const QByteArray tail = "</Session></Result></R></s:Body></s:Envelope>";
    return head + QByteArray(qsizetype(bytes - head.size() - tail.size()), 'x') + tail;
}

void BM_SoapReplyAtTheBound(benchmark::State &state)
{
    testing_peers::HostileHttpPeer peer(Envelope(ReplyBytes));
    QNetworkRequest request(peer.Url(QStringLiteral("/positions")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, ServicesTexts::SoapMediaType);
    const service_http::FailureTexts texts { ServicesTexts::SoapTimeoutText,
                                             ServicesTexts::SoapUnreachableText,
                                             ServicesTexts::SoapTooLargeText };
    double worstRatio = 0;
    for (auto _ : state) {
        {
            QFile reset(QStringLiteral("/proc/self/clear_refs"));
            if (reset.open(QIODevice::WriteOnly)) {
                reset.write("5");
            }
        }
        const qint64 before = StatusBytes("VmRSS");
        QElapsedTimer clock;
        clock.start();
        service_http::Reply reply;
        try {
            reply = QCoro::waitFor(service_http::SendAsync(request, QByteArray("<envelope/>"),
                                                           30000, ReplyBytes, texts));
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (reply.Body.size() != ReplyBytes) {
            state.SkipWithError("the reply was not read whole");
            break;
        }
        worstRatio =
            std::max(worstRatio, double(StatusBytes("VmHWM") - before) / double(ReplyBytes));
    }
    state.counters["peak_growth_ratio"] = worstRatio;
    state.SetBytesProcessed(state.iterations() * ReplyBytes);
}
BENCHMARK(BM_SoapReplyAtTheBound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
