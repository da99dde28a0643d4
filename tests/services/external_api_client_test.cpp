/*
 * Checks the client of a text-completion web API against a local HTTP peer that serves prepared
 * replies. The fixture writes the peer's address and a timeout into the deployment settings, and
 * the one shared client reads them when it is asked. Query runs a request to its end and turns it
 * into an Outcome, in which a test finds either the returned text or the failure's text. A table
 * of replies covers the choice of a candidate; single tests cover encoding, timeout, a missing
 * base address and a refused connection.
 */
#include "peers/http_peer.h"
#include "platform/deployment.h"
#include "services/external_api_client.h"
#include "services/service_error.h"
#include "support/files.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using testing_peers::HttpPeer;

const QString Path = u"/complete"_s;
// U+FFFD, Unicode's replacement character. The argument's text before it is the known part, with
// which a candidate has to begin.
const QChar Unreadable(0xFFFD);

// What a query of the web API came to: the text it returned, or the failure's text.
struct Outcome
{
    // No value means that the query failed, which differs from a successful query that returned an
    // empty text.
    std::optional<QString> Text;
    QString Failure;
};

Outcome Query(const QString &text)
{
    auto run = testing_support::Start(ExternalApiClient::Instance().QueryAsync(text));
    // The 10 s lie well above the 300 and 2000 ms that the tests set, so the client's own timeout
    // comes first and its message can be checked.
    EXPECT_TRUE(testing_support::WaitUntil([&] { return run.Done(); }, 10000));
    if (!run.Done() || run.Error()) {
        return { std::nullopt, run.ErrorText() };
    }
    return { run.Value(), {} };
}

class ExternalApiClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The deployment is shared by the whole process. It is kept before UseBase replaces it, so
        // that TearDown can put it back for later tests.
        previous = platform::Deployment::Instance();
        UseBase(peer.Url(Path).toString() + u"?text="_s, 2000);
    }

    void TearDown() override { platform::Deployment::SetInstance(previous); }

    // The client appends the encoded argument to the base, which therefore ends in "?text=". A
    // second call in the same test takes effect with the next query, as the timeout test needs.
    void UseBase(const QString &base, int timeoutMs)
    {
        testing_support::UseDeployment(folder.path(),
                                       (u"[WebApi]\nBase = "_s + base + u"\nTimeoutMs = "_s
                                        + QString::number(timeoutMs) + u"\n"_s)
                                           .toUtf8());
    }

    QTemporaryDir folder;
    platform::Deployment previous;
    // googletest builds a new fixture for each test, so the request counts start from zero.
    HttpPeer peer;
};

// One reply of the peer and what the client makes of it for one argument.
struct ReplyCase
{
    const char *Name;
    QByteArray Body;
    int Status;
    QString Argument;
    // The returned text; empty when the query fails.
    std::optional<QString> Expected;
    // A part of the failure's text.
    QString Failure;
};

class ExternalApiReplyTest : public ExternalApiClientTest,
                             public ::testing::WithParamInterface<ReplyCase>
{
};

TEST_P(ExternalApiReplyTest, ReturnsTheFirstFittingCandidateOrFails)
{
    const ReplyCase &c = GetParam();
    peer.Serve(Path, c.Body, c.Status, "application/json");
    const Outcome outcome = Query(c.Argument);
    EXPECT_EQ(outcome.Text, c.Expected);
    if (!c.Expected) {
        EXPECT_TRUE(outcome.Failure.contains(c.Failure)) << outcome.Failure.toStdString();
    }
    // One request per query holds for the failing cases as well: a status of 500 or 404 is not
    // tried again.
    EXPECT_EQ(peer.RequestCount(Path), 1);
}

// The known part is "BERG". The N after the unreadable character is not compared, which is why the
// candidate "BERG" is accepted below. This must stand after Unreadable, since globals in one file
// are built in order.
const QString Damaged = u"BERG"_s + Unreadable + u"N"_s;

