/*
 * Runs the chat client against a chat server in the same process, over loopback WebSockets, and
 * checks what the client sends, logs and shows. The fixture points the deployment at that peer;
 * signing a user in connects a client with its own panel, announces it and waits until both ends
 * know of each other. Tests then push messages through the peer and read the result from the
 * client's log and from the models behind its views. Since messages arrive while events are
 * processed, checks wait for a condition, often for a later message that proves an earlier one was
 * dealt with. The drawing tests need no peer: they paint one entry and count pixels.
 */
#include "brenlow/back_office_settings.h"
#include "peers/chat_peer.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/page.h"
#include "platform/ui_fixture.h"
#include "platform/window.h"
#include "services/realtime_attention.h"
#include "services/realtime_bubble.h"
#include "services/realtime_client.h"
#include "services/realtime_connection.h"
#include "services/realtime_messages.h"
#include "services/realtime_models.h"
#include "services/services_texts.h"
#include "support/files.h"
#include "support/platform_tasks.h"
#include "support/ports.h"
#include "support/scoped_globals.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace ServicesTexts;
using testing_peers::ChatPeer;
using testing_support::ClosedPort;
using testing_support::WaitUntil;
using State = RealtimeClient::ConnectionState;

// Gives the peer the client's own keys and commands, so both ends agree even if a constant
// changes; the literal JSON in the tests is what pins the actual texts. The values are matched by
// position, so their order must follow the fields of Protocol.
ChatPeer::Protocol PeerProtocol()
{
    return { TextKey,         FromKey,          ToKey,       SenderKey, UsersKey,
             UserListCommand, ServerNoticeText, PresenceText };
}

// The seven chat controls of the home page, as real widgets in one shown panel.
struct ChatPanel
{
    // Adding the widgets to the layout makes root their parent, so root owns all seven and
    // deleting it deletes them. The panel starts with the user list showing and the conversation,
    // entry and send button hidden, as before a partner is chosen.
    ChatPanel()
    {
        auto *stack = new QVBoxLayout(root.get());
        for (QWidget *widget : std::initializer_list<QWidget *> {
                 title, partner, userList, conversation, entry, send, indicator }) {
            stack->addWidget(widget);
        }
        conversation->hide();
        entry->hide();
        send->hide();
        root->show();
    }

    ChatControls Controls() const
    {
        // Filled by position, and several fields are labels, so two of them swapped would still
        // compile.
        return { userList, conversation, partner, indicator, title, entry, send };
    }

    // What the conversation view draws, row by row, read through its model.
    struct Bubble
    {
        QString Text;
        bool Own = false;
        bool Delivered = true;
    };

    // Looked up by object name at each call, because the view is not part of the panel as built
    // here. Null as long as the conversation widget holds no such child.
    realtime::ConversationView *ConversationView() const
    {
        return conversation->findChild<realtime::ConversationView *>(ConversationViewName);
    }

    // Reads the model and not the screen. Without a view the list is empty, just as for an open
    // conversation without messages, so a test that must tell the two apart has to look at the
    // widgets.
    QList<Bubble> Bubbles() const
    {
        QList<Bubble> bubbles;
        const QAbstractItemModel *model =
            ConversationView() ? ConversationView()->model() : nullptr;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            bubbles.append({ index.data().toString(),
                             index.data(realtime::ConversationModel::OwnRole).toBool(),
                             index.data(realtime::ConversationModel::DeliveredRole).toBool() });
        }
        return bubbles;
    }

    // Null until the user list widget has a child of that name, so callers check it before use.
    QListView *UserView() const { return userList->findChild<QListView *>(UserListViewName); }

    // The first row of the user list whose shown text starts with `name`; -1 when none does.
    static int UserRow(const RealtimeClient &client, const QString &name)
    {
        // Comparing the start finds a row with or without the unread marker behind the name. It
        // also means that "ann" would find "ann smith" if that row came first, so names in one
        // list should not begin alike.
        const QStringList rows = client.UserRows();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row].startsWith(name)) {
                return row;
            }
        }
        return -1;
    }

    // Holds the only ownership in the panel. After root.reset() the plain pointers below point to
    // deleted widgets and must not be used, so a test that does this goes on asking the client
    // alone.
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    QLabel *title = new QLabel(QStringLiteral("me"));
    QLabel *partner = new QLabel;
    QWidget *userList = new QWidget;
    QWidget *conversation = new QWidget;
    QPlainTextEdit *entry = new QPlainTextEdit;
    QLabel *send = new QLabel(QStringLiteral(">"));
    QLabel *indicator = new QLabel(QStringLiteral("!!"));
};

// One signed-in user of the chat: a client with its own panel.
struct ChatUser
{
    // Inside the body, name means the parameter, which has already been moved from; the member
    // would have to be reached through this.
    explicit ChatUser(QString name)
        : name(std::move(name))
    {
        client.SetControls(panel.Controls());
    }

    // Gives the client's answer, ConnectedText on success and otherwise the reason. If nothing
    // comes within 15 s it returns a text of its own, which makes a comparison with ConnectedText
    // fail readably instead of hanging.
    QString Connect()
    {
        auto started = testing_support::Start(client.ConnectAsync());
        if (!WaitUntil([&] { return started.Done(); }, 15000)) {
            return QStringLiteral("the connect did not end");
        }
        return started.Value();
    }

    // What the home page does after a successful connect.
    void Announce()
    {
        // The presence goes out first because it is what puts the name on the server's list of
        // users. Without a connection both calls do nothing, which ConnectFailureTest relies on.
        client.Send(realtime::PresenceMessage(name));
        client.StartReceiving();
    }

