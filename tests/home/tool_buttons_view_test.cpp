/*
 * Tests a view of three buttons and a web view, both on its own and as the content of a page in
 * the main window. Each test runs signed in, builds the view directly or has a helper place it in
 * a page, then clicks a button and reads the outcome from the page's layout, the visible dialogs
 * or the view's own members. Tests that expect a button to change the page or raise an alert go
 * through the helper, because the return and notice buttons do nothing outside a window.
 */
#include "home/home_texts.h"
#include "home/tool_buttons_view.h"
#include "platform/application.h"
#include "platform/page.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "session/session_texts.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

namespace H = HomeTexts;
using namespace testing_support;

class ToolButtonsViewTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised inside the base SetUp returns only from that function, so this one has to
        // stop by itself before it signs in.
        if (IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
    }

    // The view as the whole content of a page in the main window.
    ToolButtonsView *ShowInWindow()
    {
        auto *page = new platform::Page;
        auto *layout = new QVBoxLayout(page);
        auto *view = new ToolButtonsView;
        layout->addWidget(view);
        application->SetMainPage(page);
        application->MainWindow()->resize(800, 600);
        // The check is an EXPECT because ASSERT macros can't be used in a function that returns a
        // value; the view is handed back even when the wait fails.
        EXPECT_TRUE(WaitUntil([view] { return view->isVisible(); }));
        return view;
    }

    // Reads the layout and not the page's children, so a widget that was taken out of the layout
    // but still belongs to the page isn't listed. Items without a widget, such as spacers, are
    // left out, and a page with no layout gives an empty list.
    static QList<QWidget *> PageContent(platform::Page *page)
    {
        QList<QWidget *> widgets;
        for (int index = 0; page->layout() && index < page->layout()->count(); ++index) {
            if (QWidget *widget = page->layout()->itemAt(index)->widget()) {
                widgets.append(widget);
            }
        }
        return widgets;
    }
};

INSTANTIATE_TEST_SUITE_P(Sqlite, ToolButtonsViewTest, ::testing::Values(std::string("sqlite")),
                         EngineCaseName);

TEST_P(ToolButtonsViewTest, Layout_ThreeButtonsOverTheDeploymentsPage)
{
    ToolButtonsView blank;
    EXPECT_EQ(blank.property("bindingContext").toString(), H::ToolButtonsMarker);
    EXPECT_EQ(blank.ToolReturnButton->text(), H::ToolReturnCaption);
    EXPECT_EQ(blank.ToolNoticeButton->text(), H::SaveButtonCaption);
    EXPECT_EQ(blank.ToolExtractButton->text(), H::ToolExtractCaption);
    EXPECT_TRUE(blank.ToolNoticeButton->styleSheet().contains(QStringLiteral("green")));
    EXPECT_TRUE(blank.ToolExtractButton->styleSheet().contains(QStringLiteral("green")));
    // The lookup by name succeeds only if the web view carries this object name and sits below the
    // view in the object tree.
    EXPECT_EQ(blank.findChild<platform::WebView *>(QStringLiteral("ToolWebView")),
              blank.ToolWebView);
    EXPECT_EQ(blank.ToolWebView->Source(), QUrl(QStringLiteral("about:blank")));
    EXPECT_TRUE(blank.ReturnView.isNull());
    EXPECT_TRUE(blank.ExtractionHost.isNull());

    // The first view was built without this setting and shows the blank page, so a second one is
    // built once the deployment is in place.
    UseDeployment(Folder().path(), "[Tools]\nWebAddress = https://tools.example.org/page\n");
    ToolButtonsView set;
    EXPECT_EQ(set.ToolWebView->Source(), QUrl(QStringLiteral("https://tools.example.org/page")));
    const platform::Deployment wrong =
        WriteDeployment(Folder().path(), "[Tools]\nWebAddress = file:///etc/passwd\n");
    // The static method takes the deployment directly, so the refusal of a file address is tested
    // without building a view on it.
    EXPECT_THROW(ToolButtonsView::WebAddress(wrong), platform::DeploymentError);
}

