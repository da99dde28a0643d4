/*
 * Drives a real HomePage in its window, through clicks, key presses and its public members,
 * against a test back office and a chat server played by a peer. The fixture signs in a demo user,
 * points the chat at a closed port and registers probe screens; ShowHome then creates the page and
 * waits for its first load. Much of the page's work ends in a later turn of the event loop, so
 * tests poll with WaitUntil before they check. The screen registry, the user context and the chat
 * client are shared instances, so what a test changes there can outlast its page.
 */
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_settings.h"
#include "home/home_page.h"
#include "home/home_texts.h"
#include "home/menu_node.h"
#include "home/menu_tree_view.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "peers/chat_peer.h"
#include "platform/application.h"
#include "platform/deployment.h"
#include "platform/handler.h"
#include "platform/hosted_view.h"
#include "platform/page.h"
#include "platform/preferences.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "services/realtime_bubble.h"
#include "services/realtime_client.h"
#include "services/realtime_messages.h"
#include "services/services_texts.h"
#include "session/color_option.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/files.h"
#include "support/home_controls.h"
#include "support/platform_dialogs.h"
#include "support/ports.h"
#include "support/session_fixture.h"
#include "support/tab_order.h"
#include "support/wait.h"
#include "widgets/eliding_label.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace S = SessionTexts;
namespace H = HomeTexts;
using namespace testing_support;

// A hosted view as the later screens make them: it adds its tab on its first Loaded only.
class ProbeView : public platform::HostedView
{
public:
    // The parameter hides the member of the same name and has been moved from by the time the body
    // runs, so the body reads this->title.
    explicit ProbeView(QString title, QString bindingContext = {}, QWidget *parent = nullptr)
        : platform::HostedView(parent)
        , title(std::move(title))
    {
        // Without a binding context of its own the view uses its title. The home view passes a
        // marker instead, so its binding context differs from its title "Home".
        setProperty(platform::BindingContextProperty,
                    bindingContext.isEmpty() ? this->title : bindingContext);
        // Counts each Loaded but adds a tab at the first one alone. A view that is shown again
        // therefore raises loads to 2 and leaves the number of tabs as it was, which the tab tests
        // count on. If the first Loaded finds no host, a later one adds no tab either.
        connect(this, &platform::ContentView::Loaded, this, [this] {
            ++loads;
            if (loads == 1 && Host()) {
                Host()->AddNavigationBar(this, this->title);
            }
        });
    }

    QString title;
    int loads = 0;
    QString state; // stands for what a person typed into the view
};

// A page that a registered screen opens in a window, keeping the arguments it was opened with.
class ProbePage : public platform::Page
{
public:
    explicit ProbePage(home::ScreenArguments arguments)
        : arguments(std::move(arguments))
    {
    }

    QString FormCode() const { return arguments.value(ScreenNames::FormCodeArgument).toString(); }
    bool OpenedFromBoard() const
    {
        return arguments.value(ScreenNames::OpenedFromBoardArgument).toBool();
    }

    home::ScreenArguments arguments;
};

// The screens that the home page opens, as probes: the record form and the home view.
void RegisterProbeScreens()
{
    // The registry is one shared instance and SetUp runs this before each test, so the same names
    // are registered again and again.
    home::ScreenRegistry &registry = home::ScreenRegistry::Instance();
    registry.Register(
        ScreenNames::RecordForm, home::ScreenPlacement::Window,
        [](const home::ScreenArguments &arguments) { return new ProbePage(arguments); });
    registry.Register(ScreenNames::DateRangeSummary, home::ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) {
                          return new ProbeView(QStringLiteral("Home"), platform::HomeViewMarker);
                      });
}

testing_peers::ChatPeer::Protocol ChatProtocol()
{
    namespace T = ServicesTexts;
    // The peer gets the client's own constants, so both sides speak the same protocol, and a
    // changed key reaches both at once. The values are matched by position: keep their order in
    // step with the struct's fields.
    return { T::TextKey,         T::FromKey,          T::ToKey,       T::SenderKey, T::UsersKey,
             T::UserListCommand, T::ServerNoticeText, T::PresenceText };
}

// An address where nothing listens.
QUrl DeadChatAddress()
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/chat").arg(ClosedPort()));
}

// A signed-in demo user whose chat server is away until a test starts one.
class HomePageTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the
        // sign-in below would run for a skipped test.
        if (IsSkipped()) {
            return;
        }
        // Set before any page exists, since a page tries to connect during its load. Tests that
        // want a working chat call UseChatServer again, either before ShowHome or before they
        // click the reconnect glyph.
        UseChatServer(DeadChatAddress());
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        RegisterProbeScreens();
    }

    void TearDown() override
    {
        // The client is shared by all tests, so its connection is ended here, before the base
        // class tears down the rest.
        RealtimeClient::Instance()->Disconnect();
        SessionTest::TearDown();
    }

    void UseChatServer(const QUrl &address) const
    {
        // The one arg call fills both hosts with the same address, so no second host can make up
        // for a dead first one. Two full timeouts of 3000 ms still fit into the 15000 ms that
        // ShowHome waits.
        UseDeployment(
            Folder().path(),
            QStringLiteral("[Realtime]\nFirstHost = %1\nSecondHost = %1\nConnectTimeoutMs = 3000\n")
                .arg(address.toString())
                .toUtf8());
    }

    // Shows a new home page as the main page and waits for its first load to end.
    HomePage *ShowHome()
    {
        auto *page = new HomePage;
        application->SetMainPage(page);
        application->MainWindow()->resize(1280, 800);
        // This has to be EXPECT, since ASSERT cannot be used in a function that returns a value.
        // After a timeout the failure is recorded and the page is returned with its load still
        // pending.
        EXPECT_TRUE(WaitUntil([page] { return !page->FirstLoadPending; }, 15000));
        return page;
    }

    static QList<QPushButton *> Buttons(HomePage *home, const QString &name)
    {
        QList<QPushButton *> visible;
        for (QPushButton *button : home->TabStrip->findChildren<QPushButton *>(name)) {
            visible.append(button);
        }
        return visible;
    }

    // The pages that registered screens opened in windows.
    QList<ProbePage *> ProbePages() const
    {
        QList<ProbePage *> pages;
        for (platform::Window *window : application->Windows()) {
            // ProbePage has no Q_OBJECT macro, so qobject_cast cannot tell it apart; dynamic_cast
            // can. Windows that hold another page, such as the home page's own, drop out here.
            if (auto *page = dynamic_cast<ProbePage *>(window->Page())) {
                pages.append(page);
            }
        }
        return pages;
    }

    ProbeView *Host(HomePage *home, const QString &title)
    {
        auto *view = new ProbeView(title);
        home->ShowHostedView(view);
        // Read after ShowHostedView, so the wait counts on the tab being added later, by the
        // view's first Loaded. A tab added during the call itself would already be in this count,
        // and the wait would fail.
        const int before = TabCount(home);
        EXPECT_TRUE(WaitUntil([&] { return TabCount(home) == before + 1; }));
        return view;
    }
};

TEST_P(HomePageTest, Load_FillsTitleInfoLineAvatarAndHomeTable)
{
    HomePage *home = ShowHome();

    EXPECT_EQ(application->MainWindow()->Title(), H::WindowTitlePrefix + u"Dana Demo");
    const QString info = home->InfoLabel->text();
    // The line is shown in capitals throughout, which is why the texts looked for in it are turned
    // to upper case first.
    EXPECT_EQ(info, info.toUpper());
    EXPECT_TRUE(info.startsWith(H::EnvironmentTextA.toUpper())) << info.toStdString();
    EXPECT_TRUE(info.contains(u"DD AT HQ V7.3.1")) << info.toStdString();
    EXPECT_EQ(home->ChatTitleLabel->text(), u"demo");

    // The demo picture (96 x 96) comes down to 50 x 50 PNG.
    const QByteArray png = home->AvatarButton->property("avatarPng").toByteArray();
    const QImage avatar = QImage::fromData(png, "PNG");
    ASSERT_FALSE(avatar.isNull());
    EXPECT_EQ(avatar.size(), QSize(50, 50));

    const brenlow::ResultTable &values = UserContext::Instance().HomeTable;
    // Has to hold before row 0 is read below, hence ASSERT.
    ASSERT_EQ(values.RowCount(), 1);
    EXPECT_DOUBLE_EQ(values.Text(0, H::AddedLevyRateColumn).toDouble(), 0.18);
    EXPECT_DOUBLE_EQ(values.Text(0, H::DeductedLevyRateColumn).toDouble(), 0.025);

    // The demo user may switch endpoint sets; the switch follows the shared configuration.
    EXPECT_TRUE(home->EndpointSetRow->isVisibleTo(home->SettingsPanel));
    EXPECT_FALSE(home->EndpointSetSwitch->isToggled());
}

