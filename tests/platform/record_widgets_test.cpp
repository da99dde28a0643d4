/*
 * Exercises the web view, editor, activity indicator, entry and picker as bare widgets, without
 * the application fixture. The web view tests write small pages to a temporary folder, load them
 * and read them back by script; results come through the event loop, so they wait with generous
 * limits for the engine. The editor tests share a window whose layout lets the editor take its
 * preferred height. The indicator, entry and picker tests mostly check state directly after a
 * call, since those changes are expected at once.
 */
#include "platform/activity_indicator.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/web_view.h"
#include "support/files.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;
using testing_support::WaitUntil;

// --- Web view ----------------------------------------------------------------------------

class WebViewTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, and so before any of its views can start the
    // engine.
    static void SetUpTestSuite()
    {
        // The engine's sandbox cannot start as root; the engine reads this when it starts,
        // which is on the first view a test creates.
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // Flags already in the environment are kept and the new one is appended; the check avoids
        // adding it twice.
        if (::geteuid() == 0 && !flags.contains("--no-sandbox")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
        }
    }

    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Wraps the body in a minimal UTF-8 page, writes it to the test's folder and gives its file
    // address, which the tests also compare with what Navigated reports.
    QUrl Page(const QString &name, const QByteArray &body)
    {
        const QString path = folder.filePath(name);
        testing_support::WriteFile(
            path,
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + body
                + "</body></html>");
        return QUrl::fromLocalFile(path);
    }

    // Runs the script and waits for its answer; nothing when none came in time.
    static std::optional<QString> Evaluate(platform::WebView &view, const QString &script)
    {
        // Left unset until the coroutine resumes, so "no answer" stays distinct from an answer
        // that is a null string.
        std::optional<QString> result;
        // The lambda needs a name: a coroutine reads its captures through the closure object, so a
        // temporary closure would be gone when the script answers.
        const auto run = [&]() -> QCoro::Task<> {
            result = co_await view.EvaluateJavaScriptAsync(script);
        };
        // A QCoro task starts at once and runs to its first wait. Dropping the returned task does
        // not cancel it; it finishes from the event loop.
        run();
        // The limit is long because the first script on a view may also have to start the engine.
        WaitUntil([&] { return result.has_value(); }, 30000);
        return result;
    }

    QTemporaryDir folder;
};

