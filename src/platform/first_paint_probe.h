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
/// event loop is idle again, prints the wall clock (`first-paint-ns=`, CLOCK_REALTIME), the
/// resident memory of the process (`rss-kb=`, VmRSS) and how many shared libraries it maps
/// (`libraries=`) on standard output and quits the application. With BACKDESK_BENCH_SMAPS set,
/// it first copies /proc/self/smaps to the file that names, to see where the memory is.
/// Header-only and over Qt Widgets alone, so that the benchmark's empty window can use the same
/// probe as the client without linking anything of the client.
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

    /// How many shared libraries (files named *.so or *.so.N...) this process maps.
    static int MappedLibraries()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly)) {
            return 0;
        }
        QList<QByteArray> files;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const qsizetype path = line.indexOf('/');
            if (path < 0) {
                continue;
            }
            const QByteArray file = line.mid(path);
            const QByteArray name = file.mid(file.lastIndexOf('/') + 1);
            if ((name.endsWith(".so") || name.contains(".so.")) && !files.contains(file)) {
                files.append(file);
            }
        }
        return int(files.size());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !reported) {
            reported = true;
            QTimer::singleShot(0, this, [] {
                timespec now {};
                clock_gettime(CLOCK_REALTIME, &now);
                const long long resident = ResidentKiB();
                const int libraries = MappedLibraries();
                if (qEnvironmentVariableIsSet("BACKDESK_BENCH_SMAPS")) {
                    // Read whole: files of /proc report no size.
                    QFile smaps(QStringLiteral("/proc/self/smaps"));
                    QFile copy(qEnvironmentVariable("BACKDESK_BENCH_SMAPS"));
                    if (smaps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)) {
                        copy.write(smaps.readAll());
                    }
                }
                std::printf("first-paint-ns=%lld\nrss-kb=%lld\nlibraries=%d\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            resident, libraries);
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
