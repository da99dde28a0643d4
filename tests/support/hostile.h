#pragma once

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

// What every test of a hostile peer or file checks besides its own outcome: the process's
// resident memory, the longest stall of the event loop, and the files it wrote.
namespace testing_support {

/// A field of /proc/self/status in bytes (VmRSS, VmHWM), or -1.
inline qint64 ProcessStatusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).simplified().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

/// The peak of resident memory from its making on: the kernel's high-water mark is reset at
/// the start (where /proc/self/clear_refs takes it), else the peak is VmHWM since the start of
/// the process, which is only higher.
class ResidentPeak
{
public:
    ResidentPeak()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly)) {
            reset.write("5");
        }
        start = ProcessStatusBytes("VmRSS");
    }
    /// Resident memory when it was made.
    qint64 Start() const { return start; }
    /// How much the peak rose above Start() so far.
    qint64 Growth() const { return ProcessStatusBytes("VmHWM") - start; }

private:
    qint64 start = 0;
};

/// The longest stall of the event loop of the thread that makes it: a 10 ms timer's lateness,
/// measured until it goes.
class StallWatchdog : public QObject
{
public:
    StallWatchdog()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(TickMs);
        QObject::connect(&timer, &QTimer::timeout, this,
                         [this] { longest = std::max(longest, clock.restart() - TickMs); });
        clock.start();
        timer.start();
    }
    /// The longest lateness so far, in milliseconds.
    qint64 LongestMs() const { return std::max(longest, clock.elapsed() - TickMs); }

    /// LongestMs(), also kept as the test's property `name` (in the XML report) and printed, so
    /// that a run shows the figure itself and not only that it stayed under the bound.
    qint64 Report(const std::string &name = "longest_stall_ms") const
    {
        const qint64 ms = LongestMs();
        ::testing::Test::RecordProperty(name, std::to_string(ms));
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::printf("[ stall    ] %s.%s: %s %lld ms\n", test ? test->test_suite_name() : "",
                    test ? test->name() : "", name.c_str(), static_cast<long long>(ms));
        std::fflush(stdout);
        return ms;
    }

    /// The bound tests hold it to. The aim is 50 ms, which the benchmarks measure; a machine
    /// that runs many suites at once delays a timer by itself by a few hundred milliseconds, so
    /// only a gross stall fails here: the faults this catches (a reply or an archive read whole
    /// on the window's thread) froze it for seconds.
    static constexpr qint64 BoundMs = 1500;

private:
    static constexpr qint64 TickMs = 10;
    QTimer timer;
    QElapsedTimer clock;
    qint64 longest = 0;
};

/// The bytes of the file at `path`, or "(unreadable)".
inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

/// Every file and folder below `folder`, relative, sorted.
inline QStringList FilesBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found.append(QDir(folder).relativeFilePath(it.next()));
    }
    found.sort();
    return found;
}

} // namespace testing_support