    // A click on the user's row, as a person taps it.
    void Tap(const QString &user)
    {
        // The ASSERTs leave only this helper, not the calling test, which goes on with the
        // conversation unopened.
        const int row = ChatPanel::UserRow(client, user);
        ASSERT_GE(row, 0) << user.toStdString();
        QListView *view = panel.UserView();
        ASSERT_NE(view, nullptr);
        const QModelIndex index = view->model()->index(row, 0);
        // Scrolling first brings the row into the viewport, so that the centre of its rectangle is
        // a point that can be clicked. The click goes straight to the viewport, where item views
        // take their mouse events, and so it works even while an open conversation keeps the list
        // hidden.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // The user's row as shown (with the unread marker where set).
    QString UserText(const QString &user) const
    {
        // A user who is not listed gives a null text, which differs from any row a test expects.
        const int row = ChatPanel::UserRow(client, user);
        return row < 0 ? QString() : client.UserRows().at(row);
    }

    void SendTo(const QString &to, const QString &text)
    {
        // Uses the client's ordinary Send, so the bubble, the log entry and the delivered flag
        // come from the same path as in the program.
        client.Send(realtime::ConversationMessage(text, name, to));
    }

    QString name;
    ChatPanel panel;
    // Declared after the panel so that it is destroyed before it, while the controls it was given
    // still exist.
    RealtimeClient client;
};

// Puts the side in front of the text, so that one list comparison checks order, text and who wrote
// each message.
QStringList BubbleTexts(const ChatPanel &panel)
{
    QStringList texts;
    for (const ChatPanel::Bubble &bubble : panel.Bubbles()) {
        texts.append((bubble.Own ? u"me: "_qs : u"them: "_qs) + bubble.Text);
    }
    return texts;
}

// Gives each test a peer of its own and a deployment that names it. Tests that need other settings
// call UseDeployment again before their client connects.
class RealtimeClientTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Kept before the first UseDeployment below, or TearDown would put the test's own settings
        // back.
        previousDeployment = platform::Deployment::Instance();
        brenlow::BackOfficeConfig::Shared().UseSecondSocketHost = false;
        peer = std::make_unique<ChatPeer>(PeerProtocol());
        // The second host is a port nobody listens on, so a client that chose the wrong host would
        // fail to connect instead of passing unnoticed.
        UseDeployment(u"[Realtime]\nFirstHost = "_qs + peer->Url().toString()
                      + u"\nSecondHost = ws://127.0.0.1:"_qs + QString::number(ClosedPort())
                      + u"/chat\nConnectTimeoutMs = 5000\n"_qs);
    }

    void TearDown() override
    {
        // Clients go before the peer, so none of them sees its server vanish during the clean-up.
        // The deployment is put back once nobody uses it any more.
        users.clear();
        peer.reset();
        platform::Deployment::SetInstance(previousDeployment);
        brenlow::BackOfficeConfig::Shared().UseSecondSocketHost = false;
        UiTest::TearDown();
    }

    void UseDeployment(const QString &ini)
    {
        testing_support::UseDeployment(folder.path(), ini.toUtf8());
    }

    // A user connected to the peer, announced, receiving, and holding the peer's user list.
    ChatUser &SignIn(const QString &name)
    {
        // Users are held by pointer so that the returned reference stays valid when a second
        // sign-in makes the vector grow.
        users.push_back(std::make_unique<ChatUser>(name));
        ChatUser &user = *users.back();
        // EXPECT and not ASSERT, since a function that returns a reference cannot be left without
        // one.
        EXPECT_EQ(user.Connect(), ConnectedText);
        user.Announce();
        // Waits for both ends: the peer must have read the presence, and the client must have
        // shown the list that answers it. Otherwise that first list could arrive late and
        // overwrite one the test sends next.
        EXPECT_TRUE(WaitUntil([&] { return peer->Users().contains(name); }));
        EXPECT_TRUE(WaitUntil([&] { return !user.client.UserRows().isEmpty(); }));
        return user;
    }

    // Gives every user a list with `names` and waits until each has built it.
    void ListUsers(const QStringList &names)
    {
        // The peer's list goes to every client, so the loop waits for each signed-in user and not
        // only for the one being tested. The comparison is exact, so it also needs rows without an
        // unread marker.
        peer->SendUserList(names, ChatPeer::UserListForm::Array);
        for (const auto &user : users) {
            ASSERT_TRUE(WaitUntil([&] { return user->client.UserRows() == names; }));
        }
    }

    QTemporaryDir folder;
    platform::Deployment previousDeployment;
    std::unique_ptr<ChatPeer> peer;
    // Destroyed in reverse order, the users would go before the peer here too, should TearDown not
    // have cleared them.
    std::vector<std::unique_ptr<ChatUser>> users;
};

// --- Message format -------------------------------------------------------------------------

struct FormatCase
{
    const char *name;
    // Computed while the table of cases is built, outside any test body; the test only compares
    // the two finished texts.
    QString built;
    QString expected;
};

class MessageFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(MessageFormatTest, KeysComeInTheServersOrder)
{
    // Compares whole texts, because parsed objects would be equal even with their keys in another
    // order.
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

// The conversation case shows that quotes and line breaks are escaped while a letter beyond ASCII
// stays as it is. A state report has no dest key, which is what later keeps it out of every
// conversation.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageFormatTest,
    ::testing::Values(
        FormatCase { "presence", realtime::PresenceMessage(u"ann smith"_qs),
                     u"{\"message\":\"presence\",\"from\":\"ann smith\"}"_qs },
        FormatCase {
            "conversation",
            realtime::ConversationMessage(u"say \"hi\"\nnow č"_qs, u"ann"_qs, u"bob"_qs),
            u"{\"message\":\"say \\\"hi\\\"\\nnow č\",\"from\":\"ann\",\"dest\":\"bob\"}"_qs },
        FormatCase { "state_report", realtime::StateReportMessage(u"board 3 idle"_qs, u"ann"_qs),
                     u"{\"message\":\"board 3 idle\",\"from\":\"ann\"}"_qs }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ConversationKeyTest, JoinTextIsReplaced)
{
    // Both spaces are replaced, not just the first.
    EXPECT_EQ(realtime::ConversationKey(u"ann marie smith"_qs), u"ann_marie_smith"_qs);
}

// --- Connecting -----------------------------------------------------------------------------

TEST_F(RealtimeClientTest, Connect_ThenPresence_ReachesTheServerAsBuilt)
{
    ChatUser ann(u"ann smith"_qs);
    // The user is made by hand, not by SignIn, so that the spy is listening before the connect
    // begins and catches the Connecting state as well.
    QSignalSpy states(&ann.client, &RealtimeClient::ConnectionStateChanged);

    ASSERT_EQ(ann.Connect(), ConnectedText);
    ann.Announce();

    ASSERT_TRUE(WaitUntil([&] { return !peer->Received().isEmpty(); }));
    EXPECT_EQ(peer->Received().first(), u"{\"message\":\"presence\",\"from\":\"ann smith\"}"_qs);
    EXPECT_EQ(ann.client.State(), State::Online);
    EXPECT_TRUE(ann.client.LastFailure().isEmpty());
    // Exactly two changes: a state reported twice, or a detour through Offline, would fail here.
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0).at(0).value<State>(), State::Connecting);
    EXPECT_EQ(states.at(1).at(0).value<State>(), State::Online);
}

class SocketHostTest : public RealtimeClientTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SocketHostTest, ConnectsToTheHostTheSharedConfigurationChooses)
{
    // One host is alive and one dead, swapped by the parameter. With true, FirstHost is the closed
    // port and SecondHost the peer, so the connect succeeds only if the shared flag is followed.
    const QString live = peer->Url().toString();
    const QString dead = u"ws://127.0.0.1:"_qs + QString::number(ClosedPort()) + u"/chat"_qs;
    const bool second = GetParam();
    UseDeployment(u"[Realtime]\nFirstHost = "_qs + (second ? dead : live) + u"\nSecondHost = "_qs
                  + (second ? live : dead) + u"\n"_qs);
    brenlow::BackOfficeConfig::Shared().UseSecondSocketHost = second;