TEST_P(HomePageTest, UserWithoutEndpointOption_NeverSeesTheRow)
{
    // Set before the page is made, so that the load finds it. The clerk then replaces the demo
    // user whom SetUp signed in.
    brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet = true;
    SignIn(QStringLiteral("clerk"), QStringLiteral("Clerk.2026"));
    HomePage *home = ShowHome();

    // The settings panel is closed, so isVisible would be false in any case. isVisibleTo asks
    // whether the row would show if the panel were open, which is the difference between the two
    // users.
    EXPECT_FALSE(home->EndpointSetRow->isVisibleTo(home->SettingsPanel));
    // The row is hidden, but its switch still follows the shared configuration.
    EXPECT_TRUE(home->EndpointSetSwitch->isToggled());
    EXPECT_TRUE(home->InfoLabel->text().startsWith(H::EnvironmentTextB.toUpper()));
    // No picture for the clerk: the placeholder stays.
    EXPECT_TRUE(home->AvatarButton->property("avatarPng").isNull());
}

TEST_P(HomePageTest, InfoLineTooLongForTheStrip_ShowsWholeWordsAndAnEllipsis)
{
    HomePage *home = ShowHome();
    auto *info = qobject_cast<ElidingLabel *>(home->InfoLabel);
    ASSERT_NE(info, nullptr);
    const QString whole = info->text();

    application->MainWindow()->resize(600, 700);
    ASSERT_TRUE(WaitUntil([&] { return info->IsElided(); }));
    const QString shown = info->ElidedText();
    ASSERT_TRUE(shown.endsWith(u" \u2026")) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(2) + u' ')) << shown.toStdString();
    EXPECT_LE(info->fontMetrics().horizontalAdvance(shown), info->contentsRect().width());
    EXPECT_LE(info->mapTo(home->InfoStrip, QPoint(info->width(), 0)).x(), home->InfoStrip->width());
    // Who reads the line still reads all of it, and so does who hovers over it.
    EXPECT_EQ(info->text(), whole);
    // The tooltip event is sent straight to the label, so the test needs neither a real pointer
    // nor the hover delay.
    QHelpEvent hover(QEvent::ToolTip, QPoint(20, 5), info->mapToGlobal(QPoint(20, 5)));
    QCoreApplication::sendEvent(info, &hover);
    QTextDocument tooltip;
    // The tooltip may be written as markup. Reading it through a text document gives what the user
    // sees, with entities decoded.
    tooltip.setHtml(QToolTip::text());
    EXPECT_EQ(tooltip.toPlainText(), whole);

    // Growing the window again shows that the shortening is worked out anew and not kept from the
    // narrow size.
    application->MainWindow()->resize(1600, 800);
    EXPECT_TRUE(WaitUntil([&] { return !info->IsElided(); }));
}

TEST_P(HomePageTest, EndpointSwitch_WritesSharedConfigAndInfoLine)
{
    HomePage *home = ShowHome();
    QTest::mouseClick(home->EndpointSetSwitch, Qt::LeftButton);
    EXPECT_TRUE(brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet);
    EXPECT_TRUE(home->InfoLabel->text().startsWith(H::EnvironmentTextB.toUpper()));
    // A style sheet reaches the palette when the widget is polished, which may not have happened
    // yet. Without this the colour read below could be the default one.
    home->InfoLabel->ensurePolished();
    const QColor red = home->InfoLabel->palette().color(QPalette::WindowText);
    // Asks for a clear red and not for an exact shade: red 200 with green 40 passes, since 200 >
    // 160, while red 200 with green 60 fails, since 200 < 240.
    EXPECT_GT(red.red(), 4 * red.green()) << red.name().toStdString();
}

TEST_P(HomePageTest, RepeatedLoads_KeepOneHomeTabAndOneSummaryView)
{
    HomePage *home = ShowHome();
    ASSERT_TRUE(WaitUntil([&] { return TabCount(home) == 1; }));
    // Each load reads the home table as its last step, after a pause; counting the reads tells
    // when the three loads below have run to their end.
    const auto homeTableReads = BackOffice().CountCalls(H::HomeTableOperation);
    // The counter was taken after the first load had ended, so it sees just these three. Emitting
    // the page's own signal starts a load without showing the page again.
    for (int load = 0; load < 3; ++load) {
        Q_EMIT home->Loaded();
    }
    ASSERT_TRUE(WaitUntil([&] { return homeTableReads() == 3; }));
    ASSERT_TRUE(WaitUntil(
        [&] { return home->findChildren<ProbeView *>().size() == 1 && TabCount(home) == 1; }));
    // ProbeView has no Q_OBJECT macro, so findChildren matches by the meta object it inherits: the
    // count takes in hosted views of that base type too, not just probes.
    EXPECT_EQ(home->findChildren<ProbeView *>().size(), 1);
    EXPECT_EQ(TabCount(home), 1);
    // The home tab has no close button.
    EXPECT_TRUE(TabClose(home, 0)->isHidden());
    EXPECT_EQ(TabTitle(home, 0)->text(), u"Home");
}

TEST_P(HomePageTest, HostedViews_TabsActivateAndCloseAsTheyShould)
{
    HomePage *home = ShowHome();
    ASSERT_TRUE(WaitUntil([&] { return TabCount(home) == 1; }));
    QWidget *homeView = home->CurrentView();

    // From here on tab 0 is Home, tab 1 is First and tab 2 is Second. The indexes used below rest
    // on this order.
    ProbeView *first = Host(home, QStringLiteral("First"));
    first->state = QStringLiteral("typed");
    EXPECT_EQ(first->minimumHeight(), home->height() - home->MenuButton->height() - 40);
    ProbeView *second = Host(home, QStringLiteral("Second"));
    EXPECT_EQ(home->CurrentView(), second);
    EXPECT_EQ(TabCount(home), 3);

    // Activating a tab shows its own view again, with its state, and adds no tab.
    QTest::mouseClick(TabTitle(home, 1), Qt::LeftButton);
    EXPECT_EQ(home->CurrentView(), first);
    EXPECT_EQ(first->state, u"typed");
    // The second Loaded shows that the view was really shown again. Waiting for it first means
    // that a second tab, had the load added one, would be there to be counted.
    ASSERT_TRUE(WaitUntil([&] { return first->loads == 2; }));
    EXPECT_EQ(TabCount(home), 3);

    // The home tab brings the home view back; clicked again, it only takes the focus.
    QTest::mouseClick(TabTitle(home, 0), Qt::LeftButton);
    EXPECT_EQ(home->CurrentView(), homeView);
    QTest::mouseClick(TabTitle(home, 0), Qt::LeftButton);
    EXPECT_EQ(home->CurrentView(), homeView);

    // Closing the shown tab shows the home view and drops the tab and its view.
    QTest::mouseClick(TabTitle(home, 2), Qt::LeftButton);
    ASSERT_EQ(home->CurrentView(), second);
    // Closing destroys the view, perhaps some turns of the event loop later. The QPointer becomes
    // null at that moment, whereas the plain pointer would dangle, so it must not be used after
    // the close.
    QPointer<ProbeView> closed(second);
    QTest::mouseClick(TabClose(home, 2), Qt::LeftButton);
    // The home view is expected back at once; the wait is for the tab and the old view to go.
    EXPECT_EQ(home->CurrentView(), homeView);
    ASSERT_TRUE(WaitUntil([&] { return !closed && TabCount(home) == 2; }));
    EXPECT_EQ(TabTitle(home, 1)->text(), u"First");
}

