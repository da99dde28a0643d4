#include "brenlow/result_table.h"
#include "peers/http_peer.h"
#include "platform/application.h"
#include "platform/deployment.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "services/field_extraction_service.h"
#include "services/services_texts.h"
#include "support/backoffice_fixture.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/wait.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Pair = FieldExtractionService::Pair;
using testing_peers::HttpPeer;
using testing_support::WaitUntil;
// U+FFFD is the character Unicode decoders put where they could not read the input. It is spliced
// in by name because it is hard to see and easy to lose inside a literal.
const QChar Unreadable(0xFFFD);

// Each row needs its three cells in the order of the columns given here: label pattern, value
// pattern, target. An empty value pattern is allowed and means that the rest of the label's line
// is the value.
brenlow::ResultTable Definitions(const QList<QStringList> &rows)
{
    return brenlow::ResultTable::FromText({ ServicesTexts::PatternColumn,
                                            ServicesTexts::InnerPatternColumn,
                                            ServicesTexts::TargetColumn },
                                          rows);
}

// --- The two-stage rule, without the back office ---------------------------------------------

struct RuleCase
{
    // Becomes part of the test's name, so it must be unique in the list and hold just letters,
    // digits and underscores.
    const char *Name;
    QList<QStringList> Rows;
    QString Text;
    QList<Pair> Expected;
};

class ExtractionRuleTest : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(ExtractionRuleTest, FirstValueOfEachTargetInOrder)
{
    const RuleCase &c = GetParam();
    const auto rules = FieldExtractionService::CompileRules(Definitions(c.Rows));
    EXPECT_EQ(FieldExtractionService::ApplyRules(rules, c.Text), c.Expected);
}

// In value_pattern_takes_its_group the label matches "ORDER NO.", and the group then picks 20417
// out of ": WS-20417 X9". In pairs_in_order_of_each_target the first row gives Y its place before
// X, although "A: 1" comes first in the text; the third row finds 3 for Y too, but Y already has
// 2, so no second pair appears.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExtractionRuleTest,
    ::testing::Values(
        RuleCase { "label_takes_the_rest_of_its_line",
                   { { u"\\bNAME"_s, u""_s, u"A"_s } },
                   u"X\nNAME :  ANN BERG\nCITY: OSLO"_s,
                   { { u"ANN BERG"_s, u"A"_s } } },
        RuleCase { "earlier_row_wins_when_both_match",
                   { { u"\\bPHONE"_s, u""_s, u"A"_s }, { u"\\bMOBILE"_s, u""_s, u"A"_s } },
                   u"MOBILE: 2\nPHONE: 1"_s,
                   { { u"1"_s, u"A"_s } } },
        RuleCase { "later_row_fills_when_the_earlier_finds_nothing",
                   { { u"\\bPHONE"_s, u""_s, u"A"_s }, { u"\\bMOBILE"_s, u""_s, u"A"_s } },
                   u"MOBILE: 2\nPHONE:"_s,
                   { { u"2"_s, u"A"_s } } },
        RuleCase { "value_pattern_takes_its_group",
                   { { u"ORDER NO\\.?"_s, u"(\\d+)"_s, u"B"_s } },
                   u"ORDER NO.: WS-20417 X9"_s,
                   { { u"20417"_s, u"B"_s } } },
        RuleCase { "value_pattern_without_match_yields_nothing",
                   { { u"ORDER"_s, u"(\\d+)"_s, u"B"_s }, { u"CITY"_s, u""_s, u"C"_s } },
                   u"ORDER: NONE\nCITY: OSLO"_s,
                   { { u"OSLO"_s, u"C"_s } } },
        RuleCase { "underscores_become_blanks",
                   { { u"NOTE"_s, u""_s, u"N"_s } },
                   u"NOTE: AT_NO._14"_s,
                   { { u"AT NO. 14"_s, u"N"_s } } },
        RuleCase {
            "pairs_in_order_of_each_target",
            { { u"B"_s, u""_s, u"Y"_s }, { u"A"_s, u""_s, u"X"_s }, { u"C"_s, u""_s, u"Y"_s } },
            u"A: 1\nB: 2\nC: 3"_s,
            { { u"2"_s, u"Y"_s }, { u"1"_s, u"X"_s } } },
        RuleCase { "no_label_no_pair", { { u"CITY"_s, u""_s, u"C"_s } }, u"TOWN: OSLO"_s, {} }),
    [](const ::testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.Name); });

