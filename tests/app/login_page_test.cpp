#include "app/app_style_resources.h"
#include "app/login_page.h"
#include "app/login_texts.h"
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_settings.h"
#include "brenlow/back_office_url.h"
#include "home/home_page.h"
#include "peers/hostile_http_peer.h"
#include "peers/http_peer.h"
#include "peers/silent_peer.h"
#include "platform/activity_indicator.h"
#include "platform/application.h"
#include "platform/delay.h"
#include "platform/preferences.h"
#include "platform/secure_storage.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "session/change_password_page.h"
#include "session/cipher_helper.h"
#include "session/color_option.h"
#include "session/session_config.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/child_process.h"
#include "support/contrast.h"
#include "support/files.h"
#include "support/hostile.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/ports.h"
#include "support/printing.h"
#include "support/scoped_globals.h"
#include "support/session_fixture.h"
#include "support/tab_order.h"
#include "support/wait.h"
#include "widgets/named_member.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace {

namespace S = SessionTexts;
namespace L = LoginTexts;
using namespace testing_support;
using testing_peers::HttpPeer;
using testing_peers::SilentPeer;

// demo's password (Demo.2026) as the demo back office holds it.
const QString DemoStored = QStringLiteral("c6VCwagEkQtqA1H74pKgtw==");
const QString NoticePath = QStringLiteral("/notice");
const QByteArray NoticeXml = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<backdesk>\n  <product name=\"Backdesk\"/>\n"
    "  <release version=\"0.1.0\" date=\"2026-12-21\"/>\n</backdesk>\n");
const QStringList SignInColumns {
    S::UserCodeColumn, S::UserNameColumn,       S::FullNameColumn,     S::PasswordColumn,
    S::ScopeColumn,    S::EndpointOptionColumn, S::SocketOptionColumn, S::AvatarUserColumn,
    S::InfoUserColumn, S::UserLevelColumn,      S::MessagingIdColumn,  S::SummaryFlagColumn
};

template<typename T> bool Finish(const Started<T> &run)
{
    return WaitUntil([&] { return run.Done(); }, 30000);
}

// Whether secure storage works here; asked once per process.
bool KeychainUsable(QString *reason = nullptr)
{
    static std::optional<QString> failure;
    if (!failure) {
        const auto probe = Start(platform::SecureStorage::GetAsync(QStringLiteral("probe")));
        failure = Finish(probe) ? probe.ErrorText() : QStringLiteral("the keychain hung");
    }
    if (reason) {
        *reason = *failure;
    }
    return failure->isEmpty();
}

#define REQUIRE_KEYCHAIN()                                                                         \
    do {                                                                                           \
        QString keychainProblem;                                                                   \
        if (!KeychainUsable(&keychainProblem)) {                                                   \
            GTEST_SKIP() << "no usable keychain here (" << keychainProblem.toStdString()           \
                         << "); run inside dbus-run-session with gnome-keyring unlocked";          \
        }                                                                                          \
    } while (false)

QString ReadRemembered()
{
    const auto read = Start(platform::SecureStorage::GetAsync(S::RememberedPasswordKey));
    if (!Finish(read) || read.Error()) {
        return QStringLiteral("<unreadable: %1>").arg(read.ErrorText());
    }
    return read.Value();
}

void WriteRemembered(const QString &value)
{
    const auto write = Start(platform::SecureStorage::SetAsync(S::RememberedPasswordKey, value));
    ASSERT_TRUE(Finish(write));
    ASSERT_FALSE(write.Error()) << write.ErrorText().toStdString();
}

template<typename Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::string, Case>> &info)
{
    return std::get<0>(info.param) + "_" + std::get<1>(info.param).Name;
}

// Records the colours the page's content view takes, in order.
std::unique_ptr<QSignalSpy> WatchContentColor(LoginPage *page)
{
    auto *view = page->findChild<QScrollArea *>(BACKDESK_NAME_OF(page->ContentView));
    const QMetaObject *meta = view->metaObject();
    const QMetaProperty color = meta->property(meta->indexOfProperty("backgroundColor"));
    return std::make_unique<QSignalSpy>(view, color.notifySignal());
}

// The longest wait between two ticks of a 10 ms timer on this thread: the longest time the window
// could not respond, from now until it is read.
class TickGaps
{
public:
    TickGaps()
    {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        timer.start(10);
    }
    TickGaps(const TickGaps &) = delete;
    TickGaps &operator=(const TickGaps &) = delete;

    qint64 LongestMs() const { return std::max(longest, clock.elapsed() - last); }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

    int Count() const { return count; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++count;
        }
        return false;
    }

private:
    int count = 0;
};

// Holds the write lock of an SQLite back office while it lives, on a connection of its own: a
// request that writes waits for it (up to the busy timeout of 5 s), one that only reads does not.
class WriteLock
{
public:
    explicit WriteLock(const QString &url)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        database.setDatabaseName(brenlow::BackOfficeUrl::Parse(url).FilePath);
        held = database.open() && QSqlQuery(database).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~WriteLock()
    {
        {
            QSqlDatabase database = QSqlDatabase::database(Name);
            QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
            database.close();
        }
        QSqlDatabase::removeDatabase(Name);
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    bool IsHeld() const { return held; }

private:
    inline static const QString Name = QStringLiteral("login-test-write-lock");
    bool held = false;
};

// A fresh world for every test: the session that screen tests start from (its own back office,
// SQLite or PostgreSQL, settings, preferences, the demo cipher and a new application object),
// with a keychain service of its own and a notice served by a local peer; nobody is signed in.
template<typename Param> class LoginTest : public SessionTest<Param>
{
protected:
    void SetUp() override
    {
        SessionTest<Param>::SetUp();
        if (::testing::Test::IsSkipped()) {
            return;
        }
        // The keychain service is named after the application, so each test has entries of
        // its own even when tests run side by side.
        previousName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("backdesk-login-test-")
                                             + QUuid::createUuid().toString(QUuid::WithoutBraces));
        WriteFile(this->NoticeFile(), NoticeXml);
        peer = std::make_unique<HttpPeer>();
        peer->Serve(NoticePath, QByteArrayLiteral("Welcome to the new release."));
        this->UseConfig([this](SessionConfig &config) {
            config.NoticeAddress = peer->Url(NoticePath);
            config.NoticeTimeoutMs = 2000;
            config.FolderBrowserProgram = QStringLiteral("/nonexistent/folder-browser");
        });
    }

    void TearDown() override
    {
        SessionTest<Param>::TearDown();
        if (!previousName.isEmpty()) {
            if (KeychainUsable()) {
                Finish(Start(platform::SecureStorage::Remove(S::RememberedPasswordKey)));
            }
            QCoreApplication::setApplicationName(previousName);
        }
        peer.reset();
    }

    // Shows a new sign-in page as the main page and waits until it has shown its notice.
    LoginPage *ShowPage()
    {
        auto *page = new LoginPage;
        this->application->SetMainPage(page);
        EXPECT_TRUE(QTest::qWaitForWindowActive(page->window()));
        EXPECT_TRUE(WaitUntil([&] { return !page->NoticeLabel->text().isEmpty(); }, 10000));
        return page;
    }

    // Clicks into the entry (the entry that had the focus loses it) and types over its text.
    static void Type(QLineEdit *entry, const QString &text)
    {
        QTest::mouseClick(entry, Qt::LeftButton);
        entry->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(entry, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(entry, text);
        }
    }

    static void Fill(LoginPage *page, const QString &user, const QString &password,
                     const QString &scope)
    {
        Type(page->UserEntry, user);
        Type(page->PasswordEntry, password);
        Type(page->ScopeEntry, scope);
    }

    static void Click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Makes the page's window the active one again, as closing an alert does on a desktop (the
    // offscreen platform leaves no window active): focus changes happen only in the active one.
    static bool Activate(LoginPage *page)
    {
        page->window()->activateWindow();
        return QTest::qWaitForWindowActive(page->window());
    }

    // Waits until the page asks the back office nothing more: the options that a focus change
    // asked for have arrived (or failed).
    static bool Settled(LoginPage *page)
    {
        return WaitUntil([page] { return !page->BusyIndicator->IsRunning(); });
    }

    // Whether no alert shows, or no home page replaces the sign-in page, within `ms`. Checks
    // that something does not happen: load can only make a wrong alert or home page come after
    // them, never make them fail.
    static bool NoAlertWithin(int ms)
    {
        return StaysFalse([] { return VisibleAlert() != nullptr; }, ms);
    }
    bool NoHomeWithin(int ms)
    {
        return StaysFalse(
            [this] { return qobject_cast<HomePage *>(this->application->MainPage()) != nullptr; },
            ms);
    }

