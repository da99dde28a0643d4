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
#include "services/realtime_messages.h"
#include "services/services_texts.h"
#include "support/files.h"
#include "support/platform_tasks.h"
#include "support/ports.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace ServicesTexts;
using testing_peers::ChatPeer;
using testing_support::ClosedPort;
using testing_support::WaitUntil;
using State = RealtimeClient::ConnectionState;

ChatPeer::Protocol PeerProtocol()
{
    return { TextKey,         FromKey,          ToKey,       SenderKey, UsersKey,
             UserListCommand, ServerNoticeText, PresenceText };
}

// The seven chat controls of the home page, as real widgets in one shown panel.
struct ChatPanel
{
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
        return { userList, conversation, partner, indicator, title, entry, send };
    }

    QList<ChatBubble *> Bubbles() const { return conversation->findChildren<ChatBubble *>(); }

    QLabel *UserLabel(RealtimeClient &client, const QString &name) const
    {
        for (QLabel *label : client.UserLabels()) {
            if (label->text().startsWith(name)) {
                return label;
            }
        }
        return nullptr;
    }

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
    explicit ChatUser(QString name)
        : name(std::move(name))
    {
        client.SetControls(panel.Controls());
    }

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
        client.Send(realtime::PresenceMessage(name));
        client.StartReceiving();
    }

    void Tap(const QString &user)
    {
        QLabel *label = panel.UserLabel(client, user);
        ASSERT_NE(label, nullptr) << user.toStdString();
        QTest::mouseClick(label, Qt::LeftButton);
    }

    void SendTo(const QString &to, const QString &text)
    {
        client.Send(realtime::ConversationMessage(text, name, to));
    }

    QString name;
    ChatPanel panel;
    RealtimeClient client;
};

QStringList BubbleTexts(const ChatPanel &panel)
{
    QStringList texts;
    for (ChatBubble *bubble : panel.Bubbles()) {
        texts.append((bubble->IsOwn() ? u"me: "_qs : u"them: "_qs) + bubble->Text());
    }
    return texts;
}

class RealtimeClientTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        previousDeployment = platform::Deployment::Instance();
        brenlow::BackOfficeConfig::Shared().UseSecondSocketHost = false;
        peer = std::make_unique<ChatPeer>(PeerProtocol());
        UseDeployment(u"[Realtime]\nFirstHost = "_qs + peer->Url().toString()
                      + u"\nSecondHost = ws://127.0.0.1:"_qs + QString::number(ClosedPort())
                      + u"/chat\nConnectTimeoutMs = 5000\n"_qs);
    }

    void TearDown() override
    {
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
        users.push_back(std::make_unique<ChatUser>(name));
        ChatUser &user = *users.back();
        EXPECT_EQ(user.Connect(), ConnectedText);
        user.Announce();
        EXPECT_TRUE(WaitUntil([&] { return peer->Users().contains(name); }));
        EXPECT_TRUE(WaitUntil([&] { return !user.client.UserLabels().isEmpty(); }));
        return user;
    }

    // Gives every user a list with `names` and waits until each has built it.
    void ListUsers(const QStringList &names)
    {
        peer->SendUserList(names, ChatPeer::UserListForm::Array);
        for (const auto &user : users) {
            ASSERT_TRUE(WaitUntil([&] {
                QStringList shown;
                for (QLabel *label : user->client.UserLabels()) {
                    shown.append(label->text());
                }
                return shown == names;
            }));
        }
    }

    QTemporaryDir folder;
    platform::Deployment previousDeployment;
    std::unique_ptr<ChatPeer> peer;
    std::vector<std::unique_ptr<ChatUser>> users;
};

// --- Message format -------------------------------------------------------------------------

struct FormatCase
{
    const char *name;
    QString built;
    QString expected;
};

class MessageFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(MessageFormatTest, KeysComeInTheServersOrder)
{
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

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
    EXPECT_EQ(realtime::ConversationKey(u"ann marie smith"_qs), u"ann_marie_smith"_qs);
}

// --- Connecting -----------------------------------------------------------------------------

