/*
 * Checks how a record's long text becomes HTML with marked words, and how the page that shows it
 * loads, fails, closes and names its window. The formatting tests call static functions of the
 * page class and need no window or back office. The page tests share a fixture that signs in,
 * opens a titled base page and pushes the page over it modally. The record id and title are set
 * before the push, because showing the page starts its load. The tests then read the resulting
 * HTML once it is no longer empty.
 */
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "lookups/lookup_table_page.h"
#include "lookups/lookups_screens.h"
#include "lookups/lookups_texts.h"
#include "platform/activity_indicator.h"
#include "platform/application.h"
#include "platform/page.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "support/backoffice_fixture.h"
#include "support/hostile.h"
#include "support/platform_tasks.h"
#include "support/screenshot.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace T = LookupsTexts;
using namespace testing_support;

// One input and its expected HTML. The order of the words is part of the input, since each word is
// searched in the text that the words before it have already changed.
struct MarkCase
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and hold
    // just letters, digits and underscores, as GoogleTest requires.
    const char *Name;
    QString Text;
    QStringList Words;
    QString Expected;
};

class MarkWordsTest : public ::testing::TestWithParam<MarkCase>
{
};

TEST_P(MarkWordsTest, MarksEveryOccurrenceWordAfterWord)
{
    const MarkCase &c = GetParam();
    EXPECT_EQ(LookupTablePage::MarkWords(c.Text, c.Words), c.Expected);
}

// Initialised before main runs, so HighlightWords() has to work without an application object.
const QStringList Words = LookupTablePage::HighlightWords();

// In the nested case the first pass gives "<mark>proof of delivery</mark>", and the pass for
// "delivery" then marks inside it. With "cat" before "concatenate", the first pass leaves
// "con<mark>cat</mark>enate", which no longer holds the longer word in one piece.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkWordsTest,
    ::testing::Values(
        MarkCase { "repeats", QStringLiteral("urgent, then urgent again"), Words,
                   QStringLiteral("<mark>urgent</mark>, then <mark>urgent</mark> again") },
        // A later word inside an earlier one is marked again within the earlier marks.
        MarkCase { "later_word_inside_earlier", QStringLiteral("ask for proof of delivery"), Words,
                   QStringLiteral("ask for <mark>proof of <mark>delivery</mark></mark>") },
        // A later word that holds an earlier one is no longer found once that one is marked.
        MarkCase { "later_word_holding_earlier",
                   QStringLiteral("concatenate the cat"),
                   { QStringLiteral("cat"), QStringLiteral("concatenate") },
                   QStringLiteral("con<mark>cat</mark>enate the <mark>cat</mark>") },
        MarkCase { "word_inside_a_longer_word", QStringLiteral("instructions"), Words,
                   QStringLiteral("<mark>instruction</mark>s") },
        MarkCase { "case_counts", QStringLiteral("URGENT"), Words, QStringLiteral("URGENT") },
        MarkCase { "no_word", QStringLiteral("nothing to see"), Words,
                   QStringLiteral("nothing to see") }),
    [](const ::testing::TestParamInfo<MarkCase> &info) { return std::string(info.param.Name); });

// The HTML of an empty text serves as the wrapper, so the test depends on the wrapper's closing
// body tag but not on its styles or head.
TEST(LookupTableFormatTest, TextWithoutWordsOrLiteral_IsShownUnchangedInsideTheWrapper)
{
    const QString empty = LookupTablePage::FormatText(QString());
    const QString plain = LookupTablePage::FormatText(QStringLiteral("Nothing to see"));
    const int at = empty.indexOf(QStringLiteral("</body>"));
    // indexOf gives -1 when the tag is missing, and the split below would then mean nothing.
    ASSERT_GE(at, 0);
    EXPECT_EQ(plain, empty.left(at) + QStringLiteral("Nothing to see") + empty.mid(at));
}

