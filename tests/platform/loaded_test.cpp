#include "ui_fixture.h"

#include "platform/page.h"
#include "platform/window.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using testing_support::WaitUntil;

namespace {

class LoadedTest : public UiTest
{
};

// Loaded is delivered from the event loop; handing out the posted events settles it without
// waiting for time to pass.
void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST_F(LoadedTest, Page_RaisesLoadedOnceWhenItsWindowShows_NotOnHideAndShow)
{
    auto *page = new platform::Page;
    QSignalSpy loaded(page, &platform::Page::Loaded);
    platform::Window *window = application->OpenWindow(page);

    ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }));
    EXPECT_TRUE(page->IsLoaded());

    // As when a window is minimised and restored.
    window->hide();
    window->show();
    Settle();
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(LoadedTest, ContentView_RaisesLoadedAgainAfterItIsClearedFromItsContainerAndAddedBack)
{
    auto *page = new platform::Page;
    auto *container = new QVBoxLayout(page);
    auto *view = new platform::ContentView;
    QSignalSpy loaded(view, &platform::ContentView::Loaded);
    container->addWidget(view);
    application->SetMainPage(page);
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(view->GetPage(), page);
    EXPECT_EQ(view->GetWindow(), application->MainWindow());

    // The home page clears its content container and puts the same view back.
    container->removeWidget(view);
    view->setParent(nullptr);
    Settle();
    EXPECT_EQ(loaded.count(), 1) << "not loaded while out of the window";
    EXPECT_EQ(view->GetPage(), nullptr);

    container->addWidget(view);
    EXPECT_TRUE(WaitUntil([&] { return loaded.count() == 2; }));
}

TEST_F(LoadedTest, ContentView_InAPageThatIsNotShown_DoesNotLoadUntilTheWindowShows)
{
    auto *page = new platform::Page;
    auto *view = new platform::ContentView(page);
    QSignalSpy loaded(view, &platform::ContentView::Loaded);
    Settle();
    EXPECT_EQ(loaded.count(), 0);

    application->OpenWindow(page);
    EXPECT_TRUE(WaitUntil([&] { return loaded.count() == 1; }));
}

} // namespace