// Covers both places where a pattern can be broken: the label pattern in the first row, the value
// pattern behind a good label in the second.
TEST(ExtractionRules, PatternThatDoesNotCompile_NamesItsTarget)
{
    for (const QStringList &row : { QStringList { u"NAME("_s, u""_s, u"Sec7Entry2"_s },
                                    QStringList { u"NAME"_s, u"([0-9]"_s, u"Sec7Entry2"_s } }) {
        try {
            // A good row comes first, so the error has to name the target of the row that failed
            // and not simply that of the first one.
            FieldExtractionService::CompileRules(Definitions({ { u"OK"_s, u""_s, u"A"_s }, row }));
            ADD_FAILURE() << "no failure";
        } catch (const FieldExtractionError &error) {
            EXPECT_TRUE(error.Message().contains(u"Sec7Entry2"_s)) << error.Message().toStdString();
            // The message must quote the broken pattern itself: the value pattern where the row
            // has one, else the label pattern.
            EXPECT_TRUE(error.Message().contains(row[1].isEmpty() ? row[0] : row[1]));
        }
    }
}

TEST(ExtractionCleaning, UpperCasesRemovesAccentsAndMarks)
{
    // CleanText upper-cases, turns the tab into a blank and CR LF into a plain line feed, but
    // keeps accents. Removing those is a separate step, so Ç and É survive here.
    EXPECT_EQ(FieldExtractionService::CleanText(u"a\tb\r\nçé"_s), u"A B\nÇÉ"_s);
    // The sharp s has no single plain capital here and becomes SS, so the result can be longer
    // than the input.
    EXPECT_EQ(FieldExtractionService::RemoveAccentsAndMark(u"BERGSTRÖM ÇA Ǻ straße"_s),
              u"BERGSTROM CA A STRASSE"_s);
    // The prefix goes in front of the whole text when the web shop phrase occurs, even in the
    // middle; the next check lacks the word WEB and stays without it.
    EXPECT_EQ(FieldExtractionService::RemoveAccentsAndMark(u"X PLACED THROUGH THE WEB SHOP"_s),
              ServicesTexts::MarkerPrefix + u"X PLACED THROUGH THE WEB SHOP"_s);
    EXPECT_EQ(FieldExtractionService::RemoveAccentsAndMark(u"PLACED THROUGH THE SHOP"_s),
              u"PLACED THROUGH THE SHOP"_s);
}

// --- Writing into a screen --------------------------------------------------------------------

// A small screen of named controls, as the extraction finds them.
class ExtractionHost : public QWidget
{
public:
    ExtractionHost()
    {
        auto *layout = new QVBoxLayout(this);
        Name = Add<platform::Entry>(u"NameEntry"_s, layout);
        Phone = Add<platform::Entry>(u"PhoneEntry"_s, layout);
        Region = Add<platform::Picker>(u"RegionPicker"_s, layout);
        // The blank first item takes index 0, so North is 1, Coast 2 and East 3; the checks on the
        // selected index count on this order.
        Region->SetItemsSource(QStringList { u""_s, u"North"_s, u"Coast"_s, u"East"_s },
                               [](const QString &text) { return text; });
        Other = Add<QLabel>(u"OtherLabel"_s, layout);
        Other->setText(u"kept"_s);
    }

    // The object name is the key by which a pair's target finds the control. The host is the
    // parent, so it deletes the control with itself.
    template<class Control> Control *Add(const QString &name, QVBoxLayout *layout)
    {
        auto *control = new Control(this);
        control->setObjectName(name);
        layout->addWidget(control);
        return control;
    }

    platform::Entry *Name = nullptr;
    platform::Entry *Phone = nullptr;
    platform::Picker *Region = nullptr;
    QLabel *Other = nullptr;
};

