// The call answering service against SIPp on loopback: registration with digest, answering with
// the prompt as PCMU over RTP (checked packet by packet on a local socket), and its refusals.

#include "platform/delay.h"
#include "platform/deployment.h"
#include "services/sip_call_answerer.h"
#include "services/speaker_audio_sink.h"
#include "services/wav_file_audio_source.h"
#include "support/hostile.h"
#include "support/scoped_globals.h"
#include "support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <rem.h>

using testing_support::EnvironmentGuard;
using testing_support::kWaitBoundMs;
using testing_support::StaysFalse;
using testing_support::WaitUntil;
using State = SipAnswerStatus::State;

namespace {

// The build defines BACKDESK_SIP_SCENARIO_DIR, which has to expand to a string literal for
// QStringLiteral to take it. Sipp::Start() puts a scenario's file name behind it.
const QString ScenarioDir = QStringLiteral(BACKDESK_SIP_SCENARIO_DIR);
const QString TestUser = QStringLiteral("alice");
// The space, the semicolon and the double quote all have a meaning in SIP headers or ini files. A
// password that is cut or escaped on its way into the digest would not match the registrar's copy,
// which AccountKeys() hands over from this same constant.
const QString TestPassword = QStringLiteral("w0rd pass;\"x");

// A UDP port on 127.0.0.1 that was free a moment ago.
quint16 FreeUdpPort()
{
    // Binding to port 0 lets the system choose a free port. The probe closes when the function
    // returns, so the number can be bound again by the client or by SIPp. A failed bind gives 0.
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return probe.localPort();
}

// How many packets carry `pcm`: one per 20 ms chunk, the last one shorter.
qsizetype PacketsOf(const QByteArray &pcm)
{
    // Rounds up, so a remainder counts as a packet. 8050 samples are 16100 bytes: 50 chunks of 320
    // bytes and 100 bytes left over, hence 51 packets. Empty audio gives 0.
    return (pcm.size() + WavFileAudioSource::ChunkBytes - 1) / WavFileAudioSource::ChunkBytes;
}

// `samples` of a 440 Hz tone as 16-bit little-endian bytes.
QByteArray TonePcm(int samples)
{
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        // The rate is 8000 samples a second, so 800 samples last 100 ms. The peak of 12000 stays
        // well inside the 16-bit range, and sample 0 is always 0.
        const auto value =
            static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * 440 * i / 8000.0)));
        pcm.append(static_cast<char>(value & 0xff));
        // The high byte is taken from the unsigned form of the value, so a negative sample keeps
        // its two's complement bits: -2 becomes the bytes 0xfe, 0xff.
        pcm.append(static_cast<char>((static_cast<uint16_t>(value) >> 8) & 0xff));
    }
    return pcm;
}

// A canonical WAV file: a 44-byte header and the PCM data.
QByteArray WavFile(const QByteArray &pcm, int rate = 8000, int channels = 1)
{
    // Writes the lowest byte first whatever the machine's own byte order: 36 becomes 24 00 00 00
    // in hex.
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i) {
            b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        }
        return b;
    };
    auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        b[0] = static_cast<char>(v & 0xff);
        b[1] = static_cast<char>(v >> 8);
        return b;
    };
    QByteArray wav;
    // The RIFF size leaves out its own eight leading bytes: 44 + size - 8. For 800 samples (1600
    // bytes) that is 1636.
    wav += "RIFF" + u32(36 + pcm.size()) + "WAVE";
    // Format 1 is plain PCM. The derived fields follow the arguments: 8000 Hz mono gives 16000
    // bytes a second and 2 bytes a frame, 16000 Hz stereo gives 64000 and 4. So the stereo prompt
    // case has a consistent header and is turned down for its format alone.
    wav += "fmt " + u32(16) + u16(1) + u16(channels) + u32(rate) + u32(rate * channels * 2)
        + u16(channels * 2) + u16(16);
    // Empty PCM gives a valid file of 44 bytes with a data length of 0, which the empty prompt
    // test relies on.
    wav += "data" + u32(pcm.size()) + pcm;
    return wav;
}

// One RTP packet as it arrived.
struct RtpPacket
{
    bool marker = false;
    // -1 lies outside the 0 to 127 that the seven bits on the wire can hold, so an unset packet
    // can't pass for PCMU, which is 0.
    int payloadType = -1;
    quint16 sequence = 0;
    quint32 timestamp = 0;
    quint32 ssrc = 0;
    QByteArray payload;
    // Milliseconds on the fixture's clock, the same time base as seenAtMs and hungUpAtMs, so that
    // arrivals can be compared with status changes and hang-ups.
    qint64 arrivedMs = 0;
};

// The test's audio port: what the caller's offer names, where the client sends the prompt.
class RtpReceiver
{
public:
    explicit RtpReceiver(const QElapsedTimer &clock)
        : clock(clock)
    {
        socket.bind(QHostAddress::LocalHost, 0);
        // The socket is also the context object, so the connection ends with it and the lambda
        // can't run on a destroyed receiver.
        QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [this] { Read(); });
    }
    quint16 Port() const { return socket.localPort(); }
    void Read()
    {
        // The loop has to empty the socket: Qt does not emit readyRead again for later datagrams
        // while an earlier one is left unread.
        while (socket.hasPendingDatagrams()) {
            const QByteArray data = socket.receiveDatagram().data();
            // The fixed RTP header takes 12 bytes. Anything shorter is skipped, as the reads up to
            // b[11] below would run past its end.
            if (data.size() < 12) {
                continue;
            }
            const auto *b = reinterpret_cast<const uchar *>(data.constData());
            RtpPacket packet;
            // The second byte holds the marker in its top bit and the payload type in the other
            // seven: 0x80 is a marked PCMU packet, 0x00 an unmarked one.
            packet.marker = b[1] & 0x80;
            packet.payloadType = b[1] & 0x7f;
            packet.sequence = static_cast<quint16>(b[2] << 8 | b[3]);
            // The fields arrive in network byte order, highest byte first. The casts come before
            // the shifts because a uchar is promoted to int, where a byte of 128 or more shifted
            // by 24 would reach the sign bit.
            packet.timestamp =
                quint32(b[4]) << 24 | quint32(b[5]) << 16 | quint32(b[6]) << 8 | b[7];
            packet.ssrc = quint32(b[8]) << 24 | quint32(b[9]) << 16 | quint32(b[10]) << 8 | b[11];
            // Takes the audio to start right behind the fixed header, with no contributing sources
            // or header extension in between. A packet of exactly 12 bytes has an empty payload.
            packet.payload = data.mid(12);
            packet.arrivedMs = clock.elapsed();
            packets.append(packet);
        }
    }
    // Kept in order of arrival, not sorted by sequence number, so packets that came out of order
    // fail in CheckStream().
    QList<RtpPacket> packets;
    // A reference, so the clock must outlive the receiver. It also means that a receiver made
    // before StartAnswerer() restarts the clock still measures on the restarted one.
    const QElapsedTimer &clock;

