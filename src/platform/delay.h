#pragma once

#include <QCoro/QCoroTask>

namespace platform {

/// Scales every Delay() of the process; tests set it small so paced flows run quickly.
void SetTimeScale(double scale);
double TimeScale();

/// Waits `milliseconds` (times the time scale) without blocking the event loop.
QCoro::Task<> Delay(int milliseconds);

} // namespace platform
