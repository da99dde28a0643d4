// The one-file import of the document issue view. Goals:
// - an HTML table of 1 MB read into rows: under 50 ms;
// - 499 rows, as a full workbook gives them, finished (the header, the match on the embedded demo
//   back office on a worker, the colours) and shown in the rows table, painted: under 50 ms.

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_settings.h"
#include "documents/document_issue_view.h"
#include "documents/html_table_reader.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/window.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// A page of delivery lines of about `bytes`, six marked cells a line.
QByteArray DeliveryPage(qsizetype bytes)
{
    QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><table>\n"
                      "<tr><td class=\"item\">Delivered</td><td class=\"item\">Item</td>"
                      "<td class=\"item\">Quantity</td><td class=\"item\">Unit</td>"
                      "<td class=\"item\">Note</td><td class=\"item\">Price</td></tr>\n";
    for (int line = 1; page.size() < bytes; ++line) {
        page +=
            QStringLiteral("<tr><td class=\"item\">2026-03-02 09:%1</td>"
                           "<td class=\"item\">Oak pallet %2 &amp; lid</td>"
                           "<td class=\"item\">%3</td><td class=\"item\">H87</td>"
                           "<td class=\"item\">DL-%2</td><td class=\"item\">$1,%4.50</td></tr>\n")
                .arg(line % 60, 2, 10, QLatin1Char('0'))
                .arg(line)
                .arg(line % 9 + 1)
                .arg(line % 1000, 3, 10, QLatin1Char('0'))
                .toUtf8();
    }
    return page + "</table></body></html>\n";
}

void ReadOneMegabyteHtmlTable(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(DeliveryPage(1024 * 1024)) < 0) {
        state.SkipWithError("the page could not be written");
        return;
    }
    file.close();
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = DocumentImport::ReadHtmlTableRows(path).size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(ReadOneMegabyteHtmlTable)->Unit(benchmark::kMillisecond)->Iterations(30);

void FinishAndShow499Rows(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString backOffice = folder.filePath(QStringLiteral("backoffice.sqlite"));
    brenlow::EnsureEmbeddedBackOffice(backOffice, platform::Clock::Now());
    brenlow::BackOfficeConnections::Configure(backOffice);
    brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
    platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
    auto application = std::make_unique<platform::Application>();
    auto *page = new platform::Page;
    auto *view = new DocumentIssueView(page);
    (new QVBoxLayout(page))->addWidget(view);
    application->OpenWindow(page)->Resize(1280, 860);
    QTest::qWaitFor([view] { return view->recordPicker->count() > 1; }, 10000);
    view->recordPicker->SetSelectedIndex(1);
    QTest::mouseClick(view->loadRecordButton, Qt::LeftButton);
    QTest::qWaitFor([view] { return view->partyAPanel->isVisible(); }, 10000);
    view->detailStepButton->click();
    view->rowsStepButton->click();

    // Rows as a workbook of 499 lines gives them: every fifth one in the demo catalogue.
    const QStringList known { QStringLiteral("Oak pallet 1200/800"),
                              QStringLiteral("Stretch film & core"),
                              QStringLiteral("Corner board 50 mm"),
                              QStringLiteral("Strapping coil 12 mm") };
    QList<ImportRow> rows;
    for (int number = 1; number <= 499; ++number) {
        ImportRow row;
        row.LookupText = number % 5 == 0 ? known.at(number / 5 % known.size())
                                         : QStringLiteral("Workbook item %1").arg(number);
        row.UnitPrice = QString::number(number * 1.25, 'f', 2);
        row.Amount = row.UnitPrice;
        row.ItemText = QStringLiteral("Line %1 of the order").arg(number);
        rows.append(row);
    }
    for (auto _ : state) {
        view->ImportRows.clear();
        auto finishing = view->FinishImportRows(rows, QStringLiteral("order.xlsx"));
        if (!QTest::qWaitFor([view] { return view->ImportRows.size() == 500; }, 10000)) {
            state.SkipWithError("the rows were not shown");
            break;
        }
        view->window()->grab();
    }
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(FinishAndShow499Rows)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