// More tabs than the strip's width holds keep to one line, so the hosted view stays where it
// was; the strip scrolls to the tab that was added last, and to a tab that is shown.
TEST_P(HomePageTest, ManyTabs_StayOnOneLineAndTheShownTabIsInView)
{
    HomePage *home = ShowHome();
    application->MainWindow()->resize(800, 700);
    ASSERT_TRUE(WaitUntil([&] { return TabCount(home) == 1; }));
    ProbeView *first = Host(home, QStringLiteral("First of the lists"));
    // Position and height are noted while few tabs exist, to be compared once eight more have been
    // added.
    const int top = first->mapTo(home, QPoint()).y();
    const int stripHeight = home->TabStripBorder->height();
    for (int index = 0; index < 8; ++index) {
        Host(home, QStringLiteral("Hosted screen %1").arg(index));
    }
    // Makes sure that the tabs really are wider than the strip. If they all fitted, the checks
    // below would pass without any scrolling.
    ASSERT_GT(home->TabStrip->sizeHint().width(), home->TabStripBorder->width());
    // Maps the title into the coordinates of the visible frame and asks for the whole of it to lie
    // inside, so a tab that is half cut off does not count as in view.
    const auto inView = [home](int index) {
        QPushButton *title = TabTitle(home, index);
        const QRect shown(title->mapTo(home->TabStripBorder, QPoint()), title->size());
        return home->TabStripBorder->rect().contains(shown);
    };
    EXPECT_TRUE(WaitUntil([&] { return inView(TabCount(home) - 1); }));
    EXPECT_EQ(home->TabStripBorder->height(), stripHeight);
    EXPECT_EQ(home->CurrentView()->mapTo(home, QPoint()).y(), top);
    // Tabs on one line share their top edge with the first; a tab wrapped onto a second line would
    // have a larger y.
    const int y = TabTitle(home, 0)->mapTo(home, QPoint()).y();
    for (int index = 1; index < TabCount(home); ++index) {
        EXPECT_EQ(TabTitle(home, index)->mapTo(home, QPoint()).y(), y) << index;
    }

    // Showing the first list's tab again brings it into view.
    TabTitle(home, 1)->click();
    // The view changes with the click itself, while the scrolling may follow later and is waited
    // for.
    EXPECT_EQ(home->CurrentView(), first);
    EXPECT_TRUE(WaitUntil([&] { return inView(1); }));
}

TEST_P(HomePageTest, ContentSizeChange_GivesTheShownViewItsHeight)
{
    HomePage *home = ShowHome();
    application->MainWindow()->resize(1000, 700);
    // ShowHome left the window at 1280 by 800, so the resize above is a real change. The wait
    // compares the view with the page's own figure, and the check after it compares that figure
    // with the formula.
    ASSERT_TRUE(WaitUntil(
        [&] { return home->CurrentView()->minimumHeight() == home->HostedViewHeight(); }));
    EXPECT_EQ(home->HostedViewHeight(), home->height() - home->MenuButton->height() - 40);
}

TEST_P(HomePageTest, SideMenu_ClosedByHostingAndOutsideTapsButNotByTheBoardForm)
{
    HomePage *home = ShowHome();
    QTest::mouseClick(home->MenuButton, Qt::LeftButton);
    ASSERT_TRUE(home->SideMenu->isVisible());

    // This operation opens a window and hosts nothing in the page, so the menu is expected to stay
    // open.
    home->RunOperation(QStringLiteral("OpenBoardRecordForm"));
    EXPECT_TRUE(home->SideMenu->isVisible());
    ASSERT_EQ(ProbePages().size(), 1);
    EXPECT_EQ(ProbePages().first()->FormCode(), H::FormCodeA1);
    EXPECT_TRUE(ProbePages().first()->OpenedFromBoard());

    // Aims three pixels from the right end of the strip, so that the tap meets the strip and not a
    // tab.
    QTest::mouseClick(home->TabStrip, Qt::LeftButton, {}, QPoint(home->TabStrip->width() - 3, 3));
    EXPECT_FALSE(home->SideMenu->isVisible());
    // A tap when the menu is closed does nothing.
    QTest::mouseClick(home->TabStrip, Qt::LeftButton, {}, QPoint(home->TabStrip->width() - 3, 3));
    EXPECT_FALSE(home->SideMenu->isVisible());

    // The menu was closed by the tap, so it is opened again to see hosting close it.
    home->ToggleSideMenu();
    Host(home, QStringLiteral("Hosted"));
    EXPECT_FALSE(home->SideMenu->isVisible());
}

TEST_P(HomePageTest, MenuEntries_FormOperationAndUnknownName)
{
    HomePage *home = ShowHome();

    home->OpenRecordForm(QStringLiteral("B"));
    ASSERT_EQ(ProbePages().size(), 1);
    EXPECT_EQ(ProbePages().first()->FormCode(), u"B");
    EXPECT_FALSE(ProbePages().first()->OpenedFromBoard());

    home->RunOperation(QStringLiteral("ShowScheduleGridView"));
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    // No factory is registered for this screen here, yet the registry knows its caption, and the
    // message is expected to name the screen by it.
    EXPECT_TRUE(DialogMessage(alert).contains(
        home::ScreenRegistry::Instance().Find(ScreenNames::ScheduleGrid)->caption));
    // The first alert has to be gone before the next operation runs, or WaitForAlert could return
    // it in place of the new one.
    ClickDialogButton(alert, S::AlertOkText);
    ASSERT_TRUE(WaitUntil([] { return VisibleAlert() == nullptr; }));

    home->RunOperation(QStringLiteral("Format C:"));
    alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), H::NoScreenMessage.arg(u"Format C:"));
}

// A screen that a subsystem registers is reached from a menu entry that names it, with no
// operation of the home page's own; unregistered again, the entry says it is not available yet.
TEST_P(HomePageTest, ScreenAddedThroughTheRegistry_OpensFromTheMenu)
{
    const QString name = QStringLiteral("ProbeScreenView");
    home::ScreenRegistry &registry = home::ScreenRegistry::Instance();
    registry.Register(
        name, home::ScreenPlacement::Hosted,
        [](const home::ScreenArguments &) { return new ProbeView(QStringLiteral("Probe")); },
        QStringLiteral("Probe screen"));
    // The target column holds the name registered above, which is the link between the menu entry
    // and the screen. The row goes in before the page is shown so that the menu is built with it.
    BackOffice().RunSql(QStringLiteral(
        "INSERT INTO bo_menu_entry (entry_id, menu_key, parent_key, caption, target, min_level, "
        "sort_order) VALUES (9001, '9001', '0', 'Probe entry', 'ProbeScreenView', 0, 1)"));

    HomePage *home = ShowHome();
    QTest::mouseClick(home->MenuButton, Qt::LeftButton);
    auto *menu = home->findChild<MenuTreeView *>();
    ASSERT_NE(menu, nullptr);
    MenuNode *entry = FindMenuNode(menu->ItemsSource(), QStringLiteral("Probe entry"));
    ASSERT_NE(entry, nullptr) << "the entry is in the menu";
    // An ASSERT inside a lambda leaves the lambda alone. After a failed tap the test goes on, and
    // the waits below fail in turn.
    const auto tap = [&] {
        ASSERT_TRUE(TapMenuCaption(menu, entry));
    };
    // Counted before the tap, so the new tab is expected at exactly this index.
    const int tabsBefore = TabCount(home);
    tap();
    ASSERT_TRUE(WaitUntil([&] { return TabCount(home) == tabsBefore + 1; }));
    EXPECT_EQ(TabTitle(home, tabsBefore)->text(), u"Probe");
    EXPECT_EQ(dynamic_cast<ProbeView *>(home->CurrentView())->title, u"Probe");
    EXPECT_FALSE(home->SideMenu->isVisible());

    registry.Unregister(name);
    // Hosting the screen closed the menu, so it is opened again before the second tap.
    home->ToggleSideMenu();
    tap();
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    // The caption given at registration is still known after Unregister, so the alert can name the
    // screen.
    EXPECT_TRUE(DialogMessage(alert).contains(u"Probe screen"));
}

