/*
 * Checks how the client starts: the window it builds, the fonts it registers, the back office it
 * connects to and the deployment file it applies. The tests call the start steps in process,
 * except for two that run the real executable in a QProcess with its configuration and data
 * folders redirected. The steps leave process-wide state behind, namely the connections, the
 * deployment, the session configuration and the application's name, so the fixtures put it back in
 * TearDown. A refused start arrives as an exception, or as the client's error output, whose text
 * is searched for the file or key at fault.
 */
#include "app/app.h"
#include "app/app_builder.h"
#include "app/app_shell.h"
#include "app/app_texts.h"
#include "app/back_office_setup.h"
#include "app/deployment_setup.h"
#include "app/login_page.h"
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_request.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/deployment.h"
#include "platform/fonts.h"
#include "platform/window.h"
#include "session/session_config.h"
#include "session/session_texts.h"
#include "support/files.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using testing_support::WaitUntil;

TEST(StartupTest, ShellShowsSignInPageWithoutDrawer)
{
    // Declared before the app, so it is destroyed after it, and it is already there when CreateApp
    // sets the main page.
    platform::Application application;
    const auto app = AppBuilder::CreateApp();

    auto *shell = qobject_cast<AppShell *>(application.MainPage());
    ASSERT_NE(shell, nullptr);
    // Exactly one is expected, so a start that put up some other page first and then swapped in
    // the shell would fail here.
    EXPECT_EQ(application.MainPageReplacements(), 1);
    EXPECT_EQ(shell->Title(), AppTexts::ShellTitle);
    // The content is waited for, not read at once, because it need not be there yet when CreateApp
    // returns.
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
    // Looked up after CreateApp, which does the registering. An alias has to resolve to the
    // family's real name, since that is the name Qt matches fonts by.
    const QString primary = platform::Fonts::Family(SessionTexts::PrimaryFont);
    const QString secondary = platform::Fonts::Family(SessionTexts::SecondaryFont);
    EXPECT_EQ(primary, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(secondary, QStringLiteral("DejaVu Serif"));
    // Resolving the alias is not enough: a family that Qt's font database does not know would be
    // replaced by another font without an error.
    EXPECT_TRUE(QFontDatabase::families().contains(primary));
}

// Gives each case a folder for its deployment file and drops the connections the case made.
// Configure changes process-wide state, so without the reset the next case would begin with a back
// office already configured.
class BackOfficeSetupTest : public ::testing::Test
{
protected:
    // The embedded back office lives in the application's data folder; each case gets a folder
    // of its own (through the application's name), so cases that ctest runs side by side never
    // remove each other's file.
    void SetUp() override
    {
        previousName = QCoreApplication::applicationName();
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        // With the name "x", the case NamedSqliteBackOfficeIsUsed runs as
        // "x-NamedSqliteBackOfficeIsUsed". The name has to be set before a case asks for the
        // embedded path, which depends on it.
        QCoreApplication::setApplicationName(previousName + u'-' + QString::fromUtf8(test->name()));
    }

    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so neither the connections nor the changed
        // name reach the next case.
        brenlow::BackOfficeConnections::Reset();
        QCoreApplication::setApplicationName(previousName);
    }

    platform::Deployment DeploymentWith(const QByteArray &ini)
    {
        return testing_support::WriteDeployment(folder.path(), ini);
    }

    // Deleted with its contents when the fixture is destroyed, which comes after TearDown has
    // reset the connections to a database in it.
    QTemporaryDir folder;
    QString previousName;
};

TEST_F(BackOfficeSetupTest, NamedSqliteBackOfficeIsUsed)
{
    const QString dbPath = folder.filePath(QStringLiteral("office.sqlite"));
    // Built first, so that Configure is given a back office that already exists at the named path.
    brenlow::EnsureEmbeddedBackOffice(dbPath, platform::Clock::Now());
    BackOfficeSetup::Configure(
        DeploymentWith("[BackOffice]\nUrl=sqlite://" + dbPath.toUtf8() + "\n"));

    brenlow::BackOfficeRequest request;
    request.OperationName = QStringLiteral("ping");
    // One row in answer to the ping shows that requests reach the back office, which the location
    // checked next would not prove.
    EXPECT_EQ(request.Execute().RowCount(), 1);
    EXPECT_TRUE(
        brenlow::BackOfficeConnections::Location(brenlow::BackOfficeConnections::Role::Primary)
            .contains(dbPath));
}

