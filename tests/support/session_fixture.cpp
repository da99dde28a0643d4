/*
 * Sets up and clears the process-wide state that a test session runs on, and signs a user in on
 * top of it. StartSession points the settings, preferences, connection and session configuration
 * at one folder and a new back office; StopSession undoes this. SignIn belongs between the two,
 * since it enciphers with the vector that StartSession sets and leaves its result in the
 * UserContext singleton.
 */
#include "session_fixture.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_settings.h"
#include "platform/deployment.h"
#include "platform/preferences.h"
#include "session/cipher_helper.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/platform_dialogs.h"

#include <QFile>

namespace testing_support {

const QString DemoPassPhrase = QStringLiteral("Backdesk-Demo-2026!");
const QByteArray DemoInitializationVector = QByteArrayLiteral("BackdeskDemoIV16");
const QByteArray DefaultNoticeXml =
    QByteArrayLiteral("<?xml version=\"1.0\"?>\n<backdesk><product name=\"Backdesk\"/>"
                      "<release version=\"7.3.1\"/></backdesk>\n");

// The table is stored before its row count is checked, so a failed sign-in still leaves its result
// in the user context. The assertion returns from this function only; a caller that must not go on
// has to check for a fatal failure itself.
void SignIn(const QString &user, const QString &password, const QString &scope)
{
    namespace S = SessionTexts;
    brenlow::BackOfficeRequest request;
    request.OperationName = S::SignInOperation;
    request.Parameters.Add(S::UserParam, user)
        .Add(S::ScopeParam, scope)
        .Add(S::PasswordParam, CipherHelper::Encrypt(password, DemoPassPhrase));
    UserContext::Instance().UserTable = request.Execute();
    ASSERT_EQ(UserContext::Instance().UserTable.RowCount(), 1) << user.toStdString();
}

TestBackOffice::Engine EngineOf(const std::string &param)
{
    return param == "postgresql" ? TestBackOffice::Engine::PostgreSql
                                 : TestBackOffice::Engine::Sqlite;
}

namespace detail {

std::unique_ptr<TestBackOffice> StartSession(TestBackOffice::Engine engine,
                                             const QTemporaryDir &folder, SessionConfig &config)
{
    brenlow::BackOfficeSettings::SetFilePath(
        folder.filePath(QStringLiteral("brenlow-settings.ini")));
    platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
    auto backOffice = std::make_unique<TestBackOffice>(engine, folder.path());
    brenlow::BackOfficeConnections::Configure(backOffice->Url());
    brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet = false;
    brenlow::BackOfficeConfig::Shared().UseSecondSocketHost = false;
    // The user context outlives a single test, so tables left in it would make this session start
    // signed in.
    UserContext::Instance().UserTable = {};
    UserContext::Instance().HomeTable = {};

    const QString notice = folder.filePath(QStringLiteral("notice.xml"));
    QFile file(notice);
    // EXPECT rather than ASSERT, because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << notice.toStdString();
    file.write(DefaultNoticeXml);
    file.close();
    CipherHelper::SetInitializationVector(DemoInitializationVector);
    config = SessionConfig();
    config.CipherPassPhrase = DemoPassPhrase;
    config.NoticeFile = notice;
    SessionConfig::SetCurrent(config);
    return backOffice;
}

// GoogleTest calls TearDown even when SetUp has skipped the test, so `backOffice` may be null
// here; resetting a null pointer does nothing.
void StopSession(std::unique_ptr<TestBackOffice> &backOffice)
{
    CloseStrayDialogs();
    UserContext::Instance().UserTable = {};
    UserContext::Instance().HomeTable = {};
    platform::Deployment::SetInstance({});
    SessionConfig::SetCurrent(SessionConfig());
    platform::Preferences::SetFilePath(QString());
    // This thread's connections close now, so the PostgreSQL database can be dropped.
    brenlow::BackOfficeConnections::Reset();
    backOffice.reset();
    brenlow::BackOfficeSettings::SetFilePath(QString());
}

} // namespace detail

} // namespace testing_support
