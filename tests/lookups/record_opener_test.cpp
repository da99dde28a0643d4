// The record opener opens a record form window through the screen registry, and the form loads
// the handed-over record itself; the copy action puts the record's text on the clipboard.
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "lookups/lookups_texts.h"
#include "lookups/record_opener.h"
#include "lookups/record_text_action.h"
#include "platform/application.h"
#include "platform/page.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_screens.h"
#include "record_form/record_form_texts.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
namespace L = LookupsTexts;

// Signs in as the demo user and calls the lookups functions directly, with no screen in between.
// Opening a form returns its window at once while the record loads later, and copying runs as a
// task, so the tests wait for a condition before they check. The screen registry and the clipboard
// outlive a single test: TearDown takes the form's registration out again, and the copy tests
// first put a known text on the clipboard.
class RecordOpenerTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here; otherwise the sign-in would run without a session.
        if (IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
    }

    void TearDown() override
    {
        home::ScreenRegistry::Instance().Unregister(ScreenNames::RecordForm);
        SessionTest::TearDown();
    }
};

TEST_P(RecordOpenerTest, OpensANewWindowWhoseFormLoadsTheRecord)
{
    RegisterRecordFormScreens();
    QPointer<platform::Window> window =
        lookups::OpenRecordForm(RecordFormTexts::FormCodeA1, QStringLiteral("100101"));
    ASSERT_NE(window, nullptr);
    auto *form = qobject_cast<RecordFormPage *>(window->findChild<RecordFormPage *>());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FormCode, RecordFormTexts::FormCodeA1);
    // The window exists before its record does. The key 100101 is handed over, and the form is
    // done when it reports record number 1, the id behind that key.
    EXPECT_TRUE(WaitUntil([form] { return !form->FirstLoad && form->LoadedRecordNumber() == 1; }))
        << "the handed-over record was not loaded";
}

TEST_P(RecordOpenerTest, WithoutARegisteredRecordForm_OpensNothing)
{
    home::ScreenRegistry::Instance().Unregister(ScreenNames::RecordForm);
    EXPECT_EQ(lookups::OpenRecordForm(RecordFormTexts::FormCodeA1, QStringLiteral("100101")),
              nullptr);
}

TEST_P(RecordOpenerTest, CopyAction_PutsTheRecordsTextOnTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    auto page = std::make_unique<platform::Page>();
    auto copy = Start(lookups::CopyRecordTextAsync(page.get(), L::SampleRecordId));
    ASSERT_TRUE(WaitUntil([&] { return copy.Done(); }));
    EXPECT_TRUE(copy.Value());
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("400101 - New"))) << text.toStdString();
    // The prefix shows number and status; this comparison shows that the clipboard holds the whole
    // of RecordText's result and nothing else.
    EXPECT_EQ(lookups::RecordText(L::SampleRecordId), text);
}

TEST_P(RecordOpenerTest, CopyAction_UnknownRecord_LeavesTheClipboardWithoutAMessage)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // No page is needed here: an unknown id ends the task with false and shows no message.
    auto copy = Start(lookups::CopyRecordTextAsync(nullptr, QStringLiteral("999999")));
    ASSERT_TRUE(WaitUntil([&] { return copy.Done(); }));
    EXPECT_FALSE(copy.Value());
    EXPECT_EQ(VisibleAlert(), nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(lookups::RecordText(QStringLiteral("999999")), std::nullopt);
}

TEST_P(RecordOpenerTest, CopyAction_FailedQuery_IsToldAndLeavesTheClipboard)
{
    // Adding the operation again under its own name replaces its query, and the missing table
    // makes the next run fail.
    BackOffice().AddOperation(L::RecordTextOperation,
                              QStringLiteral("SELECT * FROM no_such_table"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    auto *base = new platform::Page;
    QPointer<platform::Window> window = application->OpenWindow(base);
    auto copy = Start(lookups::CopyRecordTextAsync(base, L::SampleRecordId));
    // The task stays open until the alert is answered, so waiting for Done before the click would
    // time out.
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).startsWith(L::RecordTextFailedMessage.left(40)))
        << DialogMessage(alert).toStdString();
    ClickDialogButton(alert, L::AlertDismiss);
    ASSERT_TRUE(WaitUntil([&] { return copy.Done(); }));
    EXPECT_FALSE(copy.Value());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

BACKOFFICE_ENGINE_TEST_SUITE(RecordOpenerTest);

} // namespace
