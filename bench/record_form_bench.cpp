// Opening the record form on the embedded demo back office: construction, layout, and the page
// load with its settings row, every catalogue request (the 10,000-item catalogue among them)
// and the history grids, to the first paint.
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_settings.h"
#include "brenlow/result_table.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

void OpenRecordForm(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("backoffice.sqlite"));
    brenlow::EnsureEmbeddedBackOffice(file, platform::Clock::Now());
    brenlow::BackOfficeConnections::Configure(file);
    brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
    platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
    UserContext::Instance().UserTable = brenlow::ResultTable::FromText(
        { SessionTexts::UserCodeColumn, SessionTexts::UserLevelColumn },
        { { QStringLiteral("U0003"), QStringLiteral("2") } });
    auto application = std::make_unique<platform::Application>();

    for (auto _ : state) {
        auto *page = new RecordFormPage;
        page->FormCode = RecordFormTexts::FormCodeA1;
        platform::Window *window = application->OpenWindow(page);
        window->Resize(1280, 800);
        if (!QTest::qWaitFor([page] { return !page->FirstLoad; }, 10000)) {
            state.SkipWithError("the form did not load");
            break;
        }
        window->grab();

        state.PauseTiming();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(OpenRecordForm)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