TEST_F(WebViewTest, HiddenView_StartsNoEngine_UntilAScriptRuns_AndAnswersAsText)
{
    platform::WebView view;
    const QUrl page = Page(u"blank.html"_s, "");
    view.SetSource(page);
    EXPECT_FALSE(view.HasEngine()) << "a hidden view outside a shown window stays cheap";
    EXPECT_EQ(view.Source(), page);

    const struct
    {
        QString script;
        QString text;
        // Kept apart from the text because QString compares null and empty as equal: '' must give
        // an empty string that is not null, while null and undefined must give a null one.
        bool null;
    } cases[] = {
        { u"'abc'"_s, u"abc"_s, false },
        { u"1 + 2"_s, u"3"_s, false },
        { u"2.5 * 2 + 0.25"_s, u"5.25"_s, false },
        { u"3 > 2"_s, u"true"_s, false },
        { u"''"_s, QString(), false },
        { u"null"_s, QString(), true },
        { u"undefined"_s, QString(), true },
        { u"({ a: 1, b: 'x' })"_s, u"{\"a\":1,\"b\":\"x\"}"_s, false },
        { u"[1, 'two']"_s, u"[1,\"two\"]"_s, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        const std::optional<QString> result = Evaluate(view, c.script);
        ASSERT_TRUE(result.has_value()) << "the script answered";
        EXPECT_EQ(*result, c.text);
        EXPECT_EQ(result->isNull(), c.null);
    }
    // The first script of the loop had to start the engine, as the view was still not shown.
    EXPECT_TRUE(view.HasEngine());
}

TEST_F(WebViewTest, Shown_LoadsItsSource_AndReportsEachNavigation_FailuresToo)
{
    platform::WebView view;
    // Connected before the source is set, so that no navigation is missed. Argument 0 is the
    // address, argument 1 whether the load succeeded.
    QSignalSpy navigated(&view, &platform::WebView::Navigated);
    const QUrl first = Page(u"first.html"_s, "<p id=\"mark\">first</p>");
    view.SetSource(first);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(WaitUntil([&] { return navigated.count() >= 1; }, 30000));
    EXPECT_EQ(navigated.at(0).at(0).toUrl(), first);
    EXPECT_TRUE(navigated.at(0).at(1).toBool());
    // Reads the element's text from the loaded document, which shows that the content arrived and
    // not only the signal.
    EXPECT_EQ(Evaluate(view, u"document.getElementById('mark').textContent"_s), u"first"_s);

    const QUrl missing = QUrl::fromLocalFile(folder.filePath(u"missing.html"_s));
    view.SetSource(missing);
    ASSERT_TRUE(WaitUntil([&] { return navigated.count() >= 2; }, 30000));
    // A file that does not exist still raises the signal, so code waiting for a navigation is
    // released on failure too.
    EXPECT_FALSE(navigated.last().at(1).toBool());
}

TEST_F(WebViewTest, HiddenViewOfAShownWindow_LoadsANewSource)
{
    // A screen keeps its web view hidden and still reads the pages it points it to.
    QWidget window;
    auto *view = new platform::WebView(&window);
    // Hidden explicitly, because showing the window would otherwise show this child with it.
    view->hide();
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing the window alone starts nothing while the view is hidden and has no source.
    EXPECT_FALSE(view->HasEngine());

    QSignalSpy navigated(view, &platform::WebView::Navigated);
    view->SetSource(Page(u"hidden.html"_s, "<p id=\"mark\">hidden</p>"));
    // Checked without a wait: inside a shown window, setting the source starts the engine during
    // the call. In the first test the view had no shown window and SetSource left the engine off.
    EXPECT_TRUE(view->HasEngine());
    ASSERT_TRUE(WaitUntil([&] { return navigated.count() == 1; }, 30000));
    EXPECT_TRUE(navigated.at(0).at(1).toBool());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(Evaluate(*view, u"document.getElementById('mark').textContent"_s), u"hidden"_s);
}

TEST_F(WebViewTest, ViewGoneBeforeTheScriptAnswers_ResumesWithNullText)
{
    auto view = std::make_unique<platform::WebView>();
    // Gets the engine running first, so that the endless script below is the only thing left
    // pending.
    ASSERT_EQ(Evaluate(*view, u"1"_s), u"1"_s);

    // The page never answers this one; the awaiting code must not wait for ever.
    std::optional<QString> result;
    // `view` is read only while run() executes, up to the first wait. After the reset the
    // coroutine touches nothing but `result`.
    const auto run = [&]() -> QCoro::Task<> {
        result = co_await view->EvaluateJavaScriptAsync(u"for (;;) {}"_s);
    };
    run();
    // One turn of the event loop hands the script to the page, which never answers it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
    view.reset();
    EXPECT_FALSE(result.has_value()) << "resumed from the event loop, not inside the destructor";
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }, 10000));
    // The caller gets the same null text as for a script that gives null or undefined.
    EXPECT_TRUE(result->isNull());
}

// Without its engine (the plugin file is missing) a web view says so where the page would be,
// and everything that asks for a page or a script ends at once instead of crashing or waiting.
TEST_F(WebViewTest, MissingEnginePlugin_SaysSoInTheView_AndNavigationsAndScriptsEndAtOnce)
{
    // Asked before the variable is set below, since the variable changes the answer.
    ASSERT_TRUE(QFile::exists(platform::WebView::EnginePluginPath()))
        << "the build puts the engine's plugin where the view looks for it";
    const QString missing = folder.filePath(u"no_engine.so"_s);
    qputenv("BACKDESK_WEB_ENGINE_PLUGIN", missing.toLocal8Bit());
    // Runs on each way out, a failed ASSERT included; otherwise later views in this process would
    // look for the missing file as well.
    const auto restore = qScopeGuard([] { qunsetenv("BACKDESK_WEB_ENGINE_PLUGIN"); });
    EXPECT_EQ(platform::WebView::EnginePluginPath(), missing);

    platform::WebView view;
    QSignalSpy navigated(&view, &platform::WebView::Navigated);
    const QUrl page = Page(u"page.html"_s, "<p>page</p>");
    view.SetSource(page);
    view.resize(300, 200);
    view.show();
    // A load that cannot even begin is still reported, once, with the address asked for and false.
    ASSERT_TRUE(WaitUntil([&] { return navigated.count() == 1; }));
    EXPECT_EQ(navigated.at(0).at(0).toUrl(), page);
    EXPECT_FALSE(navigated.at(0).at(1).toBool());
    EXPECT_FALSE(view.HasEngine());
    const auto *note = view.findChild<QLabel *>();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(u"web engine could not be loaded"_s))
        << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QDir::toNativeSeparators(missing)))
        << note->text().toStdString();

    const std::optional<QString> result = Evaluate(view, u"1 + 2"_s);
    // Having a value at all shows that the wait ended; the value itself is null because nothing
    // ran.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isNull());

    // A second source fails in the same way with a signal of its own, and must reuse the label
    // already there.
    view.SetSource(Page(u"other.html"_s, "<p>other</p>"));
    ASSERT_TRUE(WaitUntil([&] { return navigated.count() == 2; }));
    EXPECT_FALSE(navigated.at(1).at(1).toBool());
    EXPECT_EQ(view.findChildren<QLabel *>().size(), 1) << "one note, however often it is asked";
}

