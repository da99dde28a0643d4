/*
 * Exercises the change-password page from its bare rule check up to a full save. One suite calls
 * the static rule check with no window. The other fixtures build on one that signs a clerk in,
 * opens the page in a window and drives it with simulated keys and clicks, then reads the alert,
 * the back office and the session's user table to see what a save did. Two fixtures derived from
 * it add keyboard-only use and a keychain. The user table, preferences and application name
 * outlive a single test, so the order of set-up and tear-down matters.
 */
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_request.h"
#include "platform/application.h"
#include "platform/preferences.h"
#include "platform/secure_storage.h"
#include "platform/window.h"
#include "session/change_password_page.h"
#include "session/cipher_helper.h"
#include "session/session_config.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/session_fixture.h"
#include "support/tab_order.h"
#include "support/wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>
#include <optional>

namespace {

namespace T = SessionTexts;
using namespace testing_support;

struct RuleCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    const char *current;
    const char *next;
    const char *expectedWords; // a few words of the alert, empty when every rule holds
};

class PasswordRuleTest : public ::testing::TestWithParam<RuleCase>
{
protected:
    void SetUp() override { UseDemoCipher(); }
};

// The rule check takes the typed passwords in plain text but the stored one encrypted, so the test
// first builds the stored value from Demo.2026 with the same pass phrase it hands over.
TEST_P(PasswordRuleTest, FirstBrokenRuleDecides)
{
    const RuleCase &c = GetParam();
    const QString stored = CipherHelper::Encrypt(QStringLiteral("Demo.2026"), DemoPassPhrase);
    const QString broken = ChangePasswordPage::BrokenRule(
        QString::fromUtf8(c.current), QString::fromUtf8(c.next), stored, DemoPassPhrase);
    // An empty expectation needs its own branch: every string contains the empty string, so the
    // check below would pass whatever rule was reported.
    if (*c.expectedWords == '\0') {
        EXPECT_TRUE(broken.isEmpty()) << broken.toStdString();
    } else {
        EXPECT_TRUE(broken.contains(QString::fromUtf8(c.expectedWords))) << broken.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PasswordRuleTest,
    ::testing::Values(
        RuleCase { "eight_characters_pass", "Demo.2026", "Abcdef.1", "" },
        RuleCase { "seven_characters_short", "Demo.2026", "Abcde.1", "at least 8" },
        RuleCase { "same_as_current", "Demo.2026", "Demo.2026", "current one" },
        // The current password is checked before anything about the new one.
        RuleCase { "wrong_current_first", "Demo.2025", "x", "current password is not right" },
        RuleCase { "no_required_character", "Demo.2026", "Abcdefgh1", "one of the characters" },
        RuleCase { "no_letters", "Demo.2026", "12345678.", "upper-case and a lower-case" },
        RuleCase { "upper_case_only", "Demo.2026", "ABCDEFG!", "upper-case and a lower-case" },
        RuleCase { "lower_case_only", "Demo.2026", "abcdefg#", "upper-case and a lower-case" },
        RuleCase { "non_ascii_letters", "Demo.2026", "Ärger.über", "" }),
    [](const ::testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

class ChangePasswordPageTest : public BackOfficeEngineTest
{
protected:
    void SetUp() override
    {
        BackOfficeEngineTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked about here before going on.
        if (IsSkipped()) {
            return;
        }
        UseDemoCipher();
        application = std::make_unique<platform::Application>();
        SignIn(QStringLiteral("clerk"), QStringLiteral("Clerk.2026"));
        // Page and window are plain pointers that this fixture never deletes; they are of use only
        // while the application and its window exist.
        page = new ChangePasswordPage;
        window = application->OpenWindow(page);
        ASSERT_TRUE(WaitUntil([this] { return page->IsLoaded(); }));
    }

    void TearDown() override
    {
        // The application goes first, while the signed-in user and the back office are still
        // there. TearDown also runs after a skipped SetUp; the pointer is then empty and reset
        // does nothing.
        application.reset();
        // The user context is one instance for the whole process, so its table is emptied to keep
        // this clerk out of the next test.
        UserContext::Instance().UserTable = {};
        BackOfficeEngineTest::TearDown();
    }

    // Asks the back office directly with a sign-in request of its own, going round the page and
    // the session's table. A password counts as accepted only when exactly one row comes back with
    // a password in it.
    static bool BackOfficeAccepts(const QString &password)
    {
        brenlow::BackOfficeRequest request;
        request.Parameters.Add(T::UserParam, QStringLiteral("clerk"))
            .Add(T::ScopeParam, QStringLiteral("HQ"))
            .Add(T::PasswordParam, CipherHelper::Encrypt(password, DemoPassPhrase));
        request.OperationName = T::SignInOperation;
        const brenlow::ResultTable result = request.Execute();
        return result.RowCount() == 1 && !result.Text(0, T::PasswordColumn).isEmpty();
    }

    // Types both passwords, saves, and gives the message of the alert that follows.
    QString Save(const QString &current, const QString &next)
    {
        // The entries keep their text after a save and keyClicks adds to what is there, so without
        // clearing a second call would type onto the first call's passwords.
        page->CurrentPasswordEntry->clear();
        page->NewPasswordEntry->clear();
        QTest::keyClicks(page->CurrentPasswordEntry, current);
        QTest::keyClicks(page->NewPasswordEntry, next);
        QTest::mouseClick(page->SaveButton, Qt::LeftButton);
        QDialog *alert = WaitForAlert();
        if (!alert) {
            // This text holds none of the words the tests look for, so a missing alert fails their
            // check and shows in no other way.
            return QStringLiteral("<no alert>");
        }
        // Read the message before the click, which dismisses the dialog.
        const QString message = DialogMessage(alert);
        ClickDialogButton(alert, T::AlertOkText);
        // A disabled button ignores clicks, so the page must be ready again before a test calls
        // Save a second time. The result of the wait is not looked at; the message is returned
        // either way.
        WaitUntil([this] { return VisibleAlert() == nullptr && page->SaveButton->isEnabled(); });
        return message;
    }

    std::unique_ptr<platform::Application> application;
    ChangePasswordPage *page = nullptr;
    platform::Window *window = nullptr;
};

TEST_P(ChangePasswordPageTest, WindowIsSquareAndTitled)
{
    EXPECT_EQ(window->Width(), 400);
    EXPECT_EQ(window->Height(), 400);
    EXPECT_FALSE(window->Title().isEmpty());
}

TEST_P(ChangePasswordPageTest, ChangeIsSavedAndSecondChangeChecksTheNewPassword)
{
    EXPECT_TRUE(
        Save(QStringLiteral("Clerk.2026"), QStringLiteral("Newer.2027")).contains(u"changed"));
    EXPECT_TRUE(BackOfficeAccepts(QStringLiteral("Newer.2027")));
    // Comparing with a fresh encryption works only while Encrypt gives the same output for the
    // same text and pass phrase. The other comparisons of stored passwords below rest on this too.
    EXPECT_EQ(UserContext::Instance().UserTable.Text(0, T::PasswordColumn),
              CipherHelper::Encrypt(QStringLiteral("Newer.2027"), DemoPassPhrase));

    // The old password no longer counts as the current one in this session.
    EXPECT_TRUE(
        Save(QStringLiteral("Clerk.2026"), QStringLiteral("Third.2028")).contains(u"not right"));
    EXPECT_TRUE(
        Save(QStringLiteral("Newer.2027"), QStringLiteral("Third.2028")).contains(u"changed"));
    EXPECT_TRUE(BackOfficeAccepts(QStringLiteral("Third.2028")));
    // Entries stay as they were.
    EXPECT_EQ(page->NewPasswordEntry->text(), QStringLiteral("Third.2028"));
}

TEST_P(ChangePasswordPageTest, BrokenRuleSendsNothing)
{
    // Short.1 has 7 characters, one too few. That nothing changed is judged by its effect: the old
    // password still signs in.
    EXPECT_TRUE(
        Save(QStringLiteral("Clerk.2026"), QStringLiteral("Short.1")).contains(u"at least 8"));
    EXPECT_TRUE(BackOfficeAccepts(QStringLiteral("Clerk.2026")));
}

TEST_P(ChangePasswordPageTest, RefusedChangeIsTold)
{
    // Someone else changed the password meanwhile: the back office refuses.
    BackOffice().RunSql(
        QStringLiteral("UPDATE bo_user SET password = 'elsewhere' WHERE user_code = 'U0002'"));
    // The session's table still holds Clerk.2026, so the page's own rules pass and the change gets
    // as far as the back office, whose row no longer matches.
    EXPECT_TRUE(Save(QStringLiteral("Clerk.2026"), QStringLiteral("Newer.2027"))
                    .contains(u"did not change"));
    // After a refusal the session must keep the old password, not take over the one that was
    // typed.
    EXPECT_EQ(UserContext::Instance().UserTable.Text(0, T::PasswordColumn),
              CipherHelper::Encrypt(QStringLiteral("Clerk.2026"), DemoPassPhrase));
}

TEST_P(ChangePasswordPageTest, UnreachableBackOfficeIsTold)
{
    // Done after SetUp, so sign-in and page loading have already used the working back office and
    // only the save meets the dead address. The timeout keeps an attempt that hangs to about two
    // seconds. The expected words differ from those for a refusal.
    brenlow::BackOfficeConnections::Configure(
        QStringLiteral("postgresql://nobody@127.0.0.1:1/none?connect_timeout=2"));
    EXPECT_TRUE(Save(QStringLiteral("Clerk.2026"), QStringLiteral("Newer.2027"))
                    .contains(u"could not be changed"));
}

BACKOFFICE_ENGINE_TEST_SUITE(ChangePasswordPageTest);

// The page as a keyboard user meets it; the embedded engine is enough.
class ChangePasswordKeyboardTest : public ChangePasswordPageTest
{
protected:
    void SetUp() override
    {
        ChangePasswordPageTest::SetUp();
        // A failed assertion in the base SetUp can leave the window unset or the page not loaded,
        // so the lines below must not run then.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Qt reports a focus widget only while one of the application's windows is active, and the
        // key helpers send to that widget.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Types into whatever has the focus, as a person does.
    static void TypeIntoFocus(const QString &text) { QTest::keyClicks(Focused(), text); }
    static void PressOnFocus(Qt::Key key) { QTest::keyClick(Focused(), key); }
    // With no focus anywhere, keys go to a hidden spare widget rather than to a null pointer, so a
    // lost focus turns up as a failed expectation.
    static QWidget *Focused()
    {
        static QWidget none;
        QWidget *focused = QApplication::focusWidget();
        return focused ? focused : &none;
    }
};
// Tests inherited from the base fixture are not repeated here; a suite runs only the tests
// declared under its own name.
INSTANTIATE_TEST_SUITE_P(Embedded, ChangePasswordKeyboardTest,
                         ::testing::Values(std::string("sqlite")), EngineCaseName);

TEST_P(ChangePasswordKeyboardTest, FocusStartsInTheCurrentPassword_TabFollowsTheStack)
{
    // Nothing has been clicked yet, so the page itself must have put the focus here.
    EXPECT_EQ(QApplication::focusWidget(), page->CurrentPasswordEntry);
    const TabOrder order = TabOrderOf(page);
    EXPECT_EQ(
        WidgetNames(order.chain),
        WidgetNames({ page->CurrentPasswordEntry, page->NewPasswordEntry, page->SaveButton }));
    // The order Tab follows must match the order in which the fields are seen, and no stop may be
    // one the user can't see.
    EXPECT_EQ(WidgetNames(order.chain), WidgetNames(order.visual));
    EXPECT_TRUE(InvisibleStops(order.chain, page).isEmpty());

    // Tab itself walks the chain, and comes round again.
    for (QWidget *expected : std::initializer_list<QWidget *> {
             page->NewPasswordEntry, page->SaveButton, page->CurrentPasswordEntry }) {
        PressOnFocus(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << WidgetNames({ Focused() }).join(QString()).toStdString();
    }
}

TEST_P(ChangePasswordKeyboardTest, ReturnGoesOnThenChanges_EscapeClosesTheWindow)
{
    TypeIntoFocus(QStringLiteral("Clerk.2026"));
    PressOnFocus(Qt::Key_Return);
    // Fatal on purpose: the next text goes to whichever widget has the focus, so going on from the
    // wrong one would make later results meaningless.
    ASSERT_EQ(QApplication::focusWidget(), page->NewPasswordEntry);
    EXPECT_EQ(VisibleAlert(), nullptr) << "Return in the first field only goes on";
    TypeIntoFocus(QStringLiteral("Newer.2027"));
    PressOnFocus(Qt::Key_Return);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(u"changed")) << DialogMessage(alert).toStdString();
    ClickDialogButton(alert, T::AlertOkText);
    ASSERT_TRUE(WaitUntil([this] { return !VisibleAlert() && page->SaveButton->isEnabled(); }));
    EXPECT_TRUE(BackOfficeAccepts(QStringLiteral("Newer.2027")));

    // Return on the focused button saves too: the same password now breaks a rule. Closing an
    // alert leaves no window active on the offscreen platform, as a desktop would.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Nothing is retyped: the first field was given Clerk.2026, but the session's password is now
    // Newer.2027, so the current password is the first thing to be wrong. The test asks only that
    // an alert appears, which shows that Return reached the button.
    page->SaveButton->setFocus(Qt::TabFocusReason);
    PressOnFocus(Qt::Key_Return);
    alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    ClickDialogButton(alert, T::AlertOkText);
    ASSERT_TRUE(WaitUntil([this] { return !VisibleAlert() && page->SaveButton->isEnabled(); }));

    // Becomes null by itself when the window is destroyed, which the plain pointer would not show.
    QPointer<platform::Window> open(window);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    page->CurrentPasswordEntry->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), page->CurrentPasswordEntry);
    PressOnFocus(Qt::Key_Escape);
    // Waits rather than checks at once, since the window may be destroyed only after the key press
    // has been handled.
    EXPECT_TRUE(WaitUntil([&] { return open.isNull(); }));
}

// Whether secure storage works here; asked once per process.
bool KeychainUsable(QString *reason)
{
    // Three states: no value means not asked yet, an empty string means it works, any other text
    // is the reason it does not. A probe that hangs costs its 30 seconds once, and later tests
    // skip straight away.
    static std::optional<QString> failure;
    if (!failure) {
        const auto probe = Start(platform::SecureStorage::GetAsync(QStringLiteral("probe")));
        failure = WaitUntil([&] { return probe.Done(); }, 30000) ? probe.ErrorText()
                                                                 : QStringLiteral("it hung");
    }
    *reason = *failure;
    return failure->isEmpty();
}

// With a keychain service of its own (named after the application) and remember-me on, as after
// a sign-in that remembered the clerk's password.
class ChangePasswordKeychainTest : public ChangePasswordPageTest
{
protected:
    void SetUp() override
    {
        // Saved before anything can skip, because TearDown puts the name back in every case.
        previousName = QCoreApplication::applicationName();
        // Must come before the probe and any other keychain call, as the service takes its name
        // from this. The random part keeps runs from meeting each other's entries.
        QCoreApplication::setApplicationName(QStringLiteral("backdesk-change-password-test-")
                                             + QUuid::createUuid().toString(QUuid::WithoutBraces));
        QString problem;
        if (!KeychainUsable(&problem)) {
            GTEST_SKIP() << "no usable keychain here (" << problem.toStdString()
                         << "); run inside dbus-run-session with gnome-keyring unlocked";
        }
        ChangePasswordPageTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        platform::Preferences::Set(T::RememberMePreference, true);
        // Stored encrypted, the form the test later compares with. Fatal, because with no old
        // entry the test could not show that it is kept or replaced.
        ASSERT_TRUE(Store(CipherHelper::Encrypt(QStringLiteral("Clerk.2026"), DemoPassPhrase)));
    }

    void TearDown() override
    {
        // After a skip nothing was stored, and touching an unusable keychain could cost another 30
        // seconds. The removal comes before the name is restored, since afterwards it would look
        // in another service.
        if (!IsSkipped()) {
            const auto remove = Start(platform::SecureStorage::Remove(T::RememberedPasswordKey));
            WaitUntil([&] { return remove.Done(); }, 30000);
        }
        ChangePasswordPageTest::TearDown();
        QCoreApplication::setApplicationName(previousName);
    }

    static bool Store(const QString &value)
    {
        const auto write =
            Start(platform::SecureStorage::SetAsync(T::RememberedPasswordKey, value));
        // The error is asked for only once the write is done; running out of time counts as
        // failure.
        return WaitUntil([&] { return write.Done(); }, 30000) && !write.Error();
    }

    static QString Remembered()
    {
        const auto read = Start(platform::SecureStorage::GetAsync(T::RememberedPasswordKey));
        if (!WaitUntil([&] { return read.Done(); }, 30000) || read.Error()) {
            // A timeout or an error gives a text that matches no expected password, so the
            // comparison fails and shows why.
            return QStringLiteral("<unreadable>");
        }
        return read.Value();
    }

    QString previousName;
};
INSTANTIATE_TEST_SUITE_P(Embedded, ChangePasswordKeychainTest,
                         ::testing::Values(std::string("sqlite")), EngineCaseName);

// The next start signs in with what the keychain holds: after a change that is the new password,
// as the back office now keeps it; a refused change leaves the old one.
TEST_P(ChangePasswordKeychainTest, ChangedPassword_IsTheOneRemembered)
{
    EXPECT_TRUE(
        Save(QStringLiteral("Clerk.2026"), QStringLiteral("Short.1")).contains(u"at least 8"));
    EXPECT_EQ(Remembered(), CipherHelper::Encrypt(QStringLiteral("Clerk.2026"), DemoPassPhrase));

    EXPECT_TRUE(
        Save(QStringLiteral("Clerk.2026"), QStringLiteral("Newer.2027")).contains(u"changed"));
    // Read as soon as Save returns, so the page must have finished writing to the keychain by the
    // time its button is enabled again.
    EXPECT_EQ(Remembered(), CipherHelper::Encrypt(QStringLiteral("Newer.2027"), DemoPassPhrase));
    // The keychain and the session must hold the very same encrypted text.
    EXPECT_EQ(Remembered(), UserContext::Instance().UserTable.Text(0, T::PasswordColumn));
}

} // namespace
