/*
 * Pushes and pops modal pages on a real, exposed window and checks what becomes of the pages, the
 * focus, the window title and the stack. The fixture puts one form page at the bottom; the tests
 * push further pages from it and close them through the page that goes. Both steps start a task
 * and turn the event loop until it is done, so the checks after them see a finished navigation. A
 * page may be deleted later still, which is why some tests watch it through a QPointer and wait.
 */
#include "ui_fixture.h"

#include "platform/error.h"
#include "platform/page.h"
#include "platform/window.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using testing_support::Start;
using testing_support::WaitUntil;

namespace {

// A page with a button and an entry, as most screens have.
class FormPage : public platform::Page
{
public:
    // The member initialisers below run before this body, so both children exist when the layout
    // takes them.
    explicit FormPage(QWidget *parent = nullptr)
        : platform::Page(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Entry);
        layout->addWidget(Button);
    }

    QLineEdit *Entry = new QLineEdit(this);
    QPushButton *Button = new QPushButton(QStringLiteral("Save"), this);
};

class NavigationTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        application->SetMainPage(below);
        window = application->MainWindow();
        window->Resize(800, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Starts the push from the bottom page even when others already cover it. A failed ASSERT in
    // here only returns from the helper; the calling test goes on.
    void Push(platform::Page *page)
    {
        const auto push = Start(below->Navigation().PushModalAsync(page));
        ASSERT_TRUE(WaitUntil([&] { return push.Done(); }));
        ASSERT_FALSE(push.Error()) << push.ErrorText().toStdString();
    }

    // PopModalAsync names no page to close, so the tests pass the page on top as `through`.
    void Pop(platform::Page *through)
    {
        const auto pop = Start(through->Navigation().PopModalAsync());
        ASSERT_TRUE(WaitUntil([&] { return pop.Done(); }));
        ASSERT_FALSE(pop.Error()) << pop.ErrorText().toStdString();
    }

    // Created with the fixture object, before SetUp runs, so a QApplication must already exist by
    // then.
    FormPage *below = new FormPage;
    platform::Window *window = nullptr;
};

TEST_F(NavigationTest, PushModal_CoversTheWindowBlocksThePageBelowAndTakesFocus)
{
    below->Entry->setFocus();
    auto *pushed = new FormPage;
    QSignalSpy clicks(below->Button, &QPushButton::clicked);

    Push(pushed);

    EXPECT_EQ(below->Navigation().ModalStack(), QList<platform::Page *>({ pushed }));
    EXPECT_EQ(pushed->GetWindow(), window);
    EXPECT_EQ(pushed->geometry(), window->rect());
    // childAt gives the deepest child at that point, so the page itself and a widget inside it
    // both count as covering the centre.
    EXPECT_TRUE(pushed->isAncestorOf(window->childAt(window->rect().center()))
                || window->childAt(window->rect().center()) == pushed);
    EXPECT_EQ(window->focusWidget(), pushed->Entry);

    // QTest sends events straight to the widget it is given, whatever lies over it. Being covered
    // is therefore not enough: the page below must itself refuse the input.
    QTest::mouseClick(below->Button, Qt::LeftButton);
    QTest::keyClicks(below->Entry, QStringLiteral("typed below"));
    EXPECT_EQ(clicks.count(), 0) << "the covered page takes no clicks";
    EXPECT_TRUE(below->Entry->text().isEmpty()) << "nor keys";
}