    ChatUser ann(u"ann"_qs);
    EXPECT_EQ(ann.Connect(), ConnectedText);
    // The client may know of the connection before the peer has counted it, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return peer->ClientCount() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Hosts, SocketHostTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "second" : "first"; });

struct FailureCase
{
    const char *name;
    QString ini; // %1: a port nobody listens on
};

class ConnectFailureTest : public RealtimeClientTest,
                           public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ConnectFailureTest, ReturnsWhyAndStaysOffline)
{
    // A row without a %1 is left unchanged by arg; Qt merely prints a warning for it.
    UseDeployment(GetParam().ini.arg(ClosedPort()));
    ChatUser ann(u"ann"_qs);

    const QString result = ann.Connect();

    EXPECT_NE(result, ConnectedText);
    EXPECT_FALSE(result.isEmpty());
    // The returned text and the remembered one must be the same, so the caller and whoever asks
    // later show the same reason.
    EXPECT_EQ(ann.client.LastFailure(), result);
    EXPECT_EQ(ann.client.State(), State::Offline);
    EXPECT_FALSE(ann.client.IsOpen());
    // Sending and receiving on a client that never connected do nothing.
    ann.Announce();
    EXPECT_FALSE(ann.client.IsReceiving());
}

// The rows fail at different points: no address, an address of the wrong scheme, a refused
// connection, and a timeout that is not a number. All must end in a returned text and not in an
// exception.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConnectFailureTest,
    ::testing::Values(
        FailureCase { "no_address", u"[Realtime]\nFirstHost =\n"_qs },
        FailureCase { "not_a_websocket_address",
                      u"[Realtime]\nFirstHost = http://127.0.0.1/\n"_qs },
        FailureCase { "nobody_listens", u"[Realtime]\nFirstHost = ws://127.0.0.1:%1/chat\n"_qs },
        FailureCase {
            "bad_timeout",
            u"[Realtime]\nFirstHost = ws://127.0.0.1:%1/\nConnectTimeoutMs = soon\n"_qs }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RealtimeClientTest, SecondConnectAndStart_KeepOneSocketAndOneLoop)
{
    ChatUser &ann = SignIn(u"ann"_qs);

    // SignIn has already connected and started the loop, so this pair is the second call of each.
    // The connect reports success although it opens nothing new.
    EXPECT_EQ(ann.Connect(), ConnectedText);
    ann.client.StartReceiving();
    peer->SendConversation(u"bob"_qs, u"one"_qs);
    peer->SendConversation(u"bob"_qs, u"two"_qs);

    // At least two, not exactly two: a message handled twice must get past the wait, so that the
    // exact count below reports it.
    ASSERT_TRUE(WaitUntil([&] { return ann.client.Conversation(u"bob"_qs).size() >= 2; }));
    // Let a second loop, if there were one, take its turn before counting.
    peer->SendConversation(u"carol"_qs, u"done"_qs);
    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"carol"_qs).isEmpty(); }));
    const QList<ChatEntry> log = ann.client.Conversation(u"bob"_qs);
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].Text, u"one"_qs);
    EXPECT_EQ(log[1].Text, u"two"_qs);
    EXPECT_EQ(peer->ClientCount(), 1);
}

TEST_F(RealtimeClientTest, ConnectsStartedTogether_ShareOneAttempt)
{
    ChatUser ann(u"ann"_qs);

    // Both are started before either is awaited, so the second call meets the first one's attempt
    // still under way. Each caller must get the answer all the same.
    auto first = testing_support::Start(ann.client.ConnectAsync());
    auto second = testing_support::Start(ann.client.ConnectAsync());

    ASSERT_TRUE(WaitUntil([&] { return first.Done() && second.Done(); }));
    EXPECT_EQ(first.Value(), ConnectedText);
    EXPECT_EQ(second.Value(), ConnectedText);
    EXPECT_TRUE(WaitUntil([&] { return peer->ClientCount() == 1; }));
}

// --- User list ------------------------------------------------------------------------------

class UserListFormTest : public RealtimeClientTest,
                         public ::testing::WithParamInterface<ChatPeer::UserListForm>
{
};

TEST_P(UserListFormTest, ShowsOneRowPerUserInOrder)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    const QStringList names { u"ann"_qs, u"bob smith"_qs, u"<b>čeněk</b>"_qs };

    peer->SendUserList(names, GetParam());

    // The sign-in has already brought one list, so rows that were added to it instead of replacing
    // it would go past three.
    ASSERT_TRUE(WaitUntil([&] { return ann.client.UserRows().size() == 3; }));
    EXPECT_EQ(ann.client.UserRows(), names);
    // One view in the panel shows them, the earlier list's rows replaced rather than stacked;
    // the rows are the model's texts, painted as plain text.
    const QList<QListView *> views = ann.panel.userList->findChildren<QListView *>();
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views.first()->model()->rowCount(), 3);
    EXPECT_EQ(views.first()->model()->index(2, 0).data().toString(), u"<b>čeněk</b>"_qs);
    // The note tells how many users were left out; three names are all shown, so there is nothing
    // to say.
    EXPECT_TRUE(ann.panel.userList->findChild<QLabel *>(UserListNoteName)->isHidden());
}

// The server may send the names as a JSON array or as a text that itself contains such an array;
// both must give the same rows.
INSTANTIATE_TEST_SUITE_P(Forms, UserListFormTest,
                         ::testing::Values(ChatPeer::UserListForm::Array,
                                           ChatPeer::UserListForm::String),
                         [](const auto &info) {
                             return info.param == ChatPeer::UserListForm::Array ? "array"
                                                                                : "string";
                         });

// --- Conversations --------------------------------------------------------------------------

TEST_F(RealtimeClientTest, TwoClients_EachSeesTheOthersBubbleOnlyInTheirConversation)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ChatUser &bob = SignIn(u"bob"_qs);
    ListUsers({ u"ann"_qs, u"bob"_qs, u"carol"_qs });
    // Bob looks at carol on purpose: ann's message must then reach his log and mark her row
    // without being drawn in the wrong conversation.
    ann.Tap(u"bob"_qs);
    bob.Tap(u"carol"_qs);

    ann.SendTo(u"bob"_qs, u"hello bob"_qs);

    ASSERT_TRUE(WaitUntil([&] { return !bob.client.Conversation(u"ann"_qs).isEmpty(); }));
    // Ann's own bubble is drawn by sending it and needs no echo from the server.
    EXPECT_EQ(BubbleTexts(ann.panel), QStringList { u"me: hello bob"_qs });
    EXPECT_TRUE(BubbleTexts(bob.panel).isEmpty()) << "carol's conversation is open";
    EXPECT_EQ(bob.UserText(u"ann"_qs), u"ann"_qs + UnreadMarker);
    EXPECT_EQ(peer->Received().last(),
              u"{\"message\":\"hello bob\",\"from\":\"ann\",\"dest\":\"bob\"}"_qs);

    // Opening the conversation draws from the log the message that arrived while another one was
    // open.
    bob.Tap(u"ann"_qs);
    EXPECT_EQ(BubbleTexts(bob.panel), QStringList { u"them: hello bob"_qs });
    bob.SendTo(u"ann"_qs, u"hi ann"_qs);

    ASSERT_TRUE(WaitUntil([&] { return ann.client.Conversation(u"bob"_qs).size() == 2; }));
    EXPECT_EQ(BubbleTexts(ann.panel), (QStringList { u"me: hello bob"_qs, u"them: hi ann"_qs }));
    EXPECT_EQ(ann.UserText(u"bob"_qs), u"bob"_qs)
        << "the open conversation's partner is not marked unread";
    EXPECT_EQ(BubbleTexts(bob.panel), (QStringList { u"them: hello bob"_qs, u"me: hi ann"_qs }));
}