    // The widget that has the keyboard focus in the page's window (also while the window is not
    // the active one).
    static QWidget *Focused(LoginPage *page)
    {
        static QWidget none;
        QWidget *focused = page->window()->focusWidget();
        return focused ? focused : &none;
    }

    HomePage *WaitForHome(int timeoutMs = kWaitBoundMs)
    {
        HomePage *home = nullptr;
        WaitUntil([&] { return (home = qobject_cast<HomePage *>(this->application->MainPage())); },
                  timeoutMs);
        return home;
    }

    // The alert shown now: its title and message; it is answered with `button`.
    struct Answered
    {
        bool Shown = false;
        QString Title;
        QString Message;
        QStringList Buttons;
    };
    static Answered AnswerAlert(const QString &button = S::AlertOkText,
                                int timeoutMs = kWaitBoundMs)
    {
        QDialog *alert = WaitForAlert(timeoutMs);
        if (!alert) {
            return {};
        }
        Answered answered { true, DialogTitle(alert), DialogMessage(alert), DialogButtons(alert) };
        QPointer<QDialog> answeredAlert(alert);
        EXPECT_TRUE(ClickDialogButton(alert, button)) << button.toStdString();
        // Gone only after the code that awaited it has resumed.
        EXPECT_TRUE(WaitUntil([&] { return answeredAlert.isNull(); }));
        return answered;
    }

    // The state of an earlier successful sign-in of demo with remember-me on.
    void RememberDemo(const QString &stored)
    {
        const brenlow::BackOfficeSettings settings;
        settings.Access(S::SignInSection, S::SavedUserKey, QStringLiteral("demo"));
        settings.Access(S::SignInSection, S::SavedScopeKey, QStringLiteral("HQ"));
        platform::Preferences::Set(S::RememberMePreference, true);
        WriteRemembered(stored);
    }

    static QString Saved(const QString &key)
    {
        return brenlow::BackOfficeSettings().Access(S::SignInSection, key, QString());
    }

    std::unique_ptr<HttpPeer> peer;

private:
    QString previousName;
};

// Sign-in flows that depend on the back office's own operations: run on both engines.
class LoginPageTest : public LoginTest<std::string>
{
};
BACKOFFICE_ENGINE_TEST_SUITE(LoginPageTest);

// Behaviour of the page itself: the embedded engine is enough.
class LoginPageLocalTest : public LoginTest<std::string>
{
};
INSTANTIATE_TEST_SUITE_P(Embedded, LoginPageLocalTest, ::testing::Values(std::string("sqlite")),
                         EngineCaseName);

TEST_P(LoginPageTest, CorrectSignIn_ReachesHomeWithOneTextRowAndSavesTheSession)
{
    LoginPage *page = ShowPage();
    EXPECT_EQ(page->GetWindow()->Title(), L::SignInWindowTitle);
    EXPECT_EQ(page->NoticeLabel->text(), L::NoticePrefix + u"0.1.0");
    EXPECT_EQ(peer->RequestCount(NoticePath), 1);
    EXPECT_FALSE(page->EndpointSetSwitch->isVisible());

    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    // Leaving the password entry loaded demo's options, which allow both connection switches.
    ASSERT_TRUE(Settled(page));
    ASSERT_TRUE(page->EndpointSetSwitch->isVisible());
    ASSERT_TRUE(page->SocketHostSwitch->isVisible());
    Click(page->EndpointSetSwitch);
    Click(page->AutoOpenSwitch);
    const int replacements = application->MainPageReplacements();
    Click(page->SignInButton);

    HomePage *home = WaitForHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(application->MainPageReplacements(), replacements + 1);
    EXPECT_TRUE(home->AutoOpenScreens);
    EXPECT_TRUE(brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet);
    EXPECT_FALSE(brenlow::BackOfficeConfig::Shared().UseSecondSocketHost);

    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    ASSERT_EQ(user.RowCount(), 1);
    EXPECT_EQ(user.ColumnNames(), SignInColumns);
    for (int column = 0; column < user.ColumnCount(); ++column) {
        EXPECT_EQ(user.Value(0, column).typeId(), QMetaType::QString) << column;
    }
    EXPECT_EQ(user.Text(0, S::UserCodeColumn), QStringLiteral("U0001"));
    EXPECT_EQ(user.Text(0, S::FullNameColumn), QStringLiteral("Dana Demo"));
    EXPECT_EQ(user.Text(0, S::UserLevelColumn), QStringLiteral("3"));
    EXPECT_EQ(user.Text(0, S::PasswordColumn), DemoStored);
    EXPECT_EQ(user.Text(0, S::ScopeColumn), QStringLiteral("HQ"));
    EXPECT_EQ(Saved(S::SavedUserKey), QStringLiteral("demo"));
    EXPECT_EQ(Saved(S::SavedScopeKey), QStringLiteral("HQ"));
    if (KeychainUsable()) {
        // Stored, still enciphered, although remember-me was off.
        EXPECT_EQ(ReadRemembered(), DemoStored);
    }
}

TEST_P(LoginPageTest, TwinAccount_FirstMatchingRowBecomesTheUser)
{
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("twin"), QStringLiteral("Twin.2026"), QStringLiteral("HQ"));
    Click(page->SignInButton);
    ASSERT_NE(WaitForHome(), nullptr);
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    ASSERT_EQ(user.RowCount(), 1);
    EXPECT_EQ(user.Text(0, S::UserCodeColumn), QStringLiteral("U0003"));
    EXPECT_EQ(user.Text(0, S::FullNameColumn), QStringLiteral("Toni Twin (front desk)"));
}

TEST_P(LoginPageTest, UserOptions_ShownForDemo_HiddenAndTurnedOffForClerk)
{
    LoginPage *page = ShowPage();
    platform::Switch *endpoint = page->EndpointSetSwitch;
    platform::Switch *socket = page->SocketHostSwitch;
    Type(page->UserEntry, QStringLiteral("demo"));
    Type(page->PasswordEntry, QStringLiteral("Demo.2026"));
    Click(page->ScopeEntry);
    ASSERT_TRUE(Settled(page));
    ASSERT_TRUE(endpoint->isVisible());
    ASSERT_TRUE(socket->isVisible());
    EXPECT_TRUE(page->EndpointSetLabel->isVisible());
    EXPECT_TRUE(page->SocketHostLabel->isVisible());
    Click(endpoint);
    Click(socket);
    ASSERT_TRUE(endpoint->isToggled() && socket->isToggled());

    Type(page->UserEntry, QStringLiteral("clerk"));
    Type(page->PasswordEntry, QStringLiteral("Clerk.2026"));
    Click(page->ScopeEntry);
    ASSERT_TRUE(Settled(page));
    EXPECT_FALSE(endpoint->isVisible());
    EXPECT_FALSE(socket->isVisible());
    EXPECT_FALSE(page->EndpointSetLabel->isVisible());
    EXPECT_FALSE(page->SocketHostLabel->isVisible());
    EXPECT_FALSE(endpoint->isToggled());
    EXPECT_FALSE(socket->isToggled());
}

