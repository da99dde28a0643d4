// Opening the selection form on the embedded demo back office: construction, the load of both
// catalogues (the 12,000-item catalogue among them) into the pickers, to the first paint.
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_settings.h"
#include "brenlow/result_table.h"
#include "lookups/selection_form_page.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/window.h"
#include "session/session_texts.h"
#include "session/user_context.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// Each round builds a new form and is timed up to its first painted picture; closing the form is
// left out of the time. The back office and the application are set up once and shared by the
// rounds.
void OpenSelectionForm(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("backoffice.sqlite"));
    brenlow::EnsureEmbeddedBackOffice(file, platform::Clock::Now());
    brenlow::BackOfficeConnections::Configure(file);
    brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
    platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
    UserContext::Instance().UserTable = brenlow::ResultTable::FromText(
        { SessionTexts::UserCodeColumn, SessionTexts::UserLevelColumn },
        { { QStringLiteral("U0001"), QStringLiteral("3") } });
    auto application = std::make_unique<platform::Application>();

    for (auto _ : state) {
        auto *page = new SelectionFormPage;
        // Both values are in place before the window opens, so the page has them from the start of
        // its display.
        page->RecordId = QStringLiteral("601");
        page->RecordTitle = QStringLiteral("400101");
        platform::Window *window = application->OpenWindow(page);
        window->Resize(1024, 720);
        // A filled CatalogPicker is the sign that loading is done. The wait polls while it runs
        // events, so the time measured can include a short polling delay.
        if (!QTest::qWaitFor([page] { return page->CatalogPicker->count() > 0; }, 10000)) {
            state.SkipWithError("the catalogues did not load");
            break;
        }
        // Rendering into a picture forces the paint to happen inside the timed part, whether or
        // not the screen has asked for it.
        window->grab();

        state.PauseTiming();
        window->close();
        // Objects queued for deletion go now, untimed; otherwise the next round's wait would
        // delete them on the clock.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(OpenSelectionForm)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