TEST_F(BackOfficeSetupTest, MalformedAddressNamesKeyAndFile)
{
    // Another scheme, and a bare path without the sqlite:// that the README documents.
    for (const QByteArray address :
         { QByteArray("mysql://somewhere/db"), QByteArray("/path/x.sqlite") }) {
        // Adds the address to any failure reported in this round, since both rounds share the same
        // checks.
        SCOPED_TRACE(address.toStdString());
        const platform::Deployment deployment =
            DeploymentWith("[BackOffice]\nUrl=" + address + "\n");
        try {
            BackOfficeSetup::Configure(deployment);
            // ADD_FAILURE lets the loop go on to the second address, where FAIL would return from
            // the test.
            ADD_FAILURE() << "a malformed address was accepted";
        } catch (const platform::DeploymentError &error) {
            const QString text = error.Message();
            EXPECT_TRUE(text.contains(QStringLiteral("BackOffice/Url"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("deployment.ini"))) << text.toStdString();
        }
        // A refusal must leave no connection behind. This also means that the second address
        // starts from the same state as the first.
        EXPECT_FALSE(brenlow::BackOfficeConnections::IsConfigured());
    }
}

TEST_F(BackOfficeSetupTest, NoAddressCreatesEmbeddedBackOffice)
{
    const QString path = BackOfficeSetup::EmbeddedBackOfficePath();
    // A file left by a run that ended early would let the existence check pass without Configure
    // having created anything.
    QFile::remove(path);
    BackOfficeSetup::Configure(DeploymentWith("; nothing configured\n"));
    EXPECT_TRUE(QFileInfo::exists(path));
    brenlow::BackOfficeRequest request;
    request.OperationName = QStringLiteral("ping");
    EXPECT_EQ(request.Execute().RowCount(), 1);
    // The file lies in the application's data folder and not in the temporary one, so it has to be
    // removed by hand.
    QFile::remove(path);
}

// Checked while the window is built: the back office is connected only once that work has
// ended, and a back office that cannot be used stops the start as Configure does, however often
// it is asked, and keeps the sign-in page from being made.
TEST_F(BackOfficeSetupTest, InBackground_ConnectsOnceChecked_AndAFailureKeepsTheSignInPageAway)
{
    const QString path = BackOfficeSetup::EmbeddedBackOfficePath();
    QFile::remove(path);
    // Removes the file however the test ends, also when an ASSERT or FAIL returns early.
    const auto removeFile = qScopeGuard([&path] { QFile::remove(path); });
    BackOfficeSetup::ConfigureInBackground(DeploymentWith("; nothing configured\n"));
    // Finish hands over the outcome of the background check: it throws if the check failed, and
    // otherwise the back office is connected, as the ping below shows.
    ASSERT_NO_THROW(BackOfficeSetup::Finish());
    EXPECT_TRUE(QFileInfo::exists(path));
    brenlow::BackOfficeRequest request;
    request.OperationName = QStringLiteral("ping");
    EXPECT_EQ(request.Execute().RowCount(), 1);
    // Dropped here so that the IsConfigured check further down speaks for the failing round alone.
    brenlow::BackOfficeConnections::Reset();

    QFile::remove(path);
    // A file of zero bytes, not a missing one: a missing file would simply be created, as in the
    // first round, and nothing would fail.
    testing_support::WriteFile(path, "");
    BackOfficeSetup::ConfigureInBackground(DeploymentWith("; nothing configured\n"));
    // The same failure is told in two ways: WaitUntilReady returns false, and Finish throws the
    // error with its text.
    EXPECT_FALSE(BackOfficeSetup::WaitUntilReady());
    // Asked twice to show that the failure is kept, and not used up by the first call that reports
    // it.
    for (int ask = 0; ask < 2; ++ask) {
        try {
            BackOfficeSetup::Finish();
            FAIL() << "an empty file was taken for a back office";
        } catch (const brenlow::BackOfficeError &error) {
            EXPECT_TRUE(error.Text().contains(QStringLiteral("empty"))) << error.what();
            EXPECT_TRUE(error.Text().contains(QDir::toNativeSeparators(path))) << error.what();
        }
    }
    EXPECT_FALSE(brenlow::BackOfficeConnections::IsConfigured());

    {
        platform::Application application;
        auto *shell = new AppShell;
        application.SetMainPage(shell);
        ASSERT_TRUE(WaitUntil([&] { return shell->isVisible(); }));
        // Gives the visible shell another chance to make its page, so that the missing content
        // means it was held back and not merely that it was not due yet.
        QCoreApplication::processEvents();
        EXPECT_EQ(shell->CurrentContent(), nullptr);
    }

    // A back office configured anew replaces the failed one.
    const QString named = folder.filePath(QStringLiteral("office.sqlite"));
    brenlow::EnsureEmbeddedBackOffice(named, platform::Clock::Now());
    BackOfficeSetup::Configure(
        DeploymentWith("[BackOffice]\nUrl=sqlite://" + named.toUtf8() + "\n"));
    // Without the replacement this would still report the failure of the background run above.
    EXPECT_TRUE(BackOfficeSetup::WaitUntilReady());
}

// The client itself, with its own configuration and data folders inside `folder`, so that even
// a client that does not stop leaves the user's files alone.
TEST(StartupTest, MissingDeploymentPath_StopsTheClientNamingIt)
{
    QTemporaryDir folder;
    // The folder in the path does not exist either, so no file can be there.
    const QString missing = folder.filePath(QStringLiteral("no-such-folder/deployment.ini"));
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the client run without a display. The two XDG variables are the
    // ones from which QStandardPaths derives the configuration and data folders on Unix.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    client.setProcessEnvironment(environment);
    // QStringLiteral takes a string literal, so the build has to define BACKDESK_EXECUTABLE as a
    // quoted path.
    client.start(QStringLiteral(BACKDESK_EXECUTABLE), { QStringLiteral("--deployment"), missing });
    ASSERT_TRUE(client.waitForStarted(10000));

    // It stops by itself: a window of any kind would wait for someone to close it.
    const bool stopped = client.waitForFinished(60000);
    // Ended before the assertion below can return, so that a client that keeps running does not
    // write into the folder while it is being deleted.
    if (!stopped) {
        client.kill();
        client.waitForFinished(5000);
    }
    ASSERT_TRUE(stopped) << "the client kept running";
    // A crash would end the process too, and the exit code has a meaning only after a normal exit.
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 1);
    const QString output = QString::fromLocal8Bit(client.readAllStandardError());
    EXPECT_TRUE(output.contains(QDir::toNativeSeparators(missing))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("does not exist"))) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("data"))))
        << "nothing was created, no embedded back office either";
}

