#include "brenlow/back_office_call.h"
#include "brenlow/result_table.h"
#include "peers/demo_service_replies.h"
#include "peers/soap_peer.h"
#include "platform/deployment.h"
#include "platform/entry.h"
#include "services/external_soap_client.h"
#include "services/service_error.h"
#include "services/services_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/files.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QLocale>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using testing_peers::SoapPeer;
namespace S = ServicesTexts;

// The peer chooses its reply and counts its calls by these actions, so they must equal the ones
// the client sends.
const QByteArray ActionA = "urn:backdesk:positions/OpenSession";
const QByteArray ActionB = "urn:backdesk:positions/ListPositions";

// A reply B whose list holds `items` (each a <Position> element).
QByteArray ReplyB(const QByteArray &items, const QByteArray &lead = "<?xml version=\"1.0\"?>")
{
    // `lead` is everything before the root element, so a test can vary the declaration without
    // touching the rest. The list has to be the second child of Result, since the client goes by
    // place.
    return lead
        + "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R><Result>"
          "<Count>1</Count><List>"
        + items + "</List></Result></R></s:Body></s:Envelope>";
}

QByteArray Item(const QByteArray &first, const QByteArray &second, const QByteArray &label)
{
    // The two numbers and the label are the fourth, fifth and sixth child. The three before them
    // are filler, but they are needed: an item with fewer than six children is refused.
    return "<P><A>0</A><B/><C/><X>" + first + "</X><Y>" + second + "</Y><L>" + label + "</L></P>";
}

// The record form, as the client sees it: its position entry and its catalogue items.
class FormStandIn : public QWidget
{
public:
    FormStandIn()
    {
        auto *layout = new QVBoxLayout(this);
        Position = new platform::Entry(this);
        // The client is handed the form and not this entry, so the object name is what lets the
        // entry be found.
        Position->setObjectName(S::PositionEntryName);
        layout->addWidget(Position);
    }
    platform::Entry *Position = nullptr;
};

class ExternalSoapClientTest : public testing_support::BackOfficeEngineTest
{
protected:
    void SetUp() override
    {
        BackOfficeEngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Kept so that TearDown can put it back, and read before UseDeployment replaces it.
        previous = platform::Deployment::Instance();
        UseDeployment(peer.Url().toString(), 2000);
        UserContext::Instance().UserTable =
            brenlow::ResultTable::FromText({ SessionTexts::UserCodeColumn }, { { u"U0001"_s } });
        // A fixed clock makes the time value in the envelopes known beforehand; with the real one
        // it would change with the hour.
        client.UtcClock = [] {
            return QDateTime(QDate(2026, 3, 14), QTime(13, 5), Qt::UTC);
        };
        catalogue = brenlow::Run(u"catalog_items"_s);
        // The list comes from a callback that reads `catalogue` whenever it is called. It captures
        // this fixture, so the fixture must outlive the client's use of it.
        client.Form = SoapClientForm {
            &form,
            [this] {
                QList<RankedCatalogItem> items;
                for (int row = 0; row < catalogue.RowCount(); ++row) {
                    items.append({ catalogue.Text(row, 0), catalogue.Text(row, 1) });
                }
                return items;
            }
        };
        // The replies of a normal load. A test that needs others calls Answer again for the same
        // action.
        peer.Answer(ActionA, demo_replies::SoapReplyA);
        peer.Answer(ActionB, demo_replies::SoapReplyB);
    }

    void TearDown() override
    {
        // After a skip, `previous` was never filled, and putting it back would install an empty
        // deployment.
        if (!IsSkipped()) {
            platform::Deployment::SetInstance(previous);
            UserContext::Instance().UserTable = {};
            // The default locale belongs to the whole process, so a test that sets a comma locale
            // would otherwise change the tests after it.
            QLocale::setDefault(QLocale::c());
        }
        BackOfficeEngineTest::TearDown();
    }

