// The live data page on the embedded demo back office, with every wait at zero: one choice of
// its loop, one site A and one site C item imported (form filled, saved, a new record started),
// and how much a page grows over 10,000 runs of its loop.
#include "boards/live_data_page.h"
#include "boards/site_a_scripts.h"
#include "boards/site_c_scripts.h"
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_settings.h"
#include "brenlow/result_table.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/entry.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

// Sites A and C with one new item whenever a list is asked for.
class CountingSite : public LiveDataScriptHost
{
public:
    QCoro::Task<QString> Evaluate(QString script) override
    {
        if (script == SiteAScripts::State || script == SiteCScripts::State) {
            co_return QStringLiteral("0");
        }
        if (script == SiteAScripts::ListA || script == SiteCScripts::List) {
            co_return QStringLiteral("[\"%1\"]").arg(900000 + ++items);
        }
        // Site C's values: a place, two addresses with their bays and no damaged word, so that
        // the web API is not asked.
        if (script.startsWith(SiteCScripts::ValuePrefix)) {
            static const QStringList siteC {
                QStringLiteral("[C] North"), QStringLiteral("Ref"),
                QStringLiteral("Contact"),   QStringLiteral("ALDERTON CENTRE"),
                QStringLiteral("TOWN"),      QStringLiteral("High Street 12,BAY: 3"),
                QStringLiteral("note"),      QStringLiteral("Mill Lane,BAY: DOCK GATES"),
                QStringLiteral("March"),     QString()
            };
            co_return siteC.value(script.right(4).left(2).toInt() - 1);
        }
        static const QStringList values { QStringLiteral("Gate 2"),
                                          QStringLiteral("North"),
                                          QStringLiteral("ALDERTON CENTRE"),
                                          QStringLiteral("2026"),
                                          QStringLiteral("March"),
                                          QStringLiteral("note"),
                                          QString(),
                                          QStringLiteral("WAREHOUSE") };
        if (script.startsWith(QStringLiteral("siteA.value("))) {
            co_return values.value(script.mid(12).chopped(1).toInt() - 1);
        }
        co_return QString();
    }

    int items = 0;
};

// The record form of the trade deliveries on a fresh demo back office, and its page.
struct Fixture
{
    explicit Fixture(const QString &formCode = RecordFormTexts::FormCodeC2)
    {
        const QString file = folder.filePath(QStringLiteral("backoffice.sqlite"));
        brenlow::EnsureEmbeddedBackOffice(file, platform::Clock::Now());
        brenlow::BackOfficeConnections::Configure(file);
        brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
        platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
        UserContext::Instance().UserTable = brenlow::ResultTable::FromText(
            { SessionTexts::UserCodeColumn, SessionTexts::UserLevelColumn,
              SessionTexts::ScopeColumn },
            { { QStringLiteral("U0001"), QStringLiteral("3"), QStringLiteral("HQ") } });
        platform::SetTimeScale(0);
        application = std::make_unique<platform::Application>();
        form = new RecordFormPage;
        form->FormCode = formCode;
        window = application->OpenWindow(form);
        loaded = QTest::qWaitFor([this] { return !form->FirstLoad; }, 10000);
        form->ImportSwitch()->setToggled(true);
        form->Dropdown1Entry->setText(QStringLiteral("NEXT DAY DELIVERY"));
        page = std::make_unique<LiveDataPage>();
        page->OwnerForm = form;
        page->FormCode = formCode;
        auto host = std::make_unique<CountingSite>();
        site = host.get();
        page->SetScriptHost(std::move(host));
    }

    ~Fixture()
    {
        page.reset();
        window->close();
        application.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::SetTimeScale(1);
    }

    QTemporaryDir folder;
    std::unique_ptr<platform::Application> application;
    RecordFormPage *form = nullptr;
    platform::Window *window = nullptr;
    std::unique_ptr<LiveDataPage> page;
    CountingSite *site = nullptr;
    bool loaded = false;
};

// Runs the event loop until `done` holds, at most `timeoutMs`: unlike a polling wait it takes
// the page's zero-length waits as they come.
bool RunUntil(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done()) {
        loop.exec();
    }
    return done();
}

long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// Goal: under 1 ms. The import switch is off, so the choice reads the form and starts nothing.
void LoopChoice(benchmark::State &state)
{
    Fixture fixture;
    fixture.form->ImportSwitch()->setToggled(false);
    for (auto _ : state) {
        fixture.page->ChooseLoader();
    }
}
BENCHMARK(LoopChoice)->Unit(benchmark::kMicrosecond);

// One import run of one new item, from the state script to the next new record.
void ImportOne(benchmark::State &state, const QString &formCode,
               QCoro::Task<> (LiveDataPage::*import)())
{
    Fixture fixture(formCode);
    if (!fixture.loaded) {
        state.SkipWithError("the form did not load");
        return;
    }
    for (auto _ : state) {
        const int before = fixture.site->items;
        bool done = false;
        [](LiveDataPage *page, QCoro::Task<> (LiveDataPage::*import)(),
           bool &done) -> QCoro::Task<> {
            co_await (page->*import)();
            done = true;
        }(fixture.page.get(), import, done);
        if (!RunUntil([&done] { return done; }, 10000) || fixture.site->items != before + 1) {
            state.SkipWithError("the import did not end");
            break;
        }
    }
}

// Goal: under 150 ms for one new item of site A.
void ImportOneItem(benchmark::State &state)
{
    ImportOne(state, RecordFormTexts::FormCodeC2, &LiveDataPage::ImportSiteAAsync);
}
BENCHMARK(ImportOneItem)->Unit(benchmark::kMillisecond)->Iterations(20);

// Goal: under 150 ms for one new item of site C, web API excluded (no damaged word).
void ImportOneSiteCItem(benchmark::State &state)
{
    ImportOne(state, RecordFormTexts::FormCodeA2, &LiveDataPage::ImportSiteCAsync);
}
BENCHMARK(ImportOneSiteCItem)->Unit(benchmark::kMillisecond)->Iterations(20);

// Goal: the page grows by less than 1 MB over 10,000 runs of its loop (import switch off).
void LoopGrowth(benchmark::State &state)
{
    Fixture fixture;
    fixture.form->ImportSwitch()->setToggled(false);
    for (auto _ : state) {
        const long before = ResidentKilobytes();
        const int runs = fixture.page->LoopRuns();
        // The first finished navigation starts the loop.
        Q_EMIT fixture.page->LiveDataWebView->Navigated(QUrl(), true);
        if (!RunUntil([&] { return fixture.page->LoopRuns() >= runs + 10000; }, 60000)) {
            state.SkipWithError("the loop did not run 10,000 times");
            break;
        }
        state.counters["growth_kB"] = double(ResidentKilobytes() - before);
    }
}
BENCHMARK(LoopGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
