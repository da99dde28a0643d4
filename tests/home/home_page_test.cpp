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
#include "support/wait.h"
#include "widgets/eliding_label.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

namespace S = SessionTexts;
namespace H = HomeTexts;
using namespace testing_support;

// A hosted view as the later screens make them: it adds its tab on its first Loaded only.
class ProbeView : public platform::HostedView
{
public:
    explicit ProbeView(QString title, QString bindingContext = {}, QWidget *parent = nullptr)
        : platform::HostedView(parent)
        , title(std::move(title))
    {
        setProperty(platform::BindingContextProperty,
                    bindingContext.isEmpty() ? this->title : bindingContext);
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
        if (IsSkipped()) {
            return;
        }
        UseChatServer(DeadChatAddress());
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        RegisterProbeScreens();
    }

    void TearDown() override
    {
        RealtimeClient::Instance()->Disconnect();
        SessionTest::TearDown();
    }

    void UseChatServer(const QUrl &address) const
    {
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
    ASSERT_EQ(values.RowCount(), 1);
    EXPECT_DOUBLE_EQ(values.Text(0, H::AddedLevyRateColumn).toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(values.Text(0, H::DeductedLevyRateColumn).toDouble(), 2.5);

    // The demo user may switch endpoint sets; the switch follows the shared configuration.
    EXPECT_TRUE(home->EndpointSetRow->isVisibleTo(home->SettingsPanel));
    EXPECT_FALSE(home->EndpointSetSwitch->isToggled());
}

TEST_P(HomePageTest, UserWithoutEndpointOption_NeverSeesTheRow)
{
    brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet = true;
    SignIn(QStringLiteral("clerk"), QStringLiteral("Clerk.2026"));
    HomePage *home = ShowHome();

    EXPECT_FALSE(home->EndpointSetRow->isVisibleTo(home->SettingsPanel));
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
    QHelpEvent hover(QEvent::ToolTip, QPoint(20, 5), info->mapToGlobal(QPoint(20, 5)));
    QCoreApplication::sendEvent(info, &hover);
    EXPECT_EQ(QToolTip::text(), whole);

    application->MainWindow()->resize(1600, 800);
    EXPECT_TRUE(WaitUntil([&] { return !info->IsElided(); }));
}

TEST_P(HomePageTest, EndpointSwitch_WritesSharedConfigAndInfoLine)
{
    HomePage *home = ShowHome();
    QTest::mouseClick(home->EndpointSetSwitch, Qt::LeftButton);
    EXPECT_TRUE(brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet);
    EXPECT_TRUE(home->InfoLabel->text().startsWith(H::EnvironmentTextB.toUpper()));
    EXPECT_TRUE(home->InfoLabel->styleSheet().contains(u"red"));
}

TEST_P(HomePageTest, RepeatedLoads_KeepOneHomeTabAndOneSummaryView)
{
    HomePage *home = ShowHome();
    ASSERT_TRUE(WaitUntil([&] { return TabCount(home) == 1; }));
    // Each load reads the home table as its last step, after a pause; counting the reads tells
    // when the three loads below have run to their end.
    const auto homeTableReads = BackOffice().CountCalls(H::HomeTableOperation);
    for (int load = 0; load < 3; ++load) {
        Q_EMIT home->Loaded();
    }
    ASSERT_TRUE(WaitUntil([&] { return homeTableReads() == 3; }));
    ASSERT_TRUE(WaitUntil(
        [&] { return home->findChildren<ProbeView *>().size() == 1 && TabCount(home) == 1; }));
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
    QPointer<ProbeView> closed(second);
    QTest::mouseClick(TabClose(home, 2), Qt::LeftButton);
    EXPECT_EQ(home->CurrentView(), homeView);
    ASSERT_TRUE(WaitUntil([&] { return !closed && TabCount(home) == 2; }));
    EXPECT_EQ(TabTitle(home, 1)->text(), u"First");
}

TEST_P(HomePageTest, ContentSizeChange_GivesTheShownViewItsHeight)
{
    HomePage *home = ShowHome();
    application->MainWindow()->resize(1000, 700);
    ASSERT_TRUE(WaitUntil(
        [&] { return home->CurrentView()->minimumHeight() == home->HostedViewHeight(); }));
    EXPECT_EQ(home->HostedViewHeight(), home->height() - home->MenuButton->height() - 40);
}

TEST_P(HomePageTest, SideMenu_ClosedByHostingAndOutsideTapsButNotByTheBoardForm)
{
    HomePage *home = ShowHome();
    QTest::mouseClick(home->MenuButton, Qt::LeftButton);
    ASSERT_TRUE(home->SideMenu->isVisible());

    home->RunOperation(QStringLiteral("OpenBoardRecordForm"));
    EXPECT_TRUE(home->SideMenu->isVisible());
    ASSERT_EQ(ProbePages().size(), 1);
    EXPECT_EQ(ProbePages().first()->FormCode(), H::FormCodeA1);
    EXPECT_TRUE(ProbePages().first()->OpenedFromBoard());

    QTest::mouseClick(home->TabStrip, Qt::LeftButton, {}, QPoint(home->TabStrip->width() - 3, 3));
    EXPECT_FALSE(home->SideMenu->isVisible());
    // A tap when the menu is closed does nothing.
    QTest::mouseClick(home->TabStrip, Qt::LeftButton, {}, QPoint(home->TabStrip->width() - 3, 3));
    EXPECT_FALSE(home->SideMenu->isVisible());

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
    EXPECT_TRUE(DialogMessage(alert).contains(
        home::ScreenRegistry::Instance().Find(ScreenNames::ScheduleGrid)->caption));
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
    BackOffice().RunSql(QStringLiteral(
        "INSERT INTO bo_menu_entry (entry_id, menu_key, parent_key, caption, target, min_level, "
        "sort_order) VALUES (9001, '9001', '0', 'Probe entry', 'ProbeScreenView', 0, 1)"));

    HomePage *home = ShowHome();
    QTest::mouseClick(home->MenuButton, Qt::LeftButton);
    auto *menu = home->findChild<MenuTreeView *>();
    ASSERT_NE(menu, nullptr);
    MenuNode *entry = FindMenuNode(menu->ItemsSource(), QStringLiteral("Probe entry"));
    ASSERT_NE(entry, nullptr) << "the entry is in the menu";
    const auto tap = [&] {
        ASSERT_TRUE(TapMenuCaption(menu, entry));
    };
    const int tabsBefore = TabCount(home);
    tap();
    ASSERT_TRUE(WaitUntil([&] { return TabCount(home) == tabsBefore + 1; }));
    EXPECT_EQ(TabTitle(home, tabsBefore)->text(), u"Probe");
    EXPECT_EQ(dynamic_cast<ProbeView *>(home->CurrentView())->title, u"Probe");
    EXPECT_FALSE(home->SideMenu->isVisible());

    registry.Unregister(name);
    home->ToggleSideMenu();
    tap();
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(u"Probe screen"));
}

TEST_P(HomePageTest, EveryOperationOfTheTable_RunsWithoutFailing)
{
    HomePage *home = ShowHome();
    int failures = 0;
    QObject::connect(platform::FailureReporter::Instance(), &platform::FailureReporter::Reported,
                     home, [&failures] { ++failures; });
    for (auto it = HomePage::Operations().cbegin(); it != HomePage::Operations().cend(); ++it) {
        if (it.key() == u"ExitAsync" || it.key() == u"StartDesktopProgram") {
            continue;
        }
        home->RunOperation(it.key());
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
    ASSERT_EQ(application->Windows().size(), 3);

    home->RunOperation(QStringLiteral("ExitAsync"));
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, H::ExitCancelText);
    // The answer reaches the exit through a posted event: once the posted events are delivered,
    // the cancelled exit has run to its end, and once the deletions are, a window it closed
    // would be gone from the list.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(application->Windows().size(), 3);

    home->RunOperation(QStringLiteral("ExitAsync"));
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
    application->MainWindow()->close();
    EXPECT_TRUE(WaitUntil([&] { return application->Windows().isEmpty(); }));
}

// The stop runs in the real event loop here, and ends it. What the server gets after that, with
// no more events run on this thread, had left the client before the loop ended.
TEST_P(HomePageTest, Stop_QueuedMessageAndNormalCloseLeaveBeforeTheLoopEnds)
{
    testing_peers::WebSocketWirePeer server;
    UseChatServer(server.Url());
    HomePage *home = ShowHome();
    ASSERT_TRUE(home->Realtime->IsReceiving());
    // More than the system takes in at once: the rest waits in the socket's buffer at the stop.
    const qsizetype length = 8 << 20;
    home->Realtime->Send(realtime::StateReportMessage(QString(length, u'x'), u"demo"_qs));

    QTimer::singleShot(0, home, [this] { application->MainWindow()->close(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    ASSERT_EQ(QCoreApplication::exec(), 0) << "the stop did not quit";

    const std::optional<testing_peers::ChatPeer::Close> close = server.WaitForClose(5000);
    ASSERT_TRUE(close.has_value()) << "the close frame never left";
    EXPECT_EQ(close->Code, 1000);
    EXPECT_EQ(close->Reason, ServicesTexts::CloseReason);
    EXPECT_GT(server.LongestMessage(), length);
}

TEST_P(HomePageTest, ChatServerAway_PageLoadsAndSaysChatIsOffline)
{
    HomePage *home = ShowHome();
    EXPECT_FALSE(home->FirstLoadPending);
    EXPECT_TRUE(home->ChatStatusLabel->isVisibleTo(home->ChatPanel));
    EXPECT_TRUE(home->ChatStatusLabel->text().startsWith(u"Chat is offline"));
    EXPECT_EQ(TabCount(home), 1);
}

TEST_P(HomePageTest, Reconnect_AfterTheServerCameUp_SendsPresence)
{
    HomePage *home = ShowHome();
    testing_peers::ChatPeer peer(ChatProtocol());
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
    ASSERT_TRUE(WaitUntil([&] { return peer.Received().size() == before + 1; }));
    EXPECT_TRUE(peer.Received().last().contains(u"Hello"));
    EXPECT_TRUE(home->MessageEntry->toPlainText().isEmpty());
}

TEST_P(HomePageTest, ChatDropAfterConnect_SaysOfflineEmptiesTheUsersAndClosesTheConversation)
{
    testing_peers::ChatPeer peer(ChatProtocol());
    UseChatServer(peer.Url());
    HomePage *home = ShowHome();
    ASSERT_TRUE(WaitUntil([&] { return peer.Users().contains(u"demo"); }));
    peer.SendUserList({ u"demo"_qs, u"clerk"_qs }, testing_peers::ChatPeer::UserListForm::Array);
    ASSERT_TRUE(WaitUntil([&] { return home->Realtime->UserRows().size() == 2; }));
    home->Realtime->OpenConversation(QStringLiteral("clerk"));
    ASSERT_FALSE(home->MessageEntry->isHidden());
    EXPECT_TRUE(home->ChatStatusLabel->isHidden());

    peer.DropAll();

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
    QTest::mouseClick(home->ReconnectLabel, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return home->ChatStatusLabel->isHidden(); }));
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
    home->Realtime->Send(realtime::ConversationMessage(u"old"_qs, u"demo"_qs, u"clerk"_qs));
    QListView *conversation = home->Realtime->ConversationListView();
    ASSERT_NE(conversation, nullptr);
    EXPECT_TRUE(home->ConversationPanel->isAncestorOf(conversation));
    ASSERT_EQ(conversation->model()->rowCount(), 1);
    EXPECT_FALSE(home->MessageEntry->isHidden());
    QTest::mouseClick(home->BackToUsersLabel, Qt::LeftButton);
    EXPECT_TRUE(home->PartnerLabel->text().isEmpty());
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
    auto add = [&](int count) {
        for (int index = 0; index < count; ++index, ++sent) {
            home->Realtime->Send(
                realtime::ConversationMessage(u"message %1"_qs.arg(sent), u"demo"_qs, u"clerk"_qs));
        }
    };

    add(20);
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }));

    // The user reads further up: more messages leave the view where it is.
    bar->setValue(0);
    const int before = bar->maximum();
    add(5);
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
    EXPECT_EQ(home->BackgroundColor().rgb(), QColor(255, 230, 153).rgb());

    home->BackgroundColorPicker->setCurrentIndex(0);
    EXPECT_TRUE(platform::Preferences::Get(S::BackgroundColorPreference, "").isEmpty());
    EXPECT_EQ(home->BackgroundColor().rgb(), QColor(255, 230, 153).rgb());
}

