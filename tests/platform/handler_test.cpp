/*
 * Checks that an exception escaping a coroutine handler ends in an alert with the right message,
 * and that handlers still run afterwards. HandlerPage supplies a button, a switch and coroutines
 * that either throw or record that they ran; the tests attach them to signals through
 * platform::Connect or platform::Handler, or start them directly through platform::Fire. Two tests
 * take the page away before the failure, so the alert has to appear elsewhere. The last two follow
 * signal arguments and lambda captures into the coroutine body.
 */
#include "ui_fixture.h"

#include "platform/delay.h"
#include "platform/handler.h"
#include "platform/page.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "support/platform_dialogs.h"
#include "support/wait.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace testing_support;

namespace {

class HandlerTest : public UiTest
{
};

class HandlerPage : public platform::Page
{
public:
    explicit HandlerPage(QWidget *parent = nullptr)
        : platform::Page(parent)
    {
        auto *layout = new QVBoxLayout(this);
        // Button and Toggle exist by now, because member initialisers run before the constructor's
        // body.
        layout->addWidget(Button);
        layout->addWidget(Toggle);
    }

    QCoro::Task<> OnFailsAfterAwait()
    {
        co_await platform::Delay(20);
        throw std::runtime_error("The back office did not answer.");
    }

    QCoro::Task<> OnFailsAtOnce()
    {
        throw std::runtime_error("Failed before any wait.");
        // Never reached, but it makes this function a coroutine. Without it the exception would
        // leave the call directly instead of being carried by the task.
        co_return;
    }

    QCoro::Task<> OnThrowsNonStandard()
    {
        co_await platform::Delay(5);
        // An int has no what() to show, so this case expects the general message.
        throw 42;
    }

    QCoro::Task<> OnRunsOutOfMemory()
    {
        co_await platform::Delay(5);
        // Derives from std::exception, yet the table expects a message of its own instead of the
        // text from what().
        throw std::bad_alloc();
    }

    QCoro::Task<> OnCounts()
    {
        co_await platform::Delay(5);
        // Counted after the wait, so a count of 1 proves that the handler was resumed and not
        // merely started.
        ++count;
    }

    QCoro::Task<> OnToggled(bool on)
    {
        co_await platform::Delay(5);
        lastToggle = on;
    }

    QPushButton *Button = new QPushButton(QStringLiteral("Go"), this);
    platform::Switch *Toggle = new platform::Switch(this);
    int count = 0;
    // Empty until OnToggled has finished, which keeps "not called" apart from "called with false".
    std::optional<bool> lastToggle;
};

struct FailureCase
{
    const char *name;
    // A member pointer lets each row attach a different coroutine to the same button.
    QCoro::Task<> (HandlerPage::*handler)();
    QString message;
};

class HandlerFailureTest : public UiTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(HandlerFailureTest, EscapingFailure_EndsInOneStandardAlertOnThePage_AndTheAppGoesOn)
{
    auto *page = new HandlerPage;
    application->SetMainPage(page);
    platform::Connect(page->Button, &QPushButton::clicked, page, GetParam().handler);
    // Set up before the click, so that no report can be missed.
    QSignalSpy reported(platform::FailureReporter::Instance(),
                        &platform::FailureReporter::Reported);

