// The date-range report's search on the embedded back office, from the click on its search
// button to the grid painted with 350 rows in aligned columns, out of 1,000 matching records.
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_settings.h"
#include "brenlow/result_table.h"
#include "platform/activity_indicator.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/entry.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/window.h"
#include "reports/date_range_report_view.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// 1,000 records of the demo's forms, all created on one day of 2026.
void AddRecords(const QString &file)
{
    {
        // The block closes the query and the handle before removeDatabase, which expects the
        // connection to be out of use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("records"));
        db.setDatabaseName(file);
        db.open();
        // One transaction for all the inserts; without it SQLite would commit each of the 1,000
        // rows on its own, which is far slower.
        db.transaction();
        QSqlQuery query(db);
        // The bind positions count only the question marks, not the columns: status and
        // choice_code are fixed in the text, so created_at is position 3 and contact_name is 5.
        query.prepare(QStringLiteral(
            "INSERT INTO bo_record (record_id, form_code, record_key, status, created_at, "
            "subject_text, choice_code, contact_name) VALUES (?, ?, ?, 'New', ?, ?, '1', ?)"));
        const QStringList forms { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
        // Id 1000, for example, gets form B (1000 % 3 = 1), key 501000, the time 2026-03-21
        // 10:40:00 (1000 % 28 = 20, 1000 % 60 = 40) and contact 30. Days stay within 1 to 28.
        for (int id = 1000; id < 2000; ++id) {
            query.bindValue(0, id);
            query.bindValue(1, forms.at(id % forms.size()));
            query.bindValue(2, QString::number(500000 + id));
            query.bindValue(3,
                            QStringLiteral("2026-03-%1 10:%2:00")
                                .arg(1 + id % 28, 2, 10, QLatin1Char('0'))
                                .arg(id % 60, 2, 10, QLatin1Char('0')));
            // Each subject holds the word BENCH, the text that SearchReport types.
            query.bindValue(4, QStringLiteral("BENCH SUBJECT %1").arg(id));
            query.bindValue(5, QStringLiteral("BENCH CONTACT %1").arg(id % 97));
            if (!query.exec()) {
                qFatal("cannot add a record: %s", qPrintable(query.lastError().text()));
            }
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("records"));
}

void SearchReport(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("backoffice.sqlite"));
    // Comes before AddRecords, which inserts into a table that must already exist.
    brenlow::EnsureEmbeddedBackOffice(file, platform::Clock::Now());
    AddRecords(file);
    brenlow::BackOfficeConnections::Configure(file);
    // Settings and preferences are pointed into the temporary folder before the application object
    // is made, which keeps the run apart from the user's own files.
    brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
    platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
    auto application = std::make_unique<platform::Application>();

    auto *page = new platform::Page;
    auto *view = new DateRangeReportView(page);
    (new QVBoxLayout(page))->addWidget(view);
    platform::Window *window = application->OpenWindow(page);
    window->Resize(1280, 800);
    // Runs the event loop until the picker has more than one entry, for at most ten seconds, so
    // filling it is not part of the first timed search.
    QTest::qWaitFor([view] { return view->ChoicePicker->count() > 1; }, 10000);
    view->SearchEntry->setText(QStringLiteral("BENCH"));

    for (auto _ : state) {
        QTest::mouseClick(view->SearchButton, Qt::LeftButton);
        // Waiting keeps events flowing, so the search can finish. The row count must then equal
        // MaxRows exactly: the 1,000 matches are cut off there, and a smaller result would time
        // less work.
        if (!QTest::qWaitFor([view] { return !view->BusyIndicator->IsRunning(); }, 10000)
            || view->Result().RowCount() != DateRangeReportView::MaxRows) {
            state.SkipWithError("the search did not show 350 rows");
            break;
        }
        // Renders the whole window into a pixmap, which brings the painting into the measured
        // time.
        window->grab();
    }
    // The application goes while the folder still exists. No event loop runs afterwards, so
    // deletions put off with deleteLater are carried out by hand.
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(SearchReport)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
