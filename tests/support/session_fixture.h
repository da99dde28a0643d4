#pragma once

#include "platform/application.h"
#include "platform/window.h"
#include "session/session_config.h"
#include "support/backoffice_fixture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>

namespace testing_support {

/// The demo deployment's cipher (deploy/demo.ini), with which the demo users' passwords are
/// stored.
extern const QString DemoPassPhrase;
extern const QByteArray DemoInitializationVector;
/// The notice file a session starts with; its version (the second node's) is 7.3.1.
extern const QByteArray DefaultNoticeXml;

/// Makes the demo deployment's cipher the one in force: its initialisation vector, and a session
/// configuration that holds its pass phrase and nothing else.
void UseDemoCipher();

/// Signs `user` in through the back office's sign-in operation, with the password enciphered as
/// the sign-in page does, and makes the row that comes back the user context's table. Fails the
/// test unless exactly one row comes back.
void SignIn(const QString &user, const QString &password,
            const QString &scope = QStringLiteral("HQ"));

/// The engine a test parameter names: the text itself, or the first of an (engine, case) pair.
TestBackOffice::Engine EngineOf(const std::string &param);
template<typename Case> TestBackOffice::Engine EngineOf(const std::tuple<std::string, Case> &param)
{
    return EngineOf(std::get<0>(param));
}

namespace detail {

// The non-template halves of SessionTest's set-up and tear-down.
std::unique_ptr<TestBackOffice> StartSession(TestBackOffice::Engine engine,
                                             const QTemporaryDir &folder, SessionConfig &config);
void StopSession(std::unique_ptr<TestBackOffice> &backOffice);

} // namespace detail

/// What the tests of the sign-in page, the home page and the views it hosts start from, on the
/// engine that the test parameter names (see EngineOf): a fresh back office made from db/ and
/// configured as the connection, the business layer's settings and the preferences in files of
/// the test's own folder, the shared configuration's switches off, nobody signed in, the demo
/// deployment's cipher and a notice file (DefaultNoticeXml) in the session configuration, and a
/// new application object. A test that starts signed in calls SignIn. Everything is undone
/// afterwards: the application and the dialogs left open go first, then the user context, the
/// deployment settings, the files and the back office.
///
/// \code
/// class HomePageTest : public testing_support::SessionTest<>
/// {
///     void SetUp() override
///     {
///         SessionTest::SetUp();
///         if (IsSkipped()) {
///             return;
///         }
///         testing_support::SignIn(u"demo"_qs, u"Demo.2026"_qs);
///     }
/// };
/// BACKOFFICE_ENGINE_TEST_SUITE(HomePageTest);
/// \endcode
template<typename Param = std::string> class SessionTest : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QString reason;
        if (!TestBackOffice::IsAvailable(EngineOf(this->GetParam()), &reason)) {
            GTEST_SKIP() << reason.toStdString();
        }
        backOffice = detail::StartSession(EngineOf(this->GetParam()), folder, config);
        application = std::make_unique<platform::Application>();
    }

    void TearDown() override
    {
        application.reset();
        detail::StopSession(backOffice);
    }

    /// The back office of this test.
    TestBackOffice &BackOffice() { return *backOffice; }
    /// TestBackOffice::DemoDate() and DemoStamp() of the test's back office.
    QDate DemoDate(const QDate &written) { return backOffice->DemoDate(written); }
    QString DemoStamp(const QString &written) { return backOffice->DemoStamp(written); }
    /// A folder that lives as long as the test.
    const QTemporaryDir &Folder() const { return folder; }
    /// The notice file of the session configuration.
    QString NoticeFile() const { return config.NoticeFile; }
    /// The session configuration in force.
    const SessionConfig &Config() const { return config; }
    /// Changes the session configuration in force.
    void UseConfig(const std::function<void(SessionConfig &)> &change)
    {
        change(config);
        SessionConfig::SetCurrent(config);
    }

    /// The pages of type `PageType` that the open windows show, in the windows' order.
    template<typename PageType> QList<PageType *> OpenPages() const
    {
        QList<PageType *> pages;
        for (platform::Window *window : application->Windows()) {
            if (auto *page = qobject_cast<PageType *>(window->Page())) {
                pages.append(page);
            }
        }
        return pages;
    }

    std::unique_ptr<platform::Application> application;

private:
    QTemporaryDir folder;
    SessionConfig config;
    std::unique_ptr<TestBackOffice> backOffice;
};

} // namespace testing_support