    QTest::mouseClick(page->Button, Qt::LeftButton);

    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), platform::kFailureTitle);
    EXPECT_EQ(DialogMessage(alert), GetParam().message);
    EXPECT_EQ(DialogButtons(alert), QStringList({ platform::kFailureDismiss }));
    EXPECT_EQ(alert->parentWidget(), page->GetWindow());
    // Together with the count below this rules out duplicates: one failure gives one dialog and
    // one report.
    EXPECT_EQ(VisibleDialogs().size(), 1);
    EXPECT_EQ(reported.count(), 1);

    ASSERT_TRUE(ClickDialogButton(alert, platform::kFailureDismiss));
    EXPECT_TRUE(WaitUntil([] { return VisibleDialogs().isEmpty(); }));

    // The application still runs handlers.
    QObject::disconnect(page->Button, &QPushButton::clicked, page, nullptr);
    // The failing handler was disconnected first, so this click runs only OnCounts and raises no
    // further alert.
    platform::Connect(page->Button, &QPushButton::clicked, page, &HandlerPage::OnCounts);
    QTest::mouseClick(page->Button, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return page->count == 1; }));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, HandlerFailureTest,
    ::testing::Values(FailureCase { "after_await", &HandlerPage::OnFailsAfterAwait,
                                    QStringLiteral("The back office did not answer.") },
                      FailureCase { "before_any_await", &HandlerPage::OnFailsAtOnce,
                                    QStringLiteral("Failed before any wait.") },
                      FailureCase { "not_a_std_exception", &HandlerPage::OnThrowsNonStandard,
                                    QStringLiteral("An unexpected error occurred.") },
                      FailureCase { "out_of_memory", &HandlerPage::OnRunsOutOfMemory,
                                    QStringLiteral("The client ran out of memory for this work; "
                                                   "it was not finished.") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HandlerTest, FailureAfterTheHandlersWindowClosed_IsShownOnTheMainPage)
{
    application->SetMainPage(new platform::Page);
    auto *page = new HandlerPage;
    platform::Window *window = application->OpenWindow(page);

    platform::Fire(page, &HandlerPage::OnFailsAfterAwait);
    // The handler waits 20 ms before it throws, so the window is closed while the failure is still
    // to come.
    application->CloseWindow(window);

    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parentWidget(), application->MainWindow());
    EXPECT_EQ(DialogMessage(alert), QStringLiteral("The back office did not answer."));
}

TEST_F(HandlerTest, FailureAfterThePageWasPopped_IsShownOnThePageBelow)
{
    auto *below = new platform::Page;
    application->SetMainPage(below);
    auto *popup = new HandlerPage;
    platform::Fire(popup, [below, popup]() -> QCoro::Task<> {
        co_await below->Navigation().PushModalAsync(popup);
        // Closes itself, then fails: the popped page lingers until its deferred deletion.
        co_await popup->Navigation().PopModalAsync();
        throw std::runtime_error("Failed after closing.");
    });

    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), QStringLiteral("Failed after closing."));
    QPointer<QDialog> shown = alert;
    // Carries out all pending deferred deletions now, the popped page's included. An alert that
    // was a child of that page would be destroyed with it, and QPointer would then be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown && shown->isVisible()) << "the alert outlives the popped page";
}

TEST_F(HandlerTest, Handler_ReceivesTheSignalsArguments)
{
    auto *page = new HandlerPage;
    application->SetMainPage(page);
    // The wrapper turns the member coroutine into something a plain connect accepts and passes on
    // the signal's bool.
    QObject::connect(page->Toggle, &platform::Switch::Toggled, page,
                     platform::Handler(page, &HandlerPage::OnToggled));

    page->Toggle->setToggled(true);

    EXPECT_TRUE(WaitUntil([&] { return page->lastToggle == true; }));
}

TEST_F(HandlerTest, FiredLambdaCoroutine_KeepsItsCapturesAcrossWaits)
{
    auto *page = new HandlerPage;
    application->SetMainPage(page);
    QString seen;

    // A lambda coroutine reaches its captures through the lambda object, not through copies in its
    // own frame. This temporary ends with the statement, so Fire has to keep the lambda alive
    // until the coroutine finishes; reading text after two waits checks that.
    platform::Fire(page, [&seen, text = QStringLiteral("captured text")]() -> QCoro::Task<> {
        co_await platform::Delay(10);
        co_await platform::Delay(10);
        seen = text;
    });

    EXPECT_TRUE(WaitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QStringLiteral("captured text"));
}

} // namespace
