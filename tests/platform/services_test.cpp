/*
 * Checks the platform services one by one: delays, the main thread, the clipboard, the launcher,
 * the file pickers and the fonts. Calls that return a task are started first, and the event loop
 * is turned until they are done; only then is the value or error read. The picker tests act on the
 * open dialog between those two steps, as the task ends only when the dialog does. The launcher
 * test puts a process-wide handler in place and takes it off again.
 */
#include "ui_fixture.h"

#include "platform/clipboard.h"
#include "platform/delay.h"
#include "platform/file_picker.h"
#include "platform/fonts.h"
#include "platform/launcher.h"
#include "platform/main_thread.h"
#include "platform/page.h"
#include "platform/window.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/scoped_globals.h"
#include "support/wait.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QThread>

#include <stdexcept>
#include <thread>

using namespace testing_support;

namespace {

TEST(DelayTest, HonoursTheTimeScale)
{
    {
        // An hour at 1/10,000 is 360 ms; unscaled, it would outlast any bound a test waits.
        TimeScaleGuard scale(0.0001);
        const auto shortened = Start(platform::Delay(3600 * 1000));
        ASSERT_TRUE(WaitUntil([&] { return shortened.Done(); })) << "the delay was not scaled";
    }
    {
        TimeScaleGuard scale(1.0);
        QElapsedTimer clock;
        clock.start();
        const auto full = Start(platform::Delay(60));
        ASSERT_TRUE(WaitUntil([&] { return full.Done(); }));
        // Ten below the 60 asked for, as a timer may fire slightly early.
        EXPECT_GE(clock.elapsed(), 50);
    }
}

TEST(MainThreadTest, BeginInvoke_RunsOnTheMainThread_AtOnceWhenAlreadyThere)
{
    bool ranInline = false;
    platform::MainThread::BeginInvokeOnMainThread([&] { ranInline = true; });
    // No turn of the event loop lies between the call and this check, so the function must have
    // run inside the call.
    EXPECT_TRUE(ranInline);

    QThread *ranOn = nullptr;
    std::thread worker([&] {
        EXPECT_FALSE(platform::MainThread::IsMainThread());
        // The worker only hands the function over. `ranOn` is written and read on the main thread,
        // so it needs no lock.
        platform::MainThread::BeginInvokeOnMainThread([&] { ranOn = QThread::currentThread(); });
    });
    // Blocks the main thread without turning its event loop. It returns only because the worker
    // does not wait for its function to run; a waiting call would lock both threads.
    worker.join();
    ASSERT_TRUE(WaitUntil([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(MainThreadTest, InvokeAsync_GivesTheResultOrRethrows)
{
    const auto value =
        Start(platform::MainThread::InvokeOnMainThreadAsync([] { return QStringLiteral("v"); }));
    // The exception is not thrown here: the task keeps it, and ErrorText() gives its message once
    // the task is done.
    const auto failure = Start(platform::MainThread::InvokeOnMainThreadAsync(
        []() -> int { throw std::runtime_error("no main thread work"); }));

    ASSERT_TRUE(WaitUntil([&] { return value.Done() && failure.Done(); }));
    EXPECT_EQ(value.Value(), QStringLiteral("v"));
    EXPECT_EQ(failure.ErrorText(), QStringLiteral("no main thread work"));
}

TEST(ClipboardTest, TextRoundTrip)
{
    const auto set = Start(platform::Clipboard::SetTextAsync(QStringLiteral("Ref 1042 / paid")));
    // Reading starts only after the write has finished, so the order of the two tasks cannot
    // matter.
    ASSERT_TRUE(WaitUntil([&] { return set.Done(); }));
    const auto get = Start(platform::Clipboard::GetTextAsync());
    ASSERT_TRUE(WaitUntil([&] { return get.Done(); }));

    EXPECT_TRUE(platform::Clipboard::HasText());
    EXPECT_EQ(get.Value(), QStringLiteral("Ref 1042 / paid"));
}

// QDesktopServices calls a handler slot by its name, so this class needs the meta-object, which is
// why the moc file is included at the end.
class UrlSink : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void Open(const QUrl &url) { opened.append(url); }
};

TEST(LauncherTest, OpensAbsoluteAddresses_RefusesRelativeOnes)
{
    UrlSink sink;
    // Stands in for the browser so that nothing is launched.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "Open");
    const auto opened =
        Start(platform::Launcher::OpenAsync(QUrl(QStringLiteral("https://x.test/a"))));
    // A refusal ends the task normally with false, not with an error.
    const auto relative = Start(platform::Launcher::OpenAsync(QUrl(QStringLiteral("/a/b"))));
    const auto invalid = Start(platform::Launcher::OpenAsync(QUrl()));

    ASSERT_TRUE(WaitUntil([&] { return opened.Done() && relative.Done() && invalid.Done(); }));
    // The handler is global to the process, and the sink it points to lives only in this test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_TRUE(opened.Value());
    // Exactly one address may have arrived; the relative and the empty one must not reach the
    // handler.
    EXPECT_EQ(sink.opened, QList<QUrl>({ QUrl(QStringLiteral("https://x.test/a")) }));
    EXPECT_FALSE(relative.Value());
    EXPECT_FALSE(invalid.Value());
}

class FilePickerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The pickers make their dialog a child of the main window, so a page is set up first.
        application->SetMainPage(new platform::Page);
        for (const char *name : { "a.xml", "b.xml" }) {
            const QString path = folder.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(testing_support::WriteFile(path, {}));
            files.append(path);
        }
    }

    QTemporaryDir folder;
    // Filled in alphabetical order, which the test for several files relies on when it compares a
    // sorted list with this one.
    QStringList files;
};

TEST_F(FilePickerTest, PickAsync_GivesTheChosenFile_OrNothingOnCancel)
{
    const auto picked = Start(platform::FilePicker::PickAsync(
        QStringLiteral("Import"), { QStringLiteral("XML files (*.xml)") }));
    QFileDialog *dialog = WaitForFilePicker();
    ASSERT_NE(dialog, nullptr);
    // The dialog blocks its own window only, and belongs to it.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), application->MainWindow());
    AcceptFilePicker(dialog, { files[0] });
    ASSERT_TRUE(WaitUntil([&] { return picked.Done(); }));
    EXPECT_EQ(picked.Value(), files[0]);

    const auto cancelled = Start(platform::FilePicker::PickAsync(QStringLiteral("Import")));
    dialog = WaitForFilePicker();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    ASSERT_TRUE(WaitUntil([&] { return cancelled.Done(); }));
    // Cancelling is a normal result without a value, told apart from a chosen path by nullopt.
    EXPECT_EQ(cancelled.Value(), std::nullopt);
}

TEST_F(FilePickerTest, PickMultipleAsync_GivesEveryChosenFile_OrNoneWhenTheWindowCloses)
{
    const auto picked = Start(platform::FilePicker::PickMultipleAsync(QStringLiteral("Import")));
    QFileDialog *dialog = WaitForFilePicker();
    ASSERT_NE(dialog, nullptr);
    AcceptFilePicker(dialog, files);
    ASSERT_TRUE(WaitUntil([&] { return picked.Done(); }));
    QStringList chosen = picked.Value();
    // The order in which the dialog gives the files is not part of the check.
    chosen.sort();
    EXPECT_EQ(chosen, files);

    const auto abandoned = Start(platform::FilePicker::PickMultipleAsync(QStringLiteral("Import")));
    ASSERT_NE(WaitForFilePicker(), nullptr);
    // Closes the window under the open dialog. The task must still end, here with an empty list,
    // or its awaiting code would hang.
    application->CloseWindow(application->MainWindow());
    ASSERT_TRUE(WaitUntil([&] { return abandoned.Done(); }));
    EXPECT_TRUE(abandoned.Value().isEmpty());
}

TEST(FontsTest, RegisteredFontFile_GivesItsFamilyUnderTheAlias)
{
    QDirIterator found(QStringLiteral("/usr/share/fonts"), { QStringLiteral("*.ttf") }, QDir::Files,
                       QDirIterator::Subdirectories);
    // Which fonts are installed depends on the machine, so the test takes the first one found and
    // compares with the family it reports, never with a fixed name.
    if (!found.hasNext()) {
        GTEST_SKIP() << "no TrueType font under /usr/share/fonts to register";
    }
    const QString file = found.next();

    const QString family = platform::Fonts::Register(QStringLiteral("TestFont"), file);

    EXPECT_FALSE(family.isEmpty());
    EXPECT_EQ(platform::Fonts::Family(QStringLiteral("TestFont")), family);
    EXPECT_TRUE(QFontDatabase::families().contains(family));
}

TEST(FontsTest, UnloadableFileOrUnknownAlias_ThrowsAClearError)
{
    QTemporaryDir folder;
    const QString bogus = folder.filePath(QStringLiteral("broken.ttf"));
    ASSERT_TRUE(testing_support::WriteFile(bogus, "not a font"));

    // Caught by hand and not with EXPECT_THROW, because the message must name the file.
    try {
        platform::Fonts::Register(QStringLiteral("Broken"), bogus);
        FAIL() << "no error";
    } catch (const platform::FontError &error) {
        EXPECT_TRUE(error.Message().contains(bogus)) << error.what();
    }
    // A failed registration must not leave its alias behind.
    EXPECT_FALSE(platform::Fonts::Contains(QStringLiteral("Broken")));
    EXPECT_THROW(platform::Fonts::Family(QStringLiteral("NeverRegistered")), platform::FontError);
}

} // namespace

#include "services_test.moc"
