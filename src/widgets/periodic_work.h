#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

class QTimer;
class QWidget;

namespace widgets {

/// Work that a widget repeats every few milliseconds for as long as it lives.
///
/// The helper is a child of its owner, so it stops when the owner goes (and, with it, when the
/// owner's window is closed and deleted). A run is a task; a tick that comes while the last run
/// is still pending starts nothing, so runs never overlap. The interval is scaled by
/// platform::TimeScale(), as Delay is.
class PeriodicWork : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeriodicWork)

public:
    /// One run; it should check its own guard after each co_await, as every handler does.
    using Run = std::function<QCoro::Task<>()>;

    /// Work owned by `owner` that runs `run` every `intervalMs` once started.
    explicit PeriodicWork(QWidget *owner, int intervalMs, Run run);
    ~PeriodicWork() override;

    /// Runs once now and then every interval. Starting work that runs already does nothing, so
    /// however often it is asked, there is one loop.
    void Start();
    /// Starts no further run; a run under way finishes.
    void Stop();
    /// Whether the work is started and not stopped.
    bool IsActive() const;
    /// Whether a run has started and not yet finished.
    bool IsPending() const { return pending; }
    /// How many runs have started.
    int RunCount() const { return runCount; }

private:
    void Tick();
    QCoro::Task<> RunOnce();

    Run run;
    QTimer *timer = nullptr;
    bool pending = false;
    int runCount = 0;
};

} // namespace widgets
