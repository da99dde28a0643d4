#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace platform {

/// The one place the client reads the date and the time of day from. Every screen, stamp and
/// default range asks it, so a test that sets it sees the whole client on that day, and the
/// back office receives "now" from here rather than from its own clock.
///
/// Times are local: the back office takes stamps as `yyyy-MM-dd HH:mm:ss` in the client's zone.
class Clock
{
public:
    /// The current local date and time (or the instant a test set, moving on from there).
    static QDateTime Now();
    /// Now(), in UTC.
    static QDateTime NowUtc() { return Now().toUTC(); }
    /// Today's local date.
    static QDate Today() { return Now().date(); }
    /// The local time of day.
    static QTime TimeOfDay() { return Now().time(); }

    /// Makes Now() start at `instant` and move on with the real time from there, so timers and
    /// durations behave as they do on a real day; an invalid instant gives the system clock back.
    /// For tests; see ScopedClock.
    static void SetNow(const QDateTime &instant);
};

/// Sets the clock for the lifetime of the object and gives the system clock back when it goes,
/// also when the test that made it fails.
class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime &instant) { Clock::SetNow(instant); }
    ~ScopedClock() { Clock::SetNow(QDateTime()); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace platform
