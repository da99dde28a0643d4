#include "ui_fixture.h"

#include "platform/page.h"
#include "platform/unsaved_work.h"
#include "platform/window.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdlib>
#include <optional>

using namespace testing_support;

namespace {

// Adds nothing to UiTest except a suite name of its own for these tests.
class ApplicationTest : public UiTest
{
};

// A hosted view with one entry whose user edits it watches.
class EditingView : public platform::ContentView
{
public:
    EditingView()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(entry);
        edits = new platform::EditWatcher(this);
    }
    bool HasUnsavedEdits() const override { return edits->HasEdits(); }

    QLineEdit *entry = new QLineEdit;
    platform::EditWatcher *edits = nullptr;
};

// A window waits for a write of any of its pages (here one pushed over the page) and then lets
// the page ask about a hosted view's edits; a second close meanwhile shares the first one's
// outcome. What code writes into a control is no edit of the user's.
TEST_F(ApplicationTest, Close_WaitsForAWriteThenAsksAboutEditsAndSharesItsOutcome)
{
    auto *page = new platform::Page;
    auto *view = new EditingView;
    (new QVBoxLayout(page))->addWidget(view);
    platform::Window *window = application->OpenWindow(page);
    QPointer<platform::Window> closing = window;
    view->entry->setText(QStringLiteral("set by code"));
    EXPECT_FALSE(view->HasUnsavedEdits());
    QTest::keyClicks(view->entry, QStringLiteral("typed"));
    EXPECT_TRUE(view->HasUnsavedEdits());

    auto *pushed = new platform::Page;
    window->PushModal(pushed);
    std::optional<platform::WriteInProgress> write(std::in_place, pushed);

    const auto first = Start(window->CloseAsync());
    const auto second = Start(window->CloseAsync());
    EXPECT_TRUE(window->IsClosing());
    EXPECT_TRUE(VisibleDialogs().isEmpty()) << "asked while the write still ran";
    write.reset();

    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(DialogMessage(question), platform::kUnsavedEditsMessage);
    ClickDialogButton(question, platform::kUnsavedEditsKeep);
    ASSERT_TRUE(WaitUntil([&] { return first.Done() && second.Done(); }));
    EXPECT_FALSE(first.Value());
    EXPECT_FALSE(second.Value());
    EXPECT_TRUE(closing);

    view->edits->MarkClean();
    EXPECT_TRUE(window->close()) << "nothing to wait for or ask: the close goes through at once";
    EXPECT_TRUE(WaitUntil([&] { return closing.isNull(); }));
}

TEST_F(ApplicationTest, SetMainPage_ShowsItThenReplacesItAndDeletesTheOldPageLater)
{
    auto *shell = new platform::Page;
    application->SetMainPage(shell);

    platform::Window *main = application->MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(application->MainPage(), shell);
    EXPECT_EQ(main->Page(), shell);
    EXPECT_EQ(application->Windows(), QList<platform::Window *>({ main }));

    QPointer<platform::Page> oldPage = shell;
    auto *home = new platform::Page;
    application->SetMainPage(home);

    EXPECT_EQ(application->MainWindow(), main) << "the content is replaced, not the window";
    EXPECT_EQ(application->MainPage(), home);
    EXPECT_TRUE(home->isVisible());
    // The old page must outlive the call that replaced it; the assertion stops the test here if it
    // did not, since the next line dereferences it.
    ASSERT_TRUE(oldPage);
    EXPECT_FALSE(oldPage->isVisible()) << "the old page is hidden at once";
    EXPECT_TRUE(WaitUntil([&] { return oldPage.isNull(); })) << "and deleted later";
    // The first SetMainPage counts as well: `shell` and `home` make 2.
    EXPECT_EQ(application->MainPageReplacements(), 2);
}

TEST_F(ApplicationTest, OpenWindow_ListsMainWindowFirst_AndCloseWindowSignalsOnceAndForgetsIt)
{
    application->SetMainPage(new platform::Page);
    auto *page = new platform::Page;
    platform::Window *first = application->OpenWindow(page);
    platform::Window *second = application->OpenWindow(new platform::Page);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Page(), page);
    EXPECT_EQ(application->Windows(),
              QList<platform::Window *>({ application->MainWindow(), first, second }));

    QSignalSpy closing(first, &platform::Window::Closing);
    QSignalSpy destroying(first, &platform::Window::Destroying);
    QPointer<platform::Window> closed = first;
    QPointer<platform::Page> closedPage = page;
    application->CloseWindow(first);

    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(destroying.count(), 1);
    EXPECT_EQ(application->Windows(),
              QList<platform::Window *>({ application->MainWindow(), second }));
    EXPECT_TRUE(WaitUntil([&] { return closed.isNull() && closedPage.isNull(); }))
        << "a closed window deletes itself and its page";
    // By now the destructor has run, so a second signal raised from it would make this count 2.
    EXPECT_EQ(destroying.count(), 1) << "Destroying is not raised again on deletion";
}

TEST_F(ApplicationTest, WindowDeletedWithoutClosing_RaisesDestroyingOnce)
{
    platform::Window *window = application->OpenWindow(new platform::Page);
    QSignalSpy closing(window, &platform::Window::Closing);
    QSignalSpy destroying(window, &platform::Window::Destroying);

    // Skips the close path altogether: Closing must stay silent, while Destroying still has to be
    // raised from the destruction itself. No main page was set, so this was the one window in the
    // list.
    delete window;

    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(destroying.count(), 1);
    EXPECT_TRUE(application->Windows().isEmpty());
}

