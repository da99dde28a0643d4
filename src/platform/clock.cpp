#include "clock.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

namespace platform {

namespace {

// The instant a test set and the monotonic timer started with it; Now() runs on worker threads
// too, so both are read under the lock.
struct SetInstant
{
    QMutex Lock;
    QDateTime Start;
    QElapsedTimer Since;
};

SetInstant &Instant()
{
    static SetInstant instant;
    return instant;
}

} // namespace

QDateTime Clock::Now()
{
    SetInstant &instant = Instant();
    {
        QMutexLocker locker(&instant.Lock);
        if (instant.Start.isValid()) {
            return instant.Start.addMSecs(instant.Since.elapsed());
        }
    }
    return QDateTime::currentDateTime();
}

void Clock::SetNow(const QDateTime &instant)
{
    SetInstant &set = Instant();
    QMutexLocker locker(&set.Lock);
    set.Start = instant.isValid() ? instant.toLocalTime() : QDateTime();
    set.Since.start();
}

} // namespace platform
