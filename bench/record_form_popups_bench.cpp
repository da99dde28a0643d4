// The record form's popups and its balance refresh on the embedded demo back office: each of the
// four popups from its opening to its first paint (goal: under 50 ms), and a balance refresh
// from its request to the entries written (goal: under 5 ms).
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_settings.h"
#include "brenlow/result_table.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/entry.h"
#include "platform/popup_host_page.h"
#include "platform/preferences.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_popups.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

// The popups' openers are the form's own; the benchmark reaches them as the tests do.
class RecordFormPageTestAccess
{
public:
    static QCoro::Task<> OpenSettingsPopup(RecordFormPage *page)
    {
        return page->OpenSettingsPopupAsync();
    }
    static QCoro::Task<> ShowQueryPopup(RecordFormPage *page) { return page->ShowQueryPopup(); }
    static QCoro::Task<> ShowExternalItemsPopup(RecordFormPage *page)
    {
        return page->ShowExternalItemsPopup();
    }
    static QCoro::Task<> ShowQuickEntryPopup(RecordFormPage *page)
    {
        return page->ShowQuickEntryPopup();
    }
};

namespace {

using Access = RecordFormPageTestAccess;
namespace P = RecordFormPopups;

// Runs the event loop until `condition` holds, looking again whenever the loop is idle: no
// polling delay adds to the time measured (QTest::qWaitFor sleeps 10 ms between looks).
bool WaitPrecisely(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    if (condition()) {
        return true;
    }
    QEventLoop loop;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    return condition();
}

// The demo back office with the order 100101 loaded into a form of its own window.
class LoadedForm
{
public:
    LoadedForm()
    {
        const QString file = folder.filePath(QStringLiteral("backoffice.sqlite"));
        brenlow::EnsureEmbeddedBackOffice(file, platform::Clock::Now());
        brenlow::BackOfficeConnections::Configure(file);
        brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
        platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
        // A twin desk, whose level may choose the item.
        UserContext::Instance().UserTable = brenlow::ResultTable::FromText(
            { SessionTexts::UserCodeColumn, SessionTexts::UserLevelColumn,
              SessionTexts::ScopeColumn },
            { { QStringLiteral("U0003"), QStringLiteral("2"), QStringLiteral("HQ") } });
        application = std::make_unique<platform::Application>();
        page = new RecordFormPage;
        page->FormCode = RecordFormTexts::FormCodeA1;
        page->SearchEntry->setText(QStringLiteral("100104"));
        window = application->OpenWindow(page);
        window->Resize(1280, 800);
        // Loaded once the load's own balance refresh has ended too.
        loaded = QTest::qWaitFor([this] { return !page->FirstLoad && page->RecordId > 0; }, 10000)
            && QTest::qWaitFor([this] { return !page->IsRefreshingBalances(); }, 10000);
    }

    ~LoadedForm()
    {
        window->close();
        application.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    LoadedForm(const LoadedForm &) = delete;
    LoadedForm &operator=(const LoadedForm &) = delete;

    QTemporaryDir folder;
    std::unique_ptr<platform::Application> application;
    RecordFormPage *page = nullptr;
    platform::Window *window = nullptr;
    bool loaded = false;
};

// Opens a popup with `open` until it is shown and painted, then closes it untimed.
void OpenAndPaint(benchmark::State &state, const QString &name,
                  const std::function<void(RecordFormPage *)> &prepare,
                  const std::function<QCoro::Task<>(RecordFormPage *)> &open)
{
    LoadedForm form;
    if (!form.loaded) {
        state.SkipWithError("the record did not load");
        return;
    }
    RecordFormPage *page = form.page;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(page);
        state.ResumeTiming();
        [[maybe_unused]] auto opening = open(page);
        platform::Page *shown = nullptr;
        const bool opened = WaitPrecisely([&] {
            const QList<platform::Page *> stack = page->Navigation().ModalStack();
            shown = stack.isEmpty() ? nullptr : stack.last();
            return shown && shown->objectName() == name && shown->isVisible();
        });
        if (!opened) {
            state.SkipWithError("the popup did not open");
            break;
        }
        form.window->grab();

        state.PauseTiming();
        static_cast<platform::PopupHostPage *>(shown)->CloseAsync();
        if (!WaitPrecisely([page] { return page->Navigation().ModalStack().isEmpty(); })) {
            state.SkipWithError("the popup did not close");
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void NothingToPrepare(RecordFormPage *) { }

void SettingsPopup(benchmark::State &state)
{
    OpenAndPaint(state, P::SettingsPopupName, NothingToPrepare, &Access::OpenSettingsPopup);
}
BENCHMARK(SettingsPopup)->Unit(benchmark::kMillisecond)->Iterations(30);

void QueryPopup(benchmark::State &state)
{
    OpenAndPaint(state, P::QueryPopupName, NothingToPrepare, &Access::ShowQueryPopup);
}
BENCHMARK(QueryPopup)->Unit(benchmark::kMillisecond)->Iterations(30);

void ExternalItemsPopup(benchmark::State &state)
{
    // The second completion of the empty item entry opens it; the position service's answer
    // comes into the open popup later and is not part of the time.
    OpenAndPaint(
        state, P::ExternalItemsPopupName,
        [](RecordFormPage *page) {
            page->Dropdown4Entry->clear();
            page->ExternalListTries = 1;
        },
        &Access::ShowExternalItemsPopup);
}
BENCHMARK(ExternalItemsPopup)->Unit(benchmark::kMillisecond)->Iterations(30);

void QuickEntryPopup(benchmark::State &state)
{
    OpenAndPaint(state, P::QuickEntryPopupName, NothingToPrepare, &Access::ShowQuickEntryPopup);
}
BENCHMARK(QuickEntryPopup)->Unit(benchmark::kMillisecond)->Iterations(30);

// One balance refresh of the loaded record on SQLite: the request on a worker thread and the
// entries written back.
void RefreshBalances(benchmark::State &state)
{
    LoadedForm form;
    if (!form.loaded) {
        state.SkipWithError("the record did not load");
        return;
    }
    for (auto _ : state) {
        if (form.page->IsRefreshingBalances()) {
            state.SkipWithError("a refresh was still running");
            break;
        }
        bool done = false;
        [](RecordFormPage *page, bool &done) -> QCoro::Task<> {
            co_await page->RefreshBalancesAsync();
            done = true;
        }(form.page, done);
        if (!WaitPrecisely([&done] { return done; })) {
            state.SkipWithError("the refresh did not end");
            break;
        }
    }
}
BENCHMARK(RefreshBalances)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