TEST_P(LoginPageTest, RememberMe_SecondPageSignsInByItself)
{
    REQUIRE_KEYCHAIN();
    LoginPage *first = ShowPage();
    Fill(first, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    Click(first->RememberSwitch);
    EXPECT_TRUE(platform::Preferences::Get(S::RememberMePreference, false));
    Click(first->SignInButton);
    ASSERT_NE(WaitForHome(), nullptr);
    EXPECT_EQ(ReadRemembered(), DemoStored);
    UserContext::Instance().UserTable = {};

    const int replacements = application->MainPageReplacements();
    auto *second = new LoginPage;
    application->SetMainPage(second);
    HomePage *home = WaitForHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(application->MainPageReplacements(), replacements + 2);
    EXPECT_EQ(UserContext::Instance().UserTable.Text(0, S::UserCodeColumn),
              QStringLiteral("U0001"));
}

// A sign-in that fails: the connection switches count all the same, and the user is told why.
struct FailedCase
{
    std::string Name;
    QString User;
    QString Password;
    QString Scope;
    QString Message;
    bool Flashes;
    QLineEdit *LoginPage::*FocusedEntry;
};
void PrintTo(const FailedCase &c, std::ostream *out)
{
    *out << c.Name;
}

class FailedSignInTest : public LoginTest<std::tuple<std::string, FailedCase>>
{
};

TEST_P(FailedSignInTest, SaysWhyAndKeepsTheConnectionSwitches)
{
    const FailedCase &c = std::get<1>(GetParam());
    LoginPage *page = ShowPage();
    // demo's options show the switches; they stay while other texts are typed.
    Type(page->UserEntry, QStringLiteral("demo"));
    Type(page->PasswordEntry, QStringLiteral("Demo.2026"));
    Click(page->ScopeEntry);
    ASSERT_TRUE(Settled(page));
    Click(page->EndpointSetSwitch);
    Click(page->SocketHostSwitch);
    Fill(page, c.User, c.Password, c.Scope);
    const auto flash = WatchContentColor(page);

    Click(page->SignInButton);
    const Answered alert = AnswerAlert();
    ASSERT_TRUE(alert.Shown);
    EXPECT_EQ(alert.Title, L::SignInAlertTitle);
    EXPECT_EQ(alert.Message, c.Message);
    EXPECT_EQ(alert.Buttons, QStringList { S::AlertOkText });

    EXPECT_TRUE(WaitUntil([&] { return Focused(page) == page->*c.FocusedEntry; }))
        << Focused(page)->objectName().toStdString();
    EXPECT_EQ(page->PasswordEntry->text(), c.Flashes ? QString() : c.Password);
    if (c.Flashes) {
        ASSERT_EQ(flash->size(), 16);
        for (int step = 0; step < 15; ++step) {
            EXPECT_EQ(flash->at(step).at(0).value<QColor>(),
                      step % 2 == 0 ? QColor(0, 0, 0, 127) : QColor(255, 0, 0, 127))
                << "step " << step;
        }
        EXPECT_EQ(flash->last().at(0).value<QColor>().alpha(), 0) << "the background is restored";
    } else {
        EXPECT_TRUE(flash->isEmpty());
    }
    EXPECT_TRUE(brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet);
    EXPECT_TRUE(brenlow::BackOfficeConfig::Shared().UseSecondSocketHost);
    EXPECT_EQ(application->MainPage(), page);
    EXPECT_TRUE(UserContext::Instance().UserTable.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSignInTest,
    ::testing::Combine(
        ::testing::Values(std::string("sqlite"), std::string("postgresql")),
        ::testing::Values(
            FailedCase { "unknown_user", QStringLiteral("nobody"), QStringLiteral("Demo.2026"),
                         QStringLiteral("HQ"), L::NoAccountMessage, false, &LoginPage::UserEntry },
            FailedCase { "other_office", QStringLiteral("demo"), QStringLiteral("Demo.2026"),
                         QStringLiteral("BRANCH"), L::NoAccountMessage, false,
                         &LoginPage::UserEntry },
            FailedCase { "wrong_password", QStringLiteral("demo"), QStringLiteral("Demo.2027"),
                         QStringLiteral("HQ"), L::PasswordMismatchMessage, true,
                         &LoginPage::PasswordEntry },
            FailedCase { "password_case_differs", QStringLiteral("demo"),
                         QStringLiteral("demo.2026"), QStringLiteral("HQ"),
                         L::PasswordMismatchMessage, true, &LoginPage::PasswordEntry })),
    CaseName<FailedCase>);

// What the back office sends instead of a user's rows.
struct OddResultCase
{
    std::string Name;
    QString Sql;
    QString Message; // empty: no alert at all
};
void PrintTo(const OddResultCase &c, std::ostream *out)
{
    *out << c.Name;
}

class OddSignInResultTest : public LoginTest<std::tuple<std::string, OddResultCase>>
{
};

TEST_P(OddSignInResultTest, ShowsTheBackOfficesMessageOrNothing)
{
    const OddResultCase &c = std::get<1>(GetParam());
    BackOffice().AddOperation(S::SignInOperation, c.Sql);
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    Click(page->SignInButton);
    if (c.Message.isEmpty()) {
        EXPECT_TRUE(NoAlertWithin(500));
    } else {
        const Answered alert = AnswerAlert();
        EXPECT_EQ(alert.Title, L::SignInAlertTitle);
        EXPECT_EQ(alert.Message, c.Message);
    }
    EXPECT_EQ(application->MainPage(), page);
    EXPECT_TRUE(UserContext::Instance().UserTable.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddSignInResultTest,
    ::testing::Combine(
        ::testing::Values(std::string("sqlite"), std::string("postgresql")),
        ::testing::Values(
            OddResultCase { "message_without_password",
                            QStringLiteral("SELECT 'Your account is locked.' AS message, "
                                           "'U0001' AS user_code"),
                            QStringLiteral("Your account is locked.") },
            OddResultCase { "neither_password_nor_message",
                            QStringLiteral("SELECT 'U0001' AS user_code"), QString() })),
    CaseName<OddResultCase>);

TEST_P(LoginPageTest, ResultWithoutScopeColumn_SignsInWithTheTypedScope)
{
    BackOffice().AddOperation(S::SignInOperation,
                              QStringLiteral("SELECT user_code, full_name, password FROM bo_user "
                                             "WHERE login_name = :user AND scope = :scope "
                                             "AND password = :password"));
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    Click(page->SignInButton);
    ASSERT_NE(WaitForHome(), nullptr);
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    EXPECT_EQ(
        user.ColumnNames(),
        QStringList({ S::UserCodeColumn, S::FullNameColumn, S::PasswordColumn, S::ScopeColumn }));
    EXPECT_EQ(user.Text(0, S::ScopeColumn), QStringLiteral("HQ"));
    EXPECT_EQ(Saved(S::SavedScopeKey), QStringLiteral("HQ"));
}

TEST_P(LoginPageTest, SignInRequestFails_SaysSoAndCanBeTriedAgain)
{
    BackOffice().AddOperation(S::SignInOperation,
                              QStringLiteral("SELECT missing_column FROM bo_user"));
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        Click(page->SignInButton);
        const Answered alert = AnswerAlert();
        ASSERT_TRUE(alert.Shown) << "attempt " << attempt;
        EXPECT_EQ(alert.Title, L::SignInAlertTitle);
        EXPECT_TRUE(alert.Message.contains(S::SignInOperation)) << alert.Message.toStdString();
    }
    EXPECT_EQ(application->MainPage(), page);
}

// The button twice, the return key and a direct start, all while the first sign-in waits for
// the keychain: the back office is asked once and the main page is replaced once.
TEST_P(LoginPageLocalTest, Background_PaintsTheGradientScaledToThePage)
{
    LoginPage *page = ShowPage();
    for (const QSize size : { QSize(1024, 720), QSize(700, 537), QSize(1280, 800) }) {
        page->window()->resize(size);
        ASSERT_TRUE(WaitUntil([&] { return page->size() == size; }));
        const QImage shown = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected =
            QImage(QStringLiteral(":/images/page_background.png"))
                .scaled(page->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        // The page's edges, away from the card: top, middle and bottom on both sides.
        for (const int y : { 2, size.height() / 2, size.height() - 3 }) {
            for (const int x : { 2, size.width() - 3 }) {
                const QColor got = shown.pixelColor(x, y);
                const QColor want = expected.pixelColor(x, y);
                EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                              + std::abs(got.blue() - want.blue()),
                          6)
                    << "at " << x << "," << y << " of " << size.width() << "x" << size.height();
            }
        }
    }
}

TEST_P(LoginPageLocalTest, TwoSignInsAtOnce_OneRequestAndOneMainPageReplacement)
{
    const auto signInCalls = BackOffice().CountCalls(S::SignInOperation);
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    const int replacements = application->MainPageReplacements();
    Click(page->SignInButton);
    Click(page->SignInButton);
    QTest::keyClick(page->ScopeEntry, Qt::Key_Return);
    page->LoginAsync();

    ASSERT_NE(WaitForHome(), nullptr);
    // No second replacement follows. Load can only make a wrong one come after this check,
    // never make the check fail; the one request below says the same.
    EXPECT_TRUE(
        StaysFalse([&] { return application->MainPageReplacements() > replacements + 1; }, 500));
    EXPECT_EQ(application->MainPageReplacements(), replacements + 1);
    EXPECT_EQ(signInCalls(), 1);
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

TEST_P(LoginPageLocalTest, TwoSignInsAtOnce_WrongPasswordIsToldOnce)
{
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("demo"), QStringLiteral("Wrong.2026"), QStringLiteral("HQ"));
    const auto flash = WatchContentColor(page);
    Click(page->SignInButton);
    Click(page->SignInButton);
    QTest::keyClick(page->ScopeEntry, Qt::Key_Return);
    page->LoginAsync();

    const Answered alert = AnswerAlert();
    ASSERT_TRUE(alert.Shown);
    EXPECT_EQ(alert.Message, L::PasswordMismatchMessage);
    EXPECT_TRUE(NoAlertWithin(300));
    EXPECT_EQ(flash->size(), 16);
}

TEST_P(LoginPageLocalTest, NoCipherSettings_SignInSaysWhatTheDeploymentLacks)
{
    UseConfig([](SessionConfig &c) { c.CipherPassPhrase.clear(); });
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    Click(page->SignInButton);
    const Answered alert = AnswerAlert();
    EXPECT_EQ(alert.Title, L::SignInAlertTitle);
    EXPECT_TRUE(alert.Message.contains(QStringLiteral("Cipher/PassPhrase")));
    EXPECT_TRUE(alert.Message.contains(QStringLiteral("Cipher/Iv")));
    EXPECT_EQ(application->MainPage(), page);
}

// Without the client's cipher support (its module is missing) signing in says so, naming the
// module's file, instead of calling the password wrong, and the page stays.
TEST_P(LoginPageLocalTest, CipherSupportMissing_SignInSaysSoAndNotThatThePasswordIsWrong)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("no_cipher.so"));
    const EnvironmentGuard module("BACKDESK_CIPHER_PLUGIN", missing);
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    Click(page->SignInButton);
    const Answered alert = AnswerAlert();
    ASSERT_TRUE(alert.Shown);
    EXPECT_NE(alert.Message, L::PasswordMismatchMessage);
    EXPECT_TRUE(alert.Message.contains(QStringLiteral("cipher support could not be loaded")))
        << alert.Message.toStdString();
    EXPECT_TRUE(alert.Message.contains(QDir::toNativeSeparators(missing)))
        << alert.Message.toStdString();
    EXPECT_EQ(application->MainPage(), page);
    EXPECT_TRUE(UserContext::Instance().UserTable.IsEmpty());
}

