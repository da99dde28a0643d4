#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <functional>

namespace testing_support {

/// How long a test waits for work on another thread, a timer or a peer before it gives up. The
/// bound is only reached when the awaited thing never comes, so it is long enough for a machine
/// that runs many tests at once: load makes a test slower, never red.
inline constexpr int kWaitBoundMs = 30000;

/// Processes events until `condition` holds or `timeoutMs` passes; returns whether it held.
inline bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitBoundMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

/// Processes events for `ms` and returns whether `happened` stayed false all along. Only for a
/// check that something does NOT happen, where no later event can prove it: load can make such a
/// check pass more easily, never fail it, so a short fixed time is fine here.
inline bool StaysFalse(const std::function<bool()> &happened, int ms)
{
    return !QTest::qWaitFor(happened, ms);
}

} // namespace testing_support