private:
    QUdpSocket socket;
};

// librem's µ-law of the prompt's samples.
QByteArray Ulaw(const QByteArray &pcm)
{
    QByteArray out;
    // Takes two bytes a sample and leaves out an odd last byte, so the result has half as many
    // bytes as the PCM.
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        // char may be signed: without the casts to uchar a low byte of 0xff would widen to -1 and
        // overwrite the high byte with ones.
        const auto sample =
            static_cast<int16_t>(static_cast<uchar>(pcm[i]) | static_cast<uchar>(pcm[i + 1]) << 8);
        out.append(static_cast<char>(g711_pcm2ulaw(sample)));
    }
    return out;
}

// The packets of one call (one SSRC) meet the stream's rules; their payloads joined.
QByteArray CheckStream(const QList<RtpPacket> &packets)
{
    // The checks are EXPECTs, so one bad packet doesn't hide the others and the payloads are still
    // joined for the caller's comparison. No packets give an empty result.
    QByteArray joined;
    for (int i = 0; i < packets.size(); ++i) {
        const RtpPacket &p = packets[i];
        EXPECT_EQ(p.payloadType, 0);
        EXPECT_EQ(p.ssrc, packets[0].ssrc);
        // The marker bit belongs to the first packet of a stream and to no later one.
        EXPECT_EQ(p.marker, i == 0) << "packet " << i;
        if (i > 0) {
            // The cast brings the difference back to 16 bits, so the step from 65535 to 0 counts
            // as 1 as well. A stream may start at any sequence number.
            EXPECT_EQ(static_cast<quint16>(p.sequence - packets[i - 1].sequence), 1);
            // The timestamp counts samples: 20 ms at 8000 Hz are 160. A short last packet passes
            // too, because the step is measured from the start of the full packet before it.
            EXPECT_EQ(p.timestamp - packets[i - 1].timestamp, 160u);
        }
        joined += p.payload;
    }
    return joined;
}

std::map<quint32, QList<RtpPacket>> BySsrc(const QList<RtpPacket> &packets)
{
    // Splits the arrivals into one list per stream, each still in arrival order. The tests take
    // one SSRC for one answered call, so the map's size is the number of calls that got audio.
    std::map<quint32, QList<RtpPacket>> streams;
    for (const RtpPacket &p : packets) {
        streams[p.ssrc].append(p);
    }
    return streams;
}

