// The settings panel's call answering row: off without a SIP server, and following the service
// once the deployment names one.

#include "home/home_page.h"
#include "platform/application.h"
#include "services/services_texts.h"
#include "support/files.h"
#include "support/ports.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QFile>
#include <QLabel>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Adds a signed-in user, a deployment text with an exchangeable SIP part and a loaded home page to
// the session fixture. The tests write the deployment before they call ShowHome, so the page is
// built with the settings in place.
class CallAnsweringRowTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip inside the base SetUp leaves that function alone, so it is asked for here before
        // the sign-in needs a session.
        if (IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
    }

    void UseDeploymentText(const QString &sipSection)
    {
        // One arg call replaces both %1 markers, so the first and the second host are the same
        // closed port.
        const QString chat = QStringLiteral("ws://127.0.0.1:%1/chat").arg(ClosedPort());
        UseDeployment(Folder().path(),
                      (QStringLiteral("[Realtime]\nFirstHost = %1\nSecondHost = %1\n"
                                      "ConnectTimeoutMs = 1000\n")
                           .arg(chat)
                       + sipSection)
                          .toUtf8());
    }

    HomePage *ShowHome()
    {
        auto *page = new HomePage;
        application->SetMainPage(page);
        // EXPECT, as an ASSERT returns nothing and will not compile in a function that gives back
        // the page.
        EXPECT_TRUE(WaitUntil([page] { return !page->FirstLoadPending; }, 15000));
        return page;
    }
};

TEST_P(CallAnsweringRowTest, NoServer_ShowsCallAnsweringOff)
{
    // The empty text leaves the deployment without a [Sip] section.
    UseDeploymentText({});
    HomePage *home = ShowHome();
    ASSERT_NE(home->CallAnsweringStatus, nullptr);
    EXPECT_EQ(home->CallAnsweringStatus->objectName(), QStringLiteral("CallAnsweringStatus"));
    EXPECT_EQ(home->CallAnsweringStatus->text(), ServicesTexts::CallAnsweringOffText);
    EXPECT_EQ(home->CallAnsweringStatus->textFormat(), Qt::PlainText);
}

TEST_P(CallAnsweringRowTest, ServerSet_RowFollowsTheServiceAndNeverShowsThePassword)
{
    QUdpSocket probe;
    // Port 0 lets the system pick a free UDP port; the probe is closed again so that the service
    // can bind the number itself.
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 clientPort = probe.localPort();
    probe.close();
    // A prompt of no samples: a 44-byte header of 8 kHz 16-bit mono PCM.
    const QString prompt = Folder().filePath(QStringLiteral("prompt.wav"));
    {
        // The end of the block destroys the file object, which flushes and closes it before the
        // deployment names the path.
        QFile file(prompt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("524946462400000057415645666d74201000000001000100401f0000803"
                                       "e0000020010006461746100000000"));
    }
    // Chained arg calls fill the lowest marker left: the server's port, then the prompt's path,
    // then the client's port.
    UseDeploymentText(QStringLiteral("[Sip]\nServer = 127.0.0.1:%1\nUser = alice\n"
                                     "Password = s3cret-pass\nPromptWav = %2\n"
                                     "ListenAddress = 127.0.0.1\nListenPort = %3\n")
                          .arg(ClosedPort())
                          .arg(prompt)
                          .arg(clientPort));
    HomePage *home = ShowHome();
    // Nobody answers at the server's port: the first attempt fails and the next is due.
    ASSERT_TRUE(WaitUntil([home] {
        return home->CallAnsweringStatus->text().startsWith(QStringLiteral("Retrying at "));
    })) << qPrintable(home->CallAnsweringStatus->text());
    EXPECT_TRUE(home->CallAnsweringStatus->text().contains(QStringLiteral("attempt 2 of 3")));
    // The search is for the first part of the password, so a text that showed it cut short would
    // fail as well.
    EXPECT_FALSE(home->CallAnsweringStatus->text().contains(QStringLiteral("s3cret")));
}

BACKOFFICE_ENGINE_TEST_SUITE(CallAnsweringRowTest);

} // namespace
