#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

class SipStackRun;

/// The call answering service's settings, read from the deployment file only (never from code).
struct SipSettings
{
    /// The registrar, "host" or "host:port" (port 5060 when absent); empty turns the service off.
    QString Server;
    QString User;
    /// Never logged, shown or put in a status.
    QString Password;
    /// The WAV prompt played to every caller.
    QString PromptPath;
    /// Where the client takes SIP over UDP: any address when empty.
    QString ListenAddress;
    int ListenPort = 5060;
    /// The setting whose value is malformed, and what is wrong with it (never the value).
    QString ProblemSetting;
    QString Problem;

    /// The settings of `deployment`; a malformed port or path fills Problem instead of throwing,
    /// so the client goes on without call answering.
    static SipSettings FromDeployment(const platform::Deployment &deployment);
};

/// What the call answering service is doing, as the settings panel shows it.
struct SipAnswerStatus
{
    enum class State {
        Off,
        Registering,
        Registered,
        Retrying,
        Refused,
        NoAnswer,
        CannotListen,
        PromptUnreadable,
        BadSetting,
        Stopped,
        /// The client's SIP support (its module) could not be loaded; Problem says why.
        Unavailable,
    };

    State Current = State::Off;
    QString User;
    QString Server;
    /// The attempt in progress or due next, and the most attempts.
    int Attempt = 0;
    int MaxAttempts = 3;
    /// When the next attempt is due (Retrying).
    QDateTime RetryAt;
    /// Why the last attempt failed (Retrying), as the server answered or the client saw it.
    QString LastFailure;
    /// The server's final answer (Refused).
    int Code = 0;
    QString Reason;
    /// address:port (CannotListen), the prompt's path (PromptUnreadable) or the setting
    /// (BadSetting), and what is wrong with it; Unavailable: why the SIP support is missing.
    QString Subject;
    QString Problem;
    /// The caller of the most recent call in progress; empty when no call is.
    QString Caller;
    int CallsInProgress = 0;
    int CallsAnswered = 0;
    int CallsNotServed = 0;

    /// One line for the settings panel; never holds the password.
    QString Text() const;
    /// Whether the service has ended (Refused, NoAnswer, CannotListen, PromptUnreadable,
    /// BadSetting, Stopped, Unavailable).
    bool IsFinal() const
    {
        switch (Current) {
        case State::Refused:
        case State::NoAnswer:
        case State::CannotListen:
        case State::PromptUnreadable:
        case State::BadSetting:
        case State::Stopped:
        case State::Unavailable:
            return true;
        default:
            return false;
        }
    }
};

Q_DECLARE_METATYPE(SipAnswerStatus)

/// Registers one SIP account at the configured server over UDP and answers each call that server
/// routes here by playing the prompt as PCMU over RTP, until the caller hangs up.
///
/// The SIP stack (libre and librem) runs on a thread of its own with its own loop; every libre
/// object is created, used and released there. It lives in a backend plugin (sip_backend.h)
/// that Start loads, so that the client maps the SIP and audio libraries only once call
/// answering starts; without it the status is Unavailable and says why. The object itself lives
/// on the thread that made it, where StatusChanged arrives by queued call.
///
/// Registration: expiry 3,600 s asked, the time the registrar grants (its Contact's expires, else
/// its Expires) renewed at 90 %, an attempt times out after 60 s, a failed one is retried after
/// 300 s, at most 3 attempts; a 403 or 404 stops at once. An attempt answers one challenge; a
/// second (a wrong password, or a nonce called stale again) fails the attempt. Every wait
/// follows platform's time scale, as Delay does. The Contact carries no user part.
///
/// Answering: only an INVITE from the address the server resolves to is answered (others get
/// 403), one call at a time (a second one gets 486); an offer without PCMU gets 488; a call that
/// cannot be served gets 500. The prompt starts on the caller's ACK. A call ends with the
/// caller's BYE or CANCEL, with a BYE of the client's a short grace after the prompt has played,
/// or at MaxCallSeconds. Each call has its own source, timers and media, all released when it
/// ends.
class SipCallAnswerer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SipCallAnswerer)

public:
    static constexpr int ExpirySeconds = 3600;
    static constexpr int AttemptTimeoutSeconds = 60;
    static constexpr int RetrySeconds = 300;
    static constexpr int MaxAttempts = 3;
    static constexpr int MaxCallSeconds = 600;

    explicit SipCallAnswerer(SipSettings settings, QObject *parent = nullptr);
    /// Ends at once what still runs (no goodbye is awaited); Stop first for a clean end.
    ~SipCallAnswerer() override;

    /// The Sip/ keys of the deployment file.
    static QList<platform::DeploymentKey> DeploymentKeys();
    /// Whether `deployment` names a SIP server, that is whether the service should run.
    static bool IsConfigured(const platform::Deployment &deployment);

    /// Reads the prompt, opens the UDP port, registers and starts answering; what goes wrong
    /// shows in the status. Once only.
    void Start();
    /// Begins the end: BYE to each call in progress, REGISTER with expiry 0, then the stack
    /// closes (forced after 1 s). Stopped follows.
    void Stop();
    /// Stop, then waits until the stack has closed or `timeoutMs` passed.
    QCoro::Task<> StopAsync(int timeoutMs);
    /// Whether the stack's thread still runs.
    bool IsRunning() const;

    SipAnswerStatus Status() const { return status; }
    /// The UDP port the client listens on (known once Registering), else 0.
    quint16 LocalPort() const { return localPort; }

Q_SIGNALS:
    /// The status changed; emitted on this object's thread.
    void StatusChanged(const SipAnswerStatus &status);
    /// The stack has closed and its thread ended.
    void Stopped();

private:
    void Publish(const SipAnswerStatus &next, quint16 port);
    void OnThreadEnded();

    SipSettings settings;
    SipAnswerStatus status;
    quint16 localPort = 0;
    std::unique_ptr<SipStackRun> stack;
    bool started = false;
};