// One SIPp run on 127.0.0.1.
class Sipp
{
public:
    // SIPp runs in the test's temporary folder, where Errors() and the stale registrar case look
    // for its log files.
    explicit Sipp(const QString &folder) { process.setWorkingDirectory(folder); }
    ~Sipp()
    {
        // A failed ASSERT leaves the test while SIPp may still run and hold its port. Killing it
        // and waiting here ends the process before the fixture removes the folder it works in.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    void Start(const QString &scenario, int calls, quint16 localPort, const QStringList &more,
               const QString &address = QStringLiteral("127.0.0.1"))
    {
        // With -m SIPp ends by itself after that many calls, which is what Finish() waits for. If
        // they are not done in 30 s, -timeout and -timeout_error turn the run into a failure
        // instead of a hang. -trace_err writes the log that Errors() reads.
        QStringList arguments = more;
        arguments << QStringLiteral("-sf") << ScenarioDir + QLatin1Char('/') + scenario
                  << QStringLiteral("-m") << QString::number(calls) << QStringLiteral("-i")
                  << address << QStringLiteral("-p") << QString::number(localPort)
                  << QStringLiteral("-nostdin") << QStringLiteral("-timeout")
                  << QStringLiteral("30s") << QStringLiteral("-timeout_error")
                  << QStringLiteral("-trace_err");
        process.start(QStringLiteral("sipp"), arguments);
        ASSERT_TRUE(process.waitForStarted(kWaitBoundMs)) << "sipp did not start";
    }
    // Waits (running the event loop) until SIPp ends; its exit code, or -1 on a timeout.
    int Finish(int timeoutMs = kWaitBoundMs)
    {
        // QProcess::waitForFinished() would block this thread, and RtpReceiver could not read
        // packets meanwhile: their arrival times would then show the end of the wait and not the
        // pace of the audio.
        if (!WaitUntil([this] { return process.state() == QProcess::NotRunning; }, timeoutMs)) {
            return -1;
        }
        // -2 stands for a crash or a kill, where the exit code means nothing. Callers compare with
        // 0, so both negative results fail their checks.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }
    QString Errors() const
    {
        QString text;
        // Gathers the last 3000 bytes of every error log in the folder. A registrar and a caller
        // of one test share that folder, so the text can hold lines of both.
        for (const QString &name :
             QDir(process.workingDirectory()).entryList({ QStringLiteral("*errors.log") })) {
            QFile file(process.workingDirectory() + QLatin1Char('/') + name);
            file.open(QIODevice::ReadOnly);
            text += QString::fromUtf8(file.readAll().right(3000));
        }
        return text;
    }
    QProcess process;
};

// Plays three parties on loopback: a SIPp registrar on registrarPort, the client under test on
// clientPort and SIPp callers on callerPort. A test starts the peers it needs, runs the client
// with StartAnswerer() and judges it by its status, by the recorded history and by the packets at
// an RtpReceiver.
class SipCallAnswererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        registrarPort = FreeUdpPort();
        clientPort = FreeUdpPort();
        callerPort = FreeUdpPort();
    }

    QString WritePrompt(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        // The file is closed, and so written out, when this function returns, before an answerer
        // gets the path. A second call with the same name replaces the content.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    SipSettings Settings(const QString &promptPath)
    {
        // Settings that are valid in every field, given a readable prompt. Tests for a bad setting
        // change one field of them, so the status can't be about another.
        SipSettings settings;
        settings.Server = QStringLiteral("127.0.0.1:%1").arg(registrarPort);
        settings.User = TestUser;
        settings.Password = TestPassword;
        settings.PromptPath = promptPath;
        settings.ListenAddress = QStringLiteral("127.0.0.1");
        settings.ListenPort = clientPort;
        return settings;
    }

    void StartAnswerer(const SipSettings &settings)
    {
        // A second call in the same test destroys the earlier answerer. The history in seen is not
        // cleared and then covers both.
        answerer = std::make_unique<SipCallAnswerer>(settings);
        // Connected before Start(), so that statuses set during Start() are recorded too.
        QObject::connect(answerer.get(), &SipCallAnswerer::StatusChanged, answerer.get(),
                         [this](const SipAnswerStatus &status) {
                             // The two lists grow together: seenAtMs[i] is the time of seen[i],
                             // which the tests on retries and renewal depend on.
                             seen.append(status);
                             seenAtMs.append(clock.elapsed());
                         });
        // Restarted just before the client starts, so recorded times count from its start.
        clock.start();
        answerer->Start();
    }

    bool WaitForState(State state, int timeoutMs = kWaitBoundMs)
    {
        // Looks at the status of the moment and not at the history in seen, so it suits states
        // that last, such as Registered or a final one.
        return WaitUntil([&] { return answerer->Status().Current == state; }, timeoutMs);
    }

    void StopAnswerer()
    {
        if (answerer) {
            // Stop() starts the ending and IsRunning() tells when it is complete. The wait runs
            // the event loop, so the client can still finish its work with the server.
            answerer->Stop();
            WaitUntil([&] { return !answerer->IsRunning(); });
        }
    }

    // A caller's run against the client; its exit code.
    int Call(const QString &scenario, int calls, quint16 audioPort, int holdMs,
             const QString &address = QStringLiteral("127.0.0.1"), int atOnce = 1,
             const QStringList &more = {})
    {
        Sipp caller(folder.path());
        // Beside the client's address the scenario gets the called user (-s), the port to offer
        // for audio (-key audio_port), the length of its pause in ms (-d) and the number of calls
        // allowed at a time (-l). With 2 calls and the default limit of 1, the second starts after
        // the first has ended.
        caller.Start(scenario, calls, callerPort,
                     QStringList { QStringLiteral("127.0.0.1:%1").arg(clientPort),
                                   QStringLiteral("-s"), TestUser, QStringLiteral("-key"),
                                   QStringLiteral("audio_port"), QString::number(audioPort),
                                   QStringLiteral("-d"), QString::number(holdMs),
                                   QStringLiteral("-l"), QString::number(atOnce) }
                         + more,
                     address);
        const int code = caller.Finish();
        // The log text goes into the failure here, as the SIPp object and its working folder are
        // known only in this helper. Callers still check the code themselves.
        if (code != 0) {
            ADD_FAILURE() << "sipp: " << qPrintable(caller.Errors());
        }
        // Taken after SIPp has ended, so it is never earlier than the caller's last message. An
        // upper limit for when the last audio may arrive can safely be set from it.
        hungUpAtMs = clock.elapsed();
        return code;
    }

    QTemporaryDir folder;
    quint16 registrarPort = 0;
    quint16 clientPort = 0;
    quint16 callerPort = 0;
    std::unique_ptr<SipCallAnswerer> answerer;
    QList<SipAnswerStatus> seen;
    QList<qint64> seenAtMs;
    QElapsedTimer clock;
    qint64 hungUpAtMs = 0;
};

QStringList AccountKeys()
{
    // The order matters: the wrong password test replaces the entry at index 5, the password's
    // value.
    return { QStringLiteral("-key"), QStringLiteral("user"),     TestUser,
             QStringLiteral("-key"), QStringLiteral("password"), TestPassword };
}

} // namespace

// Registration

TEST_F(SipCallAnswererTest, Registrar_DigestAccepted_RegistersAndUnregistersOnStop)
{
    // The registrar starts before the client, so that it is there for the first REGISTER.
    Sipp registrar(folder.path());
    registrar.Start(QStringLiteral("registrar.xml"), 1, registrarPort, AccountKeys());
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)))));

    ASSERT_TRUE(WaitForState(State::Registered)) << qPrintable(answerer->Status().Text());
    EXPECT_EQ(answerer->Status().Text(),
              QStringLiteral("Registered as alice at 127.0.0.1:%1").arg(registrarPort));
    // Goes through every status recorded so far and not just the present one, as a text shown for
    // a moment would give the password away too.
    for (const SipAnswerStatus &status : std::as_const(seen)) {
        EXPECT_FALSE(status.Text().contains(TestPassword));
    }

    // Stop() is called directly, and the registrar's exit code is read after it, so the run can
    // take in the unregistering as well.
    answerer->Stop();
    EXPECT_EQ(registrar.Finish(), 0) << qPrintable(registrar.Errors());
    EXPECT_TRUE(WaitUntil([&] { return !answerer->IsRunning(); }));
    EXPECT_EQ(answerer->Status().Current, State::Stopped);
}