TEST_F(RealtimeClientTest, OpeningAConversation_ClearsThePanelThenReplaysIt)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs, u"carol"_qs });
    // Nobody's conversation is open yet, so this exchange goes only to the logs. The waits fix the
    // order: b1 is logged before a1 is sent.
    peer->SendConversation(u"bob"_qs, u"b1"_qs);
    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));
    ann.SendTo(u"bob"_qs, u"a1"_qs);
    peer->SendConversation(u"carol"_qs, u"c1"_qs);
    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"carol"_qs).isEmpty(); }));
    EXPECT_TRUE(ann.panel.Bubbles().isEmpty()) << "no conversation was open";

    ann.Tap(u"carol"_qs);
    EXPECT_EQ(BubbleTexts(ann.panel), QStringList { u"them: c1"_qs });

    // Carol's c1 must be gone, and bob's entries appear in the order they happened, received and
    // sent ones mixed as in the log.
    ann.Tap(u"bob"_qs);
    EXPECT_EQ(BubbleTexts(ann.panel), (QStringList { u"them: b1"_qs, u"me: a1"_qs }));
    EXPECT_EQ(ann.panel.partner->text(), u"bob"_qs);
    EXPECT_EQ(ann.UserText(u"bob"_qs), u"bob"_qs);
    EXPECT_TRUE(ann.panel.userList->isHidden());
    EXPECT_FALSE(ann.panel.conversation->isHidden());
    EXPECT_FALSE(ann.panel.entry->isHidden());
    EXPECT_FALSE(ann.panel.send->isHidden());
}

TEST_F(RealtimeClientTest, FirstMessageFromANewSender_IsDrawnWhenTheirConversationIsOpen)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"dave"_qs });
    // Opens a conversation that has no log yet. The first message must still find its way into
    // this view, even though its log only comes into being with it.
    ann.Tap(u"dave"_qs);
    EXPECT_TRUE(ann.panel.Bubbles().isEmpty());

    peer->SendConversation(u"dave"_qs, u"first"_qs);

    ASSERT_TRUE(WaitUntil([&] { return ann.panel.Bubbles().size() == 1; }));
    EXPECT_EQ(BubbleTexts(ann.panel), QStringList { u"them: first"_qs });
}

TEST_F(RealtimeClientTest, AnotherMessageFromAnUnreadSender_KeepsOneMarkerAndTheBlinksEnd)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    // A style of its own lets the test tell a restored sheet from one merely emptied. The title is
    // left without any and must end that way.
    ann.panel.indicator->setStyleSheet(u"color: black"_qs);
    realtime::UserListModel *rows = ann.client.UserModel();
    const int bobRow = ChatPanel::UserRow(ann.client, u"bob"_qs);
    bool turnedRed = false;
    // The red lasts only for moments, so every change of the model is sampled, and turnedRed stays
    // true once it was seen. Looking only after the wait would find the normal colour again.
    QObject::connect(rows, &QAbstractItemModel::dataChanged, rows, [&] {
        turnedRed =
            turnedRed || rows->index(bobRow, 0).data(Qt::ForegroundRole).value<QColor>() == Qt::red;
    });

    peer->SendConversation(u"bob"_qs, u"one"_qs);
    // Arrives while the first message's blink is probably still running. It must neither add a
    // second marker nor make the blink save its own altered look as the one to restore.
    peer->SendConversation(u"bob"_qs, u"two"_qs);

    ASSERT_TRUE(WaitUntil([&] { return ann.client.Conversation(u"bob"_qs).size() == 2; }));
    EXPECT_EQ(ann.UserText(u"bob"_qs), u"bob"_qs + UnreadMarker);
    using realtime::LabelBlinker;
    EXPECT_TRUE(LabelBlinker::IsBlinking(ann.panel.indicator, LabelBlinker::Mode::FontSize));
    EXPECT_TRUE(rows->IsBlinking(bobRow));
    // Three things blink for one message, the row, the indicator and the title, and they may end
    // at different times, so the wait covers them all.
    ASSERT_TRUE(WaitUntil([&] {
        return !rows->IsBlinking(bobRow)
            && !LabelBlinker::IsBlinking(ann.panel.indicator, LabelBlinker::Mode::FontSize)
            && !LabelBlinker::IsBlinking(ann.panel.title, LabelBlinker::Mode::TextColour);
    }));
    EXPECT_TRUE(turnedRed);
    EXPECT_EQ(ann.panel.indicator->styleSheet(), u"color: black"_qs);
    EXPECT_TRUE(ann.panel.title->styleSheet().isEmpty());
    // The row's own colour is back, and the marker stays until the conversation opens.
    EXPECT_FALSE(rows->index(bobRow, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(ann.UserText(u"bob"_qs), u"bob"_qs + UnreadMarker);
}

TEST_F(RealtimeClientTest, ConversationMessage_FlashesEveryOpenWindowAndRestoresIt)
{
    SignIn(u"ann"_qs);
    auto *page = new platform::Page;
    page->SetBackgroundColor(Qt::blue);
    application->OpenWindow(page);
    const testing_support::TimeScaleGuard scale(1.0); // long enough steps to see the flash
    bool flashed = false;

    peer->SendConversation(u"bob"_qs, u"look"_qs);

    // The lambda assigns the result of the comparison to flashed and returns it. An alpha of 127
    // is about half of 255, so this catches the window while it is half transparent.
    EXPECT_TRUE(WaitUntil([&] { return flashed = page->BackgroundColor().alpha() == 127; }));
    EXPECT_TRUE(WaitUntil([&] { return page->BackgroundColor() == QColor(Qt::blue); }));
    EXPECT_TRUE(flashed);
}

TEST_F(RealtimeClientTest, ControlsThatGoWhileBlinking_StopTheBlinkAndLoseNoMessage)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    peer->SendConversation(u"bob"_qs, u"one"_qs);
    ASSERT_TRUE(WaitUntil([&] { return ann.client.Conversation(u"bob"_qs).size() == 1; }));

    // Deletes all seven controls, among them those blinking for the first message. From here on
    // the blink has no target, and the next message can only be logged.
    ann.panel.root.reset();
    peer->SendConversation(u"bob"_qs, u"two"_qs);

    ASSERT_TRUE(WaitUntil([&] { return ann.client.Conversation(u"bob"_qs).size() == 2; }));
    // The client must have noticed that its views are gone; a pointer kept from before would lead
    // to a deleted widget.
    EXPECT_EQ(ann.client.UserView(), nullptr);
    EXPECT_EQ(ann.client.ConversationListView(), nullptr);
    EXPECT_TRUE(ann.client.IsReceiving());
}