// When nothing fits, the argument comes back unchanged and the query still counts as a success.
// "BERN" does not begin with "BERG", and "ABERGEN" holds it but not at the start. The first fit in
// the reply's order wins: "BORG" is passed over, "BERGEN" is taken and "BERGMAN" is not reached.
// An unreadable character at the front leaves an empty known part, which "OSLO" fits. Entries
// without a usable list of alternatives are skipped, while a reply without the array "results" is
// a failure.
INSTANTIATE_TEST_SUITE_P(
    Replies, ExternalApiReplyTest,
    ::testing::Values(
        ReplyCase { "no_candidates",
                    R"({"results":[{"alternatives":[]},{"other":1},{"alternatives":"x"}]})",
                    200,
                    Damaged,
                    Damaged,
                    {} },
        ReplyCase { "none_fits",
                    R"({"results":[{"alternatives":[{"value":"BERN"},{"value":"ABERGEN"}]}]})",
                    200,
                    Damaged,
                    Damaged,
                    {} },
        ReplyCase { "first_of_two_fitting_entries",
                    R"({"results":[{"alternatives":[{"value":"BORG"},{"value":"BERGEN"}]},
                                   {"alternatives":[{"value":"BERGMAN"}]}]})",
                    200,
                    Damaged,
                    u"BERGEN"_s,
                    {} },
        ReplyCase { "empty_known_part_takes_first_candidate",
                    R"({"results":[{"alternatives":[]},{"alternatives":[{"value":"OSLO"}]}]})",
                    200,
                    Unreadable + u"SLO"_s,
                    u"OSLO"_s,
                    {} },
        ReplyCase { "candidate_equal_to_known_part",
                    R"({"results":[{"alternatives":[{"value":"BERG"}]}]})",
                    200,
                    Damaged,
                    u"BERG"_s,
                    {} },
        ReplyCase { "without_unreadable_the_whole_text_is_known",
                    R"({"results":[{"alternatives":[{"value":"BER"},{"value":"BERGEN X"}]}]})",
                    200,
                    u"BERGEN"_s,
                    u"BERGEN X"_s,
                    {} },
        ReplyCase { "number_candidate_as_text",
                    R"({"results":[{"alternatives":[{"value":12345}]}]})",
                    200,
                    u"12"_s + Unreadable,
                    u"12345"_s,
                    {} },
        ReplyCase { "not_json", "<html>busy</html>", 200, Damaged, std::nullopt, u"not JSON"_s },
        ReplyCase { "not_an_object", "[1,2]", 200, Damaged, std::nullopt, u"not a JSON object"_s },
        ReplyCase { "no_items_key", R"({"items":[]})", 200, Damaged, std::nullopt,
                    u"no array \"results\""_s },
        ReplyCase { "server_error_is_never_data",
                    R"({"results":[{"alternatives":[{"value":"BERGEN"}]}]})", 500, Damaged,
                    std::nullopt, u"status 500"_s },
        ReplyCase { "not_found", "missing", 404, Damaged, std::nullopt, u"status 404"_s }),
    [](const ::testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.Name); });

TEST_F(ExternalApiClientTest, ArgumentTravelsPercentEncodedByteForByte)
{
    peer.Serve(Path, R"({"results":[]})", 200, "application/json");
    const QString argument = u"aZ09-._~ x"_s + Unreadable + u"/?&=+%é"_s;
    const Outcome outcome = Query(argument);
    // The empty result list makes the client hand the argument back, so this also shows that
    // encoding did not alter the text.
    ASSERT_EQ(outcome.Text, argument);
    ASSERT_EQ(peer.Requests().size(), 1);
    EXPECT_EQ(peer.Requests()[0].Method, "GET");
    // Letters, digits and the four marks - . _ ~ go out as they are. The rest is escaped byte by
    // byte from UTF-8: the space as %20 and not as a plus sign, U+FFFD as three bytes, é as two,
    // and the percent sign itself as %25.
    EXPECT_EQ(peer.Requests()[0].Target,
              "/complete?text=aZ09-._~%20x%EF%BF%BD%2F%3F%26%3D%2B%25%C3%A9");
}

TEST_F(ExternalApiClientTest, NoAnswerWithinTheTimeout_Fails)
{
    // Replaces the 2000 ms from SetUp to keep the test short.
    UseBase(peer.Url(Path).toString() + u"?text="_s, 300);
    peer.NeverAnswer(Path);
    const Outcome outcome = Query(Damaged);
    EXPECT_FALSE(outcome.Text);
    EXPECT_TRUE(outcome.Failure.contains(u"did not answer within"_s))
        << outcome.Failure.toStdString();
}

TEST_F(ExternalApiClientTest, UnsetBase_FailsWithoutARequest)
{
    testing_support::UseDeployment(folder.path(), "[WebApi]\nBase =\n");
    const Outcome outcome = Query(Damaged);
    EXPECT_FALSE(outcome.Text);
    // The message has to name the setting that is empty.
    EXPECT_TRUE(outcome.Failure.contains(u"WebApi/Base"_s)) << outcome.Failure.toStdString();
    EXPECT_TRUE(peer.Requests().isEmpty());
}

TEST_F(ExternalApiClientTest, RefusedConnection_FailsWithoutTheAddress)
{
    // The peer lives only inside the lambda. What remains is a valid port number on which the peer
    // no longer listens when the query goes out.
    const quint16 closed = [] {
        HttpPeer gone;
        return gone.Port();
    }();
    UseBase(u"http://127.0.0.1:%1/complete?text="_s.arg(closed), 2000);
    const Outcome outcome = Query(Damaged);
    EXPECT_FALSE(outcome.Text);
    EXPECT_TRUE(outcome.Failure.contains(u"could not be reached"_s))
        << outcome.Failure.toStdString();
    EXPECT_FALSE(outcome.Failure.contains(u"127.0.0.1"_s));
}

TEST(ExternalApiClientInstance, IsOneClient)
{
    EXPECT_EQ(&ExternalApiClient::Instance(), &ExternalApiClient::Instance());
}

} // namespace