TEST_F(SipCallAnswererTest, Registrar_WrongPassword_ShowsTheRefusalAndRetries)
{
    Sipp registrar(folder.path());
    QStringList keys = AccountKeys();
    // The registrar checks the digest against another password here, so the client's own settings
    // stay right and its answer is still refused.
    keys[5] = QStringLiteral("another");
    registrar.Start(QStringLiteral("registrar.xml"), 1, registrarPort, keys);
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)))));

    ASSERT_TRUE(WaitForState(State::Retrying)) << qPrintable(answerer->Status().Text());
    // While retrying, Attempt is the number of the attempt to come: 2 after the first failure.
    EXPECT_EQ(answerer->Status().Attempt, 2);
    EXPECT_TRUE(answerer->Status().Text().contains(QStringLiteral("401")))
        << qPrintable(answerer->Status().Text());
    EXPECT_EQ(registrar.Finish(), 0) << qPrintable(registrar.Errors());
    StopAnswerer();
}

TEST_F(SipCallAnswererTest, Registrar_Forbidden_StopsAfterOneAttempt)
{
    Sipp registrar(folder.path());
    registrar.Start(QStringLiteral("registrar_forbidden.xml"), 1, registrarPort, {});
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)))));

    // A 403 is final at once, unlike the 401 above that leads to Retrying: Attempt stays at 1 and
    // the client ends without a call to Stop().
    ASSERT_TRUE(WaitForState(State::Refused)) << qPrintable(answerer->Status().Text());
    EXPECT_EQ(answerer->Status().Text(),
              QStringLiteral("Refused by the server (403 Forbidden), stopped"));
    EXPECT_EQ(answerer->Status().Attempt, 1);
    EXPECT_EQ(registrar.Finish(), 0) << qPrintable(registrar.Errors());
    EXPECT_TRUE(WaitUntil([&] { return !answerer->IsRunning(); }));
}

TEST_F(SipCallAnswererTest, Registrar_NoAnswer_ThreeAttemptsAtTheScaledTimesThenStops)
{
    Sipp registrar(folder.path());
    registrar.Start(QStringLiteral("registrar_silent.xml"), 3, registrarPort, {});
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)))));

    // Unscaled, three attempts of 60 s and two pauses of 300 s would take 780 s. The time scale
    // has to be below 1/39 for the 20 s here to be enough.
    ASSERT_TRUE(WaitForState(State::NoAnswer, 20000)) << qPrintable(answerer->Status().Text());
    EXPECT_EQ(registrar.Finish(), 0) << qPrintable(registrar.Errors());

    // Each attempt waits 60 s and the next follows 300 s after a failure, both scaled.
    QList<qint64> retries;
    QList<int> attempts;
    for (int i = 0; i < seen.size(); ++i) {
        if (seen[i].Current == State::Retrying) {
            retries.append(seenAtMs[i]);
            attempts.append(seen[i].Attempt);
        }
    }
    // Two entries, not three: after the third failure the state is NoAnswer. An ASSERT, because
    // the lines below index both entries of retries.
    ASSERT_EQ(attempts, (QList<int> { 2, 3 }));
    const double scale = platform::TimeScale();
    // With a scale of 0.01, for example, an attempt lasts 600 ms and a pause 3000 ms. The first
    // Retrying must then come at 550 ms or later, and the second between 2600 and 8600 ms after
    // it, since that gap holds one pause and one whole attempt.
    const qint64 attemptMs = std::llround(60000 * scale);
    const qint64 retryMs = std::llround(300000 * scale);
    EXPECT_GE(retries[0], attemptMs - 50);
    // Seen on this thread, so a loaded machine moves both ends: loose enough for that, and still
    // far from no wait and from unscaled ones.
    EXPECT_GE(retries[1] - retries[0], retryMs + attemptMs - 1000);
    EXPECT_LT(retries[1] - retries[0], retryMs + attemptMs + 5000);
    EXPECT_EQ(answerer->Status().Text(),
              QStringLiteral("The server did not answer (3 attempts), stopped"));
}

TEST_F(SipCallAnswererTest, BadSettings_NameTheSettingAndStop)
{
    const QString prompt = WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)));
    struct Case
    {
        std::function<void(SipSettings &)> change;
        QString expected;
    };
    // Every case spoils one field of good settings and expects the message to name that field. The
    // top-level domain .invalid is reserved, so the second host name is not one that DNS can hold.
    const QList<Case> cases {
        { [](SipSettings &s) { s.Server = QStringLiteral("not a host!"); },
          QStringLiteral("Sip/Server is not a host or host:port") },
        { [](SipSettings &s) { s.Server = QStringLiteral("no-such-host.invalid"); },
          QStringLiteral("Sip/Server does not resolve to an address") },
        { [](SipSettings &s) { s.User.clear(); }, QStringLiteral("Sip/User is not set") },
        { [](SipSettings &s) { s.PromptPath.clear(); },
          QStringLiteral("Sip/PromptWav is not set") },
        { [](SipSettings &s) { s.ListenAddress = QStringLiteral("here"); },
          QStringLiteral("Sip/ListenAddress is not an IP address") },
    };
    for (const Case &c : cases) {
        SipSettings settings = Settings(prompt);
        c.change(settings);
        StartAnswerer(settings);
        // The longer limit leaves time for the name lookup in the host name case.
        ASSERT_TRUE(WaitForState(State::BadSetting, 15000)) << qPrintable(c.expected);
        EXPECT_EQ(answerer->Status().Text(), c.expected + QStringLiteral(", stopped"));
        // The client must have ended by itself, as nothing calls Stop() here, and the next round
        // destroys this answerer.
        EXPECT_TRUE(WaitUntil([&] { return !answerer->IsRunning(); }));
    }
}