TEST(ExtractionWrites, EntriesPickersAndOthers)
{
    ExtractionHost host;
    host.Phone->setText(u"untouched"_s);
    // Starts on North, so that both later results, index 2 and index -1, are real changes of the
    // selection.
    host.Region->SetSelectedIndex(1);
    // Four pairs for four outcomes: an entry is filled, a target without a control is passed over,
    // a label is left alone although its name matches, and a picker selects. "EAST COAST" holds
    // both Coast (2) and East (3) when case is ignored, so index 2 is expected.
    FieldExtractionService::WritePairs(&host,
                                       { { u"ANN"_s, u"NameEntry"_s },
                                         { u"NOWHERE"_s, u"MissingEntry"_s },
                                         { u"CHANGED"_s, u"OtherLabel"_s },
                                         { u"EAST COAST"_s, u"RegionPicker"_s } });
    EXPECT_EQ(host.Name->text(), u"ANN"_s);
    EXPECT_EQ(host.Phone->text(), u"untouched"_s);
    EXPECT_EQ(host.Other->text(), u"kept"_s);
    // The first item in item order that the value holds, not the earliest in the value; the
    // empty placeholder chooses nothing.
    EXPECT_EQ(host.Region->SelectedIndex(), 2);
    // No item occurs in "WEST", so the earlier choice is cleared and not kept.
    FieldExtractionService::WritePairs(&host, { { u"WEST"_s, u"RegionPicker"_s } });
    EXPECT_EQ(host.Region->SelectedIndex(), -1);
}

// --- The whole extraction on the back office, with the web API peer ----------------------------

class FieldExtractionTest : public testing_support::BackOfficeEngineTest
{
protected:
    void SetUp() override
    {
        BackOfficeEngineTest::SetUp();
        // A skip raised in the base's SetUp ends just that function, so this one has to return by
        // itself before it uses a back office that is not there.
        if (IsSkipped()) {
            return;
        }
        application = std::make_unique<platform::Application>();
        // The deployment is shared by the whole process; it is saved before UseDeployment replaces
        // it, so that TearDown can put it back.
        previous = platform::Deployment::Instance();
        // The damaged word is the last part of the path, so each word can be answered apart.
        testing_support::UseDeployment(Folder().path(),
                                       (u"[WebApi]\nBase = "_s
                                        + peer.Url(u"/complete/"_s).toString()
                                        + u"\nTimeoutMs = 2000\n"_s)
                                           .toUtf8());
        // The host is the context object, so the connection ends when the host is destroyed and
        // the lambda is not called after that.
        QObject::connect(platform::FailureReporter::Instance(),
                         &platform::FailureReporter::Reported, &host,
                         [this](const QString &message) { failures.append(message); });
        host.show();
    }

    void TearDown() override
    {
        // No application means that SetUp skipped. `previous` then holds no saved deployment and
        // must not be installed. Otherwise stray dialogs are closed while the application still
        // exists.
        if (application) {
            platform::Deployment::SetInstance(previous);
            testing_support::CloseStrayDialogs();
            application.reset();
        }
        BackOfficeEngineTest::TearDown();
    }

    // `values` is put into the statement as SQL text: one or more tuples of order, label pattern,
    // value pattern and target. The old rows are deleted first, so the definitions of one case do
    // not leak into the next.
    void UseDefinitions(const QString &values)
    {
        BackOffice().RunSql(u"DELETE FROM bo_field_definition"_s);
        BackOffice().RunSql(
            u"INSERT INTO bo_field_definition (sort_order, label_pattern, value_pattern, target) "
            "VALUES "_s
            + values);
    }

    // Runs the extraction (or the alternate one) with `clipboard` and waits until it ended.
    void Extract(const QString &clipboard, bool alternate = false)
    {
        QGuiApplication::clipboard()->setText(clipboard);
        bool done = false;
        auto service = std::make_shared<FieldExtractionService>();
        service->Host = &host;
        platform::Fire(&host, [service, alternate, &done]() -> QCoro::Task<> {
            if (alternate) {
                co_await service->ExtractAlternateAsync();
            } else {
                co_await service->ExtractAsync();
            }
            // Reached only when the awaited call returns normally. A failed extraction therefore
            // has to report its failure and return; an exception passing through here would leave
            // `done` false until the 20 second wait gives up.
            done = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return done; }, 20000));
    }

    std::unique_ptr<platform::Application> application;
    platform::Deployment previous;
    HttpPeer peer;
    ExtractionHost host;
    QStringList failures;
};

