/*
 * Signals attention by alternating a label's style sheet or the backgrounds of open pages at a
 * fixed pace. A LabelBlinker is a child of its label under a name that depends on its mode; Start,
 * Stop and IsBlinking find it by that name, so no separate list of running blinks is kept. Run
 * performs the steps and Finish ends them. After each delay both coroutines check guarded pointers
 * before touching a widget again.
 */
#include "realtime_attention.h"

#include "platform/application.h"
#include "platform/delay.h"
#include "platform/handler.h"
#include "platform/page.h"
#include "platform/window.h"

#include <QColor>
#include <QLabel>
#include <QList>

namespace realtime {

namespace {

const char *ModeName(LabelBlinker::Mode mode)
{
    return mode == LabelBlinker::Mode::TextColour ? "RealtimeColourBlinker" : "RealtimeSizeBlinker";
}

} // namespace

LabelBlinker::LabelBlinker(QLabel *label, Mode mode)
    : QObject(label)
    , label(label)
    , mode(mode)
    , ownStyleSheet(label->styleSheet())
{
    setObjectName(QLatin1String(ModeName(mode)));
}

LabelBlinker *LabelBlinker::Find(const QLabel *label, Mode mode)
{
    if (!label) {
        return nullptr;
    }
    return label->findChild<LabelBlinker *>(QLatin1String(ModeName(mode)),
                                            Qt::FindDirectChildrenOnly);
}

void LabelBlinker::Start(QLabel *label, Mode mode, int steps)
{
    if (!label || steps <= 0) {
        return;
    }
    if (LabelBlinker *running = Find(label, mode)) {
        // Restarting keeps the running blinker and its saved style sheet; a new one would save the
        // blinking look as the label's own. With 10 of 25 steps done, `remaining` goes from 15
        // back to 25 and the loop carries on.
        running->remaining = steps;
        return;
    }
    auto *blinker = new LabelBlinker(label, mode);
    blinker->remaining = steps;
    platform::Fire(blinker, &LabelBlinker::Run);
}

void LabelBlinker::Stop(QLabel *label, Mode mode)
{
    if (LabelBlinker *running = Find(label, mode)) {
        running->Finish();
    }
}

bool LabelBlinker::IsBlinking(const QLabel *label, Mode mode)
{
    return Find(label, mode) != nullptr;
}

QCoro::Task<> LabelBlinker::Run()
{
    // This pointer lives in the coroutine frame, so it can still be tested after a delay in which
    // the blinker was deleted. It must be tested first, since `label` and `finished` are members.
    QPointer self(this);
    bool alternate = true;
    while (remaining > 0) {
        Apply(alternate);
        alternate = !alternate;
        --remaining;
        co_await platform::Delay(AttentionStepMs);
        // The label (and with it this blinker) went, or Stop ended the blink.
        if (!self || !label || finished) {
            co_return;
        }
    }
    Finish();
}

void LabelBlinker::Apply(bool alternate)
{
    const QString declaration = mode == Mode::TextColour
        ? (alternate ? QStringLiteral("color: red;") : QStringLiteral("color: black;"))
        : (alternate ? QStringLiteral("font-size: 5px;") : QStringLiteral("font-size: 24px;"));
    // A sheet of bare declarations can take one more; a sheet with rules cannot be mixed with
    // one, so the blink replaces it until it ends.
    if (ownStyleSheet.trimmed().isEmpty() || ownStyleSheet.contains(QLatin1Char('{'))) {
        label->setStyleSheet(declaration);
    } else {
        // The later declaration wins: `color: blue` becomes `color: blue; color: red;` and shows
        // red.
        label->setStyleSheet(ownStyleSheet + QStringLiteral("; ") + declaration);
    }
}

void LabelBlinker::Finish()
{
    if (finished) {
        return;
    }
    finished = true;
    if (label) {
        label->setStyleSheet(ownStyleSheet);
    }
    // Found no more from now on, so a new blink starts afresh while this one unwinds.
    setObjectName(QString());
    remaining = 0;
    // Run may still be suspended in its delay; it then ends on the lost pointer or on `finished`.
    deleteLater();
}

QCoro::Task<> FlashOpenWindows()
{
    auto *application = platform::Application::Current();
    if (!application) {
        co_return;
    }
    QList<QPointer<platform::Window>> windows;
    for (platform::Window *window : application->Windows()) {
        windows.append(window);
    }
    const QColor dark(0, 0, 0, 127);
    const QColor red(255, 0, 0, 127);
    for (const QPointer<platform::Window> &window : windows) {
        QPointer<platform::Page> page = window ? window->Page() : nullptr;
        if (!page) {
            continue;
        }
        const QColor own = page->BackgroundColor();
        // Steps 0, 2 and 4 show dark, 1 and 3 red; five steps take about half a second per window.
        for (int step = 0; step < WindowFlashSteps && page; ++step) {
            page->SetBackgroundColor(step % 2 == 0 ? dark : red);
            co_await platform::Delay(AttentionStepMs);
        }
        if (page) {
            page->SetBackgroundColor(own);
        }
    }
}

} // namespace realtime