TEST_F(SipCallAnswererTest, Deployment_MalformedPortIsNamedAndThePasswordKeptAsWritten)
{
    QFile file(folder.filePath(QStringLiteral("deployment.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The quotes keep the semicolon in the value, where an ini file could take it for the start of
    // a comment. 70000 is above 65535 and, cut to 16 bits, would turn into 4464, a port that looks
    // valid; the test wants it reported instead.
    file.write("[Sip]\nServer = 127.0.0.1\nUser = alice\nPassword = \"a b;c\"\n"
               "PromptWav = prompt.wav\nListenPort = 70000\n");
    // Closed before Load(), so that the text is in the file and not in QFile's buffer.
    file.close();
    const platform::Deployment deployment = platform::Deployment::Load(file.fileName());
    EXPECT_TRUE(SipCallAnswerer::IsConfigured(deployment));
    const SipSettings settings = SipSettings::FromDeployment(deployment);
    EXPECT_EQ(settings.Password, QStringLiteral("a b;c"));
    // A relative prompt path counts from the folder of the deployment file, not from the working
    // directory.
    EXPECT_EQ(settings.PromptPath, folder.filePath(QStringLiteral("prompt.wav")));
    StartAnswerer(settings);
    // No prompt.wav is written in this test, so the bad port must be reported ahead of the missing
    // prompt.
    ASSERT_TRUE(WaitForState(State::BadSetting));
    EXPECT_EQ(answerer->Status().Text(),
              QStringLiteral("Sip/ListenPort is not a port (1-65535), stopped"));
    EXPECT_FALSE(SipCallAnswerer::IsConfigured(platform::Deployment()));
}

TEST_F(SipCallAnswererTest, PortInUse_CannotListen)
{
    // Holds the client's port until the test ends, so the client's own bind on the same address
    // fails.
    QUdpSocket occupant;
    ASSERT_TRUE(occupant.bind(QHostAddress::LocalHost, clientPort));
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)))));
    ASSERT_TRUE(WaitForState(State::CannotListen));
    EXPECT_EQ(answerer->Status().Text(),
              QStringLiteral("Cannot listen on 127.0.0.1:%1, stopped").arg(clientPort));
}

TEST_F(SipCallAnswererTest, NoServer_IsOff)
{
    // The prompt path is empty too, yet the result must be Off and not BadSetting: without a
    // server the other settings don't count.
    SipSettings settings = Settings(QString());
    settings.Server.clear();
    StartAnswerer(settings);
    // Read with no wait, so Start() has to set this state before it returns.
    EXPECT_EQ(answerer->Status().Current, State::Off);
    EXPECT_FALSE(answerer->IsRunning());
    EXPECT_EQ(answerer->Status().Text(), QStringLiteral("Off (no SIP server is set)"));
}

// Without the client's SIP support (its module is missing) the service says so, naming the
// module's file, and nothing runs.
TEST_F(SipCallAnswererTest, SipSupportMissing_SaysSoAndStops)
{
    const QString missing = folder.filePath(QStringLiteral("no_sip.so"));
    // Points the client at a module file that does not exist. The guard is made before the
    // answerer starts and stays in scope until the test ends.
    const EnvironmentGuard module("BACKDESK_SIP_PLUGIN", missing);
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)))));
    EXPECT_EQ(answerer->Status().Current, State::Unavailable);
    // Nothing more will come after this state, and it is reached within Start(), as there is no
    // wait before these checks.
    EXPECT_TRUE(answerer->Status().IsFinal());
    EXPECT_FALSE(answerer->IsRunning());
    EXPECT_EQ(answerer->Status().Text(),
              QStringLiteral("Cannot start: the client's SIP support could not be loaded (the "
                             "file %1 is missing). Reinstalling the client puts it back.")
                  .arg(QDir::toNativeSeparators(missing)));
}

// The prompt

struct PromptCase
{
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char *name;
    QByteArray bytes; // empty: no file at all
    const char *problem;
};

// Adds the parameter through WithParamInterface, because the fixture already derives from Test and
// TestWithParam would bring in a second Test base.
class SipPromptTest : public SipCallAnswererTest, public ::testing::WithParamInterface<PromptCase>
{
};

TEST_P(SipPromptTest, UnreadablePrompt_ShowsInTheStatusAndStops)
{
    const PromptCase &c = GetParam();
    const QString path = c.bytes.isEmpty() ? folder.filePath(QStringLiteral("missing.wav"))
                                           : WritePrompt(QStringLiteral("prompt.wav"), c.bytes);
    StartAnswerer(Settings(path));
    ASSERT_TRUE(WaitForState(State::PromptUnreadable));
    // Subject carries the path as it was set, both for a missing file and for one that can't be
    // used.
    EXPECT_EQ(answerer->Status().Subject, path);
    EXPECT_TRUE(answerer->Status().Text().contains(QString::fromLatin1(c.problem)))
        << qPrintable(answerer->Status().Text());
    EXPECT_TRUE(WaitUntil([&] { return !answerer->IsRunning(); }));
}

