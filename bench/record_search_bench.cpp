// Searching and loading a record into the open record form on the embedded demo back office:
// the search that reserves the record, the reset before the load, every column into its
// control (the sites' units and the item's variant included), the banners and the history
// grids, until the form shows the record.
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
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

void SearchAndLoad(benchmark::State &state)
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

    auto *page = new RecordFormPage;
    page->FormCode = RecordFormTexts::FormCodeA1;
    platform::Window *window = application->OpenWindow(page);
    window->Resize(1280, 800);
    if (!QTest::qWaitFor([page] { return !page->FirstLoad; }, 10000)) {
        state.SkipWithError("the form did not load");
        return;
    }

    // Two records in turn, so that every round loads another one.
    const QString keys[] = { QStringLiteral("100101"), QStringLiteral("100103") };
    int round = 0;
    for (auto _ : state) {
        const QString key = keys[round++ % 2];
        page->SearchEntry->setReadOnly(false);
        page->SearchEntry->setText(key);
        bool done = false;
        bool loaded = false;
        [](RecordFormPage *form, bool &loadedFlag, bool &doneFlag) -> QCoro::Task<> {
            loadedFlag = co_await form->SearchRecordAsync();
            doneFlag = true;
        }(page, loaded, done);
        if (!QTest::qWaitFor([&done] { return done; }, 10000) || !loaded
            || page->SearchEntry->text() != key) {
            state.SkipWithError("the record did not load");
            break;
        }
    }
    window->close();
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(SearchAndLoad)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
