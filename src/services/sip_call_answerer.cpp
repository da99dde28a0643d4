#include "sip_call_answerer.h"

#include "services_texts.h"
#include "sip_backend.h"

#include "platform/backend_plugin.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/deployment.h"

#include <QCoroSignal>
#include <QPointer>

#include <chrono>

using namespace ServicesTexts;

namespace {

// The SIP stack, loaded when call answering first starts.
const platform::BackendPlugin &SipPlugin()
{
    static const platform::BackendPlugin plugin(QStringLiteral(BACKDESK_SIP_PLUGIN_FILE),
                                                QStringLiteral("BACKDESK_SIP_PLUGIN"),
                                                QStringLiteral("SIP support"));
    return plugin;
}

} // namespace

// SipSettings

SipSettings SipSettings::FromDeployment(const platform::Deployment &deployment)
{
    // A malformed port or path does not throw from here: it is recorded as the problem, which
    // Setup later reports as a bad setting.
    SipSettings result;
    result.Server = deployment.Text(SipServerSetting).trimmed();
    result.User = deployment.Text(SipUserSetting).trimmed();
    // Not trimmed, unlike the other texts, since blanks at either end may belong to the password.
    result.Password = deployment.Text(SipPasswordSetting);
    result.ListenAddress = deployment.Text(SipListenAddressSetting).trimmed();
    try {
        result.ListenPort = deployment.Integer(SipListenPortSetting, SipDefaultPort, 1, 65535);
    } catch (const platform::DeploymentError &) {
        result.ProblemSetting = SipListenPortSetting;
        result.Problem = SipListenPortMalformedText;
    }
    try {
        result.PromptPath = deployment.Path(SipPromptSetting);
    } catch (const platform::DeploymentError &) {
        // If the port is malformed too, this replaces its problem, so one of the two is reported
        // at a time.
        result.ProblemSetting = SipPromptSetting;
        result.Problem = SipPromptPathMalformedText;
    }
    return result;
}

// SipAnswerStatus

QString SipAnswerStatus::Text() const
{
    QString text;
    switch (Current) {
    case State::Off:
        return CallAnsweringOffText;
    case State::Registering:
        text = CallAnsweringRegisteringText.arg(User, Server);
        break;
    case State::Registered:
        text = CallAnsweringRegisteredText.arg(User, Server);
        break;
    case State::Retrying:
        text = CallAnsweringRetryingText.arg(RetryAt.toString(QStringLiteral("hh:mm")))
                   .arg(Attempt)
                   .arg(MaxAttempts)
                   .arg(LastFailure);
        break;
    case State::Refused:
        text = CallAnsweringRefusedText.arg(Code).arg(Reason);
        break;
    case State::NoAnswer:
        text = CallAnsweringNoAnswerText.arg(MaxAttempts);
        break;
    case State::CannotListen:
        text = CallAnsweringCannotListenText.arg(Subject);
        break;
    case State::PromptUnreadable:
        text = CallAnsweringPromptUnreadableText.arg(Subject, Problem);
        break;
    case State::BadSetting:
        text = CallAnsweringBadSettingText.arg(Subject, Problem);
        break;
    case State::Stopped:
        text = CallAnsweringStoppedText;
        break;
    case State::Unavailable:
        text = CallAnsweringUnavailableText.arg(Problem);
        break;
    }
    if (!Caller.isEmpty()) {
        text += CallAnsweringOnCallText.arg(Caller);
    }
    if (CallsAnswered > 0 || CallsNotServed > 0) {
        text += CallAnsweringCountText.arg(CallsAnswered);
        if (CallsNotServed > 0) {
            text += CallAnsweringFailedCountText.arg(CallsNotServed);
        }
    }
    return text;
}

// SipCallAnswerer

SipCallAnswerer::SipCallAnswerer(SipSettings settings, QObject *parent)
    : QObject(parent)
    , settings(std::move(settings))
{
    // Lets the status travel through queued signal connections.
    qRegisterMetaType<SipAnswerStatus>();
    // Filled in before the thread publishes anything. `this->` matters here: the parameter of the
    // same name has already been moved from.
    status.User = this->settings.User;
    status.Server = this->settings.Server;
    status.MaxAttempts = MaxAttempts;
}

SipCallAnswerer::~SipCallAnswerer()
{
    // Ends the stack and waits for its thread while this object is whole: the thread's last
    // hooks still post to it.
    stack.reset();
}

QList<platform::DeploymentKey> SipCallAnswerer::DeploymentKeys()
{
    return { { SipServerSetting }, { SipUserSetting },          { SipPasswordSetting },
             { SipPromptSetting }, { SipListenAddressSetting }, { SipListenPortSetting } };
}

bool SipCallAnswerer::IsConfigured(const platform::Deployment &deployment)
{
    return !deployment.Text(SipServerSetting).trimmed().isEmpty();
}

void SipCallAnswerer::Start()
{
    if (started) {
        return;
    }
    started = true;
    if (settings.Server.isEmpty()) {
        status.Current = SipAnswerStatus::State::Off;
        Q_EMIT StatusChanged(status);
        return;
    }
    QString failure;
    const SipBackend *backend = SipPlugin().Load<SipBackend>(&failure);
    if (!backend) {
        status.Current = SipAnswerStatus::State::Unavailable;
        status.Problem = failure;
        Q_EMIT StatusChanged(status);
        return;
    }
    SipStackHooks hooks;
    hooks.Publish = [this](const SipAnswerStatus &next, quint16 port) {
        QMetaObject::invokeMethod(
            this, [this, next, port] { Publish(next, port); }, Qt::QueuedConnection);
    };
    hooks.Ended = [this] {
        QMetaObject::invokeMethod(
            this, [this] { OnThreadEnded(); }, Qt::QueuedConnection);
    };
    hooks.TimeScale = [] {
        return platform::TimeScale();
    };
    hooks.Now = [] {
        return platform::Clock::Now();
    };
    stack = backend->Start(settings, std::move(hooks));
}

void SipCallAnswerer::Stop()
{
    if (stack) {
        stack->Stop();
    }
}

QCoro::Task<> SipCallAnswerer::StopAsync(int timeoutMs)
{
    // The owner may be destroyed during the wait, after which no member may be used.
    QPointer self(this);
    Stop();
    // Without a running thread no Stopped signal would come, and the wait would last for the whole
    // timeout.
    if (!IsRunning()) {
        co_return;
    }
    // Also returns when the time is up, so a caller that needs to know whether the thread ended
    // must ask IsRunning.
    co_await qCoro(this, &SipCallAnswerer::Stopped, std::chrono::milliseconds(timeoutMs));
    if (!self) {
        co_return;
    }
}

bool SipCallAnswerer::IsRunning() const
{
    return stack && stack->IsRunning();
}

void SipCallAnswerer::Publish(const SipAnswerStatus &next, quint16 port)
{
    status = next;
    localPort = port;
    Q_EMIT StatusChanged(status);
}

void SipCallAnswerer::OnThreadEnded()
{
    if (stack) {
        stack->Join();
    }
    if (!status.IsFinal()) {
        status.Current = SipAnswerStatus::State::Stopped;
        status.Caller.clear();
        status.CallsInProgress = 0;
        Q_EMIT StatusChanged(status);
    }
    Q_EMIT Stopped();
}