TEST_P(FieldExtractionTest, FillsControlsAndRepairsDamagedWords)
{
    // Two rows aim at PhoneEntry. Row 2 finds 4711 after CALL, so the name that row 3 would supply
    // is not used.
    UseDefinitions(u"(1, '\\bNAME', '', 'NameEntry'), (2, '\\bCALL', '(\\d+)', 'PhoneEntry'),"
                   " (3, '\\bNAME', '', 'PhoneEntry'), (4, '\\bREGION', '', 'RegionPicker')"_s);
    // The look-up paths are in upper case and without the asterisks and tildes around the word,
    // because the text is cleaned before its damaged words are looked up.
    const QString bergWord = u"BERGSTR"_s + Unreadable + u"M"_s;
    const QString laneWord = u"L"_s + Unreadable + u"NE"_s;
    // BERGMAN comes first but does not fit the damaged word; BERGSTRÖM does, with Ö in the
    // unreadable place. Accents are removed after the repair, so the entry ends up with BERGSTROM.
    peer.Serve(u"/complete/"_s + bergWord,
               R"({"results":[{"alternatives":[{"value":"BERGMAN"},{"value":"BERGSTRÖM"}]}]})");
    // The second word's look-up fails; the word stays as it was.
    peer.Serve(u"/complete/"_s + laneWord, "busy", 503);
    Extract(u"Name:\tAnna **Bergstr"_s + Unreadable + u"m~~ l"_s + Unreadable
            + u"ne\r\nCall: ext. 4711\nRegion: the Coast\n"_s);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(host.Name->text(), u"ANNA BERGSTROM "_s + laneWord);
    EXPECT_EQ(host.Phone->text(), u"4711"_s);
    EXPECT_EQ(host.Region->SelectedIndex(), 2);
    // One request for each damaged word, which also shows that the 503 answer is not followed by a
    // retry.
    EXPECT_EQ(peer.RequestCount(u"/complete/"_s + bergWord), 1);
    EXPECT_EQ(peer.RequestCount(u"/complete/"_s + laneWord), 1);
}

TEST_P(FieldExtractionTest, TextWithoutUnreadableCharacters_AsksNoWebApi)
{
    UseDefinitions(u"(1, '\\bNAME', '', 'NameEntry')"_s);
    // Accented letters are readable text and are simply reduced to A and O; only U+FFFD marks a
    // word for a look-up.
    Extract(u"name: Åsa Öberg"_s);
    EXPECT_EQ(host.Name->text(), u"ASA OBERG"_s);
    EXPECT_TRUE(peer.Requests().isEmpty());
}

TEST_P(FieldExtractionTest, Alternate_WritesNothing)
{
    UseDefinitions(u"(1, '\\bNAME', '', 'NameEntry')"_s);
    Extract(u"name: Ann"_s, true);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(host.Name->text(), QString());
}

TEST_P(FieldExtractionTest, FailuresEndItBeforeAnyWrite)
{
    host.Name->setText(u"before"_s);
    struct Case
    {
        QString Definitions;
        QString Clipboard;
        QString Failure;
    };
    // In the second case row 1 is good and would match "name: Ann", but the broken row 2 stops the
    // run before anything is written, so the entry keeps "before".
    for (const Case &c :
         { Case { u"(1, '\\bNAME', '', 'NameEntry')"_s, u""_s, u"holds no text"_s },
           Case { u"(1, '\\bNAME', '', 'NameEntry'), (2, 'PHONE(', '', 'PhoneEntry')"_s,
                  u"name: Ann"_s, u"PhoneEntry"_s } }) {
        // The list grows over the whole test, so it is emptied for each case; otherwise the count
        // of one below would fail on the second.
        failures.clear();
        UseDefinitions(c.Definitions);
        Extract(c.Clipboard);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures[0].contains(c.Failure)) << failures[0].toStdString();
        EXPECT_EQ(host.Name->text(), u"before"_s);
        testing_support::CloseStrayDialogs();
    }

    failures.clear();
    // Comes last because it replaces the operation through which the cases above read their
    // definitions.
    BackOffice().AddOperation(ServicesTexts::FieldDefinitionsOperation,
                              u"SELECT label_pattern FROM no_such_table"_s);
    Extract(u"name: Ann"_s);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(u"field definitions could not be read"_s))
        << failures[0].toStdString();
    EXPECT_EQ(host.Name->text(), u"before"_s);
}