TEST_P(HomePageTest, AutoOpen_OpensTheWorkspaceOnceAndNothingForAScreenNotThereYet)
{
    home::ScreenRegistry &registry = home::ScreenRegistry::Instance();
    registry.Register(
        ScreenNames::Workspace, home::ScreenPlacement::Window,
        [](const home::ScreenArguments &arguments) { return new ProbePage(arguments); });
    // The refreshing board keeps its caption and has no factory: a menu entry would say so.
    registry.Unregister(ScreenNames::RefreshingBoard);

    auto *home = new HomePage;
    // Has to be set before the page is shown, since the first load acts on it. That is why
    // ShowHome, which creates and shows in one step, is not used.
    home->AutoOpenScreens = true;
    application->SetMainPage(home);
    ASSERT_TRUE(WaitUntil([home] { return !home->FirstLoadPending; }, 15000));
    ASSERT_TRUE(WaitUntil([this] { return ProbePages().size() == 1; }));
    const auto homeTableReads = BackOffice().CountCalls(H::HomeTableOperation);
    Q_EMIT home->Loaded();
    // The read of the home table is a load's last step, so after it the second load has had its
    // chance to open windows. Checking earlier would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return homeTableReads() == 1; }));

    EXPECT_EQ(ProbePages().size(), 1) << "a later load opens the start screens no more";
    EXPECT_EQ(VisibleAlert(), nullptr);
    EXPECT_EQ(TabCount(home), 1) << "the refreshing board hosted nothing";
    // The registry outlives this test, so the workspace probe is taken out again for the tests
    // that follow.
    registry.Unregister(ScreenNames::Workspace);
}

TEST_P(HomePageTest, EveryOperationOfTheTable_RunsWithoutFailing)
{
    HomePage *home = ShowHome();
    int failures = 0;
    QObject::connect(platform::FailureReporter::Instance(), &platform::FailureReporter::Reported,
                     home, [&failures] { ++failures; });
    // Begin and end come from two separate calls, so Operations has to give the same table both
    // times.
    for (auto it = HomePage::Operations().cbegin(); it != HomePage::Operations().cend(); ++it) {
        // The exit would close the windows while the loop still needs the page; it has tests of
        // its own below.
        if (it.key() == u"ExitAsync" || it.key() == u"StartDesktopProgram") {
            continue;
        }
        home->RunOperation(it.key());
        // An operation may leave a dialog open. Accepting it here keeps the next operation from
        // running behind it, and the events processed after that let late failures be reported.
        for (QDialog *dialog : VisibleDialogs()) {
            ClickDialogButton(dialog, S::AlertOkText);
        }
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(failures, 0);
}

TEST_P(HomePageTest, LiveDataBoardWithoutAddress_SaysSo)
{
    HomePage *home = ShowHome();
    // Deleted after the page has loaded, so the message shows that the address is looked up when
    // the operation runs.
    BackOffice().RunSql(QStringLiteral("DELETE FROM bo_board WHERE board_key = 'stock_board'"));
    home->RunOperation(QStringLiteral("OpenLiveDataBoardB"));
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), H::NoBoardAddressMessage.arg(H::BoardKeyB));
}

TEST_P(HomePageTest, Exit_AsksThenClosesEveryWindow)
{
    HomePage *home = ShowHome();
    home->OpenRecordForm(QStringLiteral("A"));
    home->OpenRecordForm(QStringLiteral("B"));
    // The home window and the two record forms.
    ASSERT_EQ(application->Windows().size(), 3);

    home->RunOperation(QStringLiteral("ExitAsync"));
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, H::ExitCancelText);
    // The answer reaches the exit through a posted event: once the posted events are delivered,
    // the cancelled exit has run to its end, and once the deletions are, a window it closed
    // would be gone from the list.
    QCoreApplication::sendPostedEvents();
    // The plain call above leaves deferred deletions in the queue outside an event loop, so they
    // need this call of their own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(application->Windows().size(), 3);

    // Asking a second time also shows that a cancelled exit leaves the page able to exit.
    home->RunOperation(QStringLiteral("ExitAsync"));
    question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, H::ExitAcceptText);
    EXPECT_TRUE(WaitUntil([&] { return application->Windows().isEmpty(); }));
}

// The window manager's close button asks as the menu's Exit does.
TEST_P(HomePageTest, ClosingTheHomeWindow_AsksTheExitQuestionFirst)
{
    ShowHome();
    application->OpenWindow(new ProbePage({}));
    ASSERT_EQ(application->Windows().size(), 2);

    // close() returns false because the window refuses to close while the question is open. The
    // answer decides what happens next.
    EXPECT_FALSE(application->MainWindow()->close());
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(DialogMessage(question), H::ExitMessage);
    ClickDialogButton(question, H::ExitCancelText);
    // The cancelled close has to be over before the next one starts; otherwise the second close
    // would meet a window that is still closing.
    EXPECT_TRUE(WaitUntil([&] { return !application->MainWindow()->IsClosing(); }));
    EXPECT_EQ(application->Windows().size(), 2);

    application->MainWindow()->close();
    question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, H::ExitAcceptText);
    EXPECT_TRUE(WaitUntil([&] { return application->Windows().isEmpty(); }));
}

TEST_P(HomePageTest, HomeWindowDestroyedOtherwise_ClosesTheOthers)
{
    ShowHome();
    application->OpenWindow(new ProbePage({}));
    ASSERT_EQ(application->Windows().size(), 2);
    // Deleting the window sends no close event, so no question is asked. The other window still
    // has to go, or the program would be left without its home page.
    delete application->MainWindow();
    EXPECT_TRUE(WaitUntil([&] { return application->Windows().isEmpty(); }));
}

// The stop runs in the real event loop here, and ends it. What the server gets after that, with
// no more events run on this thread, had left the client before the loop ended.
TEST_P(HomePageTest, Stop_QueuedMessageAndNormalCloseLeaveBeforeTheLoopEnds)
{
    // The server has to run before the page is shown, because the connection is made during the
    // first load.
    testing_peers::WebSocketWirePeer server;
    UseChatServer(server.Url());
    HomePage *home = ShowHome();
    ASSERT_TRUE(home->Realtime->IsReceiving());
    // More than the system takes in at once: the rest waits in the socket's buffer at the stop.
    const qsizetype length = 8 << 20;
    // 8 << 20 is 8,388,608 characters. An x takes one byte in UTF-8, so the message, with what is
    // wrapped around the text, is longer than that in bytes too.
    home->Realtime->Send(realtime::StateReportMessage(QString(length, u'x'), u"demo"_qs));

    // Delayed so that the close happens inside exec(). A quit asked for before the loop has
    // started would have no effect on it.
    QTimer::singleShot(0, home, [this] { application->MainWindow()->close(); });
    // The close asks first; the answer is given as the loop runs.
    QTimer answer;
    // The question appears at an unknown moment, so the timer looks for it every 20 ms. The
    // connection belongs to the application and not to the page, which is destroyed during the
    // stop.
    QObject::connect(&answer, &QTimer::timeout, qApp, [] {
        for (QDialog *question : VisibleDialogs()) {
            ClickDialogButton(question, H::ExitAcceptText);
        }
    });
    answer.start(20);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the stop hangs, this ends the loop with 1, and the check on exec() fails instead of the
    // test running forever.
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(testing_support::kWaitBoundMs);
    ASSERT_EQ(QCoreApplication::exec(), 0) << "the stop did not quit";

    const std::optional<testing_peers::ChatPeer::Close> close =
        server.WaitForClose(testing_support::kWaitBoundMs);
    ASSERT_TRUE(close.has_value()) << "the close frame never left";
    // 1000 is the WebSocket code for a normal closure; a connection that was just dropped would
    // not carry it.
    EXPECT_EQ(close->Code, 1000);
    EXPECT_EQ(close->Reason, ServicesTexts::CloseReason);
    // A message longer than the text alone shows that the queued one arrived whole, ahead of the
    // close.
    EXPECT_GT(server.LongestMessage(), length);
}

