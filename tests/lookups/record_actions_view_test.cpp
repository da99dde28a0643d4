// The record actions view over its shipped page in the web engine, on the demo back office: the
// first Loaded only, the four actions on the selected record, no selection, an unknown key, and
// the page script's loop, which runs once and ends with the view.
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "lookups/lookups_screens.h"
#include "lookups/lookups_texts.h"
#include "lookups/record_actions_view.h"
#include "platform/application.h"
#include "platform/handler.h"
#include "platform/hosted_view.h"
#include "platform/page.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_screens.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/session_fixture.h"
#include "support/wait.h"
#include "widgets/periodic_work.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace testing_support;
namespace T = LookupsTexts;

// A host that keeps what the view asks of it.
class RecordingHost : public QObject, public platform::ViewHost
{
public:
    // Keeps the title and ignores the bar itself, so a tab added twice shows as two entries.
    void AddNavigationBar(QWidget *, const QString &title) override { tabs.append(title); }
    void ShowHostedView(QWidget *) override { }
    bool ModeSwitchOn() const override { return false; }
    int HostedViewHeight() const override { return 600; }
    // Opens nothing: the tests read the requested name and arguments, and no second screen gets in
    // the way.
    void OpenScreen(const QString &name, const QVariantMap &arguments) override
    {
        opened.append({ name, arguments });
    }
    QObject *HostObject() override { return this; }

    QStringList tabs;
    QList<std::pair<QString, QVariantMap>> opened;
};

// Puts the view in a real window and waits for its page script, so that a test can select records
// through the page just as a user's click would. The view's requests end in the recording host.
class RecordActionsViewTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        base = new platform::Page;
        layout = new QVBoxLayout(base);
        view = new RecordActionsView;
        // Set before the window opens, because the first Loaded already adds a tab to the host.
        view->SetHost(&host);
        layout->addWidget(view);
        window = application->OpenWindow(base);
        window->resize(900, 600);
        // Polled, since the page loads on its own time. Asking for typeof gives "undefined" until
        // the function exists, where calling it would raise a script error. A failed ASSERT in
        // SetUp keeps the test body from running.
        ASSERT_TRUE(WaitUntil(
            [this] { return Eval(QStringLiteral("typeof window.backdeskSelect")) == u"function"; },
            20000))
            << "the shipped page did not load";
    }

    void TearDown() override
    {
        // The registry is shared by the whole process, so a factory registered by one test, such
        // as the one that throws, would otherwise reach the next. Tests that registered nothing
        // come through here too.
        home::ScreenRegistry::Instance().Unregister(ScreenNames::RecordForm);
        SessionTest::TearDown();
    }

    // Runs a script in the page and waits for its value. A timeout and a script error both give an
    // empty string, which toInt() turns into 0, so callers compare with a value that cannot be
    // empty or wait for a count above 0.
    QString Eval(const QString &script)
    {
        auto run = Start(view->Viewer->EvaluateJavaScriptAsync(script));
        if (!WaitUntil([&] { return run.Done(); })) {
            return {};
        }
        return run.Error() ? QString() : run.Value();
    }

    // The page function answers with the key it selected, and comparing it catches a selection
    // that did not take. A failed ASSERT leaves just this helper, not the calling test.
    void Select(const QString &key)
    {
        ASSERT_EQ(Eval(QStringLiteral("window.backdeskSelect('%1')").arg(key)), key);
    }

    // Runs an action as the menu does and waits until it is over.
    void RunAction(QCoro::Task<> (RecordActionsView::*action)())
    {
        // Suits actions that end on their own. One that waits for an alert has to be started
        // directly, or this wait would run out with the dialog still open.
        auto run = Start((view->*action)());
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
        ASSERT_FALSE(run.Error()) << run.ErrorText().toStdString();
    }

    // Belongs to the fixture and not to the view, so it can still be read after the view is
    // deleted.
    RecordingHost host;
    platform::Page *base = nullptr;
    QVBoxLayout *layout = nullptr;
    // Clears itself when a test deletes the view.
    QPointer<RecordActionsView> view;
    QPointer<platform::Window> window;
};