TEST_P(HomePageTest, StoredColourOption_IsChosenAtLoad)
{
    const QList<ColorOption> choices = HomePage::BuildColorChoices();
    platform::Preferences::Set(S::BackgroundColorPreference, choices[5].ToJson());
    HomePage *home = ShowHome();
    EXPECT_EQ(home->BackgroundColorPicker->currentIndex(), 5);
    EXPECT_EQ(home->BackgroundColor().rgb(), choices[5].Color.rgb());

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
    EXPECT_FALSE(
        QImage::fromData(QByteArray::fromBase64(avatar.Text(0, H::AvatarImageColumn).toLatin1()))
            .isNull());

    request = {};
    request.OperationName = H::BoardAddressOperation;
    request.Parameters.Add(H::BoardKeyParam, H::BoardKeyC);
    const brenlow::ResultTable board = request.Execute();
    ASSERT_EQ(board.RowCount(), 1);
    EXPECT_TRUE(QUrl(board.Text(0, H::BoardAddressColumn)).isValid());

    request = {};
    request.OperationName = H::BoardAddressOperation;
    request.Parameters.Add(H::BoardKeyParam, QStringLiteral("no_such_board"));
    EXPECT_EQ(request.Execute().RowCount(), 0);
}

TEST(RenderAvatarTest, ScalesToTheSizeAsPngAndKeepsUnreadableBytes)
{
    QImage wide(120, 60, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "JPG");

    const QByteArray png = HomePage::RenderAvatar(jpeg, 50, 50);
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png).size(), QSize(50, 50));

    const QByteArray garbage("not a picture");
    EXPECT_EQ(HomePage::RenderAvatar(garbage, 50, 50), garbage);
}

BACKOFFICE_ENGINE_TEST_SUITE(HomePageTest);

} // namespace