    void UseDeployment(const QString &address, int timeoutMs)
    {
        // The member function hides the support function of the same name, so the call has to be
        // qualified.
        testing_support::UseDeployment(Folder().path(),
                                       (u"[Soap]\nAddress = "_s + address
                                        + u"\nRequestAddend = 123456789\nTimeoutMs = "_s
                                        + QString::number(timeoutMs) + u"\n"_s)
                                           .toUtf8());
    }

    // The texts of the ranked items, or the failure's text as the only element.
    QStringList Load(const QString &entered)
    {
        form.Position->setText(entered);
        auto run = testing_support::Start(client.LoadItemsAsync());
        // The wait of 10 s is longer than two requests at 2 s each, so a client that times out is
        // seen as a failure and not as a load that is not done.
        EXPECT_TRUE(testing_support::WaitUntil([&] { return run.Done(); }, 10000));
        if (!run.Done()) {
            return { u"(not done)"_s };
        }
        // The prefix puts failures into the same list type as results. An empty list is a third
        // outcome: the client ended without items and without an error.
        if (run.Error()) {
            return { u"failed: "_s + run.ErrorText() };
        }
        QStringList texts;
        for (const RankedCatalogItem &item : run.Value()) {
            texts.append(item.Text);
        }
        return texts;
    }

    platform::Deployment previous;
    SoapPeer peer;
    FormStandIn form;
    brenlow::ResultTable catalogue;
    // Declared last and so destroyed first, while the form and the catalogue that it refers to
    // still exist.
    ExternalSoapClient client;
};

const QStringList DemoRanking { u"COFFEE MAKER CHROME 110"_s, u"OFFICE CHAIR BLACK 110"_s,
                                u"TOASTER BLACK 105"_s,       u"ELECTRIC KETTLE WHITE 102"_s,
                                u"DESK LAMP OAK 103"_s,       u"BLENDER RED 101"_s };

TEST_P(ExternalSoapClientTest, DemoPositions_RankTheDemoUsersItemsNearestFirst)
{
    EXPECT_EQ(Load(u"51.5, -0.12"_s), DemoRanking);
    // One load sends each request exactly once.
    EXPECT_EQ(peer.CallCount(ActionA), 1);
    EXPECT_EQ(peer.CallCount(ActionB), 1);
}

TEST_P(ExternalSoapClientTest, CommaDecimalLocale_ReadsAndRanksTheSame)
{
    // German writes decimals with a comma, while the entry uses the comma between its two numbers
    // and a point within them. Parsing by the default locale would misread "51.5,-0.12".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Load(u"51.5,-0.12"_s), DemoRanking);
}

TEST_P(ExternalSoapClientTest, Envelopes_CarryTheNumbersAndTheEscapedSession)
{
    ASSERT_EQ(Load(u"51.5,-0.12"_s), DemoRanking);
    ASSERT_EQ(peer.Calls().size(), 2);
    // 13 h on the 14th: 13 × 14 + 123456789.
    EXPECT_EQ(client.TimeValue, 123456971);
    // The session text is kept with its plain "&", and the second envelope below must carry it as
    // "&amp;" or it would not be valid XML.
    EXPECT_EQ(client.FirstReplyText, u"S-4711&7"_s);
    const SoapPeer::Call &a = peer.Calls()[0];
    const SoapPeer::Call &b = peer.Calls()[1];
    EXPECT_EQ(a.Action, ActionA);
    EXPECT_EQ(b.Action, ActionB);
    EXPECT_EQ(a.ContentType, "text/xml; charset=utf-8");
    EXPECT_EQ(QString::fromUtf8(a.Envelope),
              S::EnvelopeA1 + u"123456971"_s + S::EnvelopeMid + u"123456789"_s + S::EnvelopeA3);
    EXPECT_EQ(QString::fromUtf8(b.Envelope),
              S::EnvelopeB1 + u"0"_s + S::EnvelopeB2 + u"123456971"_s + S::EnvelopeMid
                  + u"123456789"_s + S::EnvelopeB3 + u"S-4711&amp;7"_s + S::EnvelopeB4);
}