TEST_P(ToolButtonsViewTest, OutsideAWindow_ReturnAndNoticeDoNothing)
{
    ToolButtonsView view;
    auto *other = new QLabel(QStringLiteral("other"));
    view.ReturnView = other;
    view.ToolReturnButton->click();
    view.ToolNoticeButton->click();
    // Gives an alert that was queued by the clicks the chance to appear before its absence is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(VisibleAlert(), nullptr);
    EXPECT_EQ(other->parent(), nullptr);
    // The label was never given a parent, so no widget deletes it and the test has to.
    delete other;
}

TEST_P(ToolButtonsViewTest, Return_MakesTheReturnViewThePagesContent)
{
    ToolButtonsView *view = ShowInWindow();
    platform::Page *page = application->MainWindow()->Page();
    // Turns null if the view is deleted, which a plain pointer could not show.
    QPointer<ToolButtonsView> guard(view);
    auto *other = new QLabel(QStringLiteral("returned"));
    view->ReturnView = other;
    // What the page showed besides the view, as the home page shows its own widgets and keeps
    // plain pointers to them.
    auto *kept = new QLabel(QStringLiteral("the page's own"), page);
    page->layout()->addWidget(kept);
    QPointer<QLabel> keptGuard(kept);
    view->ToolReturnButton->click();
    // Read straight after the click, before events run: the swap happens within the click, and the
    // returned view is the only widget left in the layout.
    EXPECT_EQ(PageContent(page), QList<QWidget *>({ other }));
    QCoreApplication::processEvents();
    // processEvents() alone may leave deleteLater() requests waiting. Sending them here makes a
    // delayed deletion happen now, so that the guards below would notice it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Hidden, not deleted: the page's pointers stay good.
    ASSERT_FALSE(guard.isNull());
    ASSERT_FALSE(keptGuard.isNull());
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(kept->isVisible());
    // Out of the layout but still a child of the page, so the page goes on owning the label.
    EXPECT_EQ(kept->parent(), page);
    kept->setText(QStringLiteral("still there"));
}

TEST_P(ToolButtonsViewTest, ReturnWithNoView_LeavesThePageEmpty)
{
    ToolButtonsView *view = ShowInWindow();
    platform::Page *page = application->MainWindow()->Page();
    // ReturnView was never set, so the old content goes and nothing takes its place.
    view->ToolReturnButton->click();
    EXPECT_TRUE(PageContent(page).isEmpty());
}

TEST_P(ToolButtonsViewTest, Notice_ShowsTheNoticeOnTheWindowsPage)
{
    ToolButtonsView *view = ShowInWindow();
    view->ToolNoticeButton->click();
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), SessionTexts::NoticeAlertTitle);
    EXPECT_EQ(DialogMessage(alert), H::ToolNoticeMessage);
    EXPECT_EQ(DialogButtons(alert), QStringList({ SessionTexts::AlertOkText }));
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    EXPECT_TRUE(WaitUntil([] { return VisibleAlert() == nullptr; }));
}

TEST_P(ToolButtonsViewTest, Extract_StartsANewExtractionForEachPressWithNoHost)
{
    ToolButtonsView *view = ShowInWindow();
    // No text on the clipboard: each extraction ends with its own alert, before any write.
    QApplication::clipboard()->clear();
    view->ToolExtractButton->click();
    // Pressed again without waiting for the first extraction: two dialogs must be open together,
    // so the second press is neither dropped nor held back.
    view->ToolExtractButton->click();
    ASSERT_TRUE(WaitUntil([] { return VisibleDialogs().size() == 2; }, 10000));
    for (QDialog *dialog : VisibleDialogs()) {
        // value(0) gives an empty text for a dialog without buttons, where at(0) would go out of
        // range.
        ClickDialogButton(dialog, DialogButtons(dialog).value(0));
    }
    EXPECT_TRUE(WaitUntil([] { return VisibleDialogs().isEmpty(); }));
}

} // namespace
