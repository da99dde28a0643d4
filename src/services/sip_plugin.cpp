// The call answering service's SIP stack, built as a backend plugin of its own: only this
// module links libre and librem, and with them the audio (Qt Multimedia, through the speaker
// sink), and the call answerer loads it when it starts. Everything here runs on the stack's
// thread; what the client must know goes through the hooks it gives.
#include "services_texts.h"
#include "sip_backend.h"
#include "wav_file_audio_source.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QObject>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <cmath>
#include <list>
#include <mutex>
#include <netinet/in.h>
#include <re.h>
#include <rem.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace ServicesTexts;

namespace {

Q_LOGGING_CATEGORY(lcSip, "backdesk.sip")

// Commands that the owner's thread posts to the stack's loop.
enum Command { StopCommand = 1, ForceCommand = 2 };

// How long the end waits for the goodbyes (BYE, REGISTER with expiry 0) before closing anyway.
constexpr uint64_t GoodbyeWaitMs = 1000;
// The share of the granted expiry after which the registration is renewed.
constexpr double RenewShare = 0.9;
// The longest caller text the status carries.
constexpr int MaxCallerLength = 80;
// After the prompt has played, the caller has this long to hang up before the client does. Real
// time, not scaled: it is the caller's, not the client's, to use.
constexpr uint64_t HangUpGraceMs = 3000;

QString FromPl(const pl &text)
{
    return QString::fromUtf8(text.p, static_cast<qsizetype>(text.l));
}

QString AddressText(const sa &address)
{
    char buffer[64] = {};
    sa_ntop(&address, buffer, sizeof buffer);
    return QString::fromLatin1(buffer);
}

// The local address that packets to `destination` leave from: a connected datagram socket sends
// nothing but learns its route.
bool LocalAddressTowards(const sa &destination, sa &local)
{
    const int family = sa_af(&destination);
    const int fd = ::socket(family, SOCK_DGRAM, 0);
    if (fd < 0) {
        return false;
    }
    bool found = false;
    sa probe = destination;
    if (sa_port(&probe) == 0) {
        sa_set_port(&probe, 9);
    }
    if (::connect(fd, &probe.u.sa, probe.len) == 0) {
        sa_init(&local, family);
        socklen_t length = sizeof local.u;
        if (::getsockname(fd, &local.u.sa, &length) == 0) {
            local.len = length;
            sa_set_port(&local, 0);
            found = true;
        }
    }
    ::close(fd);
    return found;
}

// The server setting as host and port: "host", "host:port", "[v6]:port", optionally "sip:".
bool ParseServer(const QString &text, QString &host, quint16 &port)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:sip:)?(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9](?:[A-Za-z0-9.\-]*[A-Za-z0-9])?)(?::(\d{1,5}))?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return false;
    }
    host = match.captured(1);
    if (host.startsWith(QLatin1Char('['))) {
        host = host.mid(1, host.size() - 2);
    }
    port = SipDefaultPort;
    if (!match.captured(2).isEmpty()) {
        const int value = match.captured(2).toInt();
        if (value < 1 || value > 65535) {
            return false;
        }
        port = static_cast<quint16>(value);
    }
    return true;
}

} // namespace

// One answered call: its session, media socket, offer/answer and prompt source. All of it lives
// on the stack's thread and goes when the call ends.
struct SipCall
{
    struct SipStack *stack = nullptr;
    sipsess *session = nullptr;
    struct rtp_sock *rtp = nullptr;
    sdp_session *sdp = nullptr;
    sdp_media *media = nullptr;
    sa remote {};
    std::unique_ptr<WavFileAudioSource> source;
    uint32_t timestamp = 0;
    bool marker = true;
    bool ended = false;
    // Whether the caller's ACK came: no audio goes before it, so a forged INVITE (whose answer
    // reaches someone else) never has the prompt sent to the address it names.
    bool acknowledged = false;
    QString caller;
    // The hang-up after the prompt (and its grace), and the end of the longest call.
    tmr hangUpTimer {};
    tmr longestTimer {};