// A first start killed while it builds the embedded back office leaves its temporary file; the
// next start removes it (and its journal) and builds the back office anew.
TEST(StartupTest, KilledFirstStart_NextStartLeavesNoTemporaryFile)
{
    QTemporaryDir folder;
    // Has to match the folder the client derives from XDG_DATA_HOME, because the test follows the
    // build through the files that appear here.
    const QDir data(folder.filePath(QStringLiteral("data/Backdesk/Backdesk")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    // The last star takes in companions of the temporary file: "backoffice.sqlite.7.part" and
    // "backoffice.sqlite.7.part-journal" both match, while the finished "backoffice.sqlite" does
    // not.
    const auto temporaries = [&] {
        return data.entryList({ QStringLiteral("backoffice.sqlite.*.part*") },
                              QDir::Files | QDir::Hidden);
    };
    // kill leaves the client no chance to tidy up, which is what makes the first start leave its
    // file. The wait lets the process end before the folder is read again.
    const auto stop = [](QProcess &client) {
        client.kill();
        client.waitForFinished(5000);
    };

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(BACKDESK_EXECUTABLE));
    ASSERT_TRUE(first.waitForStarted(10000));
    // Killed as soon as its temporary file is there, in the middle of the build.
    QElapsedTimer clock;
    clock.start();
    // Polls every 200 microseconds, as the temporary file may exist only briefly. The finished
    // file ends the loop too, since the moment has then passed.
    while (temporaries().isEmpty() && !data.exists(QStringLiteral("backoffice.sqlite"))
           && clock.elapsed() < 30000) {
        QThread::usleep(200);
    }
    stop(first);
    // Looked at again because the build may have ended between the last poll and the kill. Without
    // a leftover the second start has nothing to remove, so the test is skipped and does not count
    // as passed.
    if (temporaries().isEmpty()) {
        GTEST_SKIP() << "the first start built its back office before it could be killed";
    }

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(BACKDESK_EXECUTABLE));
    ASSERT_TRUE(second.waitForStarted(10000));
    // Both conditions belong to one poll: the finished file is there and the leftover is gone. The
    // result is kept in a variable so that the client is stopped before anything is reported.
    const bool built = WaitUntil(
        [&] { return data.exists(QStringLiteral("backoffice.sqlite")) && temporaries().isEmpty(); },
        60000);
    stop(second);
    EXPECT_TRUE(built) << temporaries().join(u", ").toStdString();
    // Repeated once the client has stopped, in case it made another temporary file after the poll.
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(u", ").toStdString();
}