// Each word is searched in text that already holds the marks of earlier words. A highlight word
// such as "mark" would match inside those tags and break them, so a new word has to pass this
// check.
TEST(LookupTableFormatTest, NoHighlightWordOccursInTheWrapperOrTheMarks)
{
    // Marking "x" with itself adds the opening and closing tags to the string under test.
    const QString wrapper = LookupTablePage::FormatText(QString())
        + LookupTablePage::MarkWords(QStringLiteral("x"), { QStringLiteral("x") });
    for (const QString &word : LookupTablePage::HighlightWords()) {
        // Stricter than the marking, which respects case: "URGENT" stays unmarked.
        EXPECT_FALSE(wrapper.contains(word, Qt::CaseInsensitive)) << word.toStdString();
    }
}

// The order matters: "<b>urgent</b>" first becomes "&lt;b&gt;urgent&lt;/b&gt;" and is marked after
// that. Marks set before the escaping would be escaped too and show up as text.
TEST(LookupTableFormatTest, MarkupInTheTextIsEscapedBeforeTheMarks_AndTheLiteralBreaksLines)
{
    const QString html = LookupTablePage::FormatText(
        QStringLiteral("<script>alert('x')</script> <b>urgent</b> & \"fragile\"")
        + T::LineSeparatorText + QStringLiteral("next line"));
    EXPECT_FALSE(html.contains(QStringLiteral("<script"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;<mark>urgent</mark>&lt;/b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&amp; &quot;<mark>fragile</mark>&quot;")));
    // The break arrives as a real tag, so the separator has to be replaced after the escaping.
    EXPECT_TRUE(html.contains(QStringLiteral("<br>next line")));
    EXPECT_FALSE(html.contains(T::LineSeparatorText));
}

// The page over a base page in a window, on the demo back office.
class LookupTablePageTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Returning from the base SetUp does not end this one, so a skip there has to be passed on
        // before the session is used.
        if (IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        base = new platform::Page;
        window = application->OpenWindow(base);
        window->SetTitle(QStringLiteral("Base title"));
    }

    // Opens the page as the client does and returns it with its text shown. The end of the push is
    // not the end of the load, hence two waits. A function that returns a value cannot use ASSERT,
    // so after a timeout the test goes on with the page as it is.
    LookupTablePage *Push(const QString &recordId, const QString &title)
    {
        auto *page = new LookupTablePage;
        page->RecordId = recordId;
        page->RecordTitle = title;
        auto push = Start(base->Navigation().PushModalAsync(page));
        EXPECT_TRUE(WaitUntil([&] { return push.Done(); }));
        EXPECT_TRUE(WaitUntil([page] { return !page->ShownHtml().isEmpty(); }));
        return page;
    }

    platform::Page *base = nullptr;
    // Clears itself when the window is deleted, which the closing test waits for.
    QPointer<platform::Window> window;
};

TEST_P(LookupTablePageTest, Loaded_ShowsTheMarkedTextAsPlainText_WithoutScripts)
{
    LookupTablePage *page = Push(T::SampleRecordId, T::SampleRecordTitle);
    EXPECT_EQ(window->Title(), T::LookupTableTitlePrefix + T::SampleRecordTitle);
    const QString html = page->ShownHtml();
    // What the page reports as shown has to be what the web view really holds.
    EXPECT_EQ(page->TextView->Html(), html);
    EXPECT_FALSE(page->TextView->ScriptsEnabled());
    EXPECT_TRUE(html.contains(QStringLiteral("<mark>signature</mark>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<mark>fragile</mark>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;side&lt;/b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("<br>")));
    EXPECT_EQ(page->BackButton->text(), T::BackButtonText);
}

TEST_P(LookupTablePageTest, RecordWithoutText_SaysSo)
{
    LookupTablePage *page = Push(QStringLiteral("2"), QStringLiteral("Order 100102"));
    // The page shows the message as HTML, so it is looked up in its escaped form.
    EXPECT_TRUE(page->ShownHtml().contains(T::NoLongTextMessage.toHtmlEscaped()));
}

TEST_P(LookupTablePageTest, FailedQuery_SaysWhat)
{
    // Has to come before the push, because the page runs this operation as soon as it is shown.
    // The helper's wait still ends, since the failure message is itself non-empty HTML.
    BackOffice().AddOperation(T::LongTextOperation, QStringLiteral("SELECT * FROM no_such_table"));
    LookupTablePage *page = Push(T::SampleRecordId, T::SampleRecordTitle);
    EXPECT_TRUE(page->ShownHtml().contains(QStringLiteral("could not give")))
        << page->ShownHtml().toStdString();
    EXPECT_FALSE(page->BusyIndicator->IsRunning());
}

// On a back office that answers after 2 s the page opens at once and its text comes from a
// worker while the busy indicator turns and the window answers.
TEST_P(LookupTablePageTest, Text_LoadsWhileTheWindowAnswers)
{
    BackOffice().SlowDown(T::LongTextOperation, 2);
    // Pushed by hand, because the helper would wait for the text and hide the state in between.
    auto *page = new LookupTablePage;
    page->RecordId = T::SampleRecordId;
    page->RecordTitle = T::SampleRecordTitle;
    // Created before the push, so that a stall while the page opens is measured as well.
    const StallWatchdog watchdog;
    QElapsedTimer clock;
    clock.start();
    auto push = Start(base->Navigation().PushModalAsync(page));
    ASSERT_TRUE(WaitUntil([&] { return push.Done(); }));
    EXPECT_LT(clock.elapsed(), 1000) << "the page waited for its text";
    EXPECT_TRUE(page->ShownHtml().isEmpty());
    // The load starts once the page is shown, which comes just after the push.
    EXPECT_TRUE(WaitUntil([page] { return page->BusyIndicator->IsAnimating(); }));
    TakeScreenshot(page->window(),
                   QStringLiteral("lookup_table_loading_") + QString::fromStdString(GetParam()));
    ASSERT_TRUE(WaitUntil([page] { return !page->ShownHtml().isEmpty(); }, 60000));
    // Without this lower bound a delay that had no effect would let the checks above pass for the
    // wrong reason.
    EXPECT_GE(clock.elapsed(), 1000) << "the back office was not slowed";
    EXPECT_LT(watchdog.Report(), StallWatchdog::BoundMs);
    EXPECT_FALSE(page->BusyIndicator->IsRunning());
    EXPECT_TRUE(page->BusyIndicator->isHidden());
    EXPECT_TRUE(page->ShownHtml().contains(QStringLiteral("<mark>signature</mark>")));
}

TEST_P(LookupTablePageTest, BackAndEscape_PopThePage_AndRestoreTheWindowTitle)
{
    QPointer<LookupTablePage> page = Push(T::SampleRecordId, T::SampleRecordTitle);
    QTest::mouseClick(page->BackButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return base->Navigation().ModalStack().isEmpty(); }));
    EXPECT_EQ(window->Title(), QStringLiteral("Base title"));

    // A second page is needed for the key, as the first one has been popped. Each pop has to undo
    // the title that its own push set.
    page = Push(T::SampleRecordId, T::SampleRecordTitle);
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return base->Navigation().ModalStack().isEmpty(); }));
    EXPECT_EQ(window->Title(), QStringLiteral("Base title"));
}

// The page goes with the window and never reaches back into it (the sanitizer build checks it).
TEST_P(LookupTablePageTest, ClosingTheWindowOverThePage_DeletesBoth)
{
    QPointer<LookupTablePage> page = Push(T::SampleRecordId, T::SampleRecordTitle);
    window->close();
    EXPECT_TRUE(WaitUntil([&] { return window.isNull() && page.isNull(); }));
}

TEST_P(LookupTablePageTest, SampleScreenIsRegistered_WithTheDemoRecord)
{
    RegisterLookupsScreens();
    const home::Screen *screen =
        home::ScreenRegistry::Instance().Find(ScreenNames::LookupTableSample);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->factory);
    // No arguments are passed, so the factory itself has to supply the sample record. The widget
    // has no parent here and is freed by the pointer.
    std::unique_ptr<QWidget> widget(screen->factory({}));
    auto *page = qobject_cast<LookupTablePage *>(widget.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->RecordId, T::SampleRecordId);
}

// GoogleTest runs TEST_P bodies just for suites that are instantiated. The parameter also ends up
// in the screenshot's name, which keeps the pictures of different runs apart.
BACKOFFICE_ENGINE_TEST_SUITE(LookupTablePageTest);

} // namespace