// --- Sending --------------------------------------------------------------------------------

TEST_F(RealtimeClientTest, SendWhileOffline_ShowsNotDeliveredAndSendsNothing)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    ann.Tap(u"bob"_qs);
    peer->DropAll();
    // Waits until the client itself has seen the drop. Sent any earlier, the message could still
    // be written to the old socket and count as delivered.
    ASSERT_TRUE(WaitUntil([&] { return ann.client.State() == State::Offline; }));

    ann.SendTo(u"bob"_qs, u"lost"_qs);

    // No wait is needed: the undelivered bubble is drawn within Send.
    ASSERT_EQ(ann.panel.Bubbles().size(), 1);
    EXPECT_FALSE(ann.panel.Bubbles().first().Delivered);
    ASSERT_EQ(ann.client.Conversation(u"bob"_qs).size(), 1);
    EXPECT_FALSE(ann.client.Conversation(u"bob"_qs).first().Delivered);

    // Back online, a new message goes out and the lost one does not.
    peer->Restart();
    ASSERT_EQ(ann.Connect(), ConnectedText);
    ann.Announce();
    ann.SendTo(u"bob"_qs, u"found"_qs);
    ASSERT_TRUE(WaitUntil([&] { return peer->Received().last().contains(u"found"_qs); }));
    for (const QString &received : peer->Received()) {
        EXPECT_FALSE(received.contains(u"lost"_qs));
    }
    EXPECT_TRUE(ann.panel.Bubbles().last().Delivered);
    // Replaying keeps telling them apart.
    ListUsers({ u"bob"_qs });
    // The list is sent again because going offline empties it. Opening the conversation then
    // rebuilds the bubbles from the log, which has to have kept the flag of each entry.
    ann.Tap(u"bob"_qs);
    ASSERT_EQ(ann.panel.Bubbles().size(), 2);
    EXPECT_FALSE(ann.panel.Bubbles().first().Delivered);
    EXPECT_TRUE(ann.panel.Bubbles().last().Delivered);
}

class EmptyMessageTest : public RealtimeClientTest, public ::testing::WithParamInterface<QString>
{
};

TEST_P(EmptyMessageTest, IsNotSentNorDrawn)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    ann.Tap(u"bob"_qs);
    // Counted after the sign-in, so the presence is already included.
    const qsizetype before = peer->Received().size();

    ann.SendTo(u"bob"_qs, GetParam());
    // This ordinary message marks the end. Messages keep their order on one connection, so once it
    // has arrived, a blank one would have arrived too, and the count of one more rules that out.
    ann.SendTo(u"bob"_qs, u"real"_qs);

    ASSERT_TRUE(WaitUntil([&] { return peer->Received().size() > before; }));
    EXPECT_TRUE(WaitUntil([&] { return peer->Received().last().contains(u"real"_qs); }));
    EXPECT_EQ(peer->Received().size(), before + 1);
    EXPECT_EQ(BubbleTexts(ann.panel), QStringList { u"me: real"_qs });
}

// Only the first text is empty in the strict sense. The other two hold blanks and are named by
// their position, blank_1 and blank_2, since their text cannot be part of a test name.
INSTANTIATE_TEST_SUITE_P(Texts, EmptyMessageTest,
                         ::testing::Values(QString(), u"   "_qs, u"\n\t"_qs), [](const auto &info) {
                             return info.param.isEmpty() ? std::string("empty")
                                                         : "blank_" + std::to_string(info.index);
                         });

TEST_F(RealtimeClientTest, MessageWithoutRecipient_IsSentButNotDrawn)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    ann.Tap(u"bob"_qs);

    // The message names no recipient, so there is no conversation it could belong to, not even the
    // open one. The server still gets it.
    ann.client.Send(realtime::StateReportMessage(u"board idle"_qs, u"ann"_qs));

    ASSERT_TRUE(WaitUntil([&] { return peer->Received().last().contains(u"board idle"_qs); }));
    EXPECT_TRUE(ann.panel.Bubbles().isEmpty());
    EXPECT_TRUE(ann.client.Conversation(u"bob"_qs).isEmpty());
}

// --- Receiving ------------------------------------------------------------------------------

struct MalformedCase
{
    const char *name;
    QString text;
};

class MalformedFrameTest : public RealtimeClientTest,
                           public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(MalformedFrameTest, IsSkippedAndTheLoopGoesOn)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    const QStringList rowsBefore = ann.client.UserRows();

    peer->SendRaw(GetParam().text);
    // A good message right behind the bad one shows that the loop has passed it. Without it, a
    // loop that had stopped would look just like one that skipped the frame.
    peer->SendConversation(u"bob"_qs, u"after"_qs);

    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));
    EXPECT_EQ(ann.client.Conversation(u"bob"_qs).first().Text, u"after"_qs);
    EXPECT_TRUE(ann.client.IsReceiving());
    // Matters for the broken user lists: a list that cannot be read must leave the earlier rows
    // standing and not clear them.
    EXPECT_EQ(ann.client.UserRows(), rowsBefore);
}

// The rows go from text that is no JSON at all, through the wrong outer type, to single values of
// the wrong type or missing. The last one is well formed but carries neither a sender nor users,
// so it must leave no trace either.
INSTANTIATE_TEST_SUITE_P(
    Frames, MalformedFrameTest,
    ::testing::Values(
        MalformedCase { "not_json", u"{not json"_qs },
        MalformedCase { "object_not_array", u"{\"message\":\"hi\",\"sender\":\"bob\"}"_qs },
        MalformedCase { "empty_array", u"[]"_qs },
        MalformedCase { "element_not_object", u"[\"hi\"]"_qs },
        MalformedCase { "text_not_text", u"[{\"message\":5,\"sender\":\"bob\"}]"_qs },
        MalformedCase { "no_sender", u"[{\"message\":\"hi\"}]"_qs },
        MalformedCase { "user_list_without_users",
                        u"[{\"message\":\"list_of_users_connected_to_chat_service\"}]"_qs },
        MalformedCase { "user_list_of_numbers",
                        u"[{\"message\":\"list_of_users_connected_to_chat_service\"},"
                        "{\"users\":[1,2]}]"_qs },
        MalformedCase { "user_list_string_not_json",
                        u"[{\"message\":\"list_of_users_connected_to_chat_service\"},"
                        "{\"users\":\"[bob\"}]"_qs },
        MalformedCase { "empty", QString() },
        MalformedCase { "only_strip_text", StripText + StripText },
        MalformedCase { "server_notice", u"[{\"message\":\"announce\"}]"_qs }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RealtimeClientTest, MessageLongerThanAFrame_IsHandledAsOneText)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    // At 8,192 to a frame, these 20,000 characters and more need three frames, so the client has
    // to join them before it parses. The letter beyond ASCII takes two bytes in UTF-8 and must
    // survive the trip.
    const QString text = QString(20000, u'x') + u"č end"_qs;
    const QString message = u"[{\"message\":\""_qs + text + u"\",\r\n\r\n\"sender\":\"bob\"}]"_qs;

    peer->SendRaw(message, 8192);

    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));
    EXPECT_EQ(ann.client.Conversation(u"bob"_qs).first().Text, text);
}

