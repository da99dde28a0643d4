// A write and a delete in an archive of 10,000 records: each rewrites the whole archive into a
// new file, so their cost grows with the archive. Goal: each under 100 ms.
#include "services/archive_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Passed to the Python script as text, so the archive's size is set here alone. The script adds
// one more entry, `index`, after the records.
constexpr int RecordCount = 10000;

// Makes the archive with Python's zipfile: 10,000 records as the store writes them.
bool MakeArchive(const QString &path)
{
    QProcess python;
    // With `-c`, `sys.argv[1]` is the path and `sys.argv[2]` the count. For i = 42 the key is
    // `customer_00042`, and the entry name is that key followed by the fixed digits.
    python.start(
        QStringLiteral("python3"),
        { QStringLiteral("-c"),
          QStringLiteral("import json, sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "    for i in range(int(sys.argv[2])):\n"
                         "        key = 'customer_%05d' % i\n"
                         "        z.writestr(key + '639028224000000000',\n"
                         "                   json.dumps([key, 'value of ' + key, 'Kind1']))\n"
                         "    z.writestr('index', json.dumps(['first']))\n"),
          path, QString::number(RecordCount) });
    // The wait gives false after two minutes or when python3 cannot start, so the exit code is
    // read only for a finished process. A Python exception gives a non-zero code.
    return python.waitForFinished(120000) && python.exitCode() == 0;
}

struct Archive
{
    // Members are initialised in this order: the path needs the folder, and making the archive
    // needs the path. The folder and archive go when the benchmark function ends.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("records.zip"));
    bool made = MakeArchive(path);
};

void WriteRecord(benchmark::State &state)
{
    Archive archive;
    if (!archive.made) {
        state.SkipWithError("python3 could not make the archive");
        return;
    }
    const ArchiveStore store(archive.path);
    int next = 0;
    for (auto _ : state) {
        const QString key = QStringLiteral("new_%1").arg(next++);
        if (!store.WriteRecord(key, QStringLiteral("a value"), ArchiveStore::RecordKind::Kind1)) {
            state.SkipWithError("the record was not written");
            return;
        }
        // The new record is removed off the clock, so each timed write meets the same 10,000
        // records.
        state.PauseTiming();
        store.DeleteEntries(key);
        state.ResumeTiming();
    }
}
BENCHMARK(WriteRecord)->Unit(benchmark::kMillisecond)->Iterations(20);

void DeleteEntries(benchmark::State &state)
{
    Archive archive;
    if (!archive.made) {
        state.SkipWithError("python3 could not make the archive");
        return;
    }
    const ArchiveStore store(archive.path);
    int next = 0;
    for (auto _ : state) {
        const QString key = QStringLiteral("new_%1").arg(next++);
        state.PauseTiming();
        store.WriteRecord(key, QStringLiteral("a value"), ArchiveStore::RecordKind::Kind1);
        state.ResumeTiming();
        // The untimed write above put in one record under a fresh key, so exactly one entry must
        // go; any other count ends the run.
        if (store.DeleteEntries(key) != 1) {
            state.SkipWithError("the record was not deleted");
            return;
        }
    }
}
BENCHMARK(DeleteEntries)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
