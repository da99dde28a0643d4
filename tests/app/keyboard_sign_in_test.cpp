#include "app/app.h"
#include "app/app_builder.h"
#include "app/app_shell.h"
#include "app/login_page.h"
#include "home/home_page.h"
#include "home/screen_names.h"
#include "platform/application.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/platform_dialogs.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>
#include <memory>

namespace {

namespace S = SessionTexts;
using namespace testing_support;

// The client as it starts, on a fresh back office, driven only from the keyboard: every key goes
// to whatever has the focus, as a person's keys do.
class KeyboardSignInTest : public SessionTest<std::string>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // A keychain service of this test's own, should one run here.
        previousName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("backdesk-keyboard-test-")
                                             + QUuid::createUuid().toString(QUuid::WithoutBraces));
    }

    void TearDown() override
    {
        app.reset();
        SessionTest::TearDown();
        if (!previousName.isEmpty()) {
            QCoreApplication::setApplicationName(previousName);
        }
        qApp->setStyleSheet(QString());
    }

    static QWidget *Focused()
    {
        static QWidget none;
        QWidget *focused = QApplication::focusWidget();
        return focused ? focused : &none;
    }
    static void Type(const QString &text) { QTest::keyClicks(Focused(), text); }
    static void Press(Qt::Key key) { QTest::keyClick(Focused(), key); }

    std::unique_ptr<App> app;
    QString previousName;
};
BACKOFFICE_ENGINE_TEST_SUITE(KeyboardSignInTest);

TEST_P(KeyboardSignInTest, TypingRightAfterStart_SignsInAndShowsTheHomePage)
{
    app = AppBuilder::CreateApp();
    platform::Window *window = application->MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // A person starts typing once the sign-in page shows: the shell's content, once loaded.
    auto *shell = qobject_cast<AppShell *>(application->MainPage());
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(WaitUntil([shell] {
        return shell->CurrentContent() && shell->CurrentContent()->IsLoaded()
            && shell->CurrentContent()->isVisible();
    }));

    Type(QStringLiteral("demo"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("Demo.2026"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("HQ"));
    Press(Qt::Key_Return);

    ASSERT_TRUE(WaitUntil(
        [this] { return qobject_cast<HomePage *>(application->MainPage()) != nullptr; }, 10000));
    EXPECT_EQ(UserContext::Instance().UserTable.Text(0, S::UserCodeColumn),
              QStringLiteral("U0001"));
}

TEST_P(KeyboardSignInTest, AutoOpen_OpensTheWorkspaceWindowAndTheRefreshingBoardOnce)
{
    app = AppBuilder::CreateApp();
    ASSERT_TRUE(QTest::qWaitForWindowActive(application->MainWindow()));
    auto *shell = qobject_cast<AppShell *>(application->MainPage());
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(WaitUntil([shell] {
        return qobject_cast<LoginPage *>(shell->CurrentContent()) != nullptr
            && shell->CurrentContent()->IsLoaded() && shell->CurrentContent()->isVisible();
    }));
    auto *login = qobject_cast<LoginPage *>(shell->CurrentContent());
    Type(QStringLiteral("demo"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("Demo.2026"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("HQ"));
    // On to the switch beside the office, turned on with Space; Return there signs in.
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), login->AutoOpenSwitch);
    Press(Qt::Key_Space);
    ASSERT_TRUE(login->AutoOpenSwitch->isToggled());
    Press(Qt::Key_Return);

    const auto workspaces = [this] {
        int count = 0;
        for (platform::Window *window : application->Windows()) {
            if (window->Page() && window->Page()->objectName() == ScreenNames::Workspace) {
                ++count;
            }
        }
        return count;
    };
    ASSERT_TRUE(WaitUntil([&] { return workspaces() == 1; }, 15000));
    auto *home = qobject_cast<HomePage *>(application->MainPage());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(WaitUntil([home] { return !home->FirstLoadPending; }, 15000));
    // The refreshing board after the workspace, in a tab of the home page.
    const auto boards = [home] {
        return home->findChildren<QWidget *>(ScreenNames::RefreshingBoard).size();
    };
    ASSERT_TRUE(WaitUntil([&] { return boards() == 1; }));
    EXPECT_EQ(home->CurrentView()->objectName(), ScreenNames::RefreshingBoard);
    EXPECT_EQ(VisibleAlert(), nullptr);
    // A later load reads the home table again after the step that opens the start screens, so
    // once the table is back that step has passed.
    UserContext::Instance().HomeTable = {};
    Q_EMIT home->Loaded();
    ASSERT_TRUE(WaitUntil([] { return UserContext::Instance().HomeTable.ColumnCount() > 0; }));
    EXPECT_EQ(workspaces(), 1) << "a later load opens no second workspace";
    EXPECT_EQ(boards(), 1) << "nor a second board";
}

} // namespace
