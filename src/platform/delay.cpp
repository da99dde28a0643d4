/*
 * Waits on a single-shot timer whose length is multiplied by one process-wide factor.
 */
#include "delay.h"

#include <QCoroTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>

namespace platform {

namespace {
std::atomic<double> timeScale { 1.0 };
}

void SetTimeScale(double scale)
{
    timeScale = scale < 0 ? 0 : scale;
}

double TimeScale()
{
    return timeScale;
}

QCoro::Task<> Delay(int milliseconds)
{
    // Negative waits count as 0; 250 ms at a scale of 0.1 becomes 25 ms. The scale is read once,
    // so later changes leave a started wait alone.
    const auto scaled = std::chrono::milliseconds(
        static_cast<qint64>(std::llround(std::max(0, milliseconds) * timeScale.load())));
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(scaled);
    co_await timer;
}

} // namespace platform