// The cases fail at different steps: there is no file, the header is well formed but has the wrong
// rate and channels, or the content is 28 bytes of text, shorter than a WAV header.
INSTANTIATE_TEST_SUITE_P(
    Prompts, SipPromptTest,
    ::testing::Values(
        PromptCase { "missing", {}, "no such file" },
        PromptCase { "stereo16k", WavFile(TonePcm(1600), 16000, 2), "16000 Hz, 2 channel(s)" },
        PromptCase { "notwav", QByteArray("this is no audio file at all"), "not a WAV file" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WavFileAudioSourceTest, StandardHeader_GivesTheBytesAfterOffset44)
{
    QTemporaryDir folder;
    const QByteArray pcm = TonePcm(8050);
    const QByteArray wav = WavFile(pcm);
    QFile file(folder.filePath(QStringLiteral("p.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
    file.close();
    const PromptAudio prompt = PromptAudio::Read(file.fileName());
    EXPECT_TRUE(prompt.Problem.isEmpty()) << qPrintable(prompt.Problem);
    EXPECT_EQ(prompt.Pcm, wav.mid(44));
    EXPECT_EQ(WavFileAudioSource::Formats(), QList<AudioFormat> { PcmuFormat() });
    // Four cases in seven bytes: the low byte comes first (01 02 is 0x0201), ff ff is -1, 00 80 is
    // the lowest value -32768, and the odd last byte gives no sample.
    const uint8_t bytes[] = { 0x01, 0x02, 0xff, 0xff, 0x00, 0x80, 0x07 };
    EXPECT_EQ(WavFileAudioSource::ToSamples(bytes, sizeof bytes),
              (std::vector<int16_t> { 0x0201, -1, -32768 }));
}

TEST(SpeakerAudioSinkTest, WithoutAnOutput_SaysSoAndDropsTheSamples)
{
    SpeakerAudioSink sink;
    QString reason;
    QObject::connect(&sink, &SpeakerAudioSink::CannotPlay, &sink,
                     [&](const QString &text) { reason = text; });
    // Sent before Start(), when there is nothing to play on: the 160 samples must be counted as
    // dropped.
    sink.GotAudioSample(std::vector<int16_t>(160, 7));
    EXPECT_EQ(sink.DroppedSamples(), 160);
    // Depends on the machine: with a working audio output Start() succeeds and this block is
    // skipped. Without one, the reason must be signalled and kept, and another 160 samples bring
    // the count to 320.
    if (!sink.Start()) {
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(reason, sink.Problem());
        sink.GotAudioSample(std::vector<int16_t>(160, 7));
        EXPECT_EQ(sink.DroppedSamples(), 320);
    }
    // Called whether Start() succeeded or not, so the three calls have to cope with a sink that
    // never played.
    sink.Pause();
    sink.Resume();
    sink.Close();
    EXPECT_FALSE(sink.IsPlaying());
    EXPECT_EQ(SpeakerAudioSink::Formats(), QList<AudioFormat> { PcmuFormat() });
}

// Answering

TEST_F(SipCallAnswererTest, Call_PcmuOffer_GetsThePromptPacedAsRtp)
{
    const QByteArray pcm = TonePcm(8050);
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(pcm))));
    // Waits for the port and not for Registered: no registrar runs in this test, and calls must be
    // answered all the same. A caller started earlier could send to a closed port.
    ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
    RtpReceiver audio(clock);

    // The caller holds for 1600 ms, longer than the prompt's 1006 ms, so the prompt can play to
    // its end.
    EXPECT_EQ(Call(QStringLiteral("caller.xml"), 1, audio.Port(), 1600), 0);
    // SIPp may end while packets still wait in the socket; this lets the receiver read them before
    // the exact count is checked.
    ASSERT_TRUE(WaitUntil([&] { return audio.packets.size() >= PacketsOf(pcm); }));

    ASSERT_EQ(audio.packets.size(), 51);
    EXPECT_EQ(CheckStream(audio.packets), Ulaw(pcm));
    // The 50 samples left after 50 packets of 160. They are sent as they are, not filled up with
    // silence.
    EXPECT_EQ(audio.packets.last().payload.size(), 50);
    // 50 intervals of 20 ms: about a second, not a burst.
    const qint64 span = audio.packets.last().arrivedMs - audio.packets.first().arrivedMs;
    EXPECT_GE(span, 900);
    EXPECT_LE(span, 1300);
    // Looks at every tenth packet, where 200 ms are due. A burst in the middle of the stream could
    // hide in the total time but not here.
    for (int i = 10; i < audio.packets.size(); i += 10) {
        EXPECT_GE(audio.packets[i].arrivedMs - audio.packets[i - 10].arrivedMs, 150);
    }
    EXPECT_TRUE(WaitUntil([&] { return answerer->Status().CallsInProgress == 0; }));
    EXPECT_EQ(answerer->Status().CallsAnswered, 1);
    // A count of calls not served would follow at the end of the text, so this also shows that
    // there was none.
    EXPECT_TRUE(answerer->Status().Text().endsWith(QStringLiteral("calls answered: 1")))
        << qPrintable(answerer->Status().Text());
    StopAnswerer();
}

TEST_F(SipCallAnswererTest, Call_ShowsTheCallerWhileOnTheLine)
{
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)))));
    ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
    RtpReceiver audio(clock);
    EXPECT_EQ(Call(QStringLiteral("caller.xml"), 1, audio.Port(), 600), 0);
    bool shown = false;
    // The call is over by now and the present status no longer names the caller, so the history is
    // searched.
    for (const SipAnswerStatus &status : std::as_const(seen)) {
        shown = shown || status.Text().contains(QStringLiteral("on a call with Caller 1"));
    }
    EXPECT_TRUE(shown);
    StopAnswerer();
}

TEST_F(SipCallAnswererTest, Call_HangUpBeforeTheEnd_StopsTheAudio)
{
    // Four seconds of prompt are 200 packets. The caller leaves after 800 ms, at about packet 40,
    // so the limit of 100 below lies far from both.
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(8000 * 4)))));
    ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
    RtpReceiver audio(clock);

    EXPECT_EQ(Call(QStringLiteral("caller.xml"), 1, audio.Port(), 800), 0);
    const qint64 hungUp = hungUpAtMs;
    // Once the call is over, nothing more is sent. A packet that would come late anyway: load
    // can only delay it past this wait, which then passes without it, never make it fail.
    EXPECT_TRUE(WaitUntil([&] { return answerer->Status().CallsInProgress == 0; }));
    EXPECT_TRUE(StaysFalse([&] { return audio.packets.size() >= 100; }, 300));

    ASSERT_FALSE(audio.packets.isEmpty());
    EXPECT_LT(audio.packets.size(), 100);
    // The caller's end is seen after its BYE was answered; nothing may arrive after it.
    EXPECT_LE(audio.packets.last().arrivedMs, hungUp);
    EXPECT_TRUE(WaitUntil([&] { return answerer->Status().CallsInProgress == 0; }));
    StopAnswerer();
}