    SipCall()
    {
        tmr_init(&hangUpTimer);
        tmr_init(&longestTimer);
    }
    ~SipCall()
    {
        tmr_cancel(&hangUpTimer);
        tmr_cancel(&longestTimer);
        if (source) {
            source->Close();
        }
        // An established session that goes sends its BYE.
        mem_deref(session);
        mem_deref(rtp);
        mem_deref(sdp);
    }
    SipCall(const SipCall &) = delete;
    SipCall &operator=(const SipCall &) = delete;
};

// The SIP stack and everything that runs on its thread.
struct SipStack : public SipStackRun
{
    SipStack(SipSettings settings, SipStackHooks hooks)
        : hooks(std::move(hooks))
        , settings(std::move(settings))
    {
        tmr_init(&attemptTimer);
        tmr_init(&waitTimer);
        tmr_init(&goodbyeTimer);
        tmr_init(&reapTimer);
    }
    // Ends at once what still runs: no goodbye is awaited.
    ~SipStack() override
    {
        Post(ForceCommand);
        Join();
    }
    SipStack(const SipStack &) = delete;
    SipStack &operator=(const SipStack &) = delete;

    // The owner's thread.
    void Stop() override { Post(StopCommand); }
    void Join() override
    {
        if (thread.joinable()) {
            thread.join();
        }
    }
    bool IsRunning() const override { return thread.joinable(); }

    // Either thread.
    void Post(Command command);
    // A wait of the registration, after the process's time scale.
    uint64_t Scaled(qint64 milliseconds) const
    {
        return static_cast<uint64_t>(
            std::llround(static_cast<double>(milliseconds) * hooks.TimeScale()));
    }

    // The stack's thread.
    void Run();
    bool Setup();
    void Teardown();
    void Publish();
    void Finish(SipAnswerStatus::State state);
    void BeginStop(bool force);

    void StartAttempt(bool renewal);
    int SendRegister(uint32_t expires);
    void OnRegisterResponse(int err, const sip_msg *msg);
    void OnAttemptTimeout();
    void AttemptFailed(int code, const QString &reason);
    void OnGoodbyesDone();

    void OnIncomingCall(const sip_msg *msg);
    void Refuse(const sip_msg *msg, uint16_t code, const char *reason, bool counts);
    void SendSamples(SipCall *call, const std::vector<int16_t> &samples);
    void OnCallEstablished(SipCall *call);
    void HangUp(SipCall *call);
    void EndCall(SipCall *call);
    void Reap();
    void CountCalls();

    static void OnCommand(int id, void *data, void *arg);
    static void OnExit(void *arg);
    static int OnAuth(char **user, char **password, const char *realm, void *arg);
    static int OnRegisterSend(sip_transp tp, const sa *src, const sa *dst, mbuf *mb, void *arg);
    static void OnRegisterResponseThunk(int err, const sip_msg *msg, void *arg);
    static void OnConnection(const sip_msg *msg, void *arg);
    static void OnCallClosed(int err, const sip_msg *msg, void *arg);
    static void OnCallEstablishedThunk(const sip_msg *msg, void *arg);
    static void OnRtp(const sa *src, const rtp_header *header, mbuf *mb, void *arg);

    const SipStackHooks hooks;
    const SipSettings settings;
    std::thread thread;

    // Shared by both threads, under the lock.
    std::mutex lock;
    mqueue *queue = nullptr;
    bool stopRequested = false;
    bool forceRequested = false;

    // The stack's thread only.
    SipAnswerStatus status;
    quint16 localPort = 0;
    PromptAudio prompt;
    QByteArray user;
    QByteArray password;
    QByteArray requestUri;
    QByteArray accountUri;
    QByteArray routeUri;
    sa serverAddress {};
    sa listenAddress {};
    sip *stack = nullptr;
    sipsess_sock *sessions = nullptr;
    sip_dialog *dialog = nullptr;
    sip_auth *auth = nullptr;
    struct sip_request *request = nullptr;
    tmr attemptTimer {};
    tmr waitTimer {};
    tmr goodbyeTimer {};
    tmr reapTimer {};
    uint32_t requestedExpiry = 0;
    // This host's address as the last REGISTER's Contact gave it, to find its grant in the reply.
    sa contactAddress {};
    // Whether this attempt (or the closing REGISTER) has answered a challenge already: a second
    // challenge ends it, however the server words it (stale or not), instead of a flood.
    bool answeredChallenge = false;
    bool registered = false;
    bool unregistering = false;
    bool stopping = false;
    bool exited = false;
    std::list<std::unique_ptr<SipCall>> calls;
};

