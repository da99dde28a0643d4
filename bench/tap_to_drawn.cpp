// From a tap on the home page's Orders tile to the record form drawn, as a user meets it: the
// client started on a deployment file, signed in as the demo user, the home page loaded with its
// tiles; then a mouse click on the tile's picture, and the time until the record form's window
// has drawn its controls with its first load done. Run under X (the window is a real one, with
// its style sheet); bench/startup.sh runs it under its Xvfb.
//
// Prints one line per tap, in milliseconds from the click: `tap-ms=` the window drawn (its last
// control painted in the first paint after the load), `shown-ms=` the window shown,
// `first-paint-ms=` its first paint, `loaded-ms=` the first load done, `idle-ms=` the event
// loop idle again after the drawing. The first tap of the process comes
// first; `--taps N` taps N times, closing the form between taps. Under callgrind (see below) each
// tap's instructions are counted apart.
// `--no-pause` sets platform's time scale to 0 for the taps, so that the tile's fixed pause before
// it opens the form (and the busy indicator's frames during it) drops out of an instruction
// count.
// Usage: tap_to_drawn DEPLOYMENT_FILE [--taps N] [--no-pause]
#include "signed_in_client.h"

#include "app/app.h"
#include "app/app_builder.h"
#include "app/deployment_setup.h"
#include "home/home_page.h"
#include "platform/application.h"
#include "platform/delay.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "reports/reports_texts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <exception>

// Run under `valgrind --tool=callgrind --instr-atstart=no`, each tap is counted in instructions
// on its own (a dump per tap), a measure that the machine's load does not move.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

int Fail(const char *what)
{
    std::fprintf(stderr, "tap_to_drawn: %s\n", what);
    return 1;
}

// The record form's window from the moment it shows: when it was shown, first painted, loaded
// and first painted once loaded, in milliseconds from the tap.
class FormWatch : public QObject
{
public:
    explicit FormWatch(const QElapsedTimer &clock)
        : clock(clock)
    {
    }

    qint64 Shown = -1;
    qint64 FirstPaint = -1;
    qint64 Loaded = -1;
    qint64 Drawn = -1;
    qint64 Idle = -1;
    QPointer<platform::Window> Window;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The paint of every control of the loaded form's window, until the loop is idle: the
        // last one ends the window's drawing (each paint is short; the window's own comes first).
        if (event->type() == QEvent::Paint && Loaded >= 0 && Idle < 0 && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == Window) {
            Drawn = clock.elapsed();
        }
        auto *window = qobject_cast<platform::Window *>(watched);
        if (!window) {
            return false;
        }
        const auto *form = window->findChild<RecordFormPage *>();
        if (!form) {
            return false;
        }
        if (event->type() == QEvent::Show && Shown < 0) {
            Shown = clock.elapsed();
            Window = window;
        } else if (event->type() == QEvent::Paint && window == Window) {
            if (FirstPaint < 0) {
                FirstPaint = clock.elapsed();
            }
            if (!form->FirstLoad && Loaded < 0) {
                Loaded = clock.elapsed();
                Drawn = Loaded;
                // Idle once the paint is done and what it posted has run, as the start-up probe
                // counts the first paint of the sign-in window.
                QTimer::singleShot(0, this, [this] { Idle = clock.elapsed(); });
            }
        }
        return false;
    }

private:
    const QElapsedTimer &clock;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication qtApplication(argc, argv);
    if (argc < 2) {
        return Fail("usage: tap_to_drawn DEPLOYMENT_FILE [--taps N] [--no-pause]");
    }
    int taps = 1;
    bool countOnly = false;
    for (int at = 2; at < argc; ++at) {
        if (QByteArray(argv[at]) == "--taps" && at + 1 < argc) {
            taps = std::max(1, QByteArray(argv[++at]).toInt());
        } else if (QByteArray(argv[at]) == "--no-pause") {
            countOnly = true;
        }
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Backdesk"));
    QCoreApplication::setApplicationName(QStringLiteral("Backdesk"));
    try {
        DeploymentSetup::Apply(QString::fromLocal8Bit(argv[1]), true);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tap_to_drawn: %s\n", error.what());
        return 1;
    }
    platform::Application application;
    const auto app = AppBuilder::CreateApp();

    if (!bench::WaitForSignInPage()) {
        return Fail("the sign-in page did not show");
    }
    HomePage *home = bench::SignInAsDemo();
    if (!home) {
        return Fail("the home page did not load");
    }

    // The Orders tile's picture, once the home page has built its tiles.
    QToolButton *orders = nullptr;
    if (!bench::WaitFor([home, &orders] {
            for (auto *name : home->findChildren<QLabel *>(ReportsTexts::TileNameLabelName)) {
                if (name->text() == u"Orders" && name->isVisible()) {
                    orders = name->parentWidget()->findChild<QToolButton *>(
                        ReportsTexts::TilePictureName);
                }
            }
            return orders != nullptr && orders->isVisible();
        })) {
        return Fail("the home page did not show the Orders tile");
    }
    // Settled: what signing in started has run.
    for (int pass = 0; pass < 20; ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    if (countOnly) {
        platform::SetTimeScale(0);
    }
    for (int tap = 0; tap < taps; ++tap) {
        QElapsedTimer clock;
        FormWatch watch(clock);
        qApp->installEventFilter(&watch);
        CALLGRIND_START_INSTRUMENTATION;
        clock.start();
        QTest::mouseClick(orders, Qt::LeftButton);
        if (!bench::WaitFor([&watch] { return watch.Idle >= 0; })) {
            return Fail("the record form was not drawn");
        }
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("tap");
        qApp->removeEventFilter(&watch);
        std::printf("tap-ms=%lld shown-ms=%lld first-paint-ms=%lld loaded-ms=%lld idle-ms=%lld\n",
                    watch.Drawn, watch.Shown, watch.FirstPaint, watch.Loaded, watch.Idle);
        std::fflush(stdout);
        if (watch.Window) {
            watch.Window->close();
        }
        bench::WaitFor([&watch] { return !watch.Window || !watch.Window->isVisible(); });
        for (int pass = 0; pass < 20; ++pass) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    return 0;
}