// --- Bounds ---------------------------------------------------------------------------------

// A message twice the default limit, sent in one frame (the frame limit refuses it as its header
// arrives) or in many small ones (the message limit refuses it as it grows).
struct OversizedCase
{
    const char *name;
    // Zero stands for the whole message in one frame.
    int frameSize;
};

class OversizedMessageTest : public RealtimeClientTest,
                             public ::testing::WithParamInterface<OversizedCase>
{
};

TEST_P(OversizedMessageTest, IsRefusedByTheSocketAndTheChatGoesOfflineUntilReconnected)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    const QString text(2 * RealtimeDefaultMaxMessageBytes, u'x');
    const QString message = u"[{\"message\":\""_qs + text + u"\",\"sender\":\"bob\"}]"_qs;
    // The message is plain ASCII, so its length in characters is also its length in bytes, and 64
    // more is enough to keep it in a single frame.
    const int frameSize = GetParam().frameSize > 0 ? GetParam().frameSize : message.size() + 64;

    peer->SendRaw(message, frameSize);

    ASSERT_TRUE(WaitUntil([&] { return ann.client.State() == State::Offline; }, 15000));
    // The reason must name the limit itself, not just say that the connection was lost.
    EXPECT_EQ(ann.client.LastFailure(),
              ChatMessageTooLargeText.arg(RealtimeDefaultMaxMessageBytes));
    EXPECT_TRUE(ann.client.Conversation(u"bob"_qs).isEmpty());
    // Nothing of the refused message is kept, and the user list goes as well, since it cannot be
    // relied on while offline.
    EXPECT_TRUE(ann.client.UserRows().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !peer->Closes().isEmpty(); }));
    // 1009 is the WebSocket close code for a message that is too big, so the server is told why
    // the client left.
    EXPECT_EQ(peer->Closes().first().Code, 1009);

    // The server is still there; the reconnect works and messages flow again.
    ASSERT_EQ(ann.Connect(), ConnectedText);
    ann.Announce();
    peer->SendConversation(u"bob"_qs, u"small"_qs);
    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));
    EXPECT_EQ(ann.client.Conversation(u"bob"_qs).first().Text, u"small"_qs);
}

INSTANTIATE_TEST_SUITE_P(Frames, OversizedMessageTest,
                         ::testing::Values(OversizedCase { "one_frame", 0 },
                                           OversizedCase { "many_frames", 64 * 1024 }),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RealtimeClientTest, MessageLimitSetting_IsTheSocketsLimit)
{
    UseDeployment(u"[Realtime]\nFirstHost = "_qs + peer->Url().toString()
                  + u"\nMaxMessageBytes = 2048\n"_qs);
    ChatUser &ann = SignIn(u"ann"_qs);
    // 1,500 characters with the JSON around them stay below 2,048 bytes. The second message is
    // over the limit by its 2,100 characters alone.
    peer->SendConversation(u"bob"_qs, QString(1500, u'x'));
    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));

    peer->SendConversation(u"bob"_qs, QString(2100, u'x'));

    ASSERT_TRUE(WaitUntil([&] { return ann.client.State() == State::Offline; }));
    EXPECT_EQ(ann.client.LastFailure(), ChatMessageTooLargeText.arg(2048));
    // The earlier message is still there: going offline empties the user list but not the logs.
    EXPECT_EQ(ann.client.Conversation(u"bob"_qs).size(), 1);
}

struct LimitCase
{
    const char *name;
    QString value;
    bool accepted;
};

class MessageLimitCheckTest : public RealtimeClientTest,
                              public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(MessageLimitCheckTest, IsCheckedWithTheOtherChatSettings)
{
    UseDeployment(u"[Realtime]\nMaxMessageBytes = "_qs + GetParam().value + u"\n"_qs);
    const platform::Deployment &deployment = platform::Deployment::Instance();
    // Shows that the key is in the client's list of known settings. Were it left out, a correct
    // deployment would be refused as having an unknown key.
    EXPECT_NO_THROW(deployment.RefuseUnknownKeys(RealtimeClient::DeploymentKeys()));
    // Either way out is checked against the case: returning normally must mean accepted, a
    // DeploymentError must mean refused and must name the setting. An exception of another type
    // fails the test.
    try {
        RealtimeClient::CheckDeployment(deployment);
        EXPECT_TRUE(GetParam().accepted);
    } catch (const platform::DeploymentError &error) {
        EXPECT_FALSE(GetParam().accepted) << error.what();
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(RealtimeMaxMessageBytesSetting))
            << error.what();
    }
}

// 1024 and 1023 sit on either side of the lower bound. 4294967296 is 2 to the power of 32, which
// would turn into 0 if it were cut down to 32 bits, so it must be refused for its size.
INSTANTIATE_TEST_SUITE_P(Values, MessageLimitCheckTest,
                         ::testing::Values(LimitCase { "one_mebibyte", u"1048576"_qs, true },
                                           LimitCase { "smallest", u"1024"_qs, true },
                                           LimitCase { "too_small", u"1023"_qs, false },
                                           LimitCase { "zero", u"0"_qs, false },
                                           LimitCase { "a_word", u"large"_qs, false },
                                           LimitCase { "beyond_an_int", u"4294967296"_qs, false }),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RealtimeClientTest, BurstIntoTheOpenConversation_KeepsTheNewestAndTheWindowAnswering)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    // The worst case: every message lands in the conversation on screen.
    ann.Tap(u"bob"_qs);
    constexpr int Burst = 10000;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    // Ticks are due every 10 ms, and restart() returns the time since the last one. As long as the
    // burst keeps the event loop busy no tick can run, so the longest gap is the longest time the
    // window did not answer.
    QObject::connect(&ticker, &QTimer::timeout, &ticker,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    ticker.start();

    peer->SendConversationBurst(u"bob"_qs, Burst);

    // Loosely: a burst once took minutes.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Waits for the last message by its text, because the log is cut to its limit and its
            // size stops growing long before the burst is over.
            const QList<ChatEntry> log = ann.client.Conversation(u"bob"_qs);
            return !log.isEmpty() && log.last().Text == u"message %1"_qs.arg(Burst - 1);
        },
        30000));
    ticker.stop();
    const QList<ChatEntry> log = ann.client.Conversation(u"bob"_qs);
    ASSERT_EQ(log.size(), realtime::ConversationHistoryLimit);
    // Only the newest entries stay. If the limit were 500, the log would run from message 9500 to
    // message 9999.
    EXPECT_EQ(log.first().Text, u"message %1"_qs.arg(Burst - realtime::ConversationHistoryLimit));
    EXPECT_EQ(ann.panel.Bubbles().size(), realtime::ConversationHistoryLimit);
    // One view draws them: no widget per message.
    EXPECT_LT(ann.panel.conversation->findChildren<QWidget *>().size(), 20);
    EXPECT_LT(longestGap, 2000) << "the window stopped answering for " << longestGap << " ms";
}

