// The document issue view on the embedded demo back office: opened and shown with a record
// loaded, every picker filled and the window painted (goal: under 100 ms); and a rows table of
// 500 imported rows set and painted (goal: under 20 ms).
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_settings.h"
#include "documents/document_issue_view.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/entry.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/window.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// The embedded demo back office in a folder of its own, for as long as the object lives.
struct DemoBackOffice
{
    // The folder is declared below but, as a member, is ready before this body runs. Objects that
    // use the back office should be made after this one, so that they are gone before the folder
    // is.
    DemoBackOffice()
    {
        const QString file = folder.filePath(QStringLiteral("backoffice.sqlite"));
        brenlow::EnsureEmbeddedBackOffice(file, platform::Clock::Now());
        brenlow::BackOfficeConnections::Configure(file);
        brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
        platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
    }
    QTemporaryDir folder;
};

// A new view in a window of its own, with its record list there.
DocumentIssueView *OpenView(platform::Application &application)
{
    // The layout and the window take the page and its view, so callers hold a plain pointer that
    // is valid only while the window lives.
    auto *page = new platform::Page;
    auto *view = new DocumentIssueView(page);
    (new QVBoxLayout(page))->addWidget(view);
    application.OpenWindow(page)->Resize(1280, 860);
    // The list fills while events are processed. More than one entry is awaited because the
    // callers select index 1.
    QTest::qWaitFor([view] { return view->recordPicker->count() > 1; }, 10000);
    return view;
}

void OpenWithRecord(benchmark::State &state)
{
    DemoBackOffice backOffice;
    auto application = std::make_unique<platform::Application>();
    for (auto _ : state) {
        // Opening the window and waiting for its record list are inside the timing, as they are
        // part of what the user waits for.
        DocumentIssueView *view = OpenView(*application);
        view->recordPicker->SetSelectedIndex(1);
        QTest::mouseClick(view->loadRecordButton, Qt::LeftButton);
        // The panel becoming visible marks the record as loaded; the picker is checked as well, so
        // that a view without its choices does not count.
        if (!QTest::qWaitFor([view] { return view->partyAPanel->isVisible(); }, 10000)
            || view->choice03Picker->count() == 0) {
            state.SkipWithError("the record did not load");
            break;
        }
        view->window()->grab();
        // Closing is left out of the timing. The deferred deletions are carried out at once, so
        // that old windows do not pile up and slow later iterations.
        state.PauseTiming();
        view->window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // Must come before the back office's folder is removed, which happens when this function
    // returns.
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(OpenWithRecord)->Unit(benchmark::kMillisecond)->Iterations(20);

void ShowFiveHundredRows(benchmark::State &state)
{
    DemoBackOffice backOffice;
    auto application = std::make_unique<platform::Application>();
    DocumentIssueView *view = OpenView(*application);
    view->recordPicker->SetSelectedIndex(1);
    QTest::mouseClick(view->loadRecordButton, Qt::LeftButton);
    QTest::qWaitFor([view] { return view->partyAPanel->isVisible(); }, 10000);
    // Goes through the detail step to the rows step, so the table is on show and grab() really
    // paints it.
    view->detailStepButton->click();
    view->rowsStepButton->click();

    // The header row comes first, which is why the check at the end expects 501 rows and not 500.
    QList<ImportRow> rows { DocumentRows::ImportRowHeader() };
    for (int number = 1; number <= 500; ++number) {
        ImportRow row;
        row.LookupText = QStringLiteral("Imported item number %1").arg(number);
        row.UnitPrice = QString::number(number * 1.25, 'f', 2);
        row.Amount = row.UnitPrice;
        row.MatchedCode = QStringLiteral("M-%1").arg(number);
        // Every seventh row, 71 in all, has the background of an unmatched row, so the painting
        // covers coloured cells too.
        if (number % 7 == 0) {
            row.BackgroundColor = DocumentRows::UnmatchedBackground;
        }
        rows.append(row);
    }
    for (auto _ : state) {
        // Each iteration sets the full list again and paints the window, with the rows themselves
        // prepared beforehand.
        view->ShowImportRows(rows);
        view->window()->grab();
    }
    // Checked once after the loop, which keeps the check out of the measured time.
    if (view->rowsView->model()->rowCount() != 501) {
        state.SkipWithError("the table does not hold the rows");
    }
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(ShowFiveHundredRows)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
