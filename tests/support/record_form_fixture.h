#pragma once

#include "platform/application.h"
#include "platform/entry.h"
#include "platform/preferences.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/platform_dialogs.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

/// The record form on a fresh back office of each engine: preferences in the test's folder, an
/// application, a signed-in user (the form reads only the user's code, level and office) and the
/// form opened in a window of its own, as the home page opens it.
///
/// \code
/// class RecordSaveTest : public testing_support::RecordFormTest {};
/// TEST_P(RecordSaveTest, ...) { RecordFormPage *page = Open(u"A"_s, u"100101"_s); ... }
/// BACKOFFICE_ENGINE_TEST_SUITE(RecordSaveTest);
/// \endcode
class RecordFormTest : public BackOfficeEngineTest
{
protected:
    void SetUp() override
    {
        BackOfficeEngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        platform::Preferences::SetFilePath(Folder().filePath(QStringLiteral("preferences.ini")));
        application = std::make_unique<platform::Application>();
        SignInAs(QStringLiteral("U0001"), 3);
    }

    void TearDown() override
    {
        application.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseStrayDialogs();
        UserContext::Instance().UserTable = {};
        platform::Preferences::SetFilePath({});
        BackOfficeEngineTest::TearDown();
    }

    static void SignInAs(const QString &userCode, int level, const QString &office = {})
    {
        UserContext::Instance().UserTable = brenlow::ResultTable::FromText(
            { SessionTexts::UserCodeColumn, SessionTexts::UserLevelColumn,
              SessionTexts::ScopeColumn },
            { { userCode, QString::number(level), office } });
    }

    /// Opens the form of `formCode` at 1280 × 800 and waits until it has loaded; with a `key`,
    /// also until that record is loaded.
    RecordFormPage *Open(const QString &formCode, const QString &key = {})
    {
        auto *page = new RecordFormPage;
        page->FormCode = formCode;
        page->SearchEntry->setText(key);
        window = application->OpenWindow(page);
        window->Resize(1280, 800);
        EXPECT_TRUE(WaitUntil([page] { return !page->FirstLoad; }))
            << "the form did not finish loading";
        if (!key.isEmpty()) {
            EXPECT_TRUE(WaitUntil([page] { return page->LoadedRecordNumber() > 0; }))
                << "the record was not loaded";
        }
        return page;
    }

    std::unique_ptr<platform::Application> application;
    QPointer<platform::Window> window;
};

} // namespace testing_support