TEST_P(HomePageTest, ChatServerAway_PageLoadsAndSaysChatIsOffline)
{
    HomePage *home = ShowHome();
    // The load has ended although the chat could not connect: a missing chat server must not hold
    // up the page.
    EXPECT_FALSE(home->FirstLoadPending);
    EXPECT_TRUE(home->ChatStatusLabel->isVisibleTo(home->ChatPanel));
    EXPECT_TRUE(home->ChatStatusLabel->text().startsWith(u"Chat is offline"));
    EXPECT_EQ(TabCount(home), 1);
}

TEST_P(HomePageTest, Reconnect_AfterTheServerCameUp_SendsPresence)
{
    HomePage *home = ShowHome();
    testing_peers::ChatPeer peer(ChatProtocol());
    // The page was loaded with the dead address, so the deployment is switched now. The click
    // makes the client connect again, this time to the peer.
    UseChatServer(peer.Url());
    QTest::mouseClick(home->ReconnectLabel, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return peer.Users().contains(u"demo"); }, 10000));
    EXPECT_TRUE(WaitUntil([&] { return home->ChatStatusLabel->isHidden(); }));
    EXPECT_TRUE(home->Realtime->IsReceiving());

    // An empty message is not sent; a real one is, and the entry empties.
    const int before = peer.Received().size();
    home->PartnerLabel->setText(QStringLiteral("clerk"));
    home->MessageEntry->setPlainText(QStringLiteral("   "));
    QTest::mouseClick(home->SendLabel, Qt::LeftButton);
    home->MessageEntry->setPlainText(QStringLiteral("Hello"));
    QTest::mouseClick(home->SendLabel, Qt::LeftButton);
    // Exactly one more message is expected. Had the blank one been sent, it would arrive first on
    // the same connection, and the last message would be the blank or the count would pass before
    // + 1.
    ASSERT_TRUE(WaitUntil([&] { return peer.Received().size() == before + 1; }));
    EXPECT_TRUE(peer.Received().last().contains(u"Hello"));
    EXPECT_TRUE(home->MessageEntry->toPlainText().isEmpty());
}

TEST_P(HomePageTest, ChatDropAfterConnect_SaysOfflineEmptiesTheUsersAndClosesTheConversation)
{
    testing_peers::ChatPeer peer(ChatProtocol());
    UseChatServer(peer.Url());
    HomePage *home = ShowHome();
    // The drop below means something only if the chat was up first, so the test waits until the
    // peer has seen the user.
    ASSERT_TRUE(WaitUntil([&] { return peer.Users().contains(u"demo"); }));
    peer.SendUserList({ u"demo"_qs, u"clerk"_qs }, testing_peers::ChatPeer::UserListForm::Array);
    ASSERT_TRUE(WaitUntil([&] { return home->Realtime->UserRows().size() == 2; }));
    home->Realtime->OpenConversation(QStringLiteral("clerk"));
    ASSERT_FALSE(home->MessageEntry->isHidden());
    EXPECT_TRUE(home->ChatStatusLabel->isHidden());

    peer.DropAll();

    // Once the offline text is visible, the other effects of the drop are checked without waiting:
    // they are expected to come together with it.
    ASSERT_TRUE(WaitUntil([&] { return home->ChatStatusLabel->isVisibleTo(home->ChatPanel); }));
    EXPECT_TRUE(home->ChatStatusLabel->text().startsWith(u"Chat is offline"));
    EXPECT_TRUE(home->ChatStatusLabel->text().contains(H::ReconnectGlyph));
    EXPECT_TRUE(home->Realtime->UserRows().isEmpty());
    EXPECT_TRUE(home->ConversationPanel->isHidden());
    EXPECT_TRUE(home->MessageEntry->isHidden());
    EXPECT_TRUE(home->SendLabel->isHidden());
    EXPECT_TRUE(home->UserList->isVisibleTo(home->ChatPanel));

    // The reconnect glyph brings the chat back.
    peer.Restart();
    // The peer is listening again by now. The glyph is clicked after the restart so that the
    // connection finds a server.
    QTest::mouseClick(home->ReconnectLabel, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return home->ChatStatusLabel->isHidden(); }));
    // The user list is waited for separately, since it comes from the server after the connection
    // is made.
    EXPECT_TRUE(WaitUntil([&] { return !home->Realtime->UserRows().isEmpty(); }));
}

TEST_P(HomePageTest, ChatPanel_CloseAndIndicatorSwapAndBackToUsersResets)
{
    HomePage *home = ShowHome();
    QTest::mouseClick(home->ChatCloseLabel, Qt::LeftButton);
    EXPECT_FALSE(home->ChatPanel->isVisible());
    EXPECT_TRUE(home->NewMessageIndicator->isVisible());
    QTest::mouseClick(home->NewMessageIndicator, Qt::LeftButton);
    EXPECT_TRUE(home->ChatPanel->isVisible());
    EXPECT_FALSE(home->NewMessageIndicator->isVisible());

    home->Realtime->OpenConversation(QStringLiteral("clerk"));
    // The chat server is away in this test, so the row counted below comes from the client itself
    // and not from an echo.
    home->Realtime->Send(realtime::ConversationMessage(u"old"_qs, u"demo"_qs, u"clerk"_qs));
    QListView *conversation = home->Realtime->ConversationListView();
    ASSERT_NE(conversation, nullptr);
    EXPECT_TRUE(home->ConversationPanel->isAncestorOf(conversation));
    ASSERT_EQ(conversation->model()->rowCount(), 1);
    EXPECT_FALSE(home->MessageEntry->isHidden());
    QTest::mouseClick(home->BackToUsersLabel, Qt::LeftButton);
    EXPECT_TRUE(home->PartnerLabel->text().isEmpty());
    // A cleared conversation may have lost its model or kept an empty one; both count as reset.
    EXPECT_TRUE(conversation->model() == nullptr || conversation->model()->rowCount() == 0);
    EXPECT_TRUE(home->ConversationPanel->isHidden());
    EXPECT_TRUE(home->MessageEntry->isHidden());
    EXPECT_TRUE(home->UserList->isVisibleTo(home->ChatPanel));
}

TEST_P(HomePageTest, ChatList_FollowsNewBubblesUnlessScrolledUp)
{
    HomePage *home = ShowHome();
    home->Realtime->OpenConversation(QStringLiteral("clerk"));
    QListView *conversation = home->Realtime->ConversationListView();
    ASSERT_NE(conversation, nullptr);
    ASSERT_TRUE(conversation->isVisible());
    QScrollBar *bar = conversation->verticalScrollBar();
    int sent = 0;
    // The number in the text runs on over the calls: the first call sends messages 0 to 19, the
    // second 20 to 24.
    auto add = [&](int count) {
        for (int index = 0; index < count; ++index, ++sent) {
            home->Realtime->Send(
                realtime::ConversationMessage(u"message %1"_qs.arg(sent), u"demo"_qs, u"clerk"_qs));
        }
    };

    add(20);
    // The test for a maximum above zero is needed: before the bubbles are laid out both values are
    // 0, and 0 == 0 would pass at once.
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }));

    // The user reads further up: more messages leave the view where it is.
    bar->setValue(0);
    const int before = bar->maximum();
    add(5);
    // A larger range shows that the new bubbles have been laid out. Without this wait the position
    // could be checked before anything had a chance to move it.
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > before; }));
    EXPECT_EQ(bar->value(), 0);
}