TEST_P(RecordActionsViewTest, FirstLoaded_AddsOneTabAndOneLoop_EvenWhenLoadedComesAgain)
{
    ASSERT_TRUE(WaitUntil([this] { return view->PageScriptLoop() != nullptr; }));
    // Kept to compare with the loop found after the second Loaded: a replaced loop would be a
    // different object, and a deleted one would leave this null.
    QPointer<widgets::PeriodicWork> loop = view->PageScriptLoop();
    EXPECT_EQ(host.tabs, QStringList { T::RecordActionsTitle });
    ASSERT_TRUE(WaitUntil([this] {
        // One tick could come from the page's own start, while two show that the script is run
        // repeatedly.
        return Eval(QStringLiteral("window.backdeskTicks()")).toInt() >= 2;
    })) << "the page script does not run";
    // Its time of day in 24 hours, as the rest of the client shows it.
    const QString clock = Eval(QStringLiteral("document.getElementById('clock').textContent"));
    // Matches for example "Updated 14:05:09 (3)". The anchors reject anything after the count, and
    // a one-digit hour fails as well.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Updated \\d\\d:\\d\\d:\\d\\d \\(\\d+\\)$"))
                    .match(clock)
                    .hasMatch())
        << clock.toStdString();

    // The view is shown again: taken out of its page and put back.
    layout->removeWidget(view);
    // Taking a widget out of its layout does not change its parent, so this is the step that
    // really detaches it. Qt also hides a widget whose parent changes, hence the explicit show()
    // below.
    view->setParent(nullptr);
    view->setParent(base);
    layout->addWidget(view);
    view->show();
    // Loaded is raised as the view counts as loaded, and a load that comes again returns at
    // once: that load is over.
    ASSERT_TRUE(WaitUntil([this] { return view->IsLoaded(); }));
    EXPECT_EQ(host.tabs.size(), 1);
    EXPECT_EQ(view->PageScriptLoop(), loop.data());
    // Catches a second loop that the view created but does not report.
    EXPECT_EQ(view->findChildren<widgets::PeriodicWork *>().size(), 1);

    // A second loop would tick twice per interval: the runs follow the page's count.
    const int ticksBefore = Eval(QStringLiteral("window.backdeskTicks()")).toInt();
    // Read after the ticks, so a tick may fall between the two readings.
    const int runsBefore = loop->RunCount();
    ASSERT_TRUE(WaitUntil([&] { return loop->RunCount() >= runsBefore + 3; }));
    const int ticksAfter = Eval(QStringLiteral("window.backdeskTicks()")).toInt();
    // With one loop, 3 more runs give at most about 3 more ticks, and the extra 1 covers a tick
    // and its run that fall on different sides of a reading. Two loops would give about 6 ticks
    // for the same 3 runs.
    EXPECT_LE(ticksAfter - ticksBefore, loop->RunCount() - runsBefore + 1);
}

TEST_P(RecordActionsViewTest, ViewGone_ItsLoopEnds)
{
    ASSERT_TRUE(WaitUntil([this] { return view->PageScriptLoop() != nullptr; }));
    QPointer<widgets::PeriodicWork> loop = view->PageScriptLoop();
    // Waits until the loop is really at work, so that the view is deleted in the middle of its
    // activity and not before the first run.
    ASSERT_TRUE(WaitUntil([&] { return loop && loop->RunCount() >= 2; }));
    // Has to exist before the view is deleted, or failures reported during the deletion would be
    // missed.
    QSignalSpy failures(platform::FailureReporter::Instance(),
                        &platform::FailureReporter::Reported);
    // Deleted at once, not through the event loop, so the next line can demand that the loop is
    // already gone.
    delete view.data();
    EXPECT_TRUE(loop.isNull()) << "the script loop outlived its view";
    // Runs that were under way end without touching the view. Load can only make them end after
    // this check, which then passes without them, never make it fail.
    EXPECT_TRUE(StaysFalse([&] { return failures.count() > 0; }, 200));
}