// SipStack: threads and commands

void SipStack::Post(Command command)
{
    const std::lock_guard guard(lock);
    if (command == ForceCommand) {
        forceRequested = true;
    }
    stopRequested = true;
    if (queue) {
        mqueue_push(queue, command, nullptr);
    }
}

void SipStack::Run()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { libre_init(); });
    re_thread_init();

    bool ready = false;
    {
        mqueue *created = nullptr;
        if (mqueue_alloc(&created, &SipStack::OnCommand, this) == 0) {
            const std::lock_guard guard(lock);
            queue = created;
        }
    }
    if (queue) {
        ready = Setup();
    }
    if (ready) {
        bool stopAtOnce = false;
        bool force = false;
        {
            const std::lock_guard guard(lock);
            stopAtOnce = stopRequested;
            force = forceRequested;
        }
        if (stopAtOnce) {
            BeginStop(force);
        }
        if (!exited) {
            re_main(nullptr);
        }
    }
    Teardown();
    {
        const std::lock_guard guard(lock);
        mem_deref(queue);
        queue = nullptr;
    }
    re_thread_close();
    hooks.Ended();
}

void SipStack::OnCommand(int id, void *, void *arg)
{
    auto *self = static_cast<SipStack *>(arg);
    self->BeginStop(id == ForceCommand);
}

void SipStack::Publish()
{
    hooks.Publish(status, localPort);
}

void SipStack::Finish(SipAnswerStatus::State state)
{
    status.Current = state;
    Publish();
    BeginStop(false);
}

bool SipStack::Setup()
{
    status.User = settings.User;
    status.Server = settings.Server;
    status.MaxAttempts = SipCallAnswerer::MaxAttempts;

    auto badSetting = [this](const QString &setting, const QString &problem) {
        status.Current = SipAnswerStatus::State::BadSetting;
        status.Subject = setting;
        status.Problem = problem;
        Publish();
        return false;
    };
    if (!settings.Problem.isEmpty()) {
        return badSetting(settings.ProblemSetting, settings.Problem);
    }
    QString host;
    quint16 serverPort = 0;
    if (!ParseServer(settings.Server, host, serverPort)) {
        return badSetting(SipServerSetting, SipServerMalformedText);
    }
    if (settings.User.isEmpty()) {
        return badSetting(SipUserSetting, SipNotSetText);
    }
    if (settings.PromptPath.isEmpty()) {
        return badSetting(SipPromptSetting, SipNotSetText);
    }

    // The prompt is read and checked before anything answers.
    prompt = PromptAudio::Read(settings.PromptPath);
    if (!prompt.Problem.isEmpty()) {
        status.Current = SipAnswerStatus::State::PromptUnreadable;
        status.Subject = settings.PromptPath;
        status.Problem = prompt.Problem;
        Publish();
        return false;
    }

    // The server's address: the registrar is reached there, and only calls from it are taken.
    QHostAddress resolved;
    if (!resolved.setAddress(host)) {
        const QHostInfo info = QHostInfo::fromName(host);
        for (const QHostAddress &candidate : info.addresses()) {
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                resolved = candidate;
                break;
            }
        }
        if (resolved.isNull() && !info.addresses().isEmpty()) {
            resolved = info.addresses().constFirst();
        }
    }
    if (resolved.isNull()
        || sa_set_str(&serverAddress, resolved.toString().toLatin1().constData(), serverPort)
            != 0) {
        return badSetting(SipServerSetting, SipServerUnresolvedText);
    }

    const QString listenText =
        settings.ListenAddress.isEmpty() ? QStringLiteral("0.0.0.0") : settings.ListenAddress;
    if (sa_set_str(&listenAddress, listenText.toLatin1().constData(),
                   static_cast<uint16_t>(settings.ListenPort))
        != 0) {
        return badSetting(SipListenAddressSetting, SipListenAddressMalformedText);
    }
    localPort = static_cast<quint16>(settings.ListenPort);

    if (sip_alloc(&stack, nullptr, 32, 32, 32, "Backdesk", &SipStack::OnExit, this) != 0) {
        status.Current = SipAnswerStatus::State::CannotListen;
        status.Subject = listenText + QLatin1Char(':') + QString::number(settings.ListenPort);
        Publish();
        return false;
    }
    if (sip_transp_add(stack, SIP_TRANSP_UDP, &listenAddress) != 0
        || sipsess_listen(&sessions, stack, 32, &SipStack::OnConnection, this) != 0) {
        status.Current = SipAnswerStatus::State::CannotListen;
        status.Subject = listenText + QLatin1Char(':') + QString::number(settings.ListenPort);
        localPort = 0;
        Publish();
        return false;
    }

    user = settings.User.toUtf8();
    password = settings.Password.toUtf8();
    QByteArray domain =
        host.contains(QLatin1Char(':')) ? "[" + host.toLatin1() + "]" : host.toLatin1();
    if (serverPort != SipDefaultPort) {
        domain += ":" + QByteArray::number(serverPort);
    }
    requestUri = "sip:" + domain;
    accountUri = "sip:" + user + "@" + domain;
    routeUri =
        "sip:" + AddressText(serverAddress).toLatin1() + ":" + QByteArray::number(serverPort);
    if (sa_af(&serverAddress) == AF_INET6) {
        routeUri =
            "sip:[" + AddressText(serverAddress).toLatin1() + "]:" + QByteArray::number(serverPort);
    }

    StartAttempt(false);
    return true;
}