TEST(StartupTest, DemoDeployment_HoldsOnlyKeysTheClientReads)
{
    // A missing demo file is refused with an exception, so the checks cannot pass on a deployment
    // that was not read.
    const platform::Deployment demo =
        platform::Deployment::Load(QStringLiteral(BACKDESK_SOURCE_DIR "/deploy/demo.ini"),
                                   platform::Deployment::MissingFile::IsRefused);
    EXPECT_NO_THROW(demo.RefuseUnknownKeys(DeploymentSetup::KnownKeys()));
    // A file without keys would hold no unknown ones either, and the check above would prove
    // nothing.
    EXPECT_FALSE(demo.Keys().isEmpty());
}

// Apply is what the client's start runs before any window; these tests keep the process's
// settings as they found them.
class DeploymentSetupTest : public ::testing::Test
{
protected:
    // Undoes what Apply sets: the deployment and the session configuration go back to the copies
    // taken below, and the connections are dropped.
    void TearDown() override
    {
        platform::Deployment::SetInstance(previousDeployment);
        SessionConfig::SetCurrent(previousConfig);
        brenlow::BackOfficeConnections::Reset();
    }

    // The file is closed, and so written out, when the function returns, before a test passes the
    // path to Apply.
    QString Write(const QByteArray &ini)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
        return path;
    }

    // Both copies are taken while the fixture is constructed, before a test body can call Apply.
    const platform::Deployment previousDeployment = platform::Deployment::Instance();
    const SessionConfig previousConfig = SessionConfig::Current();
    // Has to stand before path and officeUrl: members are initialised in the order of their
    // declaration, and both are built from this folder.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("deployment.ini"));
    const QByteArray officeUrl =
        "sqlite://" + folder.filePath(QStringLiteral("office.sqlite")).toUtf8();
};

// A deployment file that the start must refuse. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits and underscores.
struct StartCase
{
    const char *name;
    /// The file's text; null: no file at the path.
    QByteArray ini;
    /// The key or section the refusal names (besides the file).
    QString names;
};

class StartupFileTest : public DeploymentSetupTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(StartupFileTest, StopsTheStartNamingFileAndKey_ChangingNothing)
{
    const StartCase &c = GetParam();
    // Tests for null and not for empty: QByteArray() writes no file at all, while an empty text
    // would still create one.
    if (!c.ini.isNull()) {
        Write(c.ini);
    }
    try {
        // True marks a path that was given, for which a missing file is refused. The test of the
        // former default path passes false.
        DeploymentSetup::Apply(path, true);
        FAIL() << "the start went on";
    } catch (const platform::DeploymentError &error) {
        const QString message = error.Message();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << error.what();
        EXPECT_TRUE(message.contains(c.names)) << error.what();
        // "s3cret" is the value in the wrong_case_secret_key row: the message has to name the key
        // without repeating what it holds.
        EXPECT_FALSE(message.contains(QStringLiteral("s3cret"))) << error.what();
    }
    EXPECT_EQ(platform::Deployment::Instance().FilePath(), previousDeployment.FilePath());
    EXPECT_FALSE(brenlow::BackOfficeConnections::IsConfigured());
}