// An entry left empty: the button and the return key do nothing, the sign-in itself moves the
// focus to the first empty entry.
struct EmptyCase
{
    std::string Name;
    QString User;
    QString Password;
    QString Scope;
    QLineEdit *LoginPage::*FocusedEntry;
};
void PrintTo(const EmptyCase &c, std::ostream *out)
{
    *out << c.Name;
}

class EmptyEntryTest : public LoginTest<std::tuple<std::string, EmptyCase>>
{
};

TEST_P(EmptyEntryTest, ButtonAndReturnDoNothing_SignInFocusesFirstEmptyEntry)
{
    const EmptyCase &c = std::get<1>(GetParam());
    LoginPage *page = ShowPage();
    Fill(page, c.User, c.Password, c.Scope);
    Click(page->SignInButton);
    QTest::keyClick(page->UserEntry, Qt::Key_Return);
    EXPECT_TRUE(NoAlertWithin(300));
    EXPECT_EQ(Focused(page), page->SignInButton);

    page->LoginAsync();
    EXPECT_TRUE(WaitUntil([&] { return Focused(page) == page->*c.FocusedEntry; }));
    EXPECT_EQ(application->MainPage(), page);
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyEntryTest,
    ::testing::Combine(
        ::testing::Values(std::string("sqlite")),
        ::testing::Values(
            EmptyCase { "nothing", QString(), QString(), QString(), &LoginPage::UserEntry },
            EmptyCase { "no_user", QString(), QStringLiteral("Demo.2026"), QStringLiteral("HQ"),
                        &LoginPage::UserEntry },
            EmptyCase { "no_password", QStringLiteral("demo"), QString(), QStringLiteral("HQ"),
                        &LoginPage::PasswordEntry },
            EmptyCase { "no_scope", QStringLiteral("demo"), QStringLiteral("Demo.2026"), QString(),
                        &LoginPage::ScopeEntry })),
    CaseName<EmptyCase>);

// One options row: a flag is on only when it is exactly the flag text.
struct FlagsCase
{
    std::string Name;
    const char *Endpoint;
    const char *Socket;
    bool EndpointShown;
    bool SocketShown;
};
void PrintTo(const FlagsCase &c, std::ostream *out)
{
    *out << c.Name;
}

class UserOptionsFlagsTest : public LoginTest<std::tuple<std::string, FlagsCase>>
{
};