void SipStack::Teardown()
{
    tmr_cancel(&attemptTimer);
    tmr_cancel(&waitTimer);
    tmr_cancel(&goodbyeTimer);
    tmr_cancel(&reapTimer);
    calls.clear();
    request = static_cast<struct sip_request *>(mem_deref(request));
    sessions = static_cast<sipsess_sock *>(mem_deref(sessions));
    dialog = static_cast<sip_dialog *>(mem_deref(dialog));
    auth = static_cast<sip_auth *>(mem_deref(auth));
    if (stack) {
        // After a clean close the stack is still held once, by its own exit; either way this
        // frees it, with its transports and what is left of its transactions.
        if (!exited) {
            sip_close(stack, true);
            sip_close(stack, false);
        }
        if (exited) {
            mem_deref(stack);
        }
        stack = nullptr;
    }
}

void SipStack::BeginStop(bool force)
{
    if (!stopping) {
        stopping = true;
        tmr_cancel(&attemptTimer);
        tmr_cancel(&waitTimer);
        if (!status.IsFinal()) {
            status.Current = SipAnswerStatus::State::Stopped;
        }
        // Each call in progress gets its BYE as its session goes.
        for (const auto &call : calls) {
            if (call->source) {
                call->source->Close();
            }
            call->ended = true;
        }
        calls.clear();
        status.Caller.clear();
        status.CallsInProgress = 0;
        Publish();
        sessions = static_cast<sipsess_sock *>(mem_deref(sessions));
        if (stack && registered && !force) {
            // The credentials of the last registration go along, so no new challenge is needed.
            unregistering = true;
            answeredChallenge = false;
            request = static_cast<struct sip_request *>(mem_deref(request));
            if (SendRegister(0) != 0) {
                unregistering = false;
            }
        }
        if (!stack) {
            re_cancel();
            return;
        }
        tmr_start(
            &goodbyeTimer, GoodbyeWaitMs,
            [](void *arg) { static_cast<SipStack *>(arg)->BeginStop(true); }, this);
        // Waits for the open transactions (the BYEs, the last REGISTER), then OnExit.
        sip_close(stack, false);
        if (!force) {
            return;
        }
    }
    if (force && !exited) {
        tmr_cancel(&goodbyeTimer);
        request = static_cast<struct sip_request *>(mem_deref(request));
        if (stack) {
            sip_close(stack, true);
        }
        re_cancel();
    }
}