TEST_F(RealtimeClientTest, HugeUserList_ShowsTheFirstNamesAndSaysHowManyMore)
{
    // 100,000 names are more than the default message limit takes.
    UseDeployment(u"[Realtime]\nFirstHost = "_qs + peer->Url().toString()
                  + u"\nMaxMessageBytes = 4194304\n"_qs);
    ChatUser &ann = SignIn(u"ann"_qs);
    // A name such as "user 12345" takes about 15 bytes in the list with its escaped quotes and
    // comma, so the message comes to some 1.5 million bytes, well within the 4,194,304 set above.
    constexpr int Users = 100000;
    QStringList names;
    for (int index = 0; index < Users; ++index) {
        names.append(u"user %1"_qs.arg(index));
    }

    peer->SendUserList(names, ChatPeer::UserListForm::String);

    // The number left out is zero for the short list from the sign-in, so it tells when the long
    // one has been taken in.
    ASSERT_TRUE(WaitUntil([&] { return ann.client.UsersLeftOut() > 0; }, 15000));
    EXPECT_EQ(ann.client.UserRows(), names.first(realtime::MaxListedUsers));
    EXPECT_EQ(ann.client.UsersLeftOut(), Users - realtime::MaxListedUsers);
    const QLabel *note = ann.panel.userList->findChild<QLabel *>(UserListNoteName);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), UsersLeftOutNote.arg(Users - realtime::MaxListedUsers));
    // The rows are painted by one view. A widget for each name would show here at once.
    EXPECT_LT(ann.panel.userList->findChildren<QWidget *>().size(), 20);

    // A shorter list takes the note away again.
    ListUsers({ u"bob"_qs });
    // The same label is hidden, not deleted, so the pointer fetched above is still good.
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(ann.client.UsersLeftOut(), 0);
}

TEST_F(RealtimeClientTest, MoreSendersThanTheLimit_DropTheQuietestConversationsButNotTheOpenOne)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    ann.Tap(u"bob"_qs);
    // Together with bob's open conversation there is one more than limit plus 5. If his counts
    // towards the limit, six must go, senders 0 to 5, which makes sender 6 the first that has to
    // remain.
    constexpr int Extra = 5;
    for (int index = 0; index < RealtimeClient::ConversationLimit + Extra; ++index) {
        peer->SendConversation(u"sender %1"_qs.arg(index), u"hi"_qs);
    }

    const QString last = u"sender %1"_qs.arg(RealtimeClient::ConversationLimit + Extra - 1);
    // The senders are handled in the order they were sent, so once the last one has a log, all the
    // dropping is done.
    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(last).isEmpty(); }, 15000));
    EXPECT_EQ(ann.client.ConversationCount(), RealtimeClient::ConversationLimit);
    // The open conversation was the quietest, and stays; the oldest senders' went.
    EXPECT_TRUE(ann.client.Conversation(u"sender 0"_qs).isEmpty());
    EXPECT_FALSE(ann.client.Conversation(u"sender %1"_qs.arg(Extra + 1)).isEmpty());
    // The open conversation is still usable, not merely spared: a new message is logged and drawn,
    // and nothing from the dropped ones shows up in the view.
    ann.SendTo(u"bob"_qs, u"still here"_qs);
    EXPECT_EQ(BubbleTexts(ann.panel), QStringList { u"me: still here"_qs });
}

TEST_F(RealtimeClientTest, UserRow_OpensItsConversationByReturnToo)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs, u"carol"_qs });
    QListView *view = ann.panel.UserView();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    // Row 1 is carol, so a handler that opened the first row whatever the selection would be
    // caught.
    view->setCurrentIndex(view->model()->index(1, 0));

    QTest::keyClick(view, Qt::Key_Return);

    EXPECT_EQ(ann.panel.partner->text(), u"carol"_qs);
    EXPECT_FALSE(ann.panel.conversation->isHidden());
    EXPECT_TRUE(ann.panel.userList->isHidden());
}

// --- Bubbles --------------------------------------------------------------------------------

// A conversation view of one entry, drawn as it is on screen.
struct DrawnBubble
{
    // The size is fixed because the wrapping and the pixel strips in the tests depend on the
    // width.
    explicit DrawnBubble(const ChatEntry &entry)
    {
        view.setModel(&model);
        model.Append(entry);
        view.resize(300, 120);
        view.show();
    }

    QImage Image()
    {
        // Lays the rows out now instead of at the next event, so the picture already has the entry
        // in its place.
        view.doItemsLayout();
        return view.viewport()->grab().toImage();
    }

    // Pixels of `image` inside `area` of `colour`, give or take the smoothing of edges (close
    // enough to tell light yellow from the view's light blue).
    static int Count(const QImage &image, const QRect &area, const QColor &colour)
    {
        // Each channel may be off by at most 11. For a green of 144 that means 133 to 155.
        constexpr int Tolerance = 12;
        int found = 0;
        // bottom() and right() of a QRect are the last row and column inside it, hence the
        // comparison with or equal. The second condition stops at the edge of the picture when the
        // area reaches beyond it.
        for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
            for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                found += std::abs(pixel.red() - colour.red()) < Tolerance
                        && std::abs(pixel.green() - colour.green()) < Tolerance
                        && std::abs(pixel.blue() - colour.blue()) < Tolerance
                    ? 1
                    : 0;
            }
        }
        return found;
    }

    // Declared before the view, so it is destroyed after the view that shows it.
    realtime::ConversationModel model;
    realtime::ConversationView view;
};

struct BubbleCase
{
    const char *name;
    ChatEntry entry;
    QColor fill;
    // True when the bubble leaves the left edge free, as received ones do; own bubbles leave the
    // right edge free.
    bool setInFromTheLeft;
};

class BubbleDrawingTest : public UiTest, public ::testing::WithParamInterface<BubbleCase>
{
};