TEST_P(FieldExtractionTest, MegabyteClipboard_KeepsTheWindowAnswering)
{
    // The second pattern occurs nowhere, so it has to be tried against the whole text; the first
    // finds its match only in the very last line.
    UseDefinitions(u"(1, '\\bNAME', '', 'NameEntry'), (2, '\\bNEVER HERE', '', 'PhoneEntry')"_s);
    QString text;
    text.reserve(1 << 20);
    while (text.size() < (1 << 20)) {
        // The ç gives the cleaning an accented letter in each line, not just plain ASCII.
        text += u"Lorem ipsum dolor sit amet, çonsectetur adipiscing elit\n"_s;
    }
    text += u"Name: Ann\n"_s;
    // The event loop keeps turning while the text is cleaned and matched.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
    ticker.start(5);
    Extract(text);
    EXPECT_EQ(host.Name->text(), u"ANN"_s);
    EXPECT_TRUE(failures.isEmpty());
    // The 5 ms timer belongs to this thread and can tick only when its event loop gets a turn.
    EXPECT_GT(ticks, 0);
}

TEST_P(FieldExtractionTest, RepeatedDamagedWord_IsAskedOnce)
{
    UseDefinitions(u"(1, '\\bNAME', '', 'NameEntry')"_s);
    const QString word = u"BERGSTR"_s + Unreadable + u"M"_s;
    peer.Serve(u"/complete/"_s + word, R"({"results":[{"alternatives":[{"value":"BERGSTRÖM"}]}]})");
    QString text = u"Name: "_s + word + u"\n"_s;
    for (int copy = 0; copy < 2000; ++copy) {
        text += word + u' ';
    }
    Extract(text);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(host.Name->text(), u"BERGSTROM"_s);
    EXPECT_EQ(peer.Requests().size(), 1);
}

// Many slow words: the progress shows over the window, and its Cancel leaves the words not yet
// asked as they were, and ends the extraction.
TEST_P(FieldExtractionTest, ManySlowWords_ShowProgressAndCancel)
{
    UseDefinitions(u"(1, '\\bNAME', '', 'NameEntry')"_s);
    QString text = u"Name: first\n"_s;
    for (int index = 0; index < 40; ++index) {
        const QString word = u"W"_s + QString::number(index) + Unreadable;
        peer.ServeAfter(u"/complete/"_s + word, std::chrono::milliseconds(100),
                        R"({"results":[]})");
        text += word + u' ';
    }
    QGuiApplication::clipboard()->setText(text);
    bool done = false;
    auto service = std::make_shared<FieldExtractionService>();
    service->Host = &host;
    platform::Fire(&host, [service, &done]() -> QCoro::Task<> {
        co_await service->ExtractAsync();
        done = true;
    });
    QProgressDialog *progress = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            progress = host.window()->findChild<QProgressDialog *>(
                ServicesTexts::ExtractionRepairProgressName);
            return progress && progress->isVisible();
        },
        20000));
    EXPECT_TRUE(progress->labelText().contains(u"of 40"_s)) << progress->labelText().toStdString();
    progress->cancel();
    ASSERT_TRUE(WaitUntil([&] { return done; }, 20000));
    EXPECT_LT(peer.Requests().size(), 40);
    EXPECT_EQ(host.Name->text(), u"FIRST"_s);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

// TEST_P bodies run only once their suite is instantiated, so without this line none of the back
// office tests above would run.
BACKOFFICE_ENGINE_TEST_SUITE(FieldExtractionTest);

} // namespace