void SipStack::OnExit(void *arg)
{
    auto *self = static_cast<SipStack *>(arg);
    self->exited = true;
    tmr_cancel(&self->goodbyeTimer);
    re_cancel();
}

// Registration

int SipStack::OnAuth(char **user, char **password, const char *, void *arg)
{
    auto *self = static_cast<SipStack *>(arg);
    int err = str_dup(user, self->user.constData());
    err |= str_dup(password, self->password.constData());
    return err;
}

void SipStack::StartAttempt(bool renewal)
{
    if (stopping) {
        return;
    }
    tmr_cancel(&waitTimer);
    ++status.Attempt;
    answeredChallenge = false;
    if (!renewal) {
        status.Current = SipAnswerStatus::State::Registering;
        status.RetryAt = {};
        Publish();
    }
    request = static_cast<struct sip_request *>(mem_deref(request));
    // A renewal keeps the dialog (same Call-ID); a new attempt starts afresh, so a late answer
    // to an abandoned one cannot count for it.
    if (!renewal || !dialog) {
        dialog = static_cast<sip_dialog *>(mem_deref(dialog));
        const char *routes[] = { routeUri.constData() };
        if (sip_dialog_alloc(&dialog, requestUri.constData(), accountUri.constData(), nullptr,
                             accountUri.constData(), routes, 1)
            != 0) {
            AttemptFailed(0, SipSendFailedReason);
            return;
        }
        auth = static_cast<sip_auth *>(mem_deref(auth));
        if (sip_auth_alloc(&auth, &SipStack::OnAuth, this, false) != 0) {
            AttemptFailed(0, SipSendFailedReason);
            return;
        }
    } else {
        sip_auth_reset(auth);
    }
    if (SendRegister(SipCallAnswerer::ExpirySeconds) != 0) {
        AttemptFailed(0, SipSendFailedReason);
        return;
    }
    tmr_start(
        &attemptTimer, Scaled(qint64(SipCallAnswerer::AttemptTimeoutSeconds) * 1000),
        [](void *arg) { static_cast<SipStack *>(arg)->OnAttemptTimeout(); }, this);
}

int SipStack::SendRegister(uint32_t expires)
{
    requestedExpiry = expires;
    return sip_drequestf(&request, stack, true, "REGISTER", dialog, 0, auth,
                         &SipStack::OnRegisterSend, &SipStack::OnRegisterResponseThunk, this,
                         "Expires: %u\r\n"
                         "Content-Length: 0\r\n"
                         "\r\n",
                         expires);
}

int SipStack::OnRegisterSend(sip_transp tp, const sa *src, const sa *, mbuf *mb, void *arg)
{
    static_cast<SipStack *>(arg)->contactAddress = *src;
    // The Contact names this host and port only, without a user part.
    return mbuf_printf(mb, "Contact: <sip:%J%s>\r\n", src, sip_transp_param(tp));
}

namespace {

// What a registrar's 200 grants this host: the expires parameter of the Contact that names it
// (a registrar may grant each contact its own time), else of the only Contact, else the
// Expires header; 0 when it says nothing.
struct GrantSearch
{
    const sa *own = nullptr;
    uint32_t own_expiry = 0;
    uint32_t any_expiry = 0;
    int contacts = 0;
};

bool OnContact(const sip_hdr *header, const sip_msg *, void *arg)
{
    auto *search = static_cast<GrantSearch *>(arg);
    ++search->contacts;
    sip_addr address {};
    pl expires {};
    if (sip_addr_decode(&address, &header->val) != 0
        || msg_param_decode(&address.params, "expires", &expires) != 0) {
        return false;
    }
    const uint32_t value = pl_u32(&expires);
    search->any_expiry = value;
    sa named {};
    if (sa_set(&named, &address.uri.host, address.uri.port) == 0
        && sa_cmp(&named, search->own, SA_ALL)) {
        search->own_expiry = value;
        return true;
    }
    return false;
}

uint32_t GrantedExpiry(const sip_msg *msg, const sa &own)
{
    GrantSearch search;
    search.own = &own;
    sip_msg_hdr_apply(msg, true, SIP_HDR_CONTACT, &OnContact, &search);
    if (search.own_expiry > 0) {
        return search.own_expiry;
    }
    if (search.contacts == 1 && search.any_expiry > 0) {
        return search.any_expiry;
    }
    return pl_isset(&msg->expires) ? pl_u32(&msg->expires) : 0;
}

} // namespace