TEST_F(SipCallAnswererTest, Call_TwoInARow_EachStartsAtThePromptsBeginning)
{
    // 2000 samples make 13 packets, twelve full ones and one of 80 samples, so two calls bring 26.
    const QByteArray pcm = TonePcm(2000);
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(pcm))));
    ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
    RtpReceiver audio(clock);

    EXPECT_EQ(Call(QStringLiteral("caller.xml"), 2, audio.Port(), 500), 0);
    ASSERT_TRUE(WaitUntil([&] { return audio.packets.size() >= 2 * PacketsOf(pcm); }));
    ASSERT_TRUE(WaitUntil([&] { return answerer->Status().CallsAnswered == 2; }));

    // Both calls send to the same audio port and are told apart by their SSRC. Each stream has to
    // be the whole prompt, so a second call that went on where the first stopped would fail.
    const auto streams = BySsrc(audio.packets);
    ASSERT_EQ(streams.size(), 2u);
    for (const auto &[ssrc, packets] : streams) {
        EXPECT_EQ(CheckStream(packets), Ulaw(pcm)) << "ssrc " << ssrc;
    }
    EXPECT_EQ(answerer->Status().CallsAnswered, 2);
    StopAnswerer();
}

TEST_F(SipCallAnswererTest, Call_EmptyPrompt_AnswersAndSendsNoAudio)
{
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile({}))));
    ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
    RtpReceiver audio(clock);
    EXPECT_EQ(Call(QStringLiteral("caller.xml"), 1, audio.Port(), 300), 0);
    // CallsInProgress is 0 before a call as well, so it is checked together with the count of
    // answered calls.
    ASSERT_TRUE(WaitUntil([&] {
        return answerer->Status().CallsAnswered == 1 && answerer->Status().CallsInProgress == 0;
    }));
    EXPECT_TRUE(audio.packets.isEmpty());
    StopAnswerer();
}

TEST_F(SipCallAnswererTest, Call_PcmaOnly_Gets488AndNoAudio)
{
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)))));
    ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
    RtpReceiver audio(clock);
    // The scenario's exit code is what checks the 488; the client's status just counts the call as
    // not served.
    EXPECT_EQ(Call(QStringLiteral("caller_pcma_only.xml"), 1, audio.Port(), 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return answerer->Status().CallsNotServed == 1; }));
    EXPECT_TRUE(audio.packets.isEmpty());
    EXPECT_EQ(answerer->Status().CallsAnswered, 0);
    StopAnswerer();
}

TEST_F(SipCallAnswererTest, Call_FromAnotherAddress_Gets403AndNoAudio)
{
    StartAnswerer(Settings(WritePrompt(QStringLiteral("prompt.wav"), WavFile(TonePcm(800)))));
    ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
    RtpReceiver audio(clock);
    EXPECT_EQ(Call(QStringLiteral("caller_forbidden.xml"), 1, audio.Port(), 0,
                   QStringLiteral("127.0.0.2")),
              0);
    // The refusal changes no count to wait for: no audio and no answered call within the wait.
    // Load can only make a wrong answer come after it, never make the check fail.
    EXPECT_TRUE(StaysFalse(
        [&] { return !audio.packets.isEmpty() || answerer->Status().CallsAnswered != 0; }, 200));
    StopAnswerer();
}

// Hostile and broken peers: a caller that never acknowledges (a forged INVITE), one that never
// hangs up, forty at once, a registrar that calls every nonce stale, and one that grants less
// time in the Contact than in the Expires header. Each keeps the client's window answering
// within its memory, ends in a status that says what happened, and writes nothing.

enum class HostileSip { NoAck, NoBye, ManyCallers, StaleRegistrar, ContactExpiry };

struct HostileSipCase
{
    const char *name;
    HostileSip kind;
};

class HostileSipTest : public SipCallAnswererTest,
                       public ::testing::WithParamInterface<HostileSipCase>
{
};