TEST_P(HomePageTest, BackgroundColour_StoredAndShownAndOptionZeroEmptiesIt)
{
    HomePage *home = ShowHome();
    home->BackgroundColorPicker->setCurrentIndex(2);
    const auto stored =
        ColorOption::FromJson(platform::Preferences::Get(S::BackgroundColorPreference, ""));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Name, home->ColorChoices[2].Name);
    // Compares the 8-bit values, since two QColor objects can differ in how they store the same
    // colour.
    EXPECT_EQ(home->BackgroundColor().rgb(), QColor(255, 230, 153).rgb());

    home->BackgroundColorPicker->setCurrentIndex(0);
    EXPECT_TRUE(platform::Preferences::Get(S::BackgroundColorPreference, "").isEmpty());
    // Option zero empties the stored preference, but the page on screen keeps the colour it had.
    // The next test covers what a later load shows.
    EXPECT_EQ(home->BackgroundColor().rgb(), QColor(255, 230, 153).rgb());
}

TEST_P(HomePageTest, StoredColourOption_IsChosenAtLoad)
{
    const QList<ColorOption> choices = HomePage::BuildColorChoices();
    // Stored before the page is made, because the load is what reads the preference.
    platform::Preferences::Set(S::BackgroundColorPreference, choices[5].ToJson());
    HomePage *home = ShowHome();
    EXPECT_EQ(home->BackgroundColorPicker->currentIndex(), 5);
    EXPECT_EQ(home->BackgroundColor().rgb(), choices[5].Color.rgb());

    // Option zero in the store stands for no colour: the load selects it, empties the preference
    // and leaves the page's colour invalid. The second ShowHome replaces the main page, so the
    // first page is not used after it.
    platform::Preferences::Set(S::BackgroundColorPreference, choices[0].ToJson());
    HomePage *next = ShowHome();
    EXPECT_EQ(next->BackgroundColorPicker->currentIndex(), 0);
    EXPECT_TRUE(platform::Preferences::Get(S::BackgroundColorPreference, "").isEmpty());
    EXPECT_FALSE(next->BackgroundColor().isValid());
}

TEST_P(HomePageTest, RememberMe_FollowsThePreference)
{
    platform::Preferences::Set(S::RememberMePreference, true);
    HomePage *home = ShowHome();
    EXPECT_TRUE(home->RememberMeSwitch->isToggled());
}

TEST_P(HomePageTest, SettingsPanel_OpensUnderTheAvatarAndCloses)
{
    HomePage *home = ShowHome();
    QTest::mouseClick(home->AvatarButton, Qt::LeftButton);
    ASSERT_TRUE(home->SettingsPanel->isVisible());
    // The panel's position is compared in the coordinates of the root layer, so the bottom edge of
    // the avatar is mapped there first.
    const QPoint avatarBottom =
        home->AvatarButton->mapTo(home->RootLayer, QPoint(0, home->AvatarButton->height()));
    EXPECT_GE(home->SettingsPanel->y(), avatarBottom.y());
    EXPECT_LE(home->SettingsPanel->geometry().right(), home->RootLayer->width());
    QTest::mouseClick(home->AvatarButton, Qt::LeftButton);
    EXPECT_FALSE(home->SettingsPanel->isVisible());
}

TEST_P(HomePageTest, PageSize_PlacesTheFloatingParts)
{
    HomePage *home = ShowHome();
    const int w = home->width();
    const int h = home->height();
    // On a page of 1280 by 800 the strip is at (100, 770), 1080 wide, the indicator at (100, 740),
    // and the chat panel at (100, 370) with a height of 400, so that it ends at 770, just where
    // the strip begins.
    EXPECT_EQ(home->InfoStrip->geometry(), QRect(100, h - 30, w - 200, 25));
    EXPECT_EQ(home->NewMessageIndicator->geometry(), QRect(100, h - 60, 30, 30));
    EXPECT_EQ(home->ChatPanel->geometry(), QRect(100, h - 430, 350, 400));
}

// The operations the home page calls, as the client calls them.
TEST_P(HomePageTest, Operations_AnswerWithTheColumnsTheClientReads)
{
    brenlow::BackOfficeRequest request;
    request.OperationName = H::AvatarOperation;
    request.Parameters.Add(H::AvatarUserParam, QStringLiteral("demo"));
    brenlow::ResultTable avatar = request.Execute();
    ASSERT_EQ(avatar.RowCount(), 1);
    // The picture travels as base64 text in a table cell, so it is decoded before it is read as an
    // image.
    EXPECT_FALSE(
        QImage::fromData(QByteArray::fromBase64(avatar.Text(0, H::AvatarImageColumn).toLatin1()))
            .isNull());

    // A fresh request, so that the avatar's parameter is not sent along with the next operation.
    request = {};
    request.OperationName = H::BoardAddressOperation;
    request.Parameters.Add(H::BoardKeyParam, H::BoardKeyC);
    const brenlow::ResultTable board = request.Execute();
    ASSERT_EQ(board.RowCount(), 1);
    EXPECT_TRUE(QUrl(board.Text(0, H::BoardAddressColumn)).isValid());

    request = {};
    request.OperationName = H::BoardAddressOperation;
    request.Parameters.Add(H::BoardKeyParam, QStringLiteral("no_such_board"));
    // An unknown key gives an empty table and not an error.
    EXPECT_EQ(request.Execute().RowCount(), 0);
}

// A load that starts while the first one pauses finds the once-only work taken: one home view
// and one home tab, not two.
TEST_P(HomePageTest, LoadDuringTheFirstLoadsPause_HostsOneHomeView)
{
    // Taken before the page exists, so that it counts the reads of both loads.
    const auto homeTableReads = BackOffice().CountCalls(H::HomeTableOperation);
    auto *home = new HomePage;
    application->SetMainPage(home);
    application->MainWindow()->resize(1280, 800);
    // Sent by hand while the first load is still under way. ShowHome would wait for that load to
    // end and so miss the case.
    Q_EMIT home->Loaded();
    // Two reads mean that both loads have come to their last step, so a second home view would be
    // there by now.
    ASSERT_TRUE(WaitUntil([&] { return homeTableReads() >= 2 && !home->FirstLoadPending; }, 15000));
    EXPECT_EQ(home->findChildren<ProbeView *>().size(), 1);
    EXPECT_EQ(TabCount(home), 1);
}

// The line is written at every load, but its time is when the user signed in, and says so: it
// is no clock that stopped.
TEST_P(HomePageTest, InfoLine_ReadsAsTheSignInTime)
{
    HomePage *home = ShowHome();
    const QString info = home->InfoLabel->text();
    // An empty text takes the place of the time, and the spaces around it go, which leaves the
    // fixed wording to look for.
    const QString signedIn = H::SignedInText.arg(QString()).trimmed().toUpper();
    EXPECT_TRUE(info.contains(signedIn)) << info.toStdString();
    Q_EMIT home->Loaded();
    // The counter starts after the signal. That works because a load reads the home table after a
    // pause, so the read is still to come.
    const auto homeTableReads = BackOffice().CountCalls(H::HomeTableOperation);
    ASSERT_TRUE(WaitUntil([&] { return homeTableReads() >= 1; }));
    EXPECT_EQ(home->InfoLabel->text(), info);
}

// Names from the back office and the network's failure texts are shown as they are, not read
// as markup.
TEST_P(HomePageTest, ChatTitleAndOfflineReason_ShowAsPlainText)
{
    HomePage *home = ShowHome();
    // A reference to the shared table, so the assignment below changes the user that the page
    // reads.
    brenlow::ResultTable &user = UserContext::Instance().UserTable;
    QStringList columns;
    QStringList cells;
    // Copies the table's one row as text and swaps the user name alone. The column name was
    // appended just before, so last() is the column in hand.
    for (int column = 0; column < user.ColumnCount(); ++column) {
        columns.append(user.ColumnNames().at(column));
        cells.append(columns.last() == S::UserNameColumn ? u"<b>demo</b>"_qs
                                                         : user.Text(0, column));
    }
    user = brenlow::ResultTable::FromText(columns, { cells });
    // Writes the title from the changed table without a new load.
    home->RefreshInfoLine();
    EXPECT_EQ(home->ChatTitleLabel->text(), u"<b>demo</b>");
    EXPECT_EQ(home->ChatTitleLabel->textFormat(), Qt::PlainText);
    ASSERT_TRUE(home->ChatStatusLabel->isVisibleTo(home->ChatPanel));
    EXPECT_EQ(home->ChatStatusLabel->textFormat(), Qt::PlainText);
}