TEST_F(RealtimeClientTest, Connect_ThenPresence_ReachesTheServerAsBuilt)
{
    ChatUser ann(u"ann smith"_qs);
    QSignalSpy states(&ann.client, &RealtimeClient::ConnectionStateChanged);

    ASSERT_EQ(ann.Connect(), ConnectedText);
    ann.Announce();

    ASSERT_TRUE(WaitUntil([&] { return !peer->Received().isEmpty(); }));
    EXPECT_EQ(peer->Received().first(), u"{\"message\":\"presence\",\"from\":\"ann smith\"}"_qs);
    EXPECT_EQ(ann.client.State(), State::Online);
    EXPECT_TRUE(ann.client.LastFailure().isEmpty());
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0).at(0).value<State>(), State::Connecting);
    EXPECT_EQ(states.at(1).at(0).value<State>(), State::Online);
}

class SocketHostTest : public RealtimeClientTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SocketHostTest, ConnectsToTheHostTheSharedConfigurationChooses)
{
    const QString live = peer->Url().toString();
    const QString dead = u"ws://127.0.0.1:"_qs + QString::number(ClosedPort()) + u"/chat"_qs;
    const bool second = GetParam();
    UseDeployment(u"[Realtime]\nFirstHost = "_qs + (second ? dead : live) + u"\nSecondHost = "_qs
                  + (second ? live : dead) + u"\n"_qs);
    brenlow::BackOfficeConfig::Shared().UseSecondSocketHost = second;

    ChatUser ann(u"ann"_qs);
    EXPECT_EQ(ann.Connect(), ConnectedText);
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
    UseDeployment(GetParam().ini.arg(ClosedPort()));
    ChatUser ann(u"ann"_qs);

    const QString result = ann.Connect();

    EXPECT_NE(result, ConnectedText);
    EXPECT_FALSE(result.isEmpty());
    EXPECT_EQ(ann.client.LastFailure(), result);
    EXPECT_EQ(ann.client.State(), State::Offline);
    EXPECT_FALSE(ann.client.IsOpen());
    // Sending and receiving on a client that never connected do nothing.
    ann.Announce();
    EXPECT_FALSE(ann.client.IsReceiving());
}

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

    EXPECT_EQ(ann.Connect(), ConnectedText);
    ann.client.StartReceiving();
    peer->SendConversation(u"bob"_qs, u"one"_qs);
    peer->SendConversation(u"bob"_qs, u"two"_qs);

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

TEST_P(UserListFormTest, BuildsOneLabelPerUserInOrder)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    const QStringList names { u"ann"_qs, u"bob smith"_qs, u"<b>čeněk</b>"_qs };

    peer->SendUserList(names, GetParam());

    ASSERT_TRUE(WaitUntil([&] { return ann.client.UserLabels().size() == 3; }));
    QStringList shown;
    for (QLabel *label : ann.client.UserLabels()) {
        shown.append(label->text());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_TRUE(ann.panel.userList->isAncestorOf(label));
    }
    EXPECT_EQ(shown, names);
    // The labels of the earlier list are gone, not stacked under the new ones.
    EXPECT_EQ(ann.panel.userList->findChildren<QLabel *>(UserLabelName).size(), 3);
}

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
    ann.Tap(u"bob"_qs);
    bob.Tap(u"carol"_qs);

    ann.SendTo(u"bob"_qs, u"hello bob"_qs);

    ASSERT_TRUE(WaitUntil([&] { return !bob.client.Conversation(u"ann"_qs).isEmpty(); }));
    EXPECT_EQ(BubbleTexts(ann.panel), QStringList { u"me: hello bob"_qs });
    EXPECT_TRUE(BubbleTexts(bob.panel).isEmpty()) << "carol's conversation is open";
    EXPECT_EQ(bob.panel.UserLabel(bob.client, u"ann"_qs)->text(), u"ann"_qs + UnreadMarker);
    EXPECT_EQ(peer->Received().last(),
              u"{\"message\":\"hello bob\",\"from\":\"ann\",\"dest\":\"bob\"}"_qs);

    bob.Tap(u"ann"_qs);
    EXPECT_EQ(BubbleTexts(bob.panel), QStringList { u"them: hello bob"_qs });
    bob.SendTo(u"ann"_qs, u"hi ann"_qs);

    ASSERT_TRUE(WaitUntil([&] { return ann.client.Conversation(u"bob"_qs).size() == 2; }));
    EXPECT_EQ(BubbleTexts(ann.panel), (QStringList { u"me: hello bob"_qs, u"them: hi ann"_qs }));
    EXPECT_EQ(ann.panel.UserLabel(ann.client, u"bob"_qs)->text(), u"bob"_qs)
        << "the open conversation's partner is not marked unread";
    EXPECT_EQ(BubbleTexts(bob.panel), (QStringList { u"them: hello bob"_qs, u"me: hi ann"_qs }));
}