TEST(ExternalSoapTimeValue, FollowsTheUtcHourAndDay)
{
    const QDateTime late(QDate(2026, 1, 31), QTime(23, 59, 59), Qt::UTC);
    // 23 × 31 + 5 is 718. In the zone one hour east the clock already shows 0 h on the 1st; taking
    // hour and day from there without converting would give 5.
    EXPECT_EQ(ExternalSoapClient::ComputeTimeValue(late, 5), 23 * 31 + 5);
    // The same moment in another zone gives the same value.
    EXPECT_EQ(ExternalSoapClient::ComputeTimeValue(late.toTimeZone(QTimeZone(3600)), 5),
              23 * 31 + 5);
    // One second later it is midnight on 1 February in UTC, so hour and day change together.
    EXPECT_EQ(ExternalSoapClient::ComputeTimeValue(late.addSecs(1), 5), 0 * 1 + 5);
}

TEST_P(ExternalSoapClientTest, SecondReplyPath_DoesNotDependOnALeadingDeclaration)
{
    const QByteArray items = Item("51.6", "-0.12", "PREMIUM X");
    // The leads are nothing, a declaration, and a declaration with a comment. If either were
    // counted as a node on the way to the list, the path to the items would shift.
    for (const QByteArray &lead :
         { QByteArray(), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
           QByteArray("<?xml version=\"1.0\"?><!-- list -->") }) {
        peer.Answer(ActionB, ReplyB(items, lead));
        // value(0) gives an empty text for an empty list, so a load without results fails the
        // comparison instead of ending the run.
        EXPECT_EQ(Load(u"51.5,-0.12"_s).value(0), u"COFFEE MAKER CHROME 110"_s)
            << lead.toStdString();
    }
}

TEST_P(ExternalSoapClientTest, FailuresAreNeverData)
{
    struct Case
    {
        const char *Name;
        QByteArray ReplyA;
        int StatusA;
        QByteArray ReplyB;
        QString Failure;
    };
    // The cases follow the order of the work: first reply refused, then the shape of the second,
    // then the items in it. A fault counts as a failure even with status 200. "2,5" is refused as
    // a number, and items and entries are counted from 1 in the messages.
    for (const Case &c :
         { Case { "fault_500",
                  SoapPeer::FaultEnvelope("session limit reached"),
                  500,
                  {},
                  u"status 500 Internal Server Error: session limit reached"_s },
           Case { "fault_200",
                  SoapPeer::FaultEnvelope("bad addend"),
                  200,
                  {},
                  u"fault: bad addend"_s },
           Case { "status_without_fault", "busy", 503, {}, u"status 503"_s },
           Case { "first_reply_not_xml", "<a>", 200, {}, u"session reply cannot be read"_s },
           Case { "second_reply_too_short", demo_replies::SoapReplyA, 200, "<E><B><R></R></B></E>",
                  u"E/B/R has no child element"_s },
           Case { "no_list", demo_replies::SoapReplyA, 200,
                  "<E><B><R><Result><Count/></Result></R></B></E>",
                  u"Result has no second child element"_s },
           Case { "missing_children", demo_replies::SoapReplyA, 200,
                  ReplyB("<P><A/><B/><C/><X>1</X></P>"), u"item 1 has fewer than six children"_s },
           Case { "not_a_number", demo_replies::SoapReplyA, 200,
                  ReplyB(Item("1.5", "2,5", "PREMIUM X")), u"\"2,5\") are not two numbers"_s },
           Case { "text_in_list", demo_replies::SoapReplyA, 200,
                  ReplyB("loose text" + Item("1", "2", "PREMIUM X")),
                  u"entry 1 of the list is not an element"_s } }) {
        // Both replies are set in every round, so none is left over from the case before.
        peer.Answer(ActionA, c.ReplyA, c.StatusA);
        peer.Answer(ActionB, c.ReplyB);
        // Without this, a session text from an earlier round could hide that the new reply was
        // refused.
        client.FirstReplyText.clear();
        const QStringList outcome = Load(u"51.5,-0.12"_s);
        // A failure is a single text, whereas a usable ranking from a bad reply would show up as a
        // different size or without the expected words.
        ASSERT_EQ(outcome.size(), 1) << c.Name;
        EXPECT_TRUE(outcome[0].contains(c.Failure)) << c.Name << ": " << outcome[0].toStdString();
    }
}