// --- Editor --------------------------------------------------------------------------------

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The layout belongs to the window and makes the editor and the line edit its children, so
        // the window deletes both.
        auto *layout = new QVBoxLayout(&window);
        editor = new platform::Editor;
        // The floor for the height: an empty editor is expected at 50, and text may only make it
        // taller.
        editor->SetHeightRequest(50);
        layout->addWidget(editor, 0, Qt::AlignTop);
        other = new QLineEdit;
        layout->addWidget(other);
        // Takes up the spare height of the 600-pixel window; with the top alignment, it leaves the
        // editor at the height it asks for.
        layout->addStretch(1);
        window.resize(300, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The editor's height once the layout has settled.
    int SettledHeight()
    {
        // Lets pending layout work run first; before that, height and hint could still agree on
        // their old values.
        QCoreApplication::processEvents();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WaitUntil([this] { return editor->height() == editor->sizeHint().height(); }));
        return editor->height();
    }

    QWidget window;
    platform::Editor *editor = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(EditorTest, GrowsToShowEveryLine_AndShrinksBackToItsHeightRequest)
{
    EXPECT_EQ(SettledHeight(), 50);

    const struct
    {
        const char *name;
        // The second text is 80 times "word ", 400 characters without a line break, so in a window
        // 300 wide only wrapping can make it tall.
        QString text;
    } texts[] = {
        { "eight lines", u"1\n2\n3\n4\n5\n6\n7\n8"_s },
        { "one paragraph that wraps", QString(u"word "_s).repeated(80) },
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        editor->SetText(t.text);
        EXPECT_EQ(editor->Text(), t.text);
        EXPECT_GT(SettledHeight(), 100);
        // A scroll range of 0 means that nothing is left outside the visible part.
        EXPECT_EQ(editor->verticalScrollBar()->maximum(), 0) << "every line shows";
    }

    const int tall = SettledHeight();
    // Moves the cursor to the end, so that the new lines are added to the wrapped text whose
    // height was just measured.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    for (const QString &line : { u"nine"_s, u"ten"_s }) {
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, line);
    }
    EXPECT_GT(SettledHeight(), tall) << "typing grows it too";

    editor->SetText(QString());
    EXPECT_EQ(SettledHeight(), 50);
}

TEST_F(EditorTest, RaisesFocusedAndUnfocused)
{
    window.activateWindow();
    // Focus is only given within the active window, so without this the waits for hasFocus() could
    // fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Puts the focus elsewhere before the spies exist, so that both counts start from zero.
    other->setFocus();
    ASSERT_TRUE(WaitUntil([this] { return other->hasFocus(); }));
    QSignalSpy focused(editor, &platform::Editor::Focused);
    QSignalSpy unfocused(editor, &platform::Editor::Unfocused);

    editor->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return focused.count() == 1; }));
    EXPECT_EQ(unfocused.count(), 0);
    other->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return unfocused.count() == 1; }));
    EXPECT_EQ(focused.count(), 1);
}

// --- Activity indicator --------------------------------------------------------------------

TEST(ActivityIndicatorTest, TurnsOnlyWhileRunningAndVisible)
{
    QWidget window;
    auto *indicator = new platform::ActivityIndicator(&window);
    indicator->resize(40, 40);

    // Running is what was asked for, animating is whether it turns now. The checks below follow
    // each call directly, so showing and hiding must take effect without a turn of the event loop.
    indicator->SetRunning(true);
    EXPECT_TRUE(indicator->IsRunning());
    EXPECT_FALSE(indicator->IsAnimating()) << "not on screen yet";

    window.show();
    EXPECT_TRUE(indicator->IsAnimating());
    indicator->hide();
    EXPECT_FALSE(indicator->IsAnimating());
    indicator->show();
    EXPECT_TRUE(indicator->IsAnimating());
    window.hide();
    EXPECT_FALSE(indicator->IsAnimating()) << "a hidden window stops it too";
    window.show();
    EXPECT_TRUE(indicator->IsAnimating());

    indicator->SetRunning(false);
    EXPECT_FALSE(indicator->IsAnimating());
    EXPECT_FALSE(indicator->IsRunning());
}