// --- Keyboard ------------------------------------------------------------------------------

// A home page shown in an active window, for tests that press keys.
class HomeKeyboardTest : public HomePageTest
{
protected:
    // Keyboard focus needs an active window: without one QApplication::focusWidget() gives null,
    // and there is nowhere to send the keys.
    HomePage *ShowActiveHome()
    {
        HomePage *home = ShowHome();
        platform::Window *window = application->MainWindow();
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return home;
    }

    // Presses Tab (or Shift+Tab) from the focused control until the focus comes back to where it
    // started, and gives the controls it stopped at, the first included.
    static QList<QWidget *> WalkTab(bool forward = true)
    {
        QList<QWidget *> walked;
        QWidget *first = QApplication::focusWidget();
        if (!first) {
            return walked;
        }
        walked.append(first);
        // The limit ends the walk if the focus gets caught in a loop that leaves out the first
        // control. With three stops A, B and C the third Tab returns to A, and the result is A, B,
        // C. Without a focused control the list is empty.
        for (int step = 0; step < 60; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget *now = QApplication::focusWidget();
            if (now == first || !now) {
                break;
            }
            walked.append(now);
        }
        return walked;
    }
};

// A hosted view with its own stops: two entries in a row, made right to left.
class EntriesView : public ProbeView
{
public:
    EntriesView()
        : ProbeView(u"Entries"_qs)
    {
        auto *row = new QHBoxLayout(this);
        right = new QLineEdit;
        left = new QLineEdit;
        right->setObjectName(u"RightEntry"_qs);
        left->setObjectName(u"LeftEntry"_qs);
        row->addWidget(left);
        row->addWidget(right);
        // Comes after the layout has taken both entries, since setTabOrder needs its two widgets
        // in the same window.
        setTabOrder(left, right);
    }
    QLineEdit *left = nullptr;
    QLineEdit *right = nullptr;
};

// The stops of `widgets` in reading order, on `root`.
QStringList InOrder(QList<QWidget *> widgets, const QWidget *root)
{
    // Gives names and not pointers, so that a failed comparison shows which controls differ.
    return WidgetNames(InReadingOrder(std::move(widgets), root));
}

TEST_P(HomeKeyboardTest, FocusStartsOnTheMenuButton_TabWalksHeaderContentThenChat)
{
    HomePage *home = ShowActiveHome();
    EXPECT_EQ(QApplication::focusWidget(), home->MenuButton);
    auto *view = new EntriesView;
    home->ShowHostedView(view);
    ASSERT_TRUE(WaitUntil([&] { return TabCount(home) == 2; }));
    // Hosting a view may move the focus, so the walk is given a fixed starting point.
    home->MenuButton->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return home->MenuButton->hasFocus(); }));

    const QList<QWidget *> walked = WalkTab();
    // The header is collected by hand because its tabs change with the hosted views. Close buttons
    // count when visible; the home tab's is hidden and is no stop.
    QList<QWidget *> header { home->MenuButton, home->AvatarButton };
    for (int tab = 0; tab < TabCount(home); ++tab) {
        for (QPushButton *button : { TabTitle(home, tab), TabClose(home, tab) }) {
            if (button->isVisible()) {
                header.append(button);
            }
        }
    }
    // Sorted within each part and then joined. One sort over the whole page would mix the chat
    // panel, which floats over the content, with the view beneath it.
    QStringList expected = InOrder(header, home);
    expected += InOrder(TabStopsIn(view), view);
    expected += InOrder(TabStopsIn(home->ChatPanel), home->ChatPanel);
    EXPECT_EQ(WidgetNames(walked), expected);
    EXPECT_TRUE(InvisibleStops(walked, home).isEmpty())
        << WidgetNames(InvisibleStops(walked, home)).join(u' ').toStdString();
    // Every stop of the page is on the walk.
    for (QWidget *stop : TabStopsIn(home)) {
        EXPECT_TRUE(walked.contains(stop)) << WidgetNames({ stop }).join(QString()).toStdString();
    }
    // Shift+Tab walks the same way back.
    QList<QWidget *> back = WalkTab(false);
    // Both walks start at the same control: forward A, B, C, D and back A, D, C, B. Turning round
    // all but the first gives A, B, C, D again.
    std::reverse(back.begin() + 1, back.end());
    EXPECT_EQ(WidgetNames(back), WidgetNames(walked));
}

TEST_P(HomeKeyboardTest, SettingsPanel_ReturnOpensItFocusedTabWalksItEscapeCloses)
{
    HomePage *home = ShowActiveHome();
    home->AvatarButton->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return home->AvatarButton->hasFocus(); }));
    QTest::keyClick(home->AvatarButton, Qt::Key_Return);
    ASSERT_TRUE(home->SettingsPanel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), home->ChangePasswordLink);

    const QList<QWidget *> walked = WalkTab();
    const QStringList panel = InOrder(TabStopsIn(home->SettingsPanel), home->SettingsPanel);
    ASSERT_GE(walked.size(), panel.size());
    // The walk goes on to the rest of the page after the panel, so just its beginning is compared.
    EXPECT_EQ(WidgetNames(walked.mid(0, panel.size())), panel);
    EXPECT_EQ(panel.size(), 4) << panel.join(u' ').toStdString();

    // Escape closes the picker's list first, then the panel.
    home->BackgroundColorPicker->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return home->BackgroundColorPicker->hasFocus(); }));
    home->BackgroundColorPicker->showPopup();
    // The picker's list lives in a popup window of its own, and that window's visibility tells
    // whether the list is open.
    QWidget *popup = home->BackgroundColorPicker->view()->window();
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }));
    QTest::keyClick(home->BackgroundColorPicker->view(), Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !popup->isVisible(); }));
    EXPECT_TRUE(home->SettingsPanel->isVisible());
    // Sent to whatever has the focus now that the list is closed, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(home->SettingsPanel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), home->AvatarButton);
}

TEST_P(HomeKeyboardTest, SideMenu_ReturnOpensItFocusedReturnExpandsEscapeCloses)
{
    HomePage *home = ShowActiveHome();
    ASSERT_EQ(QApplication::focusWidget(), home->MenuButton);
    QTest::keyClick(home->MenuButton, Qt::Key_Return);
    ASSERT_TRUE(home->SideMenu->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), home->SideMenu);

    auto *menu = qobject_cast<MenuTreeView *>(home->SideMenu);
    MenuNode *first = menu->ItemsSource().first();
    // Return opens a level only on an entry that has children, so the menu has to start with one.
    ASSERT_FALSE(first->Children.isEmpty());
    EXPECT_EQ(MenuTreeModel::NodeOf(menu->currentIndex()), first);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(first->IsExpanded());
    QTest::keyClick(menu, Qt::Key_Down);
    // The row below the expanded entry is its first child, which shows that the children were
    // drawn.
    EXPECT_EQ(MenuTreeModel::NodeOf(menu->currentIndex()), first->Children.first());

    // While the menu is open, Tab stays with the header and the menu.
    const QList<QWidget *> walked = WalkTab();
    EXPECT_TRUE(walked.contains(home->MenuButton));
    for (QWidget *stop : walked) {
        EXPECT_FALSE(home->ChatPanel->isAncestorOf(stop));
    }

    // Escape is to be tested from the menu itself, wherever the walk ended.
    home->SideMenu->setFocus();
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(home->SideMenu->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), home->MenuButton);
}