TEST_P(ExternalSoapClientTest, NoAnswer_FailsAfterTheTimeout)
{
    // A short limit keeps the test quick and far below the 10 s of Load. It is set after the
    // client was built, so the client must read it when it loads.
    UseDeployment(peer.Url().toString(), 300);
    peer.NeverAnswer(ActionA);
    const QStringList outcome = Load(u"51.5,-0.12"_s);
    ASSERT_EQ(outcome.size(), 1);
    EXPECT_TRUE(outcome[0].contains(u"did not answer within"_s)) << outcome[0].toStdString();
}

TEST_P(ExternalSoapClientTest, BadInput_FailsOrEndsBeforeAnyRequest)
{
    // An empty entry is no error: the load ends with no items. A text without the separating comma
    // is a failure that quotes what was entered.
    EXPECT_TRUE(Load(QString()).isEmpty());
    const QStringList bad = Load(u"51.5 -0.12"_s);
    ASSERT_EQ(bad.size(), 1);
    EXPECT_TRUE(bad[0].contains(u"Sec15Entry2"_s) && bad[0].contains(u"51.5 -0.12"_s))
        << bad[0].toStdString();
    // One element means a failure, for an empty result has none and the demo ranking has six.
    EXPECT_EQ(Load(u"51,5;0"_s).size(), 1);

    testing_support::UseDeployment(Folder().path(), "[Soap]\nAddress =\n");
    const QStringList unset = Load(u"51.5,-0.12"_s);
    ASSERT_EQ(unset.size(), 1);
    EXPECT_TRUE(unset[0].contains(u"Soap/Address"_s)) << unset[0].toStdString();

    // Without a form there is nothing to read, and the load ends as quietly as for an empty entry.
    client.Form.reset();
    EXPECT_TRUE(Load(u"51.5,-0.12"_s).isEmpty());
    // Looks back over the whole test: none of the loads above may have sent a request.
    EXPECT_TRUE(peer.Calls().isEmpty());
}

BACKOFFICE_ENGINE_TEST_SUITE(ExternalSoapClientTest);

// --- Ranking, without the network -------------------------------------------------------------

ExternalSoapClient::Position At(double first, double second, int places, const QString &label)
{
    // Holds each number both as text with `places` decimals and as a value: At(10, 0.5, 1, …)
    // carries "10.0" and "0.5". The ranked distance shows the same number of decimals.
    return { QString::number(first, 'f', places),
             QString::number(second, 'f', places),
             first,
             second,
             places,
             label };
}

struct RankCase
{
    const char *Name;
    QList<QStringList> Rows; // flag, variant, item
    QList<ExternalSoapClient::Position> Positions;
    QStringList Distances; // in the ranked order, with the row's item
};

class ExternalSoapRankTest : public ::testing::TestWithParam<std::tuple<RankCase, bool>>
{
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ExternalSoapRankTest, SortsByDistanceAsNumbers)
{
    const auto &[c, commaLocale] = GetParam();
    if (commaLocale) {
        // French would print 9.2 as "9,2". The expected texts have a point in both runs, so
        // neither reading nor printing may follow the default locale.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    const auto rows = brenlow::ResultTable::FromText(
        { S::SoapFlagColumn, S::SoapVariantColumn, S::SoapItemNameColumn }, c.Rows);
    // With both default decimals as the starting point, the distance is the sum of the two numbers
    // without their signs: -1.5 and -2.25 give 3.75.
    const auto ranked =
        ExternalSoapClient::RankRows(rows, c.Positions, brenlow::Decimal(), brenlow::Decimal(), 1);
    QStringList distances;
    for (int row = 0; row < ranked.RowCount(); ++row) {
        distances.append(ranked.Text(row, S::SoapItemNameColumn) + u'='
                         + ranked.Text(row, S::DistanceColumn));
    }
    EXPECT_EQ(distances, c.Distances);
}