void SipStack::OnRegisterResponseThunk(int err, const sip_msg *msg, void *arg)
{
    static_cast<SipStack *>(arg)->OnRegisterResponse(err, msg);
}

void SipStack::OnRegisterResponse(int err, const sip_msg *msg)
{
    if (msg && msg->scode < 200) {
        return;
    }
    const bool challenged = msg && (msg->scode == 401 || msg->scode == 407);
    if (unregistering) {
        if (challenged && !answeredChallenge && sip_auth_authenticate(auth, msg) == 0
            && SendRegister(0) == 0) {
            answeredChallenge = true;
            return;
        }
        unregistering = false;
        registered = false;
        return;
    }
    if (stopping) {
        return;
    }
    if (err || !msg) {
        tmr_cancel(&attemptTimer);
        AttemptFailed(0, err == ETIMEDOUT ? SipNoAnswerReason : SipSendFailedReason);
        return;
    }
    if (msg->scode < 300) {
        tmr_cancel(&attemptTimer);
        registered = true;
        status.Current = SipAnswerStatus::State::Registered;
        status.Attempt = 0;
        status.LastFailure.clear();
        status.RetryAt = {};
        Publish();
        uint32_t granted = requestedExpiry;
        if (const uint32_t given = GrantedExpiry(msg, contactAddress); given > 0) {
            granted = std::min<uint32_t>(given, requestedExpiry);
        }
        tmr_start(
            &waitTimer, Scaled(std::llround(granted * 1000.0 * RenewShare)),
            [](void *arg) { static_cast<SipStack *>(arg)->StartAttempt(true); }, this);
        return;
    }
    if (challenged && !answeredChallenge) {
        const int authError = sip_auth_authenticate(auth, msg);
        if (authError == 0 && SendRegister(requestedExpiry) == 0) {
            answeredChallenge = true;
            return;
        }
    }
    // A challenge to the credentials just sent: the server does not take the account's password,
    // or calls every nonce stale. Either way the attempt has failed, and the next one waits.
    tmr_cancel(&attemptTimer);
    const QString reason = FromPl(msg->reason);
    if (msg->scode == 403 || msg->scode == 404) {
        registered = false;
        status.Code = msg->scode;
        status.Reason = reason;
        Finish(SipAnswerStatus::State::Refused);
        return;
    }
    AttemptFailed(msg->scode, reason);
}

void SipStack::OnAttemptTimeout()
{
    // The request may still be retransmitted by libre; it no longer reports here.
    request = static_cast<struct sip_request *>(mem_deref(request));
    AttemptFailed(0, SipNoAnswerReason);
}

void SipStack::AttemptFailed(int code, const QString &reason)
{
    registered = false;
    request = static_cast<struct sip_request *>(mem_deref(request));
    status.LastFailure = code > 0 ? SipServerAnswerReason.arg(code).arg(reason) : reason;
    qCInfo(lcSip) << "registration attempt" << status.Attempt << "failed:" << status.LastFailure;
    if (status.Attempt >= SipCallAnswerer::MaxAttempts) {
        if (code > 0) {
            status.Code = code;
            status.Reason = reason;
            Finish(SipAnswerStatus::State::Refused);
        } else {
            Finish(SipAnswerStatus::State::NoAnswer);
        }
        return;
    }
    const uint64_t wait = Scaled(qint64(SipCallAnswerer::RetrySeconds) * 1000);
    status.Current = SipAnswerStatus::State::Retrying;
    status.RetryAt = hooks.Now().addMSecs(static_cast<qint64>(wait));
    // The row names the attempt that comes next.
    const int failed = status.Attempt;
    status.Attempt = failed + 1;
    Publish();
    status.Attempt = failed;
    tmr_start(
        &waitTimer, wait, [](void *arg) { static_cast<SipStack *>(arg)->StartAttempt(false); },
        this);
}

// Calls

void SipStack::OnConnection(const sip_msg *msg, void *arg)
{
    static_cast<SipStack *>(arg)->OnIncomingCall(msg);
}

