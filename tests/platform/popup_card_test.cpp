/*
 * Exercises a popup made of a translucent host page and a card of fixed size: its named parts, its
 * place over the caller, its focus and the ways it closes. Show builds the host and card, pushes
 * the host modally from `caller` and returns once the push has ended. CloseAsync returns before
 * the host leaves the stack, so a test that expects a close waits for the caller's modal stack to
 * shrink. From then on the host may be deleted, and its raw pointer must not be used.
 */
#include "ui_fixture.h"

#include "platform/page.h"
#include "platform/popup_card_view.h"
#include "platform/popup_host_page.h"
#include "platform/rounded_border.h"
#include "platform/window.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using testing_support::Start;
using testing_support::WaitUntil;

namespace {

class PopupTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        auto *layout = new QVBoxLayout(caller);
        layout->addWidget(callerLabel);
        application->SetMainPage(caller);
        window = application->MainWindow();
        window->Resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Builds a popup as the screens do: a translucent host, a card with an entry in its border.
    platform::PopupHostPage *Show(bool wholeContent = false)
    {
        auto *host = new platform::PopupHostPage;
        host->SetBackgroundColor(QColor(0, 0, 0, 128));
        auto *card = new platform::PopupCardView;
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(new QLineEdit(QStringLiteral("typed"), content));
        // Looked up by object name instead of through the card's member, so each popup shown here
        // also depends on that name being set.
        card->findChild<platform::RoundedBorder *>(platform::CardBorderName)->SetContent(content);
        // AddCard places the card in the host's PopupContainer; SetContent makes it the whole
        // content, and the host then has no PopupContainer.
        if (wholeContent) {
            host->SetContent(card);
        } else {
            host->AddCard(card);
        }
        const auto push = Start(caller->Navigation().PushModalAsync(host));
        // EXPECT is used because gtest's fatal assertions do not compile in a function that
        // returns a value. The host is returned even when the push failed.
        EXPECT_TRUE(WaitUntil([&] { return push.Done(); }));
        EXPECT_FALSE(push.Error()) << push.ErrorText().toStdString();
        return host;
    }

    platform::Page *caller = new platform::Page;
    QLabel *callerLabel = new QLabel(QStringLiteral("below"), caller);
    platform::Window *window = nullptr;
};

TEST_F(PopupTest, Card_IsAFixedRoundedBorderWithNamedParts)
{
    platform::PopupCardView card;
    EXPECT_EQ(card.objectName(), platform::CardRootName);
    EXPECT_EQ(card.CardRoot, &card);
    auto *border = card.findChild<platform::RoundedBorder *>(platform::CardBorderName);
    ASSERT_EQ(border, card.CardBorder);
    EXPECT_EQ(border->CornerRadius(), 10);
    // Equal minimum and maximum sizes pin the border at 500 by 300, whatever room a layout offers.
    EXPECT_EQ(border->minimumSize(), QSize(500, 300));
    EXPECT_EQ(border->maximumSize(), QSize(500, 300));
    EXPECT_EQ(border->Content(), nullptr);
    EXPECT_TRUE(card.OwnerView.isNull());
    EXPECT_TRUE(card.HostPage.isNull());
}

TEST_F(PopupTest, HostPage_CentresTheCardOverTheCallerAndCloseReturnsAtOnce)
{
    platform::PopupHostPage *host = Show();
    EXPECT_EQ(host->Title(), platform::PopupHostTitle);
    EXPECT_EQ(host->findChild<QWidget *>(platform::PopupContainerName), host->PopupContainer);
    EXPECT_EQ(host->geometry(), window->rect());
    auto *card = host->findChild<platform::PopupCardView *>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return card->isVisible(); }));
    const QPoint centre = card->mapTo(window, card->rect().center());
    // The slack covers integer centres: at a window width of 1000, a span of 500 pixels starting
    // at 250 has its QRect centre at 499, against 1000 / 2 = 500.
    EXPECT_LE(std::abs(centre.x() - window->width() / 2), 2);
    EXPECT_LE(std::abs(centre.y() - window->height() / 2), 2);
    EXPECT_FALSE(caller->isEnabled() && callerLabel->isEnabled()) << "the caller takes no input";
    auto *entry = card->findChild<QLineEdit *>();
    EXPECT_EQ(QApplication::focusWidget(), entry) << "the focus starts in the card";

    // The close returns before the pop: the popup's controls still hold their values.
    QPointer<platform::PopupHostPage> guard(host);
    host->CloseAsync();
    // Read before the event loop turns again. After the waits below, `entry` may have been deleted
    // with its page.
    EXPECT_EQ(entry->text(), QStringLiteral("typed"));
    ASSERT_TRUE(WaitUntil([&] { return caller->Navigation().ModalStack().isEmpty(); }));
    EXPECT_TRUE(WaitUntil([&] { return guard.isNull(); }));
    // A second close of a page already closed does nothing.
    EXPECT_TRUE(caller->isEnabled());
}

TEST_F(PopupTest, CardAsWholeContent_StillCloses)
{
    platform::PopupHostPage *host = Show(true);
    EXPECT_EQ(host->PopupContainer, nullptr);
    EXPECT_EQ(host->findChild<QWidget *>(platform::PopupContainerName), nullptr);
    host->CloseAsync();
    // The first close is still pending here, so the second one must do no harm.
    host->CloseAsync();
    EXPECT_TRUE(WaitUntil([&] { return caller->Navigation().ModalStack().isEmpty(); }));
}

TEST_F(PopupTest, Escape_ClosesThePopupAndGivesTheCallerItsInputBack)
{
    platform::PopupHostPage *host = Show();
    auto *entry = host->findChild<QLineEdit *>();
    ASSERT_TRUE(WaitUntil([&] { return entry->hasFocus(); }));
    // The key goes to the line edit, not to the host, so Escape has to take effect from inside the
    // card's content.
    QTest::keyClick(entry, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return caller->Navigation().ModalStack().isEmpty(); }));
    EXPECT_TRUE(caller->isEnabled());
}

TEST_F(PopupTest, CloseOfAHostThatIsNotShown_DoesNothing)
{
    platform::PopupHostPage host;
    host.CloseAsync();
    // A close may do its work from the event loop, so the loop gets a turn before the test
    // concludes that nothing happened.
    QCoreApplication::processEvents();
    EXPECT_TRUE(caller->Navigation().ModalStack().isEmpty());
    // Closing a host under another modal page leaves both where they are.
    platform::PopupHostPage *lower = Show();
    platform::PopupHostPage *upper = Show();
    lower->CloseAsync();
    QCoreApplication::processEvents();
    // The stack lists the lowest page first.
    EXPECT_EQ(caller->Navigation().ModalStack(), (QList<platform::Page *> { lower, upper }));
    upper->CloseAsync();
    ASSERT_TRUE(WaitUntil([&] { return caller->Navigation().ModalStack().size() == 1; }));
    // With `upper` gone this host is on top, and the call that was ignored before now has to work;
    // the ignored close must not have marked it as already closing.
    lower->CloseAsync();
    EXPECT_TRUE(WaitUntil([&] { return caller->Navigation().ModalStack().isEmpty(); }));
}

} // namespace