TEST_P(RecordActionsViewTest, NothingSelected_AlertsAndKeepsTheRejectedKey)
{
    // Started without waiting for its end, because the action goes on only after the alert is
    // answered.
    auto run = Start(view->OpenLookupTable());
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), T::AlertTitle);
    EXPECT_EQ(DialogMessage(alert), T::NoSelectionMessage);
    ASSERT_TRUE(ClickDialogButton(alert, T::AlertDismiss));
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
    // The key holds the text that the page gives for "nothing selected", and not an empty
    // optional. An unknown key, in the next test, ends with nullopt instead.
    EXPECT_EQ(view->SelectedKey, std::optional<QString>(T::NoSelectionText));
    EXPECT_TRUE(host.opened.isEmpty());
}

TEST_P(RecordActionsViewTest, UnknownKey_EndsSilently_AfterClearingThePage)
{
    Select(QStringLiteral("999999"));
    RunAction(&RecordActionsView::OpenSelectionForm);
    EXPECT_EQ(VisibleAlert(), nullptr);
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(view->SelectedKey, std::nullopt);
    // The selection is asked from the page itself, since resetting the view's own key would not
    // show that the page was cleared.
    EXPECT_EQ(Eval(T::SelectionScript), T::NoSelectionText) << "the clearing script did not run";
}

TEST_P(RecordActionsViewTest, KeyOfAnotherUsersRecord_IsNotFound)
{
    // The key exists, unlike the one in the test before, so it is the signed-in user that makes
    // the lookup find nothing.
    Select(QStringLiteral("400102")); // the clerk's record
    RunAction(&RecordActionsView::OpenLookupTable);
    EXPECT_TRUE(host.opened.isEmpty());
}

TEST_P(RecordActionsViewTest, OpenSelectionForm_OpensItForTheSelectedRecord)
{
    Select(QStringLiteral("100101"));
    RunAction(&RecordActionsView::OpenSelectionForm);
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened[0].first, ScreenNames::SelectionForm);
    // The page knows the record by its key 100101, while the screen gets its id, 1. The key
    // travels along as the title.
    EXPECT_EQ(host.opened[0].second.value(ScreenNames::RecordIdArgument).toString(), u"1");
    EXPECT_EQ(host.opened[0].second.value(ScreenNames::RecordTitleArgument).toString(), u"100101");
}

TEST_P(RecordActionsViewTest, OpenLookupTable_KeyOfTwoRecords_TakesTheRecordOfTheRowsForm)
{
    // 400101 is the key of two of the user's records: 5 of form D and 601 of form A. The row
    // that the page shows names its form; a page that names none gets the same one on both
    // engines, the first by form.
    const std::pair<QString, QString> cases[] = { { u"D"_s, u"5"_s },
                                                  { u"A"_s, u"601"_s },
                                                  { QString(), u"601"_s } };
    for (const auto &[form, id] : cases) {
        // Each pass expects exactly one opened screen, so the one before has to be removed.
        host.opened.clear();
        if (form.isEmpty()) {
            Select(u"400101"_s);
        } else {
            // The answer holds the key without the form, so this confirms the key alone. That the
            // form was used shows in the record id below.
            ASSERT_EQ(Eval(u"window.backdeskSelect('400101', '%1')"_s.arg(form)), u"400101"_s);
        }
        RunAction(&RecordActionsView::OpenLookupTable);
        ASSERT_EQ(host.opened.size(), 1);
        EXPECT_EQ(host.opened[0].first, ScreenNames::LookupTable);
        // The title is 400101 in all three passes, so the id is what tells the two records apart.
        EXPECT_EQ(host.opened[0].second.value(ScreenNames::RecordIdArgument).toString(), id)
            << "form " << form.toStdString();
        EXPECT_EQ(host.opened[0].second.value(ScreenNames::RecordTitleArgument).toString(),
                  u"400101");
    }
}

