#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_request.h"
#include "platform/application.h"
#include "platform/window.h"
#include "session/change_password_page.h"
#include "session/cipher_helper.h"
#include "session/session_config.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/platform_dialogs.h"
#include "support/wait.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace T = SessionTexts;
using namespace testing_support;

const QString PassPhrase = QStringLiteral("Backdesk-Demo-2026!");

void UseDemoCipher()
{
    CipherHelper::SetInitializationVector("BackdeskDemoIV16");
    SessionConfig config;
    config.CipherPassPhrase = PassPhrase;
    SessionConfig::SetCurrent(config);
}

struct RuleCase
{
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

TEST_P(PasswordRuleTest, FirstBrokenRuleDecides)
{
    const RuleCase &c = GetParam();
    const QString stored = CipherHelper::Encrypt(QStringLiteral("Demo.2026"), PassPhrase);
    const QString broken = ChangePasswordPage::BrokenRule(
        QString::fromUtf8(c.current), QString::fromUtf8(c.next), stored, PassPhrase);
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
        if (IsSkipped()) {
            return;
        }
        UseDemoCipher();
        application = std::make_unique<platform::Application>();
        SignIn(QStringLiteral("clerk"), QStringLiteral("Clerk.2026"));
        page = new ChangePasswordPage;
        window = application->OpenWindow(page);
        ASSERT_TRUE(WaitUntil([this] { return page->IsLoaded(); }));
    }

    void TearDown() override
    {
        application.reset();
        UserContext::Instance().UserTable = {};
        BackOfficeEngineTest::TearDown();
    }

    static void SignIn(const QString &user, const QString &password)
    {
        brenlow::BackOfficeRequest request;
        request.Parameters.Add(T::UserParam, user)
            .Add(T::ScopeParam, QStringLiteral("HQ"))
            .Add(T::PasswordParam, CipherHelper::Encrypt(password, PassPhrase));
        request.OperationName = T::SignInOperation;
        UserContext::Instance().UserTable = request.Execute();
    }

    static bool BackOfficeAccepts(const QString &password)
    {
        brenlow::BackOfficeRequest request;
        request.Parameters.Add(T::UserParam, QStringLiteral("clerk"))
            .Add(T::ScopeParam, QStringLiteral("HQ"))
            .Add(T::PasswordParam, CipherHelper::Encrypt(password, PassPhrase));
        request.OperationName = T::SignInOperation;
        const brenlow::ResultTable result = request.Execute();
        return result.RowCount() == 1 && !result.Text(0, T::PasswordColumn).isEmpty();
    }

    // Types both passwords, saves, and gives the message of the alert that follows.
    QString Save(const QString &current, const QString &next)
    {
        page->CurrentPasswordEntry->clear();
        page->NewPasswordEntry->clear();
        QTest::keyClicks(page->CurrentPasswordEntry, current);
        QTest::keyClicks(page->NewPasswordEntry, next);
        QTest::mouseClick(page->SaveButton, Qt::LeftButton);
        QDialog *alert = WaitForAlert();
        if (!alert) {
            return QStringLiteral("<no alert>");
        }
        const QString message = DialogMessage(alert);
        ClickDialogButton(alert, T::AlertOkText);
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
    EXPECT_EQ(UserContext::Instance().UserTable.Text(0, T::PasswordColumn),
              CipherHelper::Encrypt(QStringLiteral("Newer.2027"), PassPhrase));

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
    EXPECT_TRUE(
        Save(QStringLiteral("Clerk.2026"), QStringLiteral("Short.1")).contains(u"at least 8"));
    EXPECT_TRUE(BackOfficeAccepts(QStringLiteral("Clerk.2026")));
}

TEST_P(ChangePasswordPageTest, RefusedChangeIsTold)
{
    // Someone else changed the password meanwhile: the back office refuses.
    BackOffice().RunSql(
        QStringLiteral("UPDATE bo_user SET password = 'elsewhere' WHERE user_code = 'U0002'"));
    EXPECT_TRUE(Save(QStringLiteral("Clerk.2026"), QStringLiteral("Newer.2027"))
                    .contains(u"did not change"));
    EXPECT_EQ(UserContext::Instance().UserTable.Text(0, T::PasswordColumn),
              CipherHelper::Encrypt(QStringLiteral("Clerk.2026"), PassPhrase));
}

TEST_P(ChangePasswordPageTest, UnreachableBackOfficeIsTold)
{
    brenlow::BackOfficeConnections::Configure(
        QStringLiteral("postgresql://nobody@127.0.0.1:1/none?connect_timeout=2"));
    EXPECT_TRUE(Save(QStringLiteral("Clerk.2026"), QStringLiteral("Newer.2027"))
                    .contains(u"could not be changed"));
}

BACKOFFICE_ENGINE_TEST_SUITE(ChangePasswordPageTest);

} // namespace