// A date box, a spin box or a picker that the wheel passes over leaves the wheel to the form
// that holds it (Qt then hands an event nobody accepted on to the parents, the scroll area among
// them), and takes the wheel once it has the focus.
TEST_F(ApplicationTest, WheelOverAControlWithoutTheFocus_LeavesItsValueAlone)
{
    auto *page = new platform::Page;
    auto *date = new QDateEdit(QDate(2026, 3, 9), page);
    auto *number = new QSpinBox(page);
    auto *other = new QLineEdit(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(date);
    layout->addWidget(number);
    layout->addWidget(other);
    platform::Window *window = application->OpenWindow(page);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    other->setFocus();
    const auto wheel = [](QWidget *target) {
        QWheelEvent event(QPointF(5, 5), QPointF(target->mapToGlobal(QPoint(5, 5))), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
        return event.isAccepted();
    };

    EXPECT_EQ(date->focusPolicy(), Qt::StrongFocus) << "the wheel would give it the focus";
    EXPECT_FALSE(wheel(date));
    EXPECT_FALSE(wheel(number));
    EXPECT_EQ(date->date(), QDate(2026, 3, 9));
    EXPECT_EQ(number->value(), 0);

    date->setFocus();
    ASSERT_TRUE(date->hasFocus());
    EXPECT_TRUE(wheel(date));
    EXPECT_NE(date->date(), QDate(2026, 3, 9));
}

TEST_F(ApplicationTest, ClosingTheMainWindow_LetsTheApplicationReactAndThenForgetsIt)
{
    application->SetMainPage(new platform::Page);
    platform::Window *other = application->OpenWindow(new platform::Page);
    // What the home page does when its window closes: close every window and quit, from
    // inside the main window's own close.
    QObject::connect(application->MainWindow(), &platform::Window::Closing, application.get(),
                     [this] { application->Quit(); });
    QPointer<platform::Window> otherWindow = other;

    // Closing is raised inside this call and its handler runs Quit, so the main window is asked to
    // close again while it is still closing. The list must be empty and the main window forgotten
    // when the outer call returns.
    application->MainWindow()->close();

    EXPECT_EQ(application->MainWindow(), nullptr);
    EXPECT_EQ(application->MainPage(), nullptr);
    EXPECT_TRUE(application->Windows().isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return otherWindow.isNull(); }));
}

TEST_F(ApplicationTest, Quit_ClosesEveryWindow)
{
    application->SetMainPage(new platform::Page);
    QSignalSpy mainDestroying(application->MainWindow(), &platform::Window::Destroying);
    platform::Window *other = application->OpenWindow(new platform::Page);
    QSignalSpy otherDestroying(other, &platform::Window::Destroying);

    application->Quit();

    // No event loop runs between Quit and these checks, so both signals must be raised within
    // Quit.
    EXPECT_EQ(mainDestroying.count(), 1);
    EXPECT_EQ(otherDestroying.count(), 1);
    EXPECT_TRUE(application->Windows().isEmpty());
}

TEST_F(ApplicationTest, Window_TitleAndResize_ReachThePage)
{
    auto *page = new platform::Page;
    platform::Window *window = application->OpenWindow(page);
    QSignalSpy sizeChanged(window, &platform::Window::SizeChanged);

    window->SetTitle(QStringLiteral("Live data"));
    window->Resize(640, 480);

    EXPECT_EQ(window->Title(), QStringLiteral("Live data"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Live data"));
    // The new size may arrive only with later events. The page's geometry is compared after that,
    // as it would prove nothing against the old size.
    ASSERT_TRUE(WaitUntil([&] { return window->Width() == 640 && window->Height() == 480; }));
    EXPECT_EQ(page->geometry(), window->rect());
    // A resize may be reported in several steps, so the exact number is left open.
    EXPECT_GE(sizeChanged.count(), 1);
}

// A page that asks its window for a size of its own.
class SizedPage : public platform::Page
{
public:
    explicit SizedPage(QSize wanted)
        : wanted(wanted)
    {
    }
    QSize PreferredWindowSize() const override { return wanted; }

    QSize wanted;
};

// The frame of `window` as the window system draws it lies in its screen's free area.
bool WholeOnScreen(const platform::Window *window)
{
    return window->screen()->availableGeometry().contains(window->frameGeometry());
}

TEST_F(ApplicationTest, Windows_OpenWholeOnTheScreenAndStayWholeWhenTheirPageAsksForMore)
{
    application->SetMainPage(new platform::Page);
    const QRect available = application->MainWindow()->screen()->availableGeometry();

    // The size every window opens at, in the middle of the screen.
    platform::Window *plain = application->OpenWindow(new platform::Page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plain));
    EXPECT_TRUE(WholeOnScreen(plain));
    EXPECT_LE(std::abs(plain->frameGeometry().center().x() - available.center().x()), 1);

    // A page that asks for its own size gets it; one that asks for more than the screen holds
    // gets what the screen holds.
    platform::Window *small = application->OpenWindow(new SizedPage(QSize(400, 300)));
    EXPECT_EQ(small->size(), QSize(400, 300));
    platform::Window *huge = application->OpenWindow(new SizedPage(QSize(5000, 4000)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(huge));
    EXPECT_TRUE(WholeOnScreen(huge));
    EXPECT_LT(huge->width(), 5000);

    // Asked for more while it is shown, it moves as far as it must and grows no further than the
    // screen.
    small->move(available.right() - small->frameGeometry().width(), available.top());
    small->Resize(900, 5000);
    ASSERT_TRUE(WaitUntil([small] { return small->width() == 900; }));
    EXPECT_TRUE(WaitUntil([small] { return WholeOnScreen(small); }));
    EXPECT_LT(small->height(), 5000);
}

} // namespace