TEST_P(HomeKeyboardTest, ChatGlyphs_ReturnActsAsATap)
{
    HomePage *home = ShowActiveHome();
    home->ChatCloseLabel->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return home->ChatCloseLabel->hasFocus(); }));
    QTest::keyClick(home->ChatCloseLabel, Qt::Key_Return);
    EXPECT_FALSE(home->ChatPanel->isVisible());
    // The control that was pressed is now hidden, so the focus has to move to the one that takes
    // its place, and back again below.
    EXPECT_EQ(QApplication::focusWidget(), home->NewMessageIndicator);
    QTest::keyClick(home->NewMessageIndicator, Qt::Key_Return);
    EXPECT_TRUE(home->ChatPanel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), home->ChatCloseLabel);
}

// A partner chosen from the list with the keyboard: Return opens the conversation and the focus
// goes on to the entry, Return there sends, and the back glyph returns to the list.
TEST_P(HomeKeyboardTest, Chat_ReturnOnAUserOpensTheConversationReadyToType)
{
    testing_peers::ChatPeer peer(ChatProtocol());
    UseChatServer(peer.Url());
    HomePage *home = ShowActiveHome();
    ASSERT_TRUE(WaitUntil([&] { return peer.Users().contains(u"demo"); }));
    peer.SendUserList({ u"demo"_qs, u"clerk"_qs }, testing_peers::ChatPeer::UserListForm::Array);
    ASSERT_TRUE(WaitUntil([&] { return home->Realtime->UserRows().size() == 2; }));
    QListView *users = home->Realtime->UserView();
    ASSERT_NE(users, nullptr);
    users->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return users->hasFocus(); }));
    // Row 1 is clerk, the second name in the list that the peer sent.
    users->setCurrentIndex(users->model()->index(1, 0));
    QTest::keyClick(users, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return home->MessageEntry->isVisible(); }));
    EXPECT_EQ(home->PartnerLabel->text(), u"clerk");
    EXPECT_EQ(QApplication::focusWidget(), home->MessageEntry);

    QTest::keyClicks(home->MessageEntry, u"hello"_qs);
    QTest::keyClick(home->MessageEntry, Qt::Key_Return);
    EXPECT_TRUE(home->MessageEntry->toPlainText().isEmpty());

    home->BackToUsersLabel->setFocus(Qt::TabFocusReason);
    home->MessageEntry->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return home->MessageEntry->hasFocus(); }));
    // Qt reports Shift+Tab as a key of its own, Key_Backtab.
    QTest::keyClick(home->MessageEntry, Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Walk back to the back glyph, whichever stops the conversation has in between.
    for (int step = 0; step < 5 && QApplication::focusWidget() != home->BackToUsersLabel; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    ASSERT_EQ(QApplication::focusWidget(), home->BackToUsersLabel);
    QTest::keyClick(home->BackToUsersLabel, Qt::Key_Return);
    EXPECT_TRUE(home->MessageEntry->isHidden());
    EXPECT_TRUE(users->isVisible());
}

// While the side menu is open, nothing floats over it: at the middle of every caption, also the
// ones low on the page where the chat panel and the information strip lie, is the menu.
TEST_P(HomeKeyboardTest, OpenSideMenu_LiesAboveTheChatPanelAndTheInfoStrip)
{
    HomePage *home = ShowActiveHome();
    auto *menu = qobject_cast<MenuTreeView *>(home->SideMenu);
    home->ToggleSideMenu();
    ASSERT_TRUE(menu->isVisible());
    for (MenuNode *node : menu->MenuModel()->DrawnNodes()) {
        node->SetIsExpanded(true);
    }
    // Expanding changes the layout of the rows; the rectangles are read once the pending events
    // are done.
    QCoreApplication::processEvents();
    int checked = 0;
    int lowRows = 0;
    for (MenuNode *node : menu->MenuModel()->DrawnNodes()) {
        const QRect caption = menu->CaptionRect(menu->IndexOf(node));
        // Captions that are scrolled out of sight have no point on the page to test.
        if (caption.isEmpty() || !menu->viewport()->rect().contains(caption.center())) {
            continue;
        }
        const QPoint centre = menu->viewport()->mapTo(home->RootLayer, caption.center());
        // childAt gives the topmost visible widget at a point in the root layer's coordinates. The
        // menu or a widget inside it is right; anything else floats above the caption.
        QWidget *there = home->RootLayer->childAt(centre);
        EXPECT_TRUE(there == menu || menu->isAncestorOf(there))
            << node->Caption.toStdString() << " lies under "
            << WidgetNames({ there }).join(QString()).toStdString();
        ++checked;
        lowRows += home->ChatPanel->geometry().contains(centre)
            || home->InfoStrip->geometry().contains(centre);
    }
    // These two counts keep the loop from passing because it skipped everything, or because no
    // caption lay where the chat panel or the strip is.
    EXPECT_GT(checked, 10);
    EXPECT_GT(lowRows, 0) << "no caption lies where the floating parts are";
}

// The demo menu goes five levels deep with long captions: at both window sizes every caption of
// every level reads whole, and hovering one shows it whole in any case.
TEST_P(HomeKeyboardTest, SideMenu_FiveLevelsReadWholeAtBothSizes)
{
    HomePage *home = ShowActiveHome();
    auto *menu = qobject_cast<MenuTreeView *>(home->SideMenu);
    for (const QSize size : { QSize(1280, 800), QSize(1024, 720) }) {
        SCOPED_TRACE(size.width());
        application->MainWindow()->resize(size);
        ASSERT_TRUE(WaitUntil([&] { return home->size() == size; }));
        // The first round opens the menu. It stays open through the resize, and a second toggle
        // would close it.
        if (!menu->isVisible()) {
            home->ToggleSideMenu();
        }
        for (MenuNode *node : menu->MenuModel()->DrawnNodes()) {
            node->SetIsExpanded(true);
        }
        QCoreApplication::processEvents();
        int deepest = 0;
        for (MenuNode *node : menu->MenuModel()->DrawnNodes()) {
            const QModelIndex index = menu->IndexOf(node);
            const int level = index.data(MenuTreeModel::LevelRole).toInt();
            deepest = std::max(deepest, level);
            const QFont font = MenuLevelTemplate::ForLevel(level).CaptionFont(menu->font());
            // The padding lies on both sides of the text: a caption 200 wide with a padding of 5
            // would leave 190. The text is measured with the font of its own level, since the
            // levels may differ.
            const int room =
                menu->CaptionRect(index).width() - 2 * MenuLevelTemplate::CaptionPadding;
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(node->Caption), room)
                << node->Caption.toStdString();
            QTextDocument tip;
            tip.setHtml(index.data(Qt::ToolTipRole).toString());
            EXPECT_EQ(tip.toPlainText(), node->Caption);
        }
        // Shows that the loop really met captions of the deepest level and did not just check the
        // top ones.
        EXPECT_EQ(deepest, MenuLevelTemplate::LevelCount);
        // The menu may grow for long captions, but not past half the window: 640 at the first size
        // and 512 at the second.
        EXPECT_LE(menu->width(), size.width() / 2);
    }
}

// A TEST_P runs once its suite has been instantiated. This fixture is a suite of its own, so it
// needs this line although it derives from HomePageTest.
BACKOFFICE_ENGINE_TEST_SUITE(HomeKeyboardTest);

TEST(RenderAvatarTest, ScalesToTheSizeAsPngAndKeepsUnreadableBytes)
{
    // Twice as wide as high, so the square result below shows that the asked size wins over the
    // picture's proportions.
    QImage wide(120, 60, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "JPG");

    const QByteArray png = HomePage::RenderAvatar(jpeg, 50, 50);
    // A PNG file starts with the byte 0x89. The escape ends before the P, which is not a
    // hexadecimal digit.
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png).size(), QSize(50, 50));

    // Bytes that cannot be read as a picture come back unchanged, so a caller cannot take for
    // granted that the result is a PNG.
    const QByteArray garbage("not a picture");
    EXPECT_EQ(HomePage::RenderAvatar(garbage, 50, 50), garbage);
}

BACKOFFICE_ENGINE_TEST_SUITE(HomePageTest);

} // namespace