TEST_P(UserOptionsFlagsTest, ShowsPairsWhoseFlagIsOn_HidesAndTurnsOffTheOthers)
{
    const FlagsCase &c = std::get<1>(GetParam());
    const auto options = [](const char *endpoint, const char *socket) {
        return QStringLiteral("SELECT '%1' AS endpoint_set, '%2' AS socket_host, '' AS password")
            .arg(QLatin1StringView(endpoint), QLatin1StringView(socket));
    };
    BackOffice().AddOperation(S::UserOptionsOperation, options("Y", "Y"));
    LoginPage *page = ShowPage();
    platform::Switch *endpoint = page->EndpointSetSwitch;
    platform::Switch *socket = page->SocketHostSwitch;
    Type(page->UserEntry, QStringLiteral("demo"));
    Click(page->PasswordEntry);
    ASSERT_TRUE(Settled(page));
    Click(endpoint);
    Click(socket);
    ASSERT_TRUE(endpoint->isToggled() && socket->isToggled());

    BackOffice().AddOperation(S::UserOptionsOperation, options(c.Endpoint, c.Socket));
    Click(page->PasswordEntry);
    Click(page->UserEntry);
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(endpoint->isVisible(), c.EndpointShown);
    EXPECT_EQ(page->EndpointSetLabel->isVisible(), c.EndpointShown);
    EXPECT_EQ(endpoint->isToggled(), c.EndpointShown);
    EXPECT_EQ(socket->isVisible(), c.SocketShown);
    EXPECT_EQ(page->SocketHostLabel->isVisible(), c.SocketShown);
    EXPECT_EQ(socket->isToggled(), c.SocketShown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserOptionsFlagsTest,
    ::testing::Combine(::testing::Values(std::string("sqlite")),
                       ::testing::Values(FlagsCase { "both_on", "Y", "Y", true, true },
                                         FlagsCase { "endpoint_only", "Y", "N", true, false },
                                         FlagsCase { "lower_case_flag", "y", "Y", false, true },
                                         FlagsCase { "empty_flags", "", "", false, false })),
    CaseName<FlagsCase>);

TEST_P(LoginPageLocalTest, OptionsNotice_AppearsOncePerPage)
{
    BackOffice().AddOperation(S::UserOptionsOperation,
                              QStringLiteral("SELECT 'Your password expires in 3 days.' AS note"));
    LoginPage *page = ShowPage();
    Type(page->UserEntry, QStringLiteral("demo"));
    Click(page->PasswordEntry);
    const Answered notice = AnswerAlert(S::AlertCloseText);
    ASSERT_TRUE(notice.Shown);
    EXPECT_EQ(notice.Title, S::NoticeAlertTitle);
    EXPECT_EQ(notice.Message, QStringLiteral("Your password expires in 3 days."));

    Click(page->UserEntry);
    Click(page->ScopeEntry);
    EXPECT_TRUE(NoAlertWithin(300));
    EXPECT_FALSE(page->EndpointSetSwitch->isVisible());
}

TEST_P(LoginPageLocalTest, OptionsRequestFails_ReportedOncePerPage)
{
    BackOffice().AddOperation(S::UserOptionsOperation,
                              QStringLiteral("SELECT missing_column FROM bo_user"));
    LoginPage *page = ShowPage();
    Type(page->UserEntry, QStringLiteral("demo"));
    Click(page->PasswordEntry);
    const Answered failure = AnswerAlert();
    ASSERT_TRUE(failure.Shown);
    EXPECT_EQ(failure.Title, L::SignInAlertTitle);
    EXPECT_TRUE(failure.Message.contains(S::UserOptionsOperation)) << failure.Message.toStdString();

    Click(page->UserEntry);
    Click(page->ScopeEntry);
    EXPECT_TRUE(NoAlertWithin(300));
    // The page stays usable: the sign-in does not depend on the options.
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    Click(page->SignInButton);
    EXPECT_NE(WaitForHome(), nullptr);
}

// Options asked for again while an earlier request still waits: only the newest answer applies,
// so an older user's options never show after a newer user's.
TEST_P(LoginPageLocalTest, OptionsAskedAgainWhileARequestWaits_OnlyTheNewestAnswerApplies)
{
    // The operation as db/ has it, after a statement that makes it take the write lock first.
    BackOffice().AddOperation(
        S::UserOptionsOperation,
        QStringLiteral("UPDATE bo_user SET login_name = login_name WHERE 1 = 0; "
                       "SELECT endpoint_set, socket_host, password FROM bo_user "
                       "WHERE login_name = :user AND password = :password ORDER BY row_id"));
    LoginPage *page = ShowPage();
    const auto *endpointShown = new ShowCounter(page->EndpointSetSwitch);
    Type(page->UserEntry, QStringLiteral("demo"));
    Type(page->PasswordEntry, QStringLiteral("Demo.2026"));
    ASSERT_TRUE(Settled(page));
    ASSERT_FALSE(page->EndpointSetSwitch->isVisible());
    {
        const WriteLock lock(BackOffice().Url());
        ASSERT_TRUE(lock.IsHeld());
        // demo's options, which show both switches, wait for the lock ...
        Click(page->ScopeEntry);
        // ... while the user moves on to clerk, whose options hide them.
        Type(page->UserEntry, QStringLiteral("clerk"));
        Type(page->PasswordEntry, QStringLiteral("Clerk.2026"));
        Click(page->ScopeEntry);
        EXPECT_TRUE(page->BusyIndicator->IsRunning());
        EXPECT_TRUE(page->BusyIndicator->isVisible());
    }
    ASSERT_TRUE(Settled(page));
    EXPECT_FALSE(page->EndpointSetSwitch->isVisible());
    EXPECT_FALSE(page->SocketHostSwitch->isVisible());
    EXPECT_EQ(endpointShown->Count(), 0) << "demo's late answer was applied";
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

// A back office that takes connections and never answers: every request waits the whole connection
// timeout (2 s here) and fails. Meanwhile the window goes on, what the user types stays and the
// page shows that it is busy; the failures reach the user.
TEST_P(LoginPageLocalTest, SilentServer_WindowKeepsRespondingAndTypedTextStays)
{
    const SilentPeer server;
    brenlow::BackOfficeConnections::Configure(
        QStringLiteral("postgresql://clerk@127.0.0.1:%1/office?connect_timeout=2")
            .arg(server.Port()));
    LoginPage *page = ShowPage();
    const TickGaps gaps;

    // Leaving the user entry asks for the options; the password is typed while they are asked
    // for, and leaving it asks again.
    Type(page->UserEntry, QStringLiteral("demo"));
    Click(page->PasswordEntry);
    EXPECT_TRUE(page->BusyIndicator->IsRunning());
    QTest::keyClicks(page->PasswordEntry, QStringLiteral("Demo.2026"));
    Type(page->ScopeEntry, QStringLiteral("HQ"));

    QElapsedTimer waited;
    waited.start();
    Click(page->SignInButton);
    EXPECT_FALSE(page->SignInButton->isEnabled());
    EXPECT_EQ(page->SignInButton->text(), L::SigningInButtonText);
    EXPECT_TRUE(page->BusyIndicator->IsRunning());
    // Typing goes on while the sign-in waits.
    Type(page->ScopeEntry, QStringLiteral("BRANCH"));

    // Both the options and the sign-in fail, each said in its own alert.
    QStringList messages;
    for (int alert = 0; alert < 2; ++alert) {
        const Answered failure = AnswerAlert(S::AlertOkText, 15000);
        ASSERT_TRUE(failure.Shown) << "alert " << alert;
        EXPECT_EQ(failure.Title, L::SignInAlertTitle);
        EXPECT_TRUE(failure.Message.contains(QStringLiteral("cannot connect")))
            << failure.Message.toStdString();
        messages.append(failure.Message);
    }
    // libpq counts whole seconds, so its 2 s can end a little after 1 s.
    EXPECT_GE(waited.elapsed(), 900) << "the server answered after all";
    const QString both = messages.join(u'\n');
    EXPECT_TRUE(both.contains(u'\'' + S::SignInOperation + u'\'')) << both.toStdString();
    EXPECT_TRUE(both.contains(u'\'' + S::UserOptionsOperation + u'\'')) << both.toStdString();
    ASSERT_TRUE(Settled(page));

    // A request on this thread would hold it for the connect timeout (at least 0.9 s, see
    // above); the bound stays well below that and well above what a loaded machine delays a
    // tick by.
    EXPECT_LT(gaps.LongestMs(), 600);
    EXPECT_GE(server.ConnectionCount(), 2);
    EXPECT_EQ(page->UserEntry->text(), QStringLiteral("demo"));
    EXPECT_EQ(page->PasswordEntry->text(), QStringLiteral("Demo.2026"));
    EXPECT_EQ(page->ScopeEntry->text(), QStringLiteral("BRANCH"));
    EXPECT_TRUE(page->SignInButton->isEnabled());
    EXPECT_EQ(page->SignInButton->text(), L::SignInButtonText);
    EXPECT_EQ(application->MainPage(), page);
}

// After a failed options request the back office is left alone for a while (5 s at full time
// scale); signing in asks all the same, and once the pause is over a focus change asks again.
TEST_P(LoginPageLocalTest, SilentServer_OptionsPauseAfterAFailure_SignInStillAsks)
{
    const TimeScaleGuard scale(0.5);
    const SilentPeer server;
    brenlow::BackOfficeConnections::Configure(
        QStringLiteral("postgresql://clerk@127.0.0.1:%1/office?connect_timeout=2")
            .arg(server.Port()));
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    const Answered optionsFailure = AnswerAlert(S::AlertOkText, 15000);
    ASSERT_TRUE(optionsFailure.Shown);
    EXPECT_TRUE(optionsFailure.Message.contains(S::UserOptionsOperation))
        << optionsFailure.Message.toStdString();
    ASSERT_TRUE(Settled(page));
    // The request that waited behind the failed one was not sent either.
    EXPECT_EQ(server.ConnectionCount(), 1);

    ASSERT_TRUE(Activate(page));
    Click(page->UserEntry);
    Click(page->PasswordEntry);
    Click(page->ScopeEntry);
    ASSERT_EQ(QApplication::focusWidget(), page->ScopeEntry);
    EXPECT_FALSE(page->BusyIndicator->IsRunning());

    Click(page->SignInButton);
    const Answered signInFailure = AnswerAlert(S::AlertOkText, 15000);
    ASSERT_TRUE(signInFailure.Shown);
    EXPECT_TRUE(signInFailure.Message.contains(S::SignInOperation))
        << signInFailure.Message.toStdString();
    EXPECT_EQ(server.ConnectionCount(), 2);
    ASSERT_TRUE(Activate(page));

    EXPECT_TRUE(WaitUntil(
        [&] {
            Click(page->UserEntry);
            Click(page->ScopeEntry);
            return server.ConnectionCount() > 2;
        },
        10000));
    EXPECT_TRUE(Settled(page));
    EXPECT_TRUE(NoAlertWithin(300)) << "the options failure is told once per page";
}

TEST_P(LoginPageLocalTest, AutoSignIn_TurningRememberOffDuringTheWaitCancelsIt)
{
    REQUIRE_KEYCHAIN();
    // Long enough a wait to turn the switch off in.
    const TimeScaleGuard scale(0.2);
    RememberDemo(DemoStored);
    LoginPage *page = new LoginPage;
    application->SetMainPage(page);
    ASSERT_TRUE(WaitUntil(
        [&] { return page->PasswordEntry->text() == QStringLiteral("Demo.2026"); }, 10000));
    Click(page->RememberSwitch);

    // A pause longer than the sign-in's own (1.8 s, scaled alike), started after it: once it is
    // over, a sign-in that was not cancelled would have begun.
    const auto pause = Start(platform::Delay(2500));
    ASSERT_TRUE(WaitUntil([&] { return pause.Done(); }));
    EXPECT_FALSE(page->BusyIndicator->IsRunning()) << "the sign-in went ahead";
    EXPECT_EQ(qobject_cast<HomePage *>(application->MainPage()), nullptr);
    EXPECT_FALSE(platform::Preferences::Get(S::RememberMePreference, true));
    EXPECT_EQ(ReadRemembered(), QString());
}

TEST_P(LoginPageLocalTest, AutoSignIn_NotWithRememberOff)
{
    REQUIRE_KEYCHAIN();
    RememberDemo(DemoStored);
    platform::Preferences::Set(S::RememberMePreference, false);
    LoginPage *page = ShowPage();
    ASSERT_TRUE(WaitUntil([&] { return page->UserEntry->text() == u"demo"; }));
    EXPECT_EQ(page->ScopeEntry->text(), QStringLiteral("HQ"));

    EXPECT_TRUE(NoHomeWithin(1000));
    EXPECT_TRUE(page->PasswordEntry->text().isEmpty());
    EXPECT_FALSE(page->RememberSwitch->isToggled());
    EXPECT_EQ(ReadRemembered(), DemoStored);
}

// A remembered value that cannot be deciphered (a damaged one, or one of another cipher setting):
// said once, kept, not used, and the page stays usable; the next sign-in stores the value anew.
struct DamagedCase
{
    std::string Name;
    QString Stored; // empty: enciphered with another pass phrase
};
void PrintTo(const DamagedCase &c, std::ostream *out)
{
    *out << c.Name;
}

class DamagedRememberedTest : public LoginTest<std::tuple<std::string, DamagedCase>>
{
};

TEST_P(DamagedRememberedTest, SaysSoOnceKeepsItAndLetsTheUserSignIn)
{
    REQUIRE_KEYCHAIN();
    QString stored = std::get<1>(GetParam()).Stored;
    if (stored.isEmpty()) {
        stored = CipherHelper::Encrypt(QStringLiteral("Demo.2026"),
                                       QStringLiteral("Another-Pass-Phrase"));
        ASSERT_THROW(CipherHelper::Decrypt(stored, DemoPassPhrase), CipherError);
    }
    RememberDemo(stored);
    auto *page = new LoginPage;
    application->SetMainPage(page);
    const Answered alert = AnswerAlert();
    ASSERT_TRUE(alert.Shown);
    EXPECT_EQ(alert.Title, L::SignInAlertTitle);
    EXPECT_EQ(alert.Message, L::UndecipherableRememberedMessage);
    EXPECT_TRUE(NoAlertWithin(300)) << "said once";
    EXPECT_EQ(ReadRemembered(), stored) << "a wrong cipher setting must not wipe it";
    EXPECT_TRUE(page->PasswordEntry->text().isEmpty());
    EXPECT_EQ(application->MainPage(), page);

    ASSERT_TRUE(Activate(page));
    EXPECT_EQ(Focused(page), page->PasswordEntry);
    Type(page->PasswordEntry, QStringLiteral("Demo.2026"));
    Click(page->SignInButton);
    EXPECT_NE(WaitForHome(), nullptr);
    EXPECT_EQ(ReadRemembered(), DemoStored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRememberedTest,
    ::testing::Combine(::testing::Values(std::string("sqlite")),
                       ::testing::Values(DamagedCase { "not_base64", QStringLiteral("%%not*") },
                                         DamagedCase { "cut_short", QStringLiteral("c6VCwagE") },
                                         DamagedCase { "other_pass_phrase", QString() })),
    CaseName<DamagedCase>);

// A notice server that cannot be reached or does not answer.
struct DeadNoticeCase
{
    std::string Name;
    bool Silent; // false: nothing listens on the port
};
void PrintTo(const DeadNoticeCase &c, std::ostream *out)
{
    *out << c.Name;
}

class DeadNoticeServerTest : public LoginTest<std::tuple<std::string, DeadNoticeCase>>
{
};

TEST_P(DeadNoticeServerTest, DoesNotHoldBackTheSavedUserOrTheAutomaticSignIn)
{
    REQUIRE_KEYCHAIN();
    const bool silent = std::get<1>(GetParam()).Silent;
    peer->NeverAnswer(QStringLiteral("/silent"));
    UseConfig([&](SessionConfig &c) {
        c.NoticeTimeoutMs = 400;
        c.NoticeAddress = silent
            ? peer->Url(QStringLiteral("/silent"))
            : QUrl(QStringLiteral("http://127.0.0.1:%1/notice").arg(ClosedPort()));
    });
    RememberDemo(DemoStored);
    auto *page = new LoginPage;
    QPointer<QLabel> notice = page->NoticeLabel;
    QString noticeText;
    application->SetMainPage(page);

    ASSERT_TRUE(WaitUntil(
        [&] {
            if (notice && !notice->text().isEmpty()) {
                noticeText = notice->text();
            }
            return qobject_cast<HomePage *>(application->MainPage()) != nullptr;
        },
        10000));
    EXPECT_EQ(noticeText, L::NoticeFailureText);
    EXPECT_EQ(UserContext::Instance().UserTable.Text(0, S::UserCodeColumn),
              QStringLiteral("U0001"));
    if (silent) {
        EXPECT_EQ(peer->RequestCount(QStringLiteral("/silent")), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeadNoticeServerTest,
    ::testing::Combine(::testing::Values(std::string("sqlite")),
                       ::testing::Values(DeadNoticeCase { "closed_port", false },
                                         DeadNoticeCase { "silent_server", true })),
    CaseName<DeadNoticeCase>);

// The notice line: whatever the server says, the version comes from the local file.
struct NoticeServerCase
{
    std::string Name;
    int Status; // 0: no address at all
    int DelayMs; // within the timeout of 2 s
    QString Expected;
};
void PrintTo(const NoticeServerCase &c, std::ostream *out)
{
    *out << c.Name;
}

class NoticeServerTest : public LoginTest<std::tuple<std::string, NoticeServerCase>>
{
};

TEST_P(NoticeServerTest, VersionShownWhenTheServerAnswersAnything)
{
    const NoticeServerCase &c = std::get<1>(GetParam());
    if (c.Status == 0) {
        UseConfig([](SessionConfig &config) { config.NoticeAddress = QUrl(); });
    } else {
        peer->ServeAfter(NoticePath, std::chrono::milliseconds(c.DelayMs),
                         QByteArrayLiteral("body"), c.Status);
    }
    const auto page = std::make_unique<LoginPage>();
    const auto fetch = Start(page->FetchRemoteNoticeAsync());
    ASSERT_TRUE(Finish(fetch));
    EXPECT_FALSE(fetch.Error());
    EXPECT_EQ(page->NoticeLabel->text(), c.Expected);
    EXPECT_EQ(peer->RequestCount(NoticePath), c.Status == 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeServerTest,
    ::testing::Combine(
        ::testing::Values(std::string("sqlite")),
        ::testing::Values(NoticeServerCase { "ok", 200, 0, L::NoticePrefix + u"0.1.0" },
                          NoticeServerCase { "not_found", 404, 0, L::NoticePrefix + u"0.1.0" },
                          NoticeServerCase { "server_error", 500, 0, L::NoticePrefix + u"0.1.0" },
                          NoticeServerCase { "slow_but_in_time", 200, 300,
                                             L::NoticePrefix + u"0.1.0" },
                          NoticeServerCase { "no_address", 0, 0, L::NoticePrefix + u"0.1.0" })),
    CaseName<NoticeServerCase>);

// A notice server that sends more than the bound (a declared 4 GiB, or a chunked stream without
// end): refused once the bound is passed, as a failed fetch, long before the fetch's time is up
// and without holding the reply.
struct HostileNoticeCase
{
    std::string Name;
    testing_peers::HostileHttpPeer::Behaviour Peer;
};
void PrintTo(const HostileNoticeCase &c, std::ostream *out)
{
    *out << c.Name;
}

class HostileNoticeTest : public LoginTest<std::tuple<std::string, HostileNoticeCase>>
{
};

TEST_P(HostileNoticeTest, LargerThanTheBound_IsAFailedFetch)
{
    testing_peers::HostileHttpPeer hostile(std::get<1>(GetParam()).Peer);
    UseConfig([&](SessionConfig &config) {
        config.NoticeAddress = hostile.Url(NoticePath);
        config.NoticeTimeoutMs = 20000;
        config.NoticeMaxReplyBytes = 1024 * 1024;
    });
    const testing_support::ResidentPeak memory;
    const testing_support::StallWatchdog watchdog;
    QElapsedTimer clock;
    clock.start();
    const auto page = std::make_unique<LoginPage>();
    const auto fetch = Start(page->FetchRemoteNoticeAsync());
    ASSERT_TRUE(Finish(fetch));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(page->NoticeLabel->text(), L::NoticeFailureText);
    EXPECT_LT(memory.Growth(), 48 * 1024 * 1024) << hostile.BytesSent() << " bytes sent";
    EXPECT_LT(watchdog.Report(), testing_support::StallWatchdog::BoundMs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileNoticeTest,
    ::testing::Combine(
        ::testing::Values(std::string("sqlite")),
        ::testing::Values(
            HostileNoticeCase { "huge", testing_peers::HostileHttpPeer::Behaviour::Huge },
            HostileNoticeCase { "chunked", testing_peers::HostileHttpPeer::Behaviour::Chunked })),
    CaseName<HostileNoticeCase>);

// The notice file: the `version` attribute of the document element's second child node, where
// comments and text count as nodes and whitespace between elements does not.
struct NoticeFileCase
{
    const char *Name;
    const char *Content; // null: no file
    const char *Version; // null: the failure text
};
void PrintTo(const NoticeFileCase &c, std::ostream *out)
{
    *out << c.Name;
}

class NoticeFileTest : public ::testing::TestWithParam<NoticeFileCase>
{
};

TEST_P(NoticeFileTest, ShowsTheSecondNodesVersionOrTheFailureText)
{
    const NoticeFileCase &c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notice.xml"));
    if (c.Content) {
        ASSERT_TRUE(WriteFile(path, c.Content));
    }
    SessionConfig config;
    config.NoticeFile = path;
    SessionConfig::SetCurrent(config);
    const auto page = std::make_unique<LoginPage>();
    const auto fetch = Start(page->FetchRemoteNoticeAsync());
    ASSERT_TRUE(Finish(fetch));
    SessionConfig::SetCurrent(SessionConfig());
    const QString expected =
        c.Version ? L::NoticePrefix + QString::fromUtf8(c.Version) : L::NoticeFailureText;
    EXPECT_EQ(page->NoticeLabel->text(), expected);
    // What the file says is shown as it stands, never read as markup.
    EXPECT_EQ(page->NoticeLabel->textFormat(), Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeFileTest,
    ::testing::Values(
        NoticeFileCase { "second_element", "<a>\n  <b/>\n  <c version=\"1.2\"/>\n</a>", "1.2" },
        NoticeFileCase { "comment_is_first_node", "<a><!-- note --><c version=\"2.0\"/></a>",
                         "2.0" },
        NoticeFileCase { "comment_is_second_node", "<a><b/><!-- note --><c version=\"2.0\"/></a>",
                         nullptr },
        NoticeFileCase { "text_is_first_node", "<a>hello<c version=\"3\"/></a>", "3" },
        NoticeFileCase { "empty_version", "<a><b/><c version=\"\"/></a>", "" },
        NoticeFileCase { "markup_version",
                         "<a><b/><c version=\"&lt;b&gt;4&lt;/b&gt; &lt;a href='x'&gt;\"/></a>",
                         "<b>4</b> <a href='x'>" },
        NoticeFileCase { "no_version", "<a><b/><c release=\"3\"/></a>", nullptr },
        NoticeFileCase { "one_child", "<a><c version=\"3\"/></a>", nullptr },
        NoticeFileCase { "malformed", "<a><b/><c version=\"3\"></a>", nullptr },
        NoticeFileCase { "not_xml", "version 3", nullptr },
        NoticeFileCase { "missing_file", nullptr, nullptr }),
    [](const ::testing::TestParamInfo<NoticeFileCase> &info) { return info.param.Name; });

TEST_P(LoginPageLocalTest, NoticeTapped_StartsTheFolderBrowserOnTheClientsFolder)
{
    const QString record = Folder().filePath(QStringLiteral("argument.txt"));
    const QString script = Folder().filePath(QStringLiteral("browse.sh"));
    WriteFile(script,
              "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" '" + record.toUtf8()
                  + "'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    UseConfig([&](SessionConfig &c) { c.FolderBrowserProgram = script; });
    LoginPage *page = ShowPage();
    Click(page->NoticeLabel);

    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(record); }, 10000));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

TEST_P(LoginPageLocalTest, NoticeTapped_MissingFolderBrowserIsReported)
{
    LoginPage *page = ShowPage();
    Click(page->NoticeLabel);
    const Answered alert = AnswerAlert();
    ASSERT_TRUE(alert.Shown);
    EXPECT_TRUE(alert.Message.contains(Config().FolderBrowserProgram))
        << alert.Message.toStdString();
}

// The background colour the user chose replaces the image; a damaged choice is ignored.
TEST_P(LoginPageLocalTest, BackgroundPreference_ColourReplacesImageUnlessUnreadable)
{
    const QColor teal(0, 128, 128);
    platform::Preferences::Set(S::BackgroundColorPreference,
                               ColorOption { teal, QStringLiteral("Teal") }.ToJson());
    LoginPage *chosen = ShowPage();
    EXPECT_EQ(chosen->BackgroundColor(), teal);

    platform::Preferences::Set(S::BackgroundColorPreference, QStringLiteral("{not json"));
    LoginPage *damaged = ShowPage();
    EXPECT_FALSE(damaged->BackgroundColor().isValid());
}

// Without a keychain the sign-in still succeeds; with remember-me on the user hears that the
// password was not remembered. The session bus connection is made once per process, so this
// runs again in a child process whose bus address points nowhere.
TEST_P(LoginPageLocalTest, NoKeychain_SignInSucceedsAndSaysThePasswordWasNotRemembered)
{
    if (!InChildWithoutSessionBus()) {
        RunInChildWithoutSessionBus(120000);
        return;
    }

    ASSERT_FALSE(KeychainUsable());
    LoginPage *page = ShowPage();
    EXPECT_TRUE(VisibleDialogs().isEmpty()) << "an unused keychain needs no word";
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    Click(page->RememberSwitch);
    Click(page->SignInButton);
    const Answered alert = AnswerAlert();
    ASSERT_TRUE(alert.Shown);
    EXPECT_EQ(alert.Title, L::SignInAlertTitle);
    // In words the user can act on, without the keychain library's own text.
    EXPECT_EQ(alert.Message,
              L::SignedInPrefix + L::NotRememberedMessage.arg(S::KeychainNoServiceText))
        << alert.Message.toStdString();
    for (const char *internal : { "D-Bus", "Secret Service", "DISPLAY", "signin" }) {
        EXPECT_FALSE(alert.Message.contains(QLatin1String(internal))) << internal;
    }
    ASSERT_NE(WaitForHome(), nullptr);
    EXPECT_EQ(UserContext::Instance().UserTable.Text(0, S::UserCodeColumn),
              QStringLiteral("U0001"));
}

// --- Keyboard ---------------------------------------------------------------------------------

TEST_P(LoginPageLocalTest, FocusStartsInTheUserName_TabFollowsTheCardRowByRow)
{
    LoginPage *page = ShowPage();
    EXPECT_EQ(Focused(page), page->UserEntry);
    TabOrder order = TabOrderOf(page);
    EXPECT_EQ(WidgetNames(order.chain),
              WidgetNames({ page->UserEntry, page->PasswordEntry, page->ScopeEntry,
                            page->AutoOpenSwitch, page->SignInButton, page->RememberSwitch }));
    EXPECT_EQ(WidgetNames(order.chain), WidgetNames(order.visual));
    EXPECT_TRUE(InvisibleStops(order.chain, page).isEmpty());

    // demo's options show the connection switches: each joins where it lies, after its entry.
    Type(page->UserEntry, QStringLiteral("demo"));
    Type(page->PasswordEntry, QStringLiteral("Demo.2026"));
    Click(page->ScopeEntry);
    ASSERT_TRUE(WaitUntil([page] { return page->SocketHostSwitch->isVisible(); }));
    order = TabOrderOf(page);
    const QList<QWidget *> expected { page->UserEntry,     page->EndpointSetSwitch,
                                      page->PasswordEntry, page->SocketHostSwitch,
                                      page->ScopeEntry,    page->AutoOpenSwitch,
                                      page->SignInButton,  page->RememberSwitch };
    EXPECT_EQ(WidgetNames(order.chain), WidgetNames(expected));
    EXPECT_EQ(WidgetNames(order.chain), WidgetNames(order.visual));
    EXPECT_TRUE(InvisibleStops(order.chain, page).isEmpty());

    // Tab itself walks the card and comes round to the user name again.
    page->UserEntry->setFocus(Qt::TabFocusReason);
    for (qsizetype at = 1; at <= expected.size(); ++at) {
        QTest::keyClick(Focused(page), Qt::Key_Tab);
        EXPECT_EQ(Focused(page), expected.at(at % expected.size()))
            << WidgetNames({ Focused(page) }).join(QString()).toStdString();
    }
}

TEST_P(LoginPageLocalTest, SavedUserName_FocusStartsInThePassword)
{
    const brenlow::BackOfficeSettings settings;
    settings.Access(S::SignInSection, S::SavedUserKey, QStringLiteral("demo"));
    settings.Access(S::SignInSection, S::SavedScopeKey, QStringLiteral("HQ"));
    LoginPage *page = ShowPage();
    ASSERT_TRUE(WaitUntil([page] { return page->UserEntry->text() == u"demo"; }));
    EXPECT_TRUE(WaitUntil([page] { return Focused(page) == page->PasswordEntry; }))
        << WidgetNames({ Focused(page) }).join(QString()).toStdString();

    // The password and Return sign in.
    QTest::keyClicks(Focused(page), QStringLiteral("Demo.2026"));
    QTest::keyClick(Focused(page), Qt::Key_Return);
    EXPECT_NE(WaitForHome(), nullptr);
}

// What the user types while the notice is fetched is not replaced by the saved texts.
TEST_P(LoginPageLocalTest, TypedWhileTheNoticeIsFetched_StaysAsTyped)
{
    const brenlow::BackOfficeSettings settings;
    settings.Access(S::SignInSection, S::SavedUserKey, QStringLiteral("clerk"));
    settings.Access(S::SignInSection, S::SavedScopeKey, QStringLiteral("Branch"));
    peer->ServeAfter(NoticePath, std::chrono::milliseconds(300), QByteArrayLiteral("body"), 200);
    auto *page = new LoginPage;
    application->SetMainPage(page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
    ASSERT_TRUE(page->NoticeLabel->text().isEmpty()) << "the notice is still on its way";
    QTest::keyClicks(Focused(page), QStringLiteral("demo"));
    ASSERT_TRUE(WaitUntil([page] { return !page->NoticeLabel->text().isEmpty(); }));
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(page->UserEntry->text(), QStringLiteral("demo"));
    EXPECT_EQ(page->ScopeEntry->text(), QStringLiteral("Branch")) << "an empty entry is filled";
    EXPECT_EQ(Focused(page), page->UserEntry);
}

TEST_P(LoginPageLocalTest, ReturnOnTheFocusedSignInButton_SignsIn)
{
    LoginPage *page = ShowPage();
    Fill(page, QStringLiteral("demo"), QStringLiteral("Demo.2026"), QStringLiteral("HQ"));
    page->SignInButton->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focused(page), page->SignInButton);
    QTest::keyClick(page->SignInButton, Qt::Key_Return);
    EXPECT_NE(WaitForHome(), nullptr);
}

// --- The card stands still --------------------------------------------------------------------

TEST_P(LoginPageLocalTest, OptionsAppear_WithoutMovingTheFields_OneHeightAndOneCaptionStyle)
{
    LoginPage *page = ShowPage();
    page->window()->resize(1024, 720);
    QCoreApplication::processEvents();
    const QList<QWidget *> fields { page->UserEntry, page->PasswordEntry, page->ScopeEntry,
                                    page->SignInButton, page->RememberSwitch };
    const auto places = [&] {
        QList<QRect> rects;
        for (const QWidget *field : fields) {
            rects.append(QRect(field->mapTo(page->window(), QPoint(0, 0)), field->size()));
        }
        return rects;
    };
    const QList<QRect> before = places();
    Type(page->UserEntry, QStringLiteral("demo"));
    Type(page->PasswordEntry, QStringLiteral("Demo.2026"));
    Click(page->ScopeEntry);
    ASSERT_TRUE(WaitUntil([page] { return page->EndpointSetSwitch->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(places(), before);

    EXPECT_EQ(page->UserEntry->height(), page->PasswordEntry->height());
    EXPECT_EQ(page->ScopeEntry->height(), page->PasswordEntry->height());

    // Every caption on the card: the three above the entries, the three beside them and
    // remember-me's.
    QList<QLabel *> captions;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty() && label != page->NoticeLabel) {
            captions.append(label);
        }
    }
    ASSERT_EQ(captions.size(), 7);
    for (const QLabel *caption : captions) {
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_EQ(caption->font(), captions.first()->font());
        EXPECT_EQ(caption->palette().color(QPalette::WindowText),
                  captions.first()->palette().color(QPalette::WindowText));
    }
}

// --- Both themes ------------------------------------------------------------------------------

using Theme = AppStyleResources::Theme;

// The sign-in page and the change-password page, with a light and with a dark desktop palette.
class SignInColourTest : public LoginTest<std::tuple<std::string, Theme>>
{
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        QApplication::setPalette(Dark() ? DarkDesktopPalette() : lightPalette);
        AppStyleResources::Apply(*qApp, QString());
    }

    void TearDown() override
    {
        LoginTest::TearDown();
        QApplication::setPalette(lightPalette);
        qApp->setStyleSheet(QString());
    }

    bool Dark() const { return std::get<1>(GetParam()) == Theme::Dark; }

    // The colour shown at `point` of `widget`, as the window paints it.
    static QColor Shown(QWidget *widget, QPoint point)
    {
        QWidget *top = widget->window();
        const QImage image = top->grab().toImage();
        return image.pixelColor(widget->mapTo(top, point));
    }

    const QPalette lightPalette = QGuiApplication::palette();
};

// The card's background (the stack, drawn at opacity 0.9 over the aquamarine card): a point of
// the stack's left margin, clear of the rounded corners.
QColor CardBackground(QWidget *page)
{
    auto *stack = page->findChild<QWidget *>(QStringLiteral("CardStack"));
    QWidget *top = page->window();
    const QImage image = top->grab().toImage();
    return image.pixelColor(stack->mapTo(top, QPoint(6, stack->height() / 2)));
}

// A colour drawn on the card's stack, as it shows through the stack's opacity.
QColor OnCard(const QColor &color)
{
    QColor translucent = color;
    translucent.setAlphaF(0.9f);
    return Over(translucent, QColor(127, 255, 212));
}

TEST_P(SignInColourTest, SignInCard_TextsReadAndTheButtonLooksEnabled)
{
    LoginPage *page = ShowPage();
    page->window()->resize(1280, 800);
    QCoreApplication::processEvents();
    const QColor card = CardBackground(page);

    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty()) {
            continue;
        }
        SCOPED_TRACE(label->text().toStdString());
        const QColor background =
            label == page->NoticeLabel ? OnCard(label->palette().color(QPalette::Window)) : card;
        EXPECT_GE(ContrastRatio(OnCard(label->palette().color(QPalette::WindowText)), background),
                  4.5);
    }
    for (QLineEdit *entry : { page->UserEntry, page->PasswordEntry, page->ScopeEntry }) {
        EXPECT_GE(ContrastRatio(entry->palette().color(QPalette::Text),
                                entry->palette().color(QPalette::Base)),
                  4.5);
    }

    // The enabled button stands out from the card as a button, with readable text.
    const QPalette button = page->SignInButton->palette();
    EXPECT_GE(ContrastRatio(OnCard(button.color(QPalette::ButtonText)),
                            OnCard(button.color(QPalette::Button))),
              4.5);
    const QColor face = Shown(page->SignInButton, QPoint(page->SignInButton->width() / 2, 4));
    EXPECT_GE(ContrastRatio(face, card), 3.0) << face.name().toStdString();
}

TEST_P(SignInColourTest, SignInCard_SwitchesThatAreOnLookOn_FocusShowsPlainly)
{
    LoginPage *page = ShowPage();
    const QColor card = CardBackground(page);
    Click(page->AutoOpenSwitch);
    ASSERT_TRUE(page->AutoOpenSwitch->isToggled());
    for (const platform::Switch *toggle : { page->AutoOpenSwitch, page->RememberSwitch }) {
        EXPECT_GE(ContrastRatio(OnCard(toggle->OnThumbColor()), OnCard(toggle->OnColor())), 3.0);
        EXPECT_GE(ContrastRatio(OnCard(toggle->OnThumbColor()), card), 3.0);
        EXPECT_GE(ContrastRatio(OnCard(toggle->FocusColor()), card), 3.0);
    }

    // A focused button wears a ring that stands out on the card; unfocused, the same place
    // shows the button's face.
    QPushButton *button = page->SignInButton;
    const QPoint edge(0, button->height() / 2);
    page->UserEntry->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return page->UserEntry->hasFocus(); }));
    const QColor unfocused = Shown(button, edge);
    button->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return button->hasFocus(); }));
    const QColor focused = Shown(button, edge);
    EXPECT_NE(focused, unfocused);
    EXPECT_GE(ContrastRatio(focused, card), 3.0) << focused.name().toStdString();
}