TEST_F(RealtimeClientTest, OpeningAConversation_ClearsThePanelThenReplaysIt)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs, u"carol"_qs });
    peer->SendConversation(u"bob"_qs, u"b1"_qs);
    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));
    ann.SendTo(u"bob"_qs, u"a1"_qs);
    peer->SendConversation(u"carol"_qs, u"c1"_qs);
    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"carol"_qs).isEmpty(); }));
    EXPECT_TRUE(ann.panel.Bubbles().isEmpty()) << "no conversation was open";

    ann.Tap(u"carol"_qs);
    EXPECT_EQ(BubbleTexts(ann.panel), QStringList { u"them: c1"_qs });

    ann.Tap(u"bob"_qs);
    EXPECT_EQ(BubbleTexts(ann.panel), (QStringList { u"them: b1"_qs, u"me: a1"_qs }));
    EXPECT_EQ(ann.panel.partner->text(), u"bob"_qs);
    EXPECT_EQ(ann.panel.UserLabel(ann.client, u"bob"_qs)->text(), u"bob"_qs);
    EXPECT_TRUE(ann.panel.userList->isHidden());
    EXPECT_FALSE(ann.panel.conversation->isHidden());
    EXPECT_FALSE(ann.panel.entry->isHidden());
    EXPECT_FALSE(ann.panel.send->isHidden());
}

TEST_F(RealtimeClientTest, FirstMessageFromANewSender_IsDrawnWhenTheirConversationIsOpen)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"dave"_qs });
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
    ann.panel.indicator->setStyleSheet(u"color: black"_qs);
    QLabel *bobLabel = ann.panel.UserLabel(ann.client, u"bob"_qs);

    peer->SendConversation(u"bob"_qs, u"one"_qs);
    peer->SendConversation(u"bob"_qs, u"two"_qs);

    ASSERT_TRUE(WaitUntil([&] { return ann.client.Conversation(u"bob"_qs).size() == 2; }));
    EXPECT_EQ(bobLabel->text(), u"bob"_qs + UnreadMarker);
    using realtime::LabelBlinker;
    EXPECT_TRUE(LabelBlinker::IsBlinking(ann.panel.indicator, LabelBlinker::Mode::FontSize));
    ASSERT_TRUE(WaitUntil([&] {
        return !LabelBlinker::IsBlinking(bobLabel, LabelBlinker::Mode::TextColour)
            && !LabelBlinker::IsBlinking(ann.panel.indicator, LabelBlinker::Mode::FontSize)
            && !LabelBlinker::IsBlinking(ann.panel.title, LabelBlinker::Mode::TextColour);
    }));
    EXPECT_EQ(ann.panel.indicator->styleSheet(), u"color: black"_qs);
    EXPECT_TRUE(ann.panel.title->styleSheet().isEmpty());
    EXPECT_TRUE(bobLabel->styleSheet().isEmpty());
}

