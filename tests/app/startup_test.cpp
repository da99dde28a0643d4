#include "app/app.h"
#include "app/app_builder.h"
#include "app/app_shell.h"
#include "app/app_texts.h"
#include "app/back_office_setup.h"
#include "app/login_page.h"
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_request.h"
#include "platform/application.h"
#include "platform/deployment.h"
#include "platform/fonts.h"
#include "platform/window.h"
#include "session/session_texts.h"
#include "support/files.h"
#include "support/wait.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testing_support::WaitUntil;

TEST(StartupTest, ShellShowsSignInPageWithoutDrawer)
{
    platform::Application application;
    const auto app = AppBuilder::CreateApp();

    auto *shell = qobject_cast<AppShell *>(application.MainPage());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(application.MainPageReplacements(), 1);
    EXPECT_EQ(shell->Title(), AppTexts::ShellTitle);
    ASSERT_TRUE(WaitUntil([&] { return shell->CurrentContent() != nullptr; }));
    auto *login = qobject_cast<LoginPage *>(shell->CurrentContent());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return login->isVisible(); }));
    EXPECT_EQ(application.Windows().size(), 1);
}

TEST(StartupTest, FontsAreRegisteredUnderTheirAliases)
{
    platform::Application application;
    const auto app = AppBuilder::CreateApp();
    const QString primary = platform::Fonts::Family(SessionTexts::PrimaryFont);
    const QString secondary = platform::Fonts::Family(SessionTexts::SecondaryFont);
    EXPECT_EQ(primary, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(secondary, QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(QFontDatabase::families().contains(primary));
}

class BackOfficeSetupTest : public ::testing::Test
{
protected:
    void TearDown() override { brenlow::BackOfficeConnections::Reset(); }

    platform::Deployment DeploymentWith(const QByteArray &ini)
    {
        return testing_support::WriteDeployment(folder.path(), ini);
    }

    QTemporaryDir folder;
};

TEST_F(BackOfficeSetupTest, NamedSqliteBackOfficeIsUsed)
{
    const QString dbPath = folder.filePath(QStringLiteral("office.sqlite"));
    brenlow::EnsureEmbeddedBackOffice(dbPath);
    BackOfficeSetup::Configure(
        DeploymentWith("[BackOffice]\nUrl=sqlite://" + dbPath.toUtf8() + "\n"));

    brenlow::BackOfficeRequest request;
    request.OperationName = QStringLiteral("ping");
    EXPECT_EQ(request.Execute().RowCount(), 1);
    EXPECT_TRUE(
        brenlow::BackOfficeConnections::Location(brenlow::BackOfficeConnections::Role::Primary)
            .contains(dbPath));
}

TEST_F(BackOfficeSetupTest, MalformedAddressNamesKeyAndFile)
{
    const platform::Deployment deployment =
        DeploymentWith("[BackOffice]\nUrl=mysql://somewhere/db\n");
    try {
        BackOfficeSetup::Configure(deployment);
        FAIL() << "a malformed address was accepted";
    } catch (const platform::DeploymentError &error) {
        const QString text = error.Message();
        EXPECT_TRUE(text.contains(QStringLiteral("BackOffice/Url"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("deployment.ini"))) << text.toStdString();
    }
    EXPECT_FALSE(brenlow::BackOfficeConnections::IsConfigured());
}

TEST_F(BackOfficeSetupTest, NoAddressCreatesEmbeddedBackOffice)
{
    const QString path = BackOfficeSetup::EmbeddedBackOfficePath();
    QFile::remove(path);
    BackOfficeSetup::Configure(DeploymentWith("; nothing configured\n"));
    EXPECT_TRUE(QFileInfo::exists(path));
    brenlow::BackOfficeRequest request;
    request.OperationName = QStringLiteral("ping");
    EXPECT_EQ(request.Execute().RowCount(), 1);
    QFile::remove(path);
}

} // namespace