TEST_P(SignInColourTest, ChangePasswordPage_TextsReadAndFocusShowsPlainly)
{
    SignIn(QStringLiteral("clerk"), QStringLiteral("Clerk.2026"));
    auto *page = new ChangePasswordPage;
    platform::Window *window = application->OpenWindow(page);
    ASSERT_TRUE(WaitUntil([page] { return page->IsLoaded(); }));
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Light whatever the desktop's palette, as every screen of the client.
    const QColor background = Shown(page, QPoint(2, page->height() - 3));
    EXPECT_GE(background.lightness(), 128) << background.name().toStdString();

    for (QLabel *label : page->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(ContrastRatio(label->palette().color(QPalette::WindowText), background), 4.5);
    }
    for (QLineEdit *entry : { page->CurrentPasswordEntry, page->NewPasswordEntry }) {
        EXPECT_GE(ContrastRatio(entry->palette().color(QPalette::Text),
                                entry->palette().color(QPalette::Base)),
                  4.5);
    }
    const QPalette button = page->SaveButton->palette();
    EXPECT_GE(ContrastRatio(button.color(QPalette::ButtonText), button.color(QPalette::Button)),
              4.5);

    const QPoint edge(0, page->SaveButton->height() / 2);
    page->CurrentPasswordEntry->setFocus();
    ASSERT_TRUE(WaitUntil([page] { return page->CurrentPasswordEntry->hasFocus(); }));
    const QColor unfocused = Shown(page->SaveButton, edge);
    page->SaveButton->setFocus();
    ASSERT_TRUE(WaitUntil([page] { return page->SaveButton->hasFocus(); }));
    const QColor focused = Shown(page->SaveButton, edge);
    EXPECT_NE(focused, unfocused);
    EXPECT_GE(ContrastRatio(focused, background), 3.0) << focused.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Themes, SignInColourTest,
                         ::testing::Combine(::testing::Values(std::string("sqlite")),
                                            ::testing::Values(Theme::Light, Theme::Dark)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, Theme>> &info) {
                             return std::get<0>(info.param)
                                 + (std::get<1>(info.param) == Theme::Light ? "_light" : "_dark");
                         });

} // namespace
