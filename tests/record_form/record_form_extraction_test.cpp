/*
 * Runs the form's paste command from the click to the filled controls, with the clipboard as its
 * input and an HTTP peer of the test's own in place of the web API. SetUp prepares preferences,
 * deployment, the peer's reply and the user before a test opens the page. TearDown closes the
 * application first and then puts the shared state back. One test follows the sample order
 * through, the other pastes with an empty clipboard.
 */
#include "peers/demo_service_replies.h"
#include "peers/http_peer.h"
#include "platform/application.h"
#include "platform/deployment.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/wait.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using namespace testing_support;

// Paste data on the demo order form with the demo's sample text and its web API.
class RecordFormExtractionTest : public BackOfficeEngineTest
{
protected:
    void SetUp() override
    {
        BackOfficeEngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        platform::Preferences::SetFilePath(Folder().filePath(u"preferences.ini"_s));
        // Saved before UseDeployment replaces the shared instance, so that TearDown can put it
        // back.
        previous = platform::Deployment::Instance();
        UseDeployment(Folder().path(),
                      (u"[WebApi]\nBase = "_s
                       + peer.Url(QString::fromLatin1(demo_replies::WebApiPath)).toString()
                       + u"?text=\n"_s)
                          .toUtf8());
        peer.Serve(QString::fromLatin1(demo_replies::WebApiPath), demo_replies::WebApiReply, 200,
                   "application/json");
        application = std::make_unique<platform::Application>();
        UserContext::Instance().UserTable = brenlow::ResultTable::FromText(
            { SessionTexts::UserCodeColumn, SessionTexts::UserLevelColumn },
            { { u"U0001"_s, u"3"_s } });
    }

    void TearDown() override
    {
        // There is no application if SetUp was skipped. Nothing was saved then either, and
        // restoring would install an empty deployment.
        if (application) {
            application.reset();
            // Objects given to deleteLater wait for the event loop. They are deleted here, while
            // the user table and the deployment they may still use are in place.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            CloseStrayDialogs();
            UserContext::Instance().UserTable = {};
            platform::Preferences::SetFilePath({});
            platform::Deployment::SetInstance(previous);
        }
        BackOfficeEngineTest::TearDown();
    }

    RecordFormPage *Open()
    {
        auto *page = new RecordFormPage;
        // Set before the window opens, because showing the page starts its load.
        page->FormCode = u"A"_s;
        window = application->OpenWindow(page);
        window->Resize(1280, 800);
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void. A page whose
        // load did not finish in time is still returned.
        EXPECT_TRUE(WaitUntil([page] { return !page->FirstLoad; }));
        return page;
    }

    template<class Control> Control *Find(RecordFormPage *page, const QString &name)
    {
        return page->findChild<Control *>(name);
    }

    platform::Deployment previous;
    testing_peers::HttpPeer peer;
    std::unique_ptr<platform::Application> application;
    // Turns null by itself when the application destroys the window.
    QPointer<platform::Window> window;
};

TEST_P(RecordFormExtractionTest, PasteData_FillsTheDemoFormFromTheSampleText)
{
    QFile sample(QStringLiteral(BACKDESK_SOURCE_DIR "/deploy/sample_order.txt"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QGuiApplication::clipboard()->setText(QString::fromUtf8(sample.readAll()));
    RecordFormPage *page = Open();
    auto *paste = Find<QPushButton>(page, u"ExtractButton"_s);
    ASSERT_NE(paste, nullptr);
    QTest::mouseClick(paste, Qt::LeftButton);

    auto *customer = Find<platform::Entry>(page, u"Dropdown2Entry"_s);
    // The extraction waits for web replies, hence the longer limit. The controls below are read
    // without another wait, so the test relies on their being filled by the time the customer's
    // name shows.
    ASSERT_TRUE(WaitUntil([&] { return !customer->text().isEmpty(); }, 10000));
    EXPECT_EQ(customer->text(), u"ANNA BERGSTROM"_s);
    EXPECT_EQ(Find<platform::Entry>(page, u"Sec7Entry1"_s)->text(), u"WEB SHOP"_s);
    EXPECT_EQ(Find<platform::Entry>(page, u"Sec10Entry"_s)->text(), u"20417"_s);
    EXPECT_EQ(Find<platform::Entry>(page, u"Sec11Entry1"_s)->text(), u"020 7946 0018"_s);
    EXPECT_EQ(Find<platform::Entry>(page, u"Sec11Entry2"_s)->text(), u"ANNA.BERG@EXAMPLE.ORG"_s);
    EXPECT_EQ(Find<platform::Entry>(page, u"Sec9Entry"_s)->text(), u"12 MILL LANE ALDERTON"_s);
    EXPECT_EQ(Find<platform::Entry>(page, u"Sec15Entry3"_s)->text(),
              u"LEAVE WITH THE NEIGHBOUR AT NO. 14"_s);
    EXPECT_EQ(Find<platform::Picker>(page, u"Sec9Picker"_s)->currentText(), u"Coast"_s);
    EXPECT_EQ(Find<platform::Picker>(page, u"Sec6Picker"_s)->currentText(), u"Same day"_s);
    EXPECT_EQ(Find<platform::Picker>(page, u"Sec13Picker"_s)->currentText(), u"Kitchen"_s);
    EXPECT_EQ(Find<platform::Picker>(page, u"Sec15Picker"_s)->currentText(),
              u"REGIONAL DISTRIBUTION HUB"_s);
    EXPECT_NE(page->Extractor, nullptr);
    // One look-up for each of the two damaged words.
    EXPECT_EQ(peer.RequestCount(QString::fromLatin1(demo_replies::WebApiPath)), 2);
}

TEST_P(RecordFormExtractionTest, PasteData_WithoutClipboardText_SaysSoAndKeepsTheForm)
{
    QGuiApplication::clipboard()->clear();
    RecordFormPage *page = Open();
    auto *customer = Find<platform::Entry>(page, u"Sec7Entry2"_s);
    // Typed after the load has finished, so the load cannot overwrite it and a change could only
    // come from the paste.
    customer->setText(u"KEPT"_s);
    QTest::mouseClick(Find<QPushButton>(page, u"ExtractButton"_s), Qt::LeftButton);
    // The alert is awaited before the entry is checked; by then the command has dealt with the
    // empty clipboard.
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(u"clipboard holds no text"_s))
        << DialogMessage(alert).toStdString();
    EXPECT_EQ(customer->text(), u"KEPT"_s);
}

BACKOFFICE_ENGINE_TEST_SUITE(RecordFormExtractionTest);

} // namespace