// Each case runs with and without the comma locale. As texts "10.5" would come before "9.2"; as
// numbers 9.2 is first. A label "A" without a blank is passed over, so "A far" gives 3 + 3 = 6.0.
// The first match counts even if a later one is nearer: 4.00, not 2.00. In binary floating point
// 0.1 + 0.2 is slightly more than 0.3 and would put b first; as decimals they are equal and keep
// the table's order.
INSTANTIATE_TEST_SUITE_P(
    Rankings, ExternalSoapRankTest,
    ::testing::Combine(
        ::testing::Values(RankCase { "numbers_not_texts",
                                     { { u"Y"_s, u"A"_s, u"a"_s }, { u"Y"_s, u"B"_s, u"b"_s } },
                                     { At(10, 0.5, 1, u"A 1"_s), At(9, 0.2, 1, u"B 1"_s) },
                                     { u"b=9.2"_s, u"a=10.5"_s } },
                          RankCase { "flag_off_and_missing_last_in_table_order",
                                     { { u"N"_s, u"A"_s, u"off"_s },
                                       { u"Y"_s, u"Z"_s, u"none"_s },
                                       { u"Y"_s, u"A"_s, u"a"_s },
                                       { u"Y"_s, u"B"_s, u"b"_s } },
                                     { At(1, 1, 1, u"A x"_s), At(1, 1, 1, u"B y"_s) },
                                     { u"a=2.0"_s, u"b=2.0"_s, u"off=n/a"_s, u"none=n/a"_s } },
                          RankCase { "identifier_without_blank_never_matches",
                                     { { u"Y"_s, u"A"_s, u"a"_s } },
                                     { At(1, 1, 1, u"A"_s), At(3, 3, 1, u"A far"_s) },
                                     { u"a=6.0"_s } },
                          RankCase { "first_item_of_an_identifier",
                                     { { u"Y"_s, u"A"_s, u"a"_s } },
                                     { At(2, 2, 2, u"A one"_s), At(1, 1, 2, u"A two"_s) },
                                     { u"a=4.00"_s } },
                          RankCase { "equal_sums_keep_table_order",
                                     { { u"Y"_s, u"A"_s, u"a"_s }, { u"Y"_s, u"B"_s, u"b"_s } },
                                     { At(0.1, 0.2, 1, u"A 1"_s), At(0.3, 0, 1, u"B 1"_s) },
                                     { u"a=0.3"_s, u"b=0.3"_s } },
                          RankCase { "negative_values",
                                     { { u"Y"_s, u"A"_s, u"a"_s } },
                                     { At(-1.5, -2.25, 2, u"A s"_s) },
                                     { u"a=3.75"_s } }),
        ::testing::Bool()),
    [](const auto &info) {
        // The suffix keeps the two runs of a case apart, as googletest needs unique names.
        return std::string(std::get<0>(info.param).Name)
            + (std::get<1>(info.param) ? "_comma_locale" : "");
    });

TEST(ExternalSoapItems, RowsWithoutACatalogueItemAreLeftOut)
{
    const auto ranked = brenlow::ResultTable::FromText(
        { S::SoapItemNameColumn }, { { u"B"_s }, { u"GONE"_s }, { u"A"_s }, { u"B"_s } });
    const QList<RankedCatalogItem> items { { u"A"_s, u"1"_s },
                                           { u"B"_s, u"2"_s },
                                           { u"B"_s, u"3"_s } };
    const QList<RankedCatalogItem> expected { { u"B"_s, u"2"_s },
                                              { u"A"_s, u"1"_s },
                                              { u"B"_s, u"2"_s } };
    // The order comes from the ranked rows, not from the catalogue. "GONE" has no item and drops
    // out, "B" appears twice because it is ranked twice, and each time the first item of that name
    // is taken, so "3" is not used.
    EXPECT_EQ(ExternalSoapClient::ItemsInOrder(ranked, items), expected);
    // The last argument is the row counted from 0: row 2 holds "A", the name of items[0], and row
    // 0 holds "B".
    EXPECT_TRUE(ExternalSoapClient::IsMatchingItem(items[0], ranked, 2));
    EXPECT_FALSE(ExternalSoapClient::IsMatchingItem(items[0], ranked, 0));
}

} // namespace