TEST_P(HostileSipTest, EndsInWords_WithinMemory_WithoutStall)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The list is taken before the client starts and compared at the end, so a file that a peer
    // made it write shows up by name.
    const QStringList dataBefore = testing_support::FilesBelow(data);
    // Both measures begin before the client and its peer start, so they cover the whole case.
    const testing_support::ResidentPeak memory;
    const testing_support::StallWatchdog watchdog;
    // Half a second of prompt.
    const QByteArray pcm = TonePcm(4000);
    const QString prompt = WritePrompt(QStringLiteral("prompt.wav"), WavFile(pcm));
    RtpReceiver audio(clock);

    switch (GetParam().kind) {
    case HostileSip::NoAck: {
        StartAnswerer(Settings(prompt));
        ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
        // The caller stays for 1500 ms, three times the prompt's length, so audio sent without an
        // ACK would have arrived by then.
        EXPECT_EQ(Call(QStringLiteral("caller_no_ack.xml"), 1, audio.Port(), 1500), 0);
        // Not one packet to the address of an offer that nobody acknowledged.
        EXPECT_TRUE(audio.packets.isEmpty()) << audio.packets.size() << " packets";
        // The call ends by itself, at the longest call time at the latest.
        EXPECT_TRUE(WaitUntil([&] { return answerer->Status().CallsInProgress == 0; }, 20000));
        EXPECT_TRUE(audio.packets.isEmpty());
        EXPECT_TRUE(answerer->Status().Text().endsWith(QStringLiteral("calls answered: 1")))
            << qPrintable(answerer->Status().Text());
        break;
    }
    case HostileSip::NoBye: {
        StartAnswerer(Settings(prompt));
        ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
        // The caller waits for the client's BYE and answers it.
        EXPECT_EQ(Call(QStringLiteral("caller_no_bye.xml"), 1, audio.Port(), 0), 0);
        ASSERT_FALSE(audio.packets.isEmpty());
        EXPECT_EQ(CheckStream(audio.packets), Ulaw(pcm));
        // The BYE came a grace after the prompt had played, not at once and not never.
        const qint64 after = hungUpAtMs - audio.packets.last().arrivedMs;
        EXPECT_GE(after, 2000);
        EXPECT_LE(after, 8000);
        EXPECT_TRUE(WaitUntil([&] { return answerer->Status().CallsInProgress == 0; }));
        break;
    }
    case HostileSip::ManyCallers: {
        StartAnswerer(Settings(prompt));
        ASSERT_TRUE(WaitUntil([&] { return answerer->LocalPort() != 0; }));
        // Forty at once who never hang up: one is answered, the others are told it is busy.
        EXPECT_EQ(Call(QStringLiteral("caller_no_bye.xml"), 40, audio.Port(), 0,
                       QStringLiteral("127.0.0.1"), 40,
                       { QStringLiteral("-r"), QStringLiteral("400") }),
                  0);
        EXPECT_EQ(BySsrc(audio.packets).size(), 1u);
        EXPECT_TRUE(WaitUntil([&] { return answerer->Status().CallsInProgress == 0; }));
        EXPECT_EQ(answerer->Status().CallsAnswered, 1);
        EXPECT_EQ(answerer->Status().CallsNotServed, 39);
        EXPECT_TRUE(
            answerer->Status().Text().endsWith(QStringLiteral("calls answered: 1, not served: 39")))
            << qPrintable(answerer->Status().Text());
        break;
    }
    case HostileSip::StaleRegistrar: {
        Sipp registrar(folder.path());
        // Ten calls are more than the six REGISTERs could use up, so the registrar doesn't end
        // before the client gives up; its destructor stops it. -trace_msg writes the log counted
        // below.
        registrar.Start(QStringLiteral("registrar_stale.xml"), 10, registrarPort,
                        { QStringLiteral("-trace_msg") });
        StartAnswerer(Settings(prompt));
        ASSERT_TRUE(WaitForState(State::Refused, 30000)) << qPrintable(answerer->Status().Text());
        EXPECT_EQ(answerer->Status().Text(),
                  QStringLiteral("Refused by the server (401 Unauthorized), stopped"));
        // Each attempt answers one challenge: two REGISTERs each, three attempts.
        int registers = 0;
        for (const QString &name :
             QDir(folder.path()).entryList({ QStringLiteral("*messages.log") })) {
            QFile log(folder.filePath(name));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            // The line break in front limits the match to request lines. The word also stands in
            // CSeq headers, which would raise the count.
            registers += int(log.readAll().count("\nREGISTER sip:"));
        }
        EXPECT_EQ(registers, 2 * SipCallAnswerer::MaxAttempts);
        break;
    }
    case HostileSip::ContactExpiry: {
        Sipp registrar(folder.path());
        registrar.Start(QStringLiteral("registrar_contact_expiry.xml"), 1, registrarPort,
                        AccountKeys());
        StartAnswerer(Settings(prompt));
        ASSERT_TRUE(WaitForState(State::Registered)) << qPrintable(answerer->Status().Text());
        // Renewed at 90 % of the 60 s in the Contact (scaled), not of the 3,600 s in Expires.
        QList<qint64> registeredAt;
        ASSERT_TRUE(WaitUntil(
            [&] {
                // The list is built anew from the whole history on every poll, so it must be
                // emptied first or entries would be counted twice. The second Registered entry is
                // the renewal.
                registeredAt.clear();
                for (int i = 0; i < seen.size(); ++i) {
                    if (seen[i].Current == State::Registered) {
                        registeredAt.append(seenAtMs[i]);
                    }
                }
                return registeredAt.size() >= 2;
            },
            10000));
        const qint64 renewedAfter = registeredAt[1] - registeredAt[0];
        // With a scale of 0.01, for example, 54 s become 540 ms, and 440 to 3540 ms are accepted.
        // Going by the 3,600 s would give 32,400 ms, which is past the 10 s wait as well.
        const qint64 expected = std::llround(60000 * 0.9 * platform::TimeScale());
        EXPECT_GE(renewedAfter, expected - 100);
        EXPECT_LT(renewedAfter, expected + 3000);
        answerer->Stop();
        EXPECT_EQ(registrar.Finish(), 0) << qPrintable(registrar.Errors());
        break;
    }
    }
    // The client has ended before the measures are read, so what it does while stopping is
    // included in them.
    StopAnswerer();
    EXPECT_LT(memory.Growth(), 64 * 1024 * 1024);
    EXPECT_LT(watchdog.Report(), testing_support::StallWatchdog::BoundMs);
    // The lists are joined to strings so that a failure prints the file names.
    EXPECT_EQ(testing_support::FilesBelow(data).join(u',').toStdString(),
              dataBefore.join(u',').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Peers, HostileSipTest,
    ::testing::Values(HostileSipCase { "no_ack", HostileSip::NoAck },
                      HostileSipCase { "no_bye", HostileSip::NoBye },
                      HostileSipCase { "many_callers", HostileSip::ManyCallers },
                      HostileSipCase { "stale_registrar", HostileSip::StaleRegistrar },
                      HostileSipCase { "contact_expiry", HostileSip::ContactExpiry }),
    [](const auto &info) { return std::string(info.param.name); });
