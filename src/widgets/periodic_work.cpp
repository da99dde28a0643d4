/*
 * Runs a coroutine task at a fixed interval, with at most one run in progress. Start and the timer
 * both go through Tick, which skips its turn while a run is pending; RunOnce sets that mark and
 * clears it when the run ends.
 */
#include "periodic_work.h"

#include "platform/delay.h"
#include "platform/handler.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace widgets {

PeriodicWork::PeriodicWork(QWidget *owner, int intervalMs, Run work)
    : QObject(owner)
    , run(std::move(work))
    , timer(new QTimer(this))
{
    const double scaled = std::max(0, intervalMs) * platform::TimeScale();
    timer->setInterval(std::max(1, int(std::lround(scaled))));
    connect(timer, &QTimer::timeout, this, &PeriodicWork::Tick);
}

PeriodicWork::~PeriodicWork() = default;

void PeriodicWork::Start()
{
    if (timer->isActive()) {
        return;
    }
    timer->start();
    // The first run comes at once. The timer is already active by then, so a Stop from inside that
    // run takes effect.
    Tick();
}

void PeriodicWork::Stop()
{
    timer->stop();
}

bool PeriodicWork::IsActive() const
{
    return timer->isActive();
}

void PeriodicWork::Tick()
{
    if (pending || !run) {
        return;
    }
    RunOnce();
}

QCoro::Task<> PeriodicWork::RunOnce()
{
    QPointer<PeriodicWork> self = this;
    pending = true;
    ++runCount;
    // A failing run is shown like any handler's failure, and the next tick runs again.
    co_await platform::detail::RunReported(QPointer<QObject>(parent()), run);
    // The object may be destroyed while the run is awaited, so its members are touched only
    // through the guarded pointer.
    if (self) {
        self->pending = false;
    }
}

} // namespace widgets