TEST_F(NavigationTest, PopModal_UncoversThePageBelowRestoresItsFocusAndDeletesThePage)
{
    below->Entry->setFocus();
    auto *pushed = new FormPage;
    Push(pushed);
    QPointer<platform::Page> popped = pushed;
    QSignalSpy clicks(below->Button, &QPushButton::clicked);

    // A pushed page closes itself through its own navigation, as the popup host does.
    Pop(pushed);

    EXPECT_TRUE(below->Navigation().ModalStack().isEmpty());
    // The page may outlive the finished pop by some turns of the event loop.
    EXPECT_TRUE(WaitUntil([&] { return popped.isNull(); }));
    EXPECT_EQ(window->focusWidget(), below->Entry);
    QTest::mouseClick(below->Button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(NavigationTest, NestedPushes_BlockEveryPageBelowTheTop)
{
    auto *first = new FormPage;
    auto *second = new FormPage;
    Push(first);
    Push(second);
    EXPECT_FALSE(below->isEnabled());
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(second->isEnabled());

    // Only the page directly under the popped one comes back; the bottom page stays blocked until
    // the first push is undone too.
    Pop(second);
    EXPECT_FALSE(below->isEnabled());
    EXPECT_TRUE(first->isEnabled());

    Pop(first);
    EXPECT_TRUE(below->isEnabled());
}

TEST_F(NavigationTest, PageBelowDisabledByItsScreen_StaysDisabledAfterThePop)
{
    // Set before the push, so that a pop which simply enabled the page below would fail here.
    below->setEnabled(false);
    auto *pushed = new FormPage;
    Push(pushed);
    Pop(pushed);
    EXPECT_FALSE(below->isEnabled());
}

TEST_F(NavigationTest, ModalPageDeletedWithoutPop_LeavesTheStackAndUnblocksThePageBelow)
{
    auto *pushed = new FormPage;
    Push(pushed);

    delete pushed;

    // There is no wait before these checks: the stack and the page below must be right as soon as
    // the destructor returns.
    EXPECT_TRUE(below->Navigation().ModalStack().isEmpty());
    EXPECT_TRUE(below->isEnabled());
}

TEST_F(NavigationTest, ResizingTheWindow_ResizesThePushedPage)
{
    auto *pushed = new FormPage;
    Push(pushed);

    window->Resize(500, 350);

    ASSERT_TRUE(WaitUntil([&] { return window->Width() == 500 && window->Height() == 350; }));
    EXPECT_EQ(pushed->geometry(), window->rect());
}

TEST_F(NavigationTest, TranslucentBackground_ShowsThePageBelowDimmed)
{
    below->SetBackgroundColor(QColor(200, 0, 0));
    auto *host = new platform::Page;
    host->SetBackgroundColor(QColor(0, 0, 0, 128));
    Push(host);

    const QImage shot = window->grab().toImage();
    const QColor seen = shot.pixelColor(shot.width() - 5, shot.height() - 5);

    // Black at alpha 128 leaves 127/255 of what is below: 200 * 127 / 255 is about 99.6. The 3
    // allows for rounding.
    EXPECT_NEAR(seen.red(), 100, 3) << "half of the red below shows through";
    EXPECT_EQ(seen.green(), 0);
    EXPECT_EQ(seen.blue(), 0);
}

TEST_F(NavigationTest, PushedPage_RaisesLoaded)
{
    auto *pushed = new FormPage;
    // Connected before the push, which may itself raise the signal.
    QSignalSpy loaded(pushed, &platform::Page::Loaded);
    Push(pushed);
    EXPECT_TRUE(WaitUntil([&] { return loaded.count() == 1; }));
}

TEST_F(NavigationTest, SettingANewMainPage_DropsTheModalPagesOfTheOldOne)
{
    auto *pushed = new FormPage;
    Push(pushed);
    QPointer<platform::Page> modal = pushed;

    application->SetMainPage(new FormPage);

    EXPECT_TRUE(window->ModalStack().isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return modal.isNull(); }));
}

TEST_F(NavigationTest, TitleSetWhileShown_ComesBackWhenEachPageThatSetOneGoes)
{
    window->SetTitle(QStringLiteral("Home"));
    auto *first = new FormPage;
    auto *second = new FormPage;
    auto *plain = new FormPage;
    Push(first);
    window->SetTitleWhileShown(first, QStringLiteral("First"));
    // A second title for the same page must not make the first one the title to return to.
    window->SetTitleWhileShown(first, QStringLiteral("First, loaded again"));
    Push(second);
    window->SetTitleWhileShown(second, QStringLiteral("Second"));
    Push(plain);

    Pop(plain);
    EXPECT_EQ(window->Title(), QStringLiteral("Second"));
    // Deleted under the top page, which keeps its title and gives back the window's own.
    delete first;
    EXPECT_EQ(window->Title(), QStringLiteral("Second"));
    // The page directly under this one was deleted, so the title goes back past it to the window's
    // own, not to "First, loaded again".
    Pop(second);
    EXPECT_EQ(window->Title(), QStringLiteral("Home"));

    auto *replaced = new FormPage;
    Push(replaced);
    window->SetTitleWhileShown(replaced, QStringLiteral("Replaced"));
    window->SetPage(new FormPage);
    EXPECT_EQ(window->Title(), QStringLiteral("Home"));
}

TEST_F(NavigationTest, InvalidPushesAndPops_FailWithANavigationError)
{
    const auto popEmpty = Start(below->Navigation().PopModalAsync());
    // Neither page is in a window. Both live on the stack, so the refused push must not take
    // ownership of `orphan`.
    FormPage loose;
    FormPage orphan;
    const auto pushFromLoose = Start(loose.Navigation().PushModalAsync(&orphan));
    const auto pushMainPage = Start(below->Navigation().PushModalAsync(below));
    const auto pushNull = Start(below->Navigation().PushModalAsync(nullptr));

    for (const auto *run : { &popEmpty, &pushFromLoose, &pushMainPage, &pushNull }) {
        ASSERT_TRUE(WaitUntil([&] { return run->Done(); }));
        ASSERT_TRUE(run->Error());
        EXPECT_THROW(std::rethrow_exception(run->Error()), platform::NavigationError);
    }
    // The refused push of the page onto itself must not leave it blocked.
    EXPECT_TRUE(below->isEnabled());
}

} // namespace