TEST_F(RealtimeClientTest, ConversationMessage_FlashesEveryOpenWindowAndRestoresIt)
{
    SignIn(u"ann"_qs);
    auto *page = new platform::Page;
    page->SetBackgroundColor(Qt::blue);
    application->OpenWindow(page);
    const double scale = platform::TimeScale();
    platform::SetTimeScale(1.0); // long enough steps to see the flash
    bool flashed = false;

    peer->SendConversation(u"bob"_qs, u"look"_qs);

    EXPECT_TRUE(WaitUntil([&] { return flashed = page->BackgroundColor().alpha() == 127; }));
    EXPECT_TRUE(WaitUntil([&] { return page->BackgroundColor() == QColor(Qt::blue); }));
    platform::SetTimeScale(scale);
    EXPECT_TRUE(flashed);
}

TEST_F(RealtimeClientTest, ControlsThatGoWhileBlinking_StopTheBlinkAndLoseNoMessage)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    peer->SendConversation(u"bob"_qs, u"one"_qs);
    ASSERT_TRUE(WaitUntil([&] { return ann.client.Conversation(u"bob"_qs).size() == 1; }));

    ann.panel.root.reset();
    peer->SendConversation(u"bob"_qs, u"two"_qs);

    ASSERT_TRUE(WaitUntil([&] { return ann.client.Conversation(u"bob"_qs).size() == 2; }));
    EXPECT_TRUE(ann.client.UserLabels().isEmpty());
    EXPECT_TRUE(ann.client.IsReceiving());
}

// --- Sending --------------------------------------------------------------------------------

TEST_F(RealtimeClientTest, SendWhileOffline_ShowsNotDeliveredAndSendsNothing)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    ann.Tap(u"bob"_qs);
    peer->DropAll();
    ASSERT_TRUE(WaitUntil([&] { return ann.client.State() == State::Offline; }));

    ann.SendTo(u"bob"_qs, u"lost"_qs);

    ASSERT_EQ(ann.panel.Bubbles().size(), 1);
    ChatBubble *bubble = ann.panel.Bubbles().first();
    EXPECT_FALSE(bubble->IsDelivered());
    EXPECT_FALSE(bubble->findChild<QLabel *>(NotDeliveredLabelName)->isHidden());
    ASSERT_EQ(ann.client.Conversation(u"bob"_qs).size(), 1);
    EXPECT_FALSE(ann.client.Conversation(u"bob"_qs).first().Delivered);

    // Back online, a new message goes out and the lost one does not.
    peer->Restart();
    ASSERT_EQ(ann.Connect(), ConnectedText);
    ann.SendTo(u"bob"_qs, u"found"_qs);
    ASSERT_TRUE(WaitUntil([&] { return peer->Received().last().contains(u"found"_qs); }));
    for (const QString &received : peer->Received()) {
        EXPECT_FALSE(received.contains(u"lost"_qs));
    }
    EXPECT_TRUE(ann.panel.Bubbles().last()->IsDelivered());
    // Replaying keeps telling them apart.
    ann.Tap(u"bob"_qs);
    ASSERT_EQ(ann.panel.Bubbles().size(), 2);
    EXPECT_FALSE(ann.panel.Bubbles().first()->IsDelivered());
    EXPECT_TRUE(ann.panel.Bubbles().last()->IsDelivered());
}

class EmptyMessageTest : public RealtimeClientTest, public ::testing::WithParamInterface<QString>
{
};

TEST_P(EmptyMessageTest, IsNotSentNorDrawn)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    ListUsers({ u"bob"_qs });
    ann.Tap(u"bob"_qs);
    const qsizetype before = peer->Received().size();

    ann.SendTo(u"bob"_qs, GetParam());
    ann.SendTo(u"bob"_qs, u"real"_qs);

    ASSERT_TRUE(WaitUntil([&] { return peer->Received().size() > before; }));
    EXPECT_TRUE(WaitUntil([&] { return peer->Received().last().contains(u"real"_qs); }));
    EXPECT_EQ(peer->Received().size(), before + 1);
    EXPECT_EQ(BubbleTexts(ann.panel), QStringList { u"me: real"_qs });
}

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
    const QStringList labelsBefore = [&] {
        QStringList texts;
        for (QLabel *label : ann.client.UserLabels()) {
            texts.append(label->text());
        }
        return texts;
    }();

    peer->SendRaw(GetParam().text);
    peer->SendConversation(u"bob"_qs, u"after"_qs);

    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));
    EXPECT_EQ(ann.client.Conversation(u"bob"_qs).first().Text, u"after"_qs);
    EXPECT_TRUE(ann.client.IsReceiving());
    EXPECT_EQ(ann.client.UserLabels().size(), labelsBefore.size());
}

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
    const QString text = QString(20000, u'x') + u"č end"_qs;
    const QString message = u"[{\"message\":\""_qs + text + u"\",\r\n\r\n\"sender\":\"bob\"}]"_qs;

    peer->SendRaw(message, 8192);

    ASSERT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));
    EXPECT_EQ(ann.client.Conversation(u"bob"_qs).first().Text, text);
}

