#pragma once

#include "sip_call_answerer.h"

#include <QDateTime>
#include <QtPlugin>

#include <functional>
#include <memory>

/// What the SIP stack asks of the client and tells it. Every hook is called on the stack's own
/// thread; the stack lives in a module of its own and has no clock or time scale but these.
struct SipStackHooks
{
    /// The status (and the port the stack listens on) changed.
    std::function<void(const SipAnswerStatus &status, quint16 port)> Publish;
    /// The stack has closed; the last call the stack's thread makes.
    std::function<void()> Ended;
    /// The process's time scale for the stack's waits (platform::TimeScale).
    std::function<double()> TimeScale;
    /// Now, from the client's clock (platform::Clock).
    std::function<QDateTime()> Now;
};

/// A SIP stack running on its thread. Going away ends at once what still runs (no goodbye is
/// awaited) and waits for the thread.
class SipStackRun
{
public:
    virtual ~SipStackRun() = default;

    /// Begins the end: BYE to each call, REGISTER with expiry 0, then the stack closes (forced
    /// after 1 s) and Ended is called.
    virtual void Stop() = 0;
    /// Waits for the stack's thread; at once when it has ended.
    virtual void Join() = 0;
    /// Whether the stack's thread still runs (or has ended and not been joined).
    virtual bool IsRunning() const = 0;
};

/// The call answering service's SIP stack (libre and librem) and its audio, in a backend plugin
/// of its own (services/sip_plugin.cpp), so that the client maps them, and the audio libraries
/// they bring, only once call answering starts.
class SipBackend
{
public:
    virtual ~SipBackend() = default;

    /// Starts a stack with `settings` on a thread of its own: it reads the prompt, opens the UDP
    /// port, registers and answers (SipCallAnswerer says how), and tells what it does through
    /// `hooks`.
    virtual std::unique_ptr<SipStackRun> Start(const SipSettings &settings,
                                               SipStackHooks hooks) const = 0;
};

#define BACKDESK_SIP_BACKEND_IID "backdesk.services.SipBackend/1"
Q_DECLARE_INTERFACE(SipBackend, BACKDESK_SIP_BACKEND_IID)