TEST_P(RecordActionsViewTest, OpenRecordForm_AnOpenerThatThrows_LeavesTheViewEnabled)
{
    // Replaces the opener before the action runs, so that the exception starts inside the action
    // while it opens the form.
    home::ScreenRegistry::Instance().Register(
        ScreenNames::RecordForm, home::ScreenPlacement::Window,
        [](const QVariantMap &) -> QWidget * { throw std::runtime_error("no form for the test"); });
    Select(u"100101"_s);
    auto run = Start(view->OpenRecordForm());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
    // The exception has to reach the caller and not be swallowed. The shared helper is not used
    // here because it demands a run without an error.
    EXPECT_TRUE(run.Error() != nullptr);
    EXPECT_TRUE(view->isEnabled());
}

TEST_P(RecordActionsViewTest, CopyRecordValue_PutsTheTextOnTheClipboard_AndSaysSo)
{
    // Text left from an earlier test could otherwise satisfy the check below.
    QGuiApplication::clipboard()->clear();
    Select(QStringLiteral("100101"));
    auto run = Start(view->CopyRecordValue());
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(u"100101"));
    EXPECT_TRUE(DialogMessage(alert).contains(u"Confirmed"));
    EXPECT_EQ(DialogButtons(alert), QStringList { T::EntryDismiss });
    // Read while the alert is still open, so the text has to be on the clipboard before the user
    // is told about it.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(u"100101 - Confirmed"))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(ClickDialogButton(alert, T::EntryDismiss));
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
}

TEST_P(RecordActionsViewTest, OpenRecordForm_OpensAWindow_AndDisablesTheViewForAWhile)
{
    RegisterRecordFormScreens();
    // Compared as a difference, because the fixture's own window is already counted.
    const int windowsBefore = application->Windows().size();
    Select(QStringLiteral("100101"));
    auto run = Start(view->OpenRecordForm());
    ASSERT_TRUE(WaitUntil([&] { return application->Windows().size() == windowsBefore + 1; }));
    // Checked as soon as the new window exists and while the action is still running. A second
    // click at that moment would otherwise open the form twice.
    EXPECT_FALSE(view->isEnabled());
    auto *form = application->Windows().last()->findChild<RecordFormPage *>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FormCode, u"A");
    // Closed by the test, so that the form does not stay behind for the following ones.
    application->Windows().last()->close();
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 20000));
    EXPECT_TRUE(view->isEnabled());
}

TEST_P(RecordActionsViewTest, MenuHoldsTheFourActions_AndTheScreenIsRegistered)
{
    QStringList texts;
    for (const QAction *action : view->actions()) {
        texts.append(action->text());
    }
    EXPECT_EQ(texts,
              (QStringList { T::OpenSelectionFormText, T::CopyRecordValueText,
                             T::OpenLookupTableText, T::OpenRecordFormText }));
    // With this policy Qt builds the context menu from the widget's actions in their order, so the
    // list checked above is also the order of the menu.
    EXPECT_EQ(view->contextMenuPolicy(), Qt::ActionsContextMenu);
    RegisterLookupsScreens();
    const home::Screen *screen = home::ScreenRegistry::Instance().Find(ScreenNames::RecordActions);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->placement, home::ScreenPlacement::Hosted);
    // The factory's widget has no parent here, so the pointer has to free it.
    std::unique_ptr<QWidget> made(screen->factory({}));
    EXPECT_NE(qobject_cast<RecordActionsView *>(made.get()), nullptr);
}

BACKOFFICE_ENGINE_TEST_SUITE(RecordActionsViewTest);

} // namespace
