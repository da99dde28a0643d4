// Listing a remote tree of 2,000 names over FTP on loopback (20 folders of 99 files each), as the
// remote files calendar searches it: one name-list request per folder, on a fresh connection.
// Goal: below 1 s.

#include "peers/ftp_peer.h"
#include "reports/remote_files_calendar_view.h"
#include "reports/reports_texts.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void BM_ListRemoteTree(benchmark::State &state)
{
    testing_peers::FtpPeer peer;
    for (int folder = 0; folder < 20; ++folder) {
        for (int file = 0; file < 99; ++file) {
            peer.AddFile(u"day%1/INV-C%2-202612%3-1430.pdf"_s.arg(folder).arg(file).arg(
                             folder + 1, 2, 10, QLatin1Char('0')),
                         {});
        }
    }
    if (!peer.Start()) {
        state.SkipWithError(peer.Problem().toStdString().c_str());
        return;
    }
    RemoteFolder::Account account;
    account.Root = peer.Address();
    int rows = 0;
    for (auto _ : state) {
        const auto listing = RemoteFilesCalendarView::ListRemoteTree(
            account, { u"202612"_s, ReportsTexts::FixedItemCode });
        rows = listing.Table.RowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(std::to_string(rows) + " files of 2000 names");
}
BENCHMARK(BM_ListRemoteTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