// Keys and sections are matched by case, so URL is refused although Url is read. The quotes in the
// expected names make the whole key count. Of the service area bounds, a LatMin of 58 above a
// LatMax of 50 is blamed on LatMin, while a LatMin given alone is blamed on the absent LatMax.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupFileTest,
    ::testing::Values(
        StartCase { "missing_given_path", QByteArray(), QStringLiteral("does not exist") },
        StartCase { "typo_section", "[Backoffice]\nUrl = sqlite:///srv/office.sqlite\n",
                    QStringLiteral("[Backoffice]") },
        StartCase { "typo_key", "[BackOffice]\nURL = sqlite:///srv/office.sqlite\n",
                    QStringLiteral("'BackOffice/URL'") },
        StartCase { "wrong_case_secret_key", "[Cipher]\npassPhrase = s3cret\n",
                    QStringLiteral("'Cipher/passPhrase'") },
        StartCase { "realtime_first_host_not_websocket",
                    "[Realtime]\nFirstHost = http://chat.example.test/\n",
                    QStringLiteral("'Realtime/FirstHost'") },
        StartCase { "realtime_second_host_relative", "[Realtime]\nSecondHost = /chat\n",
                    QStringLiteral("'Realtime/SecondHost'") },
        StartCase { "realtime_timeout_zero", "[Realtime]\nConnectTimeoutMs = 0\n",
                    QStringLiteral("'Realtime/ConnectTimeoutMs'") },
        StartCase { "realtime_timeout_a_word", "[Realtime]\nConnectTimeoutMs = soon\n",
                    QStringLiteral("'Realtime/ConnectTimeoutMs'") },
        StartCase { "notice_timeout_out_of_range", "[Notice]\nTimeoutMs = 5\n",
                    QStringLiteral("'Notice/TimeoutMs'") },
        StartCase { "back_office_address_malformed", "[BackOffice]\nUrl = mysql://somewhere/db\n",
                    QStringLiteral("'BackOffice/Url'") },
        StartCase { "service_area_minimum_above_maximum",
                    "[RecordForm]\nServiceAreaLatMin = 58\nServiceAreaLatMax = 50\n"
                    "ServiceAreaLonMin = -8\nServiceAreaLonMax = 2\n",
                    QStringLiteral("'RecordForm/ServiceAreaLatMin'") },
        StartCase { "service_area_bound_missing", "[RecordForm]\nServiceAreaLatMin = 50\n",
                    QStringLiteral("'RecordForm/ServiceAreaLatMax'") },
        StartCase { "map_link_not_a_web_address", "[RecordForm]\nMapLinkPrefix = maps?q=\n",
                    QStringLiteral("'RecordForm/MapLinkPrefix'") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeploymentSetupTest, EveryDocumentedKey_IsAcceptedAndApplied)
{
    // The empty SecondaryUrl is part of the test: a key written without a value must not stop the
    // start.
    Write("[BackOffice]\nUrl = " + officeUrl
          + "\nSecondaryUrl =\n"
            "[Cipher]\nPassPhrase = s3cret\nIv = BackdeskDemoIV16\n"
            "[Notice]\nAddress = https://notice.example.test/\nTimeoutMs = 2500\n"
            "File = notice.xml\n"
            "[Desktop]\nFolderBrowserProgram = xdg-open\nDesktopProgram = xdg-open\n"
            "DesktopProgramArg1 = .\nDesktopProgramArg2 = --new-window\n"
            "[Realtime]\nFirstHost = ws://127.0.0.1:8765\nSecondHost = wss://chat.example.test/\n"
            "ConnectTimeoutMs = 3000\n");

    DeploymentSetup::Apply(path, true);

    EXPECT_EQ(platform::Deployment::Instance().FilePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(SessionConfig::Current().NoticeTimeoutMs, 2500);
    // The file says just "notice.xml": a relative name is resolved against the deployment file's
    // folder, not the working directory.
    EXPECT_EQ(SessionConfig::Current().NoticeFile, folder.filePath(QStringLiteral("notice.xml")));
    EXPECT_TRUE(
        brenlow::BackOfficeConnections::Location(brenlow::BackOfficeConnections::Role::Primary)
            .contains(folder.filePath(QStringLiteral("office.sqlite"))));
}

// Earlier versions read the default file one folder deeper; one left there must not be passed
// over for the embedded demo back office.
TEST_F(DeploymentSetupTest, FileAtTheFormerDefaultPath_IsNotPassedOver)
{
    // Nothing is created at this path. Without the file at the former place, that would mean an
    // embedded back office.
    const QString defaultPath = folder.filePath(QStringLiteral("config/deployment.ini"));
    const QString former =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/deployment.ini";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(former).path()));
    // This file is outside the temporary folder, so the guard is set before it is written and
    // removes it even if opening it fails the test.
    const auto removeFormer = qScopeGuard([&] { QFile::remove(former); });
    {
        // The inner scope closes the file, so its text is on disk before Apply looks for it.
        QFile file(former);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[BackOffice]\nUrl = " + officeUrl + "\n");
    }
    try {
        DeploymentSetup::Apply(defaultPath, false);
        ADD_FAILURE() << "the file at the former default path was passed over";
    } catch (const platform::DeploymentError &error) {
        EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(former))) << error.what();
        // The message has to name both places: where the file was found and where it is now
        // expected.
        EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(defaultPath)))
            << error.what();
    }
    EXPECT_FALSE(brenlow::BackOfficeConnections::IsConfigured());
}

} // namespace
