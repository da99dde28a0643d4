// The call answering service on loopback: how long an INVITE waits for its 200 OK, and how evenly
// the prompt's RTP packets are spaced over a 10 s prompt (the goal: 99 % within 20 ± 3 ms).
#include "platform/delay.h"
#include "services/sip_call_answerer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>

namespace {

// Binding to port 0 lets the system pick an unused port. The probe socket closes on return, which
// releases the port for the service to bind.
quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// A WAV of `seconds` of a tone, 8 kHz 16-bit mono.
QByteArray Prompt(int seconds)
{
    const int samples = seconds * 8000;
    QByteArray wav;
    // Writes the low byte first, as WAV requires: 8000 is 0x1F40, so put(8000, 4) appends 40 1F 00
    // 00.
    auto put = [&wav](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wav.append(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    wav += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus
    // the samples, so 16036 for one second.
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    // The format fields in order: PCM, one channel, 8000 samples a second, 16000 bytes a second, 2
    // bytes per sample frame, 16 bits per sample.
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    for (int i = 0; i < samples; ++i) {
        // A step of 0.3 radians per sample gives a tone of about 382 Hz. The cast keeps the two's
        // complement bits of negative samples: -8000 becomes 0xE0C0.
        put(static_cast<quint16>(std::lround(8000 * std::sin(i * 0.3))), 2);
    }
    return wav;
}

// A SIP caller on a socket of its own, at the address the answerer takes calls from.
class Caller
{
public:
    explicit Caller(quint16 target)
        : target(target)
    {
        socket.bind(QHostAddress::LocalHost, 0);
    }

    // Sends an INVITE offering PCMU at `audioPort`; returns the 200 OK (empty on a timeout).
    QByteArray Invite(int number, quint16 audioPort)
    {
        // The id is kept in a member because the ACK and the BYE must carry the same Call-ID as
        // their INVITE.
        callId = QByteArray("bench-") + QByteArray::number(number) + "-"
            + QByteArray::number(QCoreApplication::applicationPid());
        const QByteArray sdp =
            "v=0\r\no=bench 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\n"
            "t=0 0\r\nm=audio "
            + QByteArray::number(audioPort) + " RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\n";
        Send("INVITE", 1, "z9hG4bK-i" + QByteArray::number(number), {}, sdp);
        return AwaitFinal();
    }

    // Acknowledges the answer, hangs up and waits for the reply to the BYE. AwaitFinal does not
    // check which request a reply belongs to, so a BYE reply left unread would be taken as the
    // answer to the next INVITE.
    void AckAndBye(const QByteArray &ok, int number)
    {
        // The leading line break ties the match to the start of a To header, and the capture stops
        // at a semicolon or the line end: ";tag=abc" gives abc. Without a match the tag is empty
        // and Send leaves it out.
        static const QRegularExpression tag(QStringLiteral("\\r\\nTo:[^\\r]*;tag=([^;\\r]+)"));
        const QByteArray toTag = tag.match(QString::fromLatin1(ok)).captured(1).toLatin1();
        // An ACK repeats the sequence number of its INVITE and gets no reply; the BYE is a new
        // request and takes the next number.
        Send("ACK", 1, "z9hG4bK-a" + QByteArray::number(number), toTag, {});
        Send("BYE", 2, "z9hG4bK-b" + QByteArray::number(number), toTag, {});
        AwaitFinal();
    }

private:
    void Send(const QByteArray &method, int cseq, const QByteArray &branch, const QByteArray &toTag,
              const QByteArray &body)
    {
        const QByteArray local = "127.0.0.1:" + QByteArray::number(socket.localPort());
        const QByteArray uri = "sip:bench@127.0.0.1:" + QByteArray::number(target);
        QByteArray message = method + " " + uri + " SIP/2.0\r\n";
        message += "Via: SIP/2.0/UDP " + local + ";branch=" + branch + "\r\n";
        message += "From: <sip:caller@" + local + ">;tag=bench\r\n";
        message +=
            "To: <" + uri + ">" + (toTag.isEmpty() ? QByteArray() : ";tag=" + toTag) + "\r\n";
        message += "Call-ID: " + callId + "\r\n";
        message += "CSeq: " + QByteArray::number(cseq) + " " + method + "\r\n";
        message += "Contact: <sip:caller@" + local + ">\r\nMax-Forwards: 70\r\n";
        if (!body.isEmpty()) {
            message += "Content-Type: application/sdp\r\n";
        }
        message += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        socket.writeDatagram(message, QHostAddress::LocalHost, target);
    }

    QByteArray AwaitFinal()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 3000) {
            // A datagram already queued is read without waiting. Otherwise the wait blocks for up
            // to 50 ms on this socket alone and does not run the thread's event loop.
            if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(50)) {
                continue;
            }
            const QByteArray reply = socket.receiveDatagram().data();
            // Provisional replies such as 100 or 180 are skipped, and the loop reads on until a
            // final one.
            if (reply.startsWith("SIP/2.0 2") || reply.startsWith("SIP/2.0 4")
                || reply.startsWith("SIP/2.0 5")) {
                return reply;
            }
        }
        return {};
    }