// Overlapping loads: the indicator stops when the last one ends, not the first; one that ends
// after its page (and indicator) went does nothing.
TEST(ActivityIndicatorTest, Busy_RunsUntilTheLastHoldEnds)
{
    QWidget window;
    auto *indicator = new platform::ActivityIndicator(&window);
    // Hidden at first, so the check after the first hold also shows that a hold makes the
    // indicator visible.
    indicator->hide();
    window.show();
    auto first = std::make_unique<platform::ActivityIndicator::Busy>(indicator);
    EXPECT_TRUE(indicator->IsAnimating());
    {
        // Ends with the block. The first hold is released inside it, so the two overlap and end in
        // the order they began.
        const platform::ActivityIndicator::Busy second(indicator);
        first.reset();
        EXPECT_TRUE(indicator->IsAnimating()) << "the second load still runs";
    }
    EXPECT_FALSE(indicator->IsRunning());
    // The last hold hides the indicator again as well as stopping it.
    EXPECT_TRUE(indicator->isHidden());

    auto late = std::make_unique<platform::ActivityIndicator::Busy>(indicator);
    delete indicator;
    // Ending a hold must cope with an indicator that was deleted while the hold was alive.
    late.reset();
}

TEST(ActivityIndicatorTest, PaintsItsArcInItsColour_OnlyWhileRunning)
{
    // Draws the widget into an image and counts the pixels of exactly this colour. Blended pixels
    // do not count, so the checks ask for more than 50 and not for an exact number.
    const auto countOf = [](platform::ActivityIndicator &indicator, const QColor &colour) {
        const QImage image = indicator.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    };
    platform::ActivityIndicator indicator;
    indicator.resize(60, 60);
    indicator.SetColor(Qt::blue);
    EXPECT_EQ(countOf(indicator, Qt::blue), 0) << "stopped, it shows nothing";

    // The indicator is not shown here, so painting depends on running alone, not on animating.
    indicator.SetRunning(true);
    EXPECT_GT(countOf(indicator, Qt::blue), 50);

    // Without a colour of its own it takes the palette's text colour.
    QPalette palette = indicator.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    indicator.setPalette(palette);
    // An invalid colour takes away the one set before; no blue may remain.
    indicator.SetColor(QColor());
    EXPECT_EQ(countOf(indicator, Qt::blue), 0);
    EXPECT_GT(countOf(indicator, Qt::red), 50);
}

TEST(EntryTest, TypingTurnsUpperCase_TextSetByCodeKeepsItsCase)
{
    platform::Entry entry;
    entry.setText(QStringLiteral("Mixed Case"));
    EXPECT_EQ(entry.text(), QStringLiteral("Mixed Case"));
    // Moves the cursor to the end without selecting, so that the typed text is appended and
    // replaces nothing.
    entry.end(false);
    QTest::keyClicks(&entry, QStringLiteral(" ab"));
    EXPECT_EQ(entry.text(), QStringLiteral("Mixed Case AB"));

    // Applies to what is typed from here on; the "AB" already in the entry keeps its case.
    entry.SetUpperCase(false);
    QTest::keyClicks(&entry, QStringLiteral("cd"));
    EXPECT_EQ(entry.text(), QStringLiteral("Mixed Case ABcd"));
}

TEST(PickerTest, FillingSelectsNothing_AndTheChoiceReadsBackAsItsClass)
{
    struct Item
    {
        QString Text;
        QString Code;
    };
    platform::Picker picker;
    QSignalSpy changes(&picker, &platform::Picker::SelectedIndexChanged);
    const QList<Item> items { { QStringLiteral("Choose"), QString() },
                              { QStringLiteral("North"), QStringLiteral("1") } };
    picker.SetItemsSource(items, [](const Item &item) { return item.Text; });
    // -1 means no choice. Filling must not pick the first item by itself, and since nothing was
    // chosen before, no signal comes.
    EXPECT_EQ(picker.SelectedIndex(), -1);
    EXPECT_FALSE(picker.SelectedAs<Item>().has_value());
    EXPECT_EQ(changes.count(), 0);

    picker.SetSelectedIndex(1);
    ASSERT_TRUE(picker.SelectedAs<Item>().has_value());
    EXPECT_EQ(picker.SelectedAs<Item>()->Code, QStringLiteral("1"));
    // Asking for another type than the items have gives nothing; the item is not converted.
    EXPECT_FALSE(picker.SelectedAs<QString>().has_value());

    // New items take the choice away, and say so.
    picker.SetItemsSource(items, [](const Item &item) { return item.Text; });
    EXPECT_EQ(picker.SelectedIndex(), -1);
    // One for choosing index 1 and one for losing that choice; the first fill added none.
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