TEST_P(BubbleDrawingTest, FillsItsSideAndMarksWhatDidNotGoOut)
{
    DrawnBubble drawn(GetParam().entry);
    const QImage image = drawn.Image();
    const QRect row = drawn.view.visualRect(drawn.model.index(0));
    // A row without height would give areas without pixels, and the checks for a missing colour
    // would then pass for nothing.
    ASSERT_GT(row.height(), 10);
    // Two strips, 30 pixels wide, at the row's edges. A bubble reaches into just one of them: a
    // received one has its fill in the right strip and none in the left, an own one the reverse.
    const QRect left(0, row.top(), 30, row.height());
    const QRect right(row.width() - 30, row.top(), 30, row.height());

    const bool fromLeft = GetParam().setInFromTheLeft;
    EXPECT_EQ(DrawnBubble::Count(image, left, GetParam().fill) > 0, !fromLeft);
    EXPECT_EQ(DrawnBubble::Count(image, right, GetParam().fill) > 0, fromLeft);
    // Red stands for the mark of an undelivered entry, so it is looked for in the whole row and
    // must be missing when the message went out.
    const int red = DrawnBubble::Count(image, row, Qt::red);
    EXPECT_EQ(red > 0, !GetParam().entry.Delivered) << red;
}

// The entries are given as text, own, delivered. The colours are those expected from the painting
// code, light green for own messages and light yellow for received ones.
INSTANTIATE_TEST_SUITE_P(
    Entries, BubbleDrawingTest,
    ::testing::Values(
        BubbleCase { "own", { u"sent"_qs, true, true }, QColor(144, 238, 144), false },
        BubbleCase {
            "own_not_delivered", { u"lost"_qs, true, false }, QColor(144, 238, 144), false },
        BubbleCase { "received", { u"hello"_qs, false, true }, QColor(255, 255, 224), true }),
    [](const auto &info) { return std::string(info.param.name); });

class BubbleTest : public UiTest
{
};

TEST_F(BubbleTest, LongWord_WrapsInsideItsBubble)
{
    // The word has no space to break at. 400 letters cannot fit into a view 300 wide, so they must
    // break inside the word; the row of 10 letters gives the height to compare with.
    DrawnBubble one(ChatEntry { QString(10, u'x'), false, true });
    DrawnBubble many(ChatEntry { QString(400, u'x'), false, true });
    const QRect shortRow = one.view.visualRect(one.model.index(0));
    const QRect longRow = many.view.visualRect(many.model.index(0));
    EXPECT_EQ(longRow.width(), many.view.viewport()->width());
    EXPECT_GT(longRow.height(), 4 * shortRow.height());
}

// --- Connection lifecycle -------------------------------------------------------------------

TEST_F(RealtimeClientTest, ServerGoingAway_GoesOfflineAndReconnectWorks)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    // Made after the sign-in, so it records only what follows the drop.
    QSignalSpy states(&ann.client, &RealtimeClient::ConnectionStateChanged);

    peer->DropAll();

    ASSERT_TRUE(WaitUntil([&] { return ann.client.State() == State::Offline; }));
    EXPECT_FALSE(ann.client.IsOpen());
    // The receiving loop may end a little after the state has changed, so this is waited for and
    // not checked at once.
    EXPECT_TRUE(WaitUntil([&] { return !ann.client.IsReceiving(); }));
    EXPECT_FALSE(ann.client.LastFailure().isEmpty());
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last().at(0).value<State>(), State::Offline);
    // Comes after the checks on the spy, because this attempt changes the state again.
    EXPECT_NE(ann.Connect(), ConnectedText) << "the server is still away";

    peer->Restart();
    ASSERT_EQ(ann.Connect(), ConnectedText);
    ann.Announce();
    // The server has only ann on its list, so the new connection was announced afresh and no user
    // from the old one is left over.
    ASSERT_TRUE(WaitUntil([&] { return peer->Users() == QStringList { u"ann"_qs }; }));
    peer->SendConversation(u"bob"_qs, u"welcome back"_qs);

    EXPECT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));
    EXPECT_EQ(ann.client.State(), State::Online);
}

TEST_F(RealtimeClientTest, Disconnect_ClosesNormallyWithTheReason)
{
    ChatUser &ann = SignIn(u"ann"_qs);

    ann.client.Disconnect();

    // Checked without waiting: the client counts as offline as soon as Disconnect returns, while
    // the close frame reaches the peer later.
    EXPECT_EQ(ann.client.State(), State::Offline);
    EXPECT_FALSE(ann.client.IsOpen());
    ASSERT_TRUE(WaitUntil([&] { return peer->Closes().size() == 1; }));
    // 1000 is the WebSocket close code for a normal end.
    EXPECT_EQ(peer->Closes().first().Code, 1000);
    EXPECT_EQ(peer->Closes().first().Reason, CloseReason);
    ann.client.Disconnect(); // a second close, without a socket, is harmless
}

TEST_F(RealtimeClientTest, DisconnectAsync_ServerThatTakesNothingMore_GivesUpAfterTheBound)
{
    // Declared before the user, so the client is gone before the server it is connected to.
    testing_peers::WebSocketWirePeer server;
    UseDeployment(u"[Realtime]\nFirstHost = "_qs + server.Url().toString() + u"\n"_qs);
    ChatUser ann(u"ann"_qs);
    ASSERT_EQ(ann.Connect(), ConnectedText);
    // Only after the connect, because the handshake still needs a server that reads and answers.
    server.Hold();
    // Far more than the system takes in while nobody reads: the rest, and the close frame behind
    // it, stay in the socket's buffer.
    ann.client.Send(realtime::StateReportMessage(QString(8 << 20, u'x'), ann.name));

    // A QPointer turns null when its object is deleted, so the check at the end can tell whether
    // the connection outlived the wait without touching freed memory.
    const QPointer<realtime::RealtimeConnection> held =
        ann.client.findChild<realtime::RealtimeConnection *>();
    ASSERT_FALSE(held.isNull());
    QElapsedTimer clock;
    clock.start();
    const auto closing = testing_support::Start(ann.client.DisconnectAsync(300));

    ASSERT_TRUE(WaitUntil([&] { return closing.Done(); }));
    // The bound is 300 ms. 250 leaves room for a timer that fires slightly early and still shows
    // that the client did wait.
    EXPECT_GE(clock.elapsed(), 250);
    // The bound ended the wait, not the connection: that one still waits out its own grace time
    // (3 s) for the close to go out.
    EXPECT_FALSE(held.isNull());
    EXPECT_EQ(ann.client.State(), State::Offline);
}

TEST_F(RealtimeClientTest, Instance_IsOneClientForTheProcess)
{
    // The tests above each make clients of their own, so none of their state ends up in this
    // shared one.
    EXPECT_EQ(RealtimeClient::Instance(), RealtimeClient::Instance());
    EXPECT_NE(RealtimeClient::Instance(), nullptr);
}

} // namespace