    quint16 target;
    QByteArray callId;
    QUdpSocket socket;
};

// A running answerer with its prompt file on loopback. Members are destroyed in reverse order, so
// the answerer goes before the folder that holds its prompt.
struct Service
{
    explicit Service(int promptSeconds)
    {
        QFile file(folder.filePath(QStringLiteral("prompt.wav")));
        file.open(QIODevice::WriteOnly);
        file.write(Prompt(promptSeconds));
        file.close();
        SipSettings settings;
        // The registrar is away; calls still come from its address.
        settings.Server = QStringLiteral("127.0.0.1:%1").arg(FreeUdpPort());
        settings.User = QStringLiteral("bench");
        settings.PromptPath = file.fileName();
        settings.ListenAddress = QStringLiteral("127.0.0.1");
        settings.ListenPort = port = FreeUdpPort();
        answerer = std::make_unique<SipCallAnswerer>(settings);
        answerer->Start();
        QElapsedTimer waited;
        waited.start();
        // LocalPort stays 0 until the service listens; an INVITE sent earlier over UDP would
        // simply be lost.
        while (answerer->LocalPort() == 0 && waited.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    QTemporaryDir folder;
    quint16 port = 0;
    std::unique_ptr<SipCallAnswerer> answerer;
};

// Times the wait for the answer alone. The acknowledgement, the hang-up and the emptying of the
// audio socket fall outside the time reported.
void BM_InviteTo200Ok(benchmark::State &state)
{
    Service service(1);
    Caller caller(service.port);
    QUdpSocket audio;
    audio.bind(QHostAddress::LocalHost, 0);
    int number = 0;
    for (auto _ : state) {
        ++number;
        const auto start = std::chrono::steady_clock::now();
        const QByteArray ok = caller.Invite(number, audio.localPort());
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (!ok.startsWith("SIP/2.0 200")) {
            state.SkipWithError("no 200 OK");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        caller.AckAndBye(ok, number);
        // Discards the prompt packets that have arrived, so they do not pile up in the socket
        // shared by all rounds.
        while (audio.hasPendingDatagrams()) {
            audio.receiveDatagram();
        }
    }
}
BENCHMARK(BM_InviteTo200Ok)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// One iteration plays a whole prompt: 10 s at 20 ms a packet makes 500 packets.
void BM_PromptSendIntervals(benchmark::State &state)
{
    for (auto _ : state) {
        Service service(10);
        Caller caller(service.port);
        QUdpSocket audio;
        audio.bind(QHostAddress::LocalHost, 0);
        const QByteArray ok = caller.Invite(1, audio.localPort());
        if (!ok.startsWith("SIP/2.0 200")) {
            state.SkipWithError("no 200 OK");
            break;
        }
        QList<qint64> arrivals;
        QElapsedTimer clock;
        clock.start();
        while (arrivals.size() < 500 && clock.elapsed() < 15000) {
            if (audio.hasPendingDatagrams() || audio.waitForReadyRead(100)) {
                audio.receiveDatagram();
                // Arrival times are in microseconds. Only their differences are used, so the
                // moment the clock started does not matter.
                arrivals.append(clock.nsecsElapsed() / 1000);
            }
        }
        caller.AckAndBye(ok, 1);
        int within = 0;
        double worst = 0;
        for (int i = 1; i < arrivals.size(); ++i) {
            // Arrivals at 40000 and 61500 µs are 21.5 ms apart: a deviation of 1.5 ms, which
            // counts as within the goal, while a gap of 24 ms does not.
            const double ms = (arrivals[i] - arrivals[i - 1]) / 1000.0;
            worst = std::max(worst, std::abs(ms - 20));
            within += std::abs(ms - 20) <= 3 ? 1 : 0;
        }
        // 500 packets have 499 gaps. The lower bound of 1 avoids a division by zero when one
        // packet or none arrived.
        const int intervals = std::max<int>(1, arrivals.size() - 1);
        state.counters["packets"] = arrivals.size();
        state.counters["within_20pm3ms_pct"] = 100.0 * within / intervals;
        state.counters["worst_deviation_ms"] = worst;
        if (arrivals.size() != 500) {
            state.SkipWithError("the prompt did not arrive whole");
        }
    }
}
BENCHMARK(BM_PromptSendIntervals)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

// The benchmarks use sockets and process events, so the application object has to exist before
// they run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::SetTimeScale(1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