// --- Connection lifecycle -------------------------------------------------------------------

TEST_F(RealtimeClientTest, ServerGoingAway_GoesOfflineAndReconnectWorks)
{
    ChatUser &ann = SignIn(u"ann"_qs);
    QSignalSpy states(&ann.client, &RealtimeClient::ConnectionStateChanged);

    peer->DropAll();

    ASSERT_TRUE(WaitUntil([&] { return ann.client.State() == State::Offline; }));
    EXPECT_FALSE(ann.client.IsOpen());
    EXPECT_TRUE(WaitUntil([&] { return !ann.client.IsReceiving(); }));
    EXPECT_FALSE(ann.client.LastFailure().isEmpty());
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last().at(0).value<State>(), State::Offline);
    EXPECT_NE(ann.Connect(), ConnectedText) << "the server is still away";

    peer->Restart();
    ASSERT_EQ(ann.Connect(), ConnectedText);
    ann.Announce();
    ASSERT_TRUE(WaitUntil([&] { return peer->Users() == QStringList { u"ann"_qs }; }));
    peer->SendConversation(u"bob"_qs, u"welcome back"_qs);

    EXPECT_TRUE(WaitUntil([&] { return !ann.client.Conversation(u"bob"_qs).isEmpty(); }));
    EXPECT_EQ(ann.client.State(), State::Online);
}

TEST_F(RealtimeClientTest, Disconnect_ClosesNormallyWithTheReason)
{
    ChatUser &ann = SignIn(u"ann"_qs);

    ann.client.Disconnect();

    EXPECT_EQ(ann.client.State(), State::Offline);
    EXPECT_FALSE(ann.client.IsOpen());
    ASSERT_TRUE(WaitUntil([&] { return peer->Closes().size() == 1; }));
    EXPECT_EQ(peer->Closes().first().Code, 1000);
    EXPECT_EQ(peer->Closes().first().Reason, CloseReason);
    ann.client.Disconnect(); // a second close, without a socket, is harmless
}

TEST_F(RealtimeClientTest, DisconnectAsync_ServerThatTakesNothingMore_GivesUpAfterTheBound)
{
    testing_peers::WebSocketWirePeer server;
    UseDeployment(u"[Realtime]\nFirstHost = "_qs + server.Url().toString() + u"\n"_qs);
    ChatUser ann(u"ann"_qs);
    ASSERT_EQ(ann.Connect(), ConnectedText);
    server.Hold();
    // Far more than the system takes in while nobody reads: the rest, and the close frame behind
    // it, stay in the socket's buffer.
    ann.client.Send(realtime::StateReportMessage(QString(8 << 20, u'x'), ann.name));

    QElapsedTimer clock;
    clock.start();
    const auto closing = testing_support::Start(ann.client.DisconnectAsync(300));

    // Well before the connection's own grace time (3 s) would end the wait.
    ASSERT_TRUE(WaitUntil([&] { return closing.Done(); }, 2000));
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(ann.client.State(), State::Offline);
}

TEST_F(RealtimeClientTest, Instance_IsOneClientForTheProcess)
{
    EXPECT_EQ(RealtimeClient::Instance(), RealtimeClient::Instance());
    EXPECT_NE(RealtimeClient::Instance(), nullptr);
}

} // namespace