void SipStack::Refuse(const sip_msg *msg, uint16_t code, const char *reason, bool counts)
{
    sip_treply(nullptr, stack, msg, code, reason);
    if (counts) {
        ++status.CallsNotServed;
        Publish();
    }
}

void SipStack::OnIncomingCall(const sip_msg *msg)
{
    if (stopping) {
        sip_treply(nullptr, stack, msg, 480, "Temporarily Unavailable");
        return;
    }
    // Only the server this client registers at may call it.
    if (!sa_cmp(&msg->src, &serverAddress, SA_ADDR)) {
        qCInfo(lcSip) << "refused a call from" << AddressText(msg->src);
        Refuse(msg, 403, "Forbidden", false);
        return;
    }
    // One call at a time: callers that hang around (or never were) cannot pile up calls.
    for (const auto &call : calls) {
        if (!call->ended) {
            Refuse(msg, 486, "Busy Here", true);
            return;
        }
    }

    auto call = std::make_unique<SipCall>();
    call->stack = this;
    QString caller = FromPl(msg->from.dname);
    if (caller.isEmpty()) {
        caller = FromPl(msg->from.auri);
    }
    call->caller = caller.left(MaxCallerLength);

    // The local address the caller reaches: the listening one, or the route's when that is any.
    sa local = listenAddress;
    if (sa_is_any(&local) && !LocalAddressTowards(msg->src, local)) {
        Refuse(msg, 500, "Server Internal Error", true);
        return;
    }
    sa_set_port(&local, 0);
    if (rtp_listen(&call->rtp, IPPROTO_UDP, &local, 10000, 60000, false, &SipStack::OnRtp, nullptr,
                   call.get())
        != 0) {
        Refuse(msg, 500, "Server Internal Error", true);
        return;
    }
    sa media = local;
    sa_set_port(&media, sa_port(rtp_local(call->rtp)));
    if (sdp_session_alloc(&call->sdp, &media) != 0
        || sdp_media_add(&call->media, call->sdp, sdp_media_audio, sa_port(&media),
                         sdp_proto_rtpavp)
            != 0
        || sdp_format_add(nullptr, call->media, false, "0", "PCMU", WavFileAudioSource::SampleRate,
                          1, nullptr, nullptr, nullptr, false, nullptr)
            != 0) {
        Refuse(msg, 500, "Server Internal Error", true);
        return;
    }
    // The offer must carry PCMU at a usable address.
    const bool hasOffer = msg->mb && mbuf_get_left(msg->mb) > 0;
    if (!hasOffer || sdp_decode(call->sdp, msg->mb, true) != 0
        || !sdp_media_rformat(call->media, nullptr) || !sdp_media_raddr(call->media)
        || sa_port(sdp_media_raddr(call->media)) == 0) {
        Refuse(msg, 488, "Not Acceptable Here", true);
        return;
    }
    call->remote = *sdp_media_raddr(call->media);
    mbuf *answer = nullptr;
    if (sdp_encode(&answer, call->sdp, false) != 0) {
        Refuse(msg, 500, "Server Internal Error", true);
        return;
    }
    const int err = sipsess_accept(
        &call->session, sessions, msg, 200, "OK", user.constData(), "application/sdp", answer,
        nullptr, nullptr, false, nullptr, nullptr, &SipStack::OnCallEstablishedThunk, nullptr,
        nullptr, &SipStack::OnCallClosed, call.get(), "Allow: INVITE, ACK, BYE, CANCEL\r\n");
    mem_deref(answer);
    if (err != 0) {
        // The answer did not go out: no source starts, and the caller still gets a final answer.
        call->session = nullptr;
        Refuse(msg, 500, "Server Internal Error", true);
        return;
    }

    // The prompt from its start, for this call alone, once the caller has acknowledged.
    call->timestamp = rand_u32();
    call->source = std::make_unique<WavFileAudioSource>(prompt);
    SipCall *raw = call.get();
    call->source->SetRawSampleHandler(
        [this, raw](int, int, const std::vector<int16_t> &samples) { SendSamples(raw, samples); });
    // When it has played, the caller gets a moment to hang up, then the client does.
    call->source->SetFinishedHandler([raw] {
        tmr_start(
            &raw->hangUpTimer, HangUpGraceMs,
            [](void *arg) {
                auto *ending = static_cast<SipCall *>(arg);
                ending->stack->HangUp(ending);
            },
            raw);
    });
    // However the call goes (no ACK, a caller who stays on the line), it ends by this time.
    tmr_start(
        &call->longestTimer, Scaled(qint64(SipCallAnswerer::MaxCallSeconds) * 1000),
        [](void *arg) {
            auto *ending = static_cast<SipCall *>(arg);
            ending->stack->HangUp(ending);
        },
        raw);
    calls.push_back(std::move(call));
    ++status.CallsAnswered;
    CountCalls();
}

