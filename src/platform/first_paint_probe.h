#pragma once

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace platform {

/// For the start-up benchmark: once the watched window has painted for the first time and the
/// event loop is idle again, prints the wall clock (`first-paint-ns=`, CLOCK_REALTIME) and the
/// resident memory of the process (`rss-kb=`, VmRSS) on standard output and quits the
/// application. Header-only and over Qt Widgets alone, so that the benchmark's empty window can
/// use the same probe as the client without linking anything of the client.
class FirstPaintProbe : public QObject
{
public:
    using QObject::QObject;

    /// The resident memory of this process in KiB, from /proc/self/status; 0 when unknown.
    static long long ResidentKiB()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) {
            return 0;
        }
        // Files of /proc report no size, so the whole text is read rather than line by line.
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("VmRSS:")) {
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
            }
        }
        return 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !reported) {
            reported = true;
            QTimer::singleShot(0, this, [] {
                timespec now {};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("first-paint-ns=%lld\nrss-kb=%lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            ResidentKiB());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported = false;
};

} // namespace platform
