// A save round trip of the record form on the embedded demo back office: the save request with
// its 86 parameters, the after-save request and the reload of the saved record (search, every
// control filled, the history grids), until the form shows it again.
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_settings.h"
#include "brenlow/result_table.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/entry.h"
#include "platform/preferences.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// The page is opened and loaded once, outside the measured loop. Each round then changes one
// field, starts a save and blocks in a local event loop until SaveFinished arrives or ten seconds
// pass.
void SaveRoundTrip(benchmark::State &state)
{
    // Declared first, so it is destroyed last: the database and both settings files inside it
    // outlive everything below that uses them.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("backoffice.sqlite"));
    brenlow::EnsureEmbeddedBackOffice(file, platform::Clock::Now());
    brenlow::BackOfficeConnections::Configure(file);
    brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
    platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
    // No sign-in runs here, so the user is put in place by hand: one row with code, level and
    // scope.
    UserContext::Instance().UserTable = brenlow::ResultTable::FromText(
        { SessionTexts::UserCodeColumn, SessionTexts::UserLevelColumn, SessionTexts::ScopeColumn },
        { { QStringLiteral("U0001"), QStringLiteral("3"), QStringLiteral("HQ") } });
    auto application = std::make_unique<platform::Application>();

    auto *page = new RecordFormPage;
    page->FormCode = RecordFormTexts::FormCodeA1;
    // The key is entered before the window opens; nothing below starts a search, yet the wait
    // expects a loaded record.
    page->SearchEntry->setText(QStringLiteral("100101"));
    platform::Window *window = application->OpenWindow(page);
    window->Resize(1280, 800);
    // Waiting runs the event loop, which lets the load proceed. FirstLoad alone would not show
    // that a record arrived, hence the test of RecordId.
    if (!QTest::qWaitFor([page] { return !page->FirstLoad && page->RecordId > 0; }, 10000)) {
        state.SkipWithError("the record did not load");
        return;
    }

    int round = 0;
    for (auto _ : state) {
        // The number grows before use, giving "1 HIGH STREET", then "2 HIGH STREET", so no round
        // saves the value of the round before.
        page->Sec9Entry->setText(QStringLiteral("%1 HIGH STREET").arg(++round));
        page->ShowSaveAlerts = false;
        // An event loop that ends with the save: no polling delay adds to the time measured.
        QEventLoop loop;
        // Tells a finished save from a timeout, since both end the loop in the same way.
        bool done = false;
        RecordFormPage::SaveOutcome outcome = RecordFormPage::SaveOutcome::NoAnswer;
        const QMetaObject::Connection finished =
            QObject::connect(page, &RecordFormPage::SaveFinished, &loop,
                             [&](RecordFormPage::SaveOutcome how, const QString &) {
                                 outcome = how;
                                 done = true;
                                 loop.quit();
                             });
        // Bound to this round's loop: once the loop is destroyed the timer has no receiver left,
        // so a late shot cannot end a later round.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        page->SaveRecord();
        // SaveFinished may come before SaveRecord returns. A quit sent to a loop that is not yet
        // running is lost, so entering it then would wait out the full ten seconds.
        if (!done) {
            loop.exec();
        }
        QObject::disconnect(finished);
        if (!done || outcome != RecordFormPage::SaveOutcome::Saved) {
            state.SkipWithError("the save did not go through");
            break;
        }
    }
    window->close();
    application.reset();
    // No event loop runs after this point, so objects waiting for deferred deletion are deleted
    // here, while the folder still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(SaveRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