void SipStack::OnCallEstablishedThunk(const sip_msg *, void *arg)
{
    auto *call = static_cast<SipCall *>(arg);
    call->stack->OnCallEstablished(call);
}

void SipStack::OnCallEstablished(SipCall *call)
{
    if (call->ended || call->acknowledged) {
        return;
    }
    call->acknowledged = true;
    call->source->Start();
}

void SipStack::HangUp(SipCall *call)
{
    // The session goes with the call, on the next turn of the loop; an established one sends
    // its BYE then.
    qCInfo(lcSip) << "ending the call with" << call->caller;
    EndCall(call);
}

void SipStack::SendSamples(SipCall *call, const std::vector<int16_t> &samples)
{
    if (call->ended || !call->acknowledged || !call->rtp || samples.empty()) {
        return;
    }
    mbuf *mb = mbuf_alloc(RTP_HEADER_SIZE + samples.size());
    if (!mb) {
        return;
    }
    mb->pos = RTP_HEADER_SIZE;
    mb->end = RTP_HEADER_SIZE;
    for (const int16_t sample : samples) {
        mbuf_write_u8(mb, g711_pcm2ulaw(sample));
    }
    mb->pos = RTP_HEADER_SIZE;
    rtp_send(call->rtp, &call->remote, false, call->marker, 0, call->timestamp, mb);
    mem_deref(mb);
    call->marker = false;
    call->timestamp += static_cast<uint32_t>(samples.size());
}

void SipStack::OnCallClosed(int, const sip_msg *, void *arg)
{
    auto *call = static_cast<SipCall *>(arg);
    call->stack->EndCall(call);
}

void SipStack::EndCall(SipCall *call)
{
    if (call->ended) {
        return;
    }
    // Nothing is sent for an ended call; the rest goes on the next turn of the loop, outside
    // libre's own handler.
    call->ended = true;
    tmr_cancel(&call->hangUpTimer);
    tmr_cancel(&call->longestTimer);
    if (call->source) {
        call->source->Close();
    }
    call->rtp = static_cast<struct rtp_sock *>(mem_deref(call->rtp));
    CountCalls();
    tmr_start(
        &reapTimer, 0, [](void *arg) { static_cast<SipStack *>(arg)->Reap(); }, this);
}

void SipStack::Reap()
{
    calls.remove_if([](const std::unique_ptr<SipCall> &call) { return call->ended; });
}

void SipStack::CountCalls()
{
    status.CallsInProgress = 0;
    status.Caller.clear();
    for (const auto &call : calls) {
        if (!call->ended) {
            ++status.CallsInProgress;
            status.Caller = call->caller;
        }
    }
    Publish();
}

void SipStack::OnRtp(const sa *, const rtp_header *, mbuf *, void *)
{
    // What the caller sends is not played: nothing here has a speaker.
}

// The plugin

namespace {

class SipPlugin : public QObject, public SipBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BACKDESK_SIP_BACKEND_IID)
    Q_INTERFACES(SipBackend)

public:
    std::unique_ptr<SipStackRun> Start(const SipSettings &settings,
                                       SipStackHooks hooks) const override
    {
        auto stack = std::make_unique<SipStack>(settings, std::move(hooks));
        SipStack *running = stack.get();
        stack->thread = std::thread([running] { running->Run(); });
        return stack;
    }
};

} // namespace

#include "sip_plugin.moc"
