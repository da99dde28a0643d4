/*
 * Flashes a widget through a named child QTimer that holds the paint callback and the number of
 * changes still to make. Blink reuses the target's running timer or creates one, then restarts it;
 * each timeout flips the look until the count is used up. Finish then paints the unlit look and
 * leaves the timer to be deleted by the event loop.
 */
#include "blink.h"

#include "platform/delay.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// The object name of a target's one blink loop, a child timer of the target.
constexpr auto LoopName = "BlinkLoop";

class BlinkLoop : public QTimer
{
public:
    explicit BlinkLoop(QWidget *target)
        : QTimer(target)
    {
        setObjectName(QLatin1StringView(LoopName));
        connect(this, &QTimer::timeout, this, [this] { Step(); });
    }

    void Restart(BlinkPattern pattern, std::function<void(bool)> newPaint)
    {
        stop();
        paint = std::move(newPaint);
        remaining = std::max(0, pattern.toggles);
        lit = false;
        const double scaled = pattern.intervalMs * platform::TimeScale();
        setInterval(std::max(1, int(std::lround(scaled))));
        // The first look is painted here, before the timer runs. With 6 toggles at 200 ms and a
        // time scale of 1, looks change at 0 to 1000 ms and Finish comes at 1200 ms. With 0
        // toggles this step already finishes, so the timer must not be started afterwards.
        Step();
        if (Running()) {
            start();
        }
    }

    void Finish()
    {
        stop();
        // Deletion is deferred, so the finished timer can still be found among the target's
        // children. The -1 makes LoopOf pass over it, even when the paint call below starts a new
        // blink.
        remaining = -1;
        if (paint) {
            paint(false);
        }
        deleteLater();
    }

    bool Running() const { return remaining >= 0; }

private:
    void Step()
    {
        if (remaining <= 0) {
            Finish();
            return;
        }
        --remaining;
        lit = !lit;
        if (paint) {
            paint(lit);
        }
    }

    std::function<void(bool)> paint;
    int remaining = 0;
    bool lit = false;
};

BlinkLoop *LoopOf(const QWidget *target)
{
    if (!target) {
        return nullptr;
    }
    for (BlinkLoop *loop : target->findChildren<BlinkLoop *>(QLatin1StringView(LoopName),
                                                             Qt::FindDirectChildrenOnly)) {
        if (loop->Running()) {
            return loop;
        }
    }
    return nullptr;
}

} // namespace

void Blink(QWidget *target, BlinkPattern pattern, std::function<void(bool lit)> paint)
{
    if (!target) {
        return;
    }
    BlinkLoop *loop = LoopOf(target);
    if (!loop) {
        loop = new BlinkLoop(target);
    }
    loop->Restart(pattern, std::move(paint));
}

bool IsBlinking(const QWidget *target)
{
    return LoopOf(target) != nullptr;
}

void StopBlink(QWidget *target)
{
    if (BlinkLoop *loop = LoopOf(target)) {
        loop->Finish();
    }
}

} // namespace widgets
