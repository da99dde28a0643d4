/*
 * Drives the import and refresh loaders of LiveDataPage and checks what they leave in the record
 * form and in the back office. A SampleSite answers the page's scripts from a table and logs them;
 * the fixture opens a form, ties a page to it and hands the page a host for that site. A test then
 * fills the table, starts a loader, waits for it to end and reads form fields, stored records and
 * the script log. The page's idle flags act as guards between runs, so many tests check them after
 * a run or set them by hand. Later fixtures add local HTTP peers and run the same page in the web
 * engine, where its own loop picks the loaders.
 */
#include "boards/boards_screens.h"
#include "boards/boards_texts.h"
#include "boards/live_data_page.h"
#include "boards/site_a_scripts.h"
#include "boards/site_b_scripts.h"
#include "boards/site_c_scripts.h"
#include "boards/site_de_scripts.h"
#include "brenlow/back_office_call.h"
#include "peers/demo_service_replies.h"
#include "peers/http_peer.h"
#include "peers/live_data_sites.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/web_view.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "services/realtime_client.h"
#include "services/realtime_messages.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/record_form_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

using namespace testing_support;
using namespace Qt::StringLiterals;
namespace T = RecordFormTexts;

// A site that answers the page's scripts from a table: its state, its list and the values of
// each item, the item the detail script opened last.
struct SampleSite
{
    // What the state scripts of every site answer. It starts as ready, so a test that doesn't care
    // about the state gets a run that goes on to the list.
    QString State = BoardsTexts::ReadyCode;
    QString List = QStringLiteral("[]");
    // Keyed by the item's number as the scripts name it, without list marks. The page counts
    // values from 1 and the list from 0, so value 6 stands at index 5. An unknown item or a value
    // past the end reads as an empty string, not an error.
    QHash<QString, QStringList> Values;
    QString Extra;
    // The value scripts of sites A, B, D and E don't name an item, so they need the detail script
    // to have run first. It keeps its last item between runs, and a test that checks it over
    // several rounds has to clear it.
    QString Opened;
    // Logged in the order they came, also those that get no answer. Tests that run more than one
    // loader clear it in between, or the scripts of the earlier run would spoil their checks.
    QStringList Scripts;

    // Logs the script first, then tries the fixed scripts by equality, the detail scripts by
    // prefix and the value scripts by pattern. The detail script changes state and answers
    // nothing; the value scripts that follow read what it set.
    QString Answer(const QString &script)
    {
        Scripts.append(script);
        // Anchored at both ends, so a script that merely contains such a call doesn't match. The
        // site's letter isn't captured: whichever of the four asks, the values come from the one
        // opened item.
        static const QRegularExpression value(QStringLiteral("^site[ABDE]\\.value\\((\\d+)\\)$"));
        if (script == SiteAScripts::State || script == SiteBScripts::State
            || script == SiteDEScripts::State) {
            return State;
        }
        if (script == SiteAScripts::ListA || script == SiteAScripts::ListA2
            || script == SiteBScripts::List || script == SiteDEScripts::ListD
            || script == SiteDEScripts::ListE) {
            return List;
        }
        // The detail prefixes of every site have one length.
        if (script.startsWith(SiteAScripts::DetailPrefix)
            || script.startsWith(SiteBScripts::DetailPrefix)
            || script.startsWith(SiteDEScripts::DetailPrefixD)
            || script.startsWith(SiteDEScripts::DetailPrefixE)) {
            // What follows the prefix is a quoted literal and a closing bracket: "300201") loses
            // its last character and becomes "300201" in quotes. It is wrapped in square brackets
            // because the parser takes an array or object as a document, and parsing it undoes the
            // escapes of the literal.
            const QString literal = script.mid(SiteAScripts::DetailPrefix.size()).chopped(1);
            Opened = QJsonDocument::fromJson("[" + literal.toUtf8() + "]").array().at(0).toString();
            return {};
        }
        static const QRegularExpression valueC(
            QStringLiteral("^siteC\\.value\\((.*), 'v(\\d\\d)'\\)$"));
        // Site C names the item in each value script, so it needs no opened item. For
        // siteC.value("500202", 'v06') the first group is the quoted number, decoded as JSON, and
        // the second is 06, which reads as 6 and gives index 5.
        if (const QRegularExpressionMatch match = valueC.match(script); match.hasMatch()) {
            const QString item = QJsonDocument::fromJson("[" + match.captured(1).toUtf8() + "]")
                                     .array()
                                     .at(0)
                                     .toString();
            return Values.value(item).value(match.captured(2).toInt() - 1);
        }
        if (script == SiteCScripts::State) {
            return State;
        }
        if (script == SiteCScripts::List) {
            return List;
        }
        if (script == SiteAScripts::Extra) {
            return Extra;
        }
        if (const QRegularExpressionMatch match = value.match(script); match.hasMatch()) {
            return Values.value(Opened).value(match.captured(1).toInt() - 1);
        }
        // Closing scripts and anything unknown end here with an empty answer. They are in the log
        // by now, which is how the tests count the closings.
        return {};
    }
};

class SampleSiteHost : public LiveDataScriptHost
{
public:
    explicit SampleSiteHost(std::shared_ptr<SampleSite> site)
        : site(std::move(site))
    {
    }
    // Answers without waiting for anything, so the pauses in a run come from the page and the
    // form. The script is taken by value because a coroutine may outlive the caller's string.
    QCoro::Task<QString> Evaluate(QString script) override { co_return site->Answer(script); }

private:
    // Shared with the fixture: the page owns this host, while the test goes on changing the table
    // and reading the log through its own pointer.
    std::shared_ptr<SampleSite> site;
};

// Site A's nineteen values of an item that fits the demo's catalogues.
QStringList SiteAItem(const QString &note)
{
    // Value n is at index n - 1, and the places not set below stay empty. Values 2 and 8, at
    // indexes 1 and 7, are the ones in which the missing-value marker stops the save.
    QStringList values(19);
    values[0] = QStringLiteral("Gate 2");
    values[1] = QStringLiteral("North");
    values[2] = QStringLiteral("ALDERTON CENTRE");
    // Taken from the platform clock, so the item keeps to the current year whenever the tests run.
    values[3] = QString::number(platform::Clock::Today().year());
    values[4] = QStringLiteral("March");
    values[5] = note;
    values[7] = QStringLiteral("WAREHOUSE");
    values[12] = QStringLiteral("RETAIL STORE");
    values[17] = QStringLiteral("12");
    return values;
}

// Holds one form, one page and one sample site for a test. The page gets no parent here, so the
// fixture has to delete it, unless a test gives it to a window.
class LiveDataPageTest : public RecordFormTest
{
protected:
    // The form of `formCode` with the import switch on and a subject chosen, and its page on
    // the sample site.
    LiveDataPage *OpenPage(const QString &formCode)
    {
        // A second call replaces the pointer to the page without deleting the old one, so tests
        // that open several forms delete the page first. The site stays the same object across
        // calls, with its lists, values and log.
        form = Open(formCode);
        form->ImportSwitch()->setToggled(true);
        form->Dropdown1Entry->setText(QStringLiteral("NEXT DAY DELIVERY"));
        page = new LiveDataPage;
        page->OwnerForm = form;
        page->FormCode = formCode;
        // Puts the sample site in place of the web view as the page's source of answers. No
        // navigation has been signalled yet, so the loop isn't running and the test starts the
        // loaders itself.
        page->SetScriptHost(std::make_unique<SampleSiteHost>(site));
        return page;
    }

    void TearDown() override
    {
        // The page points at the form, so it goes before the base fixture takes the form down. The
        // pointer is null if the page is gone already, and deleting null does nothing.
        delete page.data();
        RecordFormTest::TearDown();
    }

    // Asks the back office rather than the form, so a form that was filled but not saved doesn't
    // count. State "0" means no record; other text counts as recorded.
    static bool Recorded(const QString &item)
    {
        return LiveDataPage::QueryItemState(item).Text(0, BoardsTexts::ItemStateColumn) != u"0";
    }

    // The name must belong to a line edit of the open form. Pickers, such as F5, have to be read
    // through their current text.
    QString Text(const QString &name) const { return form->findChild<QLineEdit *>(name)->text(); }

    std::shared_ptr<SampleSite> site = std::make_shared<SampleSite>();
    // Both pointers turn null when their object is deleted, also when a window deletes it. The
    // tests that loop over cases use this to open the page in the first round alone.
    QPointer<RecordFormPage> form;
    QPointer<LiveDataPage> page;
};

// --- Site A -----------------------------------------------------------------------------------

TEST_P(LiveDataPageTest, ImportSiteA_RecordsTheNewItemsInOrderAndPassesTheKnownOne)
{
    OpenPage(T::FormCodeC2);
    // 300101 is a demo record's key.
    site->List = QStringLiteral(R"(["300201*", "300101", 300202])");
    // The list holds the three shapes an element can have: a string with a trailing mark, a plain
    // string and a bare number. The values are stored under the clean numbers, since the page
    // strips the mark and turns the number into text. The known item stands in the middle to show
    // that passing it doesn't end the run.
    site->Values.insert(QStringLiteral("300201"), SiteAItem(QStringLiteral("first")));
    site->Values.insert(QStringLiteral("300202"), SiteAItem(QStringLiteral("second")));

    auto run = Start(page->ImportSiteAAsync());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 60000));
    EXPECT_TRUE(page->AutomationIdle);
    EXPECT_TRUE(Recorded(QStringLiteral("300201")));
    EXPECT_TRUE(Recorded(QStringLiteral("300202")));
    // The known item was looked up and asked for, nothing more: no detail script opened it.
    EXPECT_FALSE(site->Scripts.contains(SiteAScripts::DetailPrefix + u"\"300101\")"_s));
    // One closing for each new item that was opened; the known item must not add a third.
    EXPECT_EQ(site->Scripts.count(SiteAScripts::Closing), 2);
    // The form stands on a new record, its alerts on again.
    EXPECT_EQ(form->LoadedRecordNumber(), -1);
    EXPECT_TRUE(form->ShowSaveAlerts);
}

TEST_P(LiveDataPageTest, ImportSiteA_AnEmptyOrUnreadableListChangesNothing)
{
    for (const char *list : { "[]", "not json", "null", "{\"a\": 1}", "" }) {
        SCOPED_TRACE(list);
        if (!page) {
            OpenPage(T::FormCodeC2);
        }
        site->List = QString::fromUtf8(list);
        site->Scripts.clear();
        // Emptied before each round, so text found afterwards can only have come from this run.
        form->SearchEntry->setText(QString());
        auto run = Start(page->ImportSiteAAsync());
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
        EXPECT_TRUE(page->AutomationIdle);
        EXPECT_TRUE(form->SearchEntry->text().isEmpty());
        // The prefix is the start of a script, and a search of the list itself would compare whole
        // scripts. Joining the log into one text finds the prefix wherever it stands.
        EXPECT_FALSE(site->Scripts.join(u'\n').contains(SiteAScripts::DetailPrefix));
    }
}

TEST_P(LiveDataPageTest, ImportSiteA_TheMissingValueMarkerInValue2Or8PreventsTheSave)
{
    for (int missing : { 2, 8 }) {
        SCOPED_TRACE(missing);
        if (!page) {
            OpenPage(T::FormCodeC2);
        }
        // Gives each round its own key: 2 makes 300302 and 8 makes 300308. A record wrongly saved
        // in the first round can't hide the result of the second.
        const QString item = QStringLiteral("30030%1").arg(missing);
        QStringList values = SiteAItem(QStringLiteral("marked"));
        values[missing - 1] = BoardsTexts::MissingValueMarker;
        site->List = QStringLiteral("[\"%1\"]").arg(item);
        site->Values.insert(item, values);
        auto run = Start(page->ImportSiteAAsync());
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 30000));
        EXPECT_FALSE(Recorded(item));
        // The skipped save leaves the user's next save with its outcome alert.
        EXPECT_TRUE(form->ShowSaveAlerts);
        EXPECT_EQ(form->LoadedRecordNumber(), -1);
    }
}

TEST_P(LiveDataPageTest, ImportSiteA2_Value20SetsThePendingExtrasUnlessItIsTheMarker)
{
    OpenPage(T::FormCodeC1);
    form->SetPendingExtraA(QStringLiteral("kept A"));
    form->SetPendingExtraB(QStringLiteral("kept B"));
    QStringList values = SiteAItem(QStringLiteral("extra"));
    values[1] = BoardsTexts::MissingValueMarker; // no save, so the extras stay in the form
    site->List = QStringLiteral("[\"300201\"]");
    site->Values.insert(QStringLiteral("300201"), values);
    // The blanks around the marker matter: the page has to recognise it without them, or the
    // padded text would replace "kept A" and "kept B".
    site->Extra = u"  "_s + BoardsTexts::MissingValueMarker + u" "_s;
    auto run = Start(page->ImportSiteA2Async());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 30000));
    EXPECT_EQ(form->PendingExtraA(), u"kept A");
    EXPECT_EQ(form->PendingExtraB(), u"kept B");
    // F1 is the mode 4 import's only.
    EXPECT_TRUE(form->ImportSwitch()->isToggled());
}

TEST_P(LiveDataPageTest, RefreshSiteA_FillsTheFormWithoutSavingAndNothingWithTheSwitchOff)
{
    OpenPage(T::FormCodeC2);
    QStringList values = SiteAItem(QStringLiteral("refreshed"));
    values[2] = QString(80, u'P'); // longer than the place takes
    // The item is in the values but not in the list, since a refresh takes its number from the
    // form's entry.
    site->Values.insert(QStringLiteral("300999"), values);
    form->SearchEntry->setText(QStringLiteral("300999"));

    // The run with the switch off comes first, while the log is still empty. Not even the state
    // script may be asked in it.
    form->RefreshSwitch()->setToggled(false);
    auto off = Start(page->RefreshSiteAAsync());
    ASSERT_TRUE(WaitUntil([&] { return off.Done(); }));
    EXPECT_TRUE(site->Scripts.isEmpty());

    form->RefreshSwitch()->setToggled(true);
    auto on = Start(page->RefreshSiteAAsync());
    ASSERT_TRUE(WaitUntil([&] { return on.Done(); }, 30000));
    EXPECT_TRUE(page->DetailRefreshIdle);
    // Field Fn stands at index n - 1. Value 1 goes to F4, value 6 to F9, value 3 to F6 and value 2
    // to the picker F5, while F3 gets a fixed text. The 80 letters of value 3 arrive cut to the
    // longest text the place takes.
    const QStringList &fields = RecordFormPage::LiveDataFields();
    EXPECT_EQ(Text(fields.at(3)), u"Gate 2");
    EXPECT_EQ(Text(fields.at(2)), BoardsTexts::EntryTextA);
    EXPECT_EQ(Text(fields.at(8)), u"refreshed");
    EXPECT_EQ(Text(fields.at(5)).size(), T::DropdownTextMaxLength);
    EXPECT_EQ(form->findChild<platform::Picker *>(fields.at(4))->currentText(), u"North");
    EXPECT_FALSE(Recorded(QStringLiteral("300999")));
}

TEST_P(LiveDataPageTest, ClosingTheFormEndsTheRun)
{
    OpenPage(T::FormCodeC2);
    site->List = QStringLiteral("[\"300201\"]");
    site->Values.insert(QStringLiteral("300201"), SiteAItem(QStringLiteral("gone")));
    auto run = Start(page->ImportSiteAAsync());
    // With two scripts in the log the run is under way but has not yet recorded the item, so the
    // window goes in the middle of it.
    ASSERT_TRUE(WaitUntil([&] { return site->Scripts.size() >= 2; }));
    delete form->GetWindow();
    // The run has to notice that its form is gone and end by itself. The page has no parent in
    // this fixture, so it outlives the form's window and its flag can still be read.
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
    EXPECT_TRUE(page->AutomationIdle);
    EXPECT_FALSE(Recorded(QStringLiteral("300201")));
}

// --- The loop -----------------------------------------------------------------------------------

TEST_P(LiveDataPageTest, Loop_StartsOnceWithAnOwner_ChoosesNothingWhileBusyOrWithoutItsControls)
{
    // Without an owner the page only shows its site.
    LiveDataPage shown;
    // Sends the web view's signal by hand, which is what starts the loop, without loading
    // anything.
    Q_EMIT shown.LiveDataWebView->Navigated(QUrl(), true);
    EXPECT_FALSE(shown.IsLoopRunning());

    OpenPage(T::FormCodeC2);
    QStringList started;
    QObject::connect(page, &LiveDataPage::LoaderStarted, page,
                     [&started](const QString &name) { started.append(name); });
    // The second signal stands for a later navigation in the same page; it must leave the loop
    // that runs already as it is.
    Q_EMIT page->LiveDataWebView->Navigated(QUrl(), true);
    Q_EMIT page->LiveDataWebView->Navigated(QUrl(), true);
    EXPECT_TRUE(page->IsLoopRunning());
    ASSERT_TRUE(WaitUntil([&] { return !started.isEmpty(); }));
    EXPECT_EQ(started.first(), u"ImportSiteAAsync");
    // The sample list is empty by default, so this import ends soon. The steps below set the flag
    // themselves and need the real run to be over.
    ASSERT_TRUE(WaitUntil([&] { return page->AutomationIdle; }));

    // One loader at a time: a run of the page's own makes the next choice start nothing.
    form->ImportSwitch()->setToggled(false);
    started.clear();
    // Takes the guard by hand, as if a run were under way. The choice is made inside StartRefresh,
    // so the list can be checked right after the call without waiting.
    page->AutomationIdle = false;
    form->SearchEntry->setText(u"300201"_s);
    form->RefreshSwitch()->setToggled(true);
    page->StartRefresh();
    EXPECT_TRUE(started.isEmpty());
    page->AutomationIdle = true;
    page->StartRefresh();
    EXPECT_EQ(started, QStringList { u"RefreshSiteAAsync"_s });
    // The refresh has to finish before the entry is renamed, or it would lose the entry in the
    // middle of its work.
    ASSERT_TRUE(WaitUntil([&] { return page->DetailRefreshIdle; }));

    // A form whose entry is not where the page looks: the choice fails quietly, the loop goes on.
    started.clear();
    form->SearchEntry->setObjectName(u"Renamed"_s);
    const int runs = page->LoopRuns();
    page->StartRefresh();
    EXPECT_TRUE(started.isEmpty());
    // Asks for at least two more passes than were counted before the failed choice. A single one
    // might have been under way already and would prove little about the loop going on.
    EXPECT_TRUE(WaitUntil([&] { return page->LoopRuns() > runs + 1; }));
    EXPECT_TRUE(page->IsLoopRunning());
    form->SearchEntry->setObjectName(u"SearchEntry"_s);
}

TEST_P(LiveDataPageTest, FocusMoves_RunTheFormsLeaveHandlers_WhileThePagesWindowIsActive)
{
    OpenPage(T::FormCodeC2);
    platform::Window *pageWindow = application->OpenWindow(page);
    pageWindow->activateWindow();
    // Makes the page's window the active one, so the form's window is not. Qt then records a focus
    // change in the form but sends its widgets no focus events, and the page itself has to see to
    // it that the leave handlers run.
    QApplication::setActiveWindow(pageWindow);
    const QStringList &fields = RecordFormPage::LiveDataFields();
    QWidget *place = form->findChild<QWidget *>(fields.at(5));
    int left = 0;
    struct Counter : QObject
    {
        int *left;
        // Adds 1 for a focus-out event and 0 for others. It returns false so that the event still
        // reaches the field and its own handlers.
        bool eventFilter(QObject *, QEvent *event) override
        {
            *left += event->type() == QEvent::FocusOut;
            return false;
        }
    } counter;
    counter.left = &left;
    place->installEventFilter(&counter);
    // The first move puts the focus on F6 and the second takes it away to F21, so F6 must be left
    // exactly once. Had the page sent nothing, the count would stay 0.
    page->MoveFocus(fields.at(5));
    page->MoveFocus(fields.at(20));
    EXPECT_EQ(left, 1);
    // Asks the form's window for its focus widget, because the application's focus belongs to the
    // active window, which is the page's.
    EXPECT_EQ(form->window()->focusWidget(), form->findChild<QWidget *>(fields.at(20)));
    place->removeEventFilter(&counter);
    page = nullptr; // the window owns it
    delete pageWindow;
}

// --- Site B -----------------------------------------------------------------------------------

QStringList SiteBItem()
{
    // The values are picked to reach the special cases of site B: numbers in and out of the range,
    // a text with no digit, a place the picker lacks with a fallback in value 16, and addresses
    // with and without a comma. Value 5, at index 4, stays empty for the tests that put the marker
    // there.
    QStringList values(18);
    values[2] = QStringLiteral("12 21 40");
    values[3] = QStringLiteral("Dock 18 east");
    values[5] = QStringLiteral("18");
    values[6] = QStringLiteral("no digit");
    values[7] = QStringLiteral("7");
    values[8] = QStringLiteral("Nowhere");
    values[15] = QStringLiteral("South");
    values[12] = QStringLiteral("contact");
    values[13] = QStringLiteral("12 High Street");
    values[14] = QStringLiteral("Mill Lane,Door 4");
    return values;
}

TEST_P(LiveDataPageTest, RefreshSiteB_TreatsTheValues)
{
    OpenPage(T::FormCodeA4);
    site->Values.insert(QStringLiteral("200999"), SiteBItem());
    form->SearchEntry->setText(QStringLiteral("200999"));
    form->RefreshSwitch()->setToggled(true);
    auto run = Start(page->RefreshSiteBAsync());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 30000));
    EXPECT_TRUE(page->AutomationIdle);
    // Takes the number of the field as the comments use it: field(15) reads F15, at index 14.
    const auto field = [this](int number) {
        return Text(RecordFormPage::LiveDataFields().at(number - 1));
    };
    // The part of value 3 from the word between 15 and 35, and value 4 from value 6's word.
    EXPECT_EQ(field(15), u"21 40");
    // Value 6 gives the word 18, which lies in the range. Value 4, "Dock 18 east", is then cut
    // from that word on.
    EXPECT_EQ(field(20), u"18 east");
    EXPECT_EQ(field(23),
              SiteBScripts::CompositeA + u"12 High Street"_s + SiteBScripts::CompositeB
                  + u"Mill Lane,Door 4"_s + SiteBScripts::CompositeC);
    // No comma: F12 and F13 both take value 14; the number pattern leaves the street's name,
    // which moves to F14 (over the default number that value 7 without a digit gave).
    EXPECT_EQ(field(12), u"12 High Street");
    EXPECT_EQ(field(14), u" High Street");
    EXPECT_EQ(field(13), u"12");
    // Value 15, "Mill Lane,Door 4", has a comma: the part after it goes to F17, the part before it
    // to F18.
    EXPECT_EQ(field(17), u"Door 4");
    // The whole of F18 is what the pattern leaves: it moves to F19 and F18 keeps nothing.
    EXPECT_EQ(field(18), u"");
    EXPECT_EQ(field(19), u"Mill Lane");
    // Value 9 matches no region: value 16 chooses it.
    EXPECT_EQ(
        form->findChild<platform::Picker *>(RecordFormPage::LiveDataFields().at(4))->currentText(),
        u"South");
    EXPECT_EQ(field(4), SiteBScripts::EntryTextB);
}

TEST_P(LiveDataPageTest, ImportSiteB_SavesTheNewItems_UnlessValue10_3Or5HoldsTheMarker)
{
    OpenPage(T::FormCodeA4);
    QStringList marked = SiteBItem();
    // The marker stands behind other text, so the page must look for it inside the value and not
    // compare the whole value with it.
    marked[4] = u"paid "_s + BoardsTexts::MissingValueMarker;
    site->List = QStringLiteral(R"(["200101", "200301", "200302"])");
    site->Values.insert(u"200301"_s, SiteBItem());
    site->Values.insert(u"200302"_s, marked);
    auto run = Start(page->ImportSiteBAsync());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 60000));
    EXPECT_TRUE(page->AutomationIdle);
    EXPECT_TRUE(Recorded(u"200301"_s));
    EXPECT_FALSE(Recorded(u"200302"_s));
    // The known item was only asked for.
    EXPECT_FALSE(site->Scripts.contains(SiteBScripts::DetailPrefix + u"\"200101\")"_s));
    EXPECT_TRUE(form->ShowSaveAlerts);
}

TEST_P(LiveDataPageTest, RefreshSiteB_CommaNumbersOverwriteTheSearchResult_AndTheSwitchOffOnlyHides)
{
    OpenPage(T::FormCodeA4);
    QStringList values = SiteBItem();
    // The last part holds 21, which the search for a number in range would find as well. The comma
    // rule has to win, so F15 gets 3 and 5 with the joining character between them.
    values[2] = u"3,5,Bay 21"_s; // three parts, the first a number
    values[3] = u"x,5,y"_s; // three parts, the first no number
    // Value 6 is emptied here, so the search has no word to offer for F20. With no number in the
    // first part the comma rule adds none either, and F20 stays empty.
    values[5] = QString();
    values[6] = u"Unit 7"_s;
    site->Values.insert(u"200999"_s, values);
    form->SearchEntry->setText(u"200999"_s);
    form->RefreshSwitch()->setToggled(true);
    auto run = Start(page->RefreshSiteBAsync());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 30000));
    const auto field = [this](int number) {
        return Text(RecordFormPage::LiveDataFields().at(number - 1));
    };
    EXPECT_EQ(field(15), u"3"_s + SiteBScripts::JoiningCharacter + u"5"_s);
    EXPECT_EQ(field(20), u""_s);
    EXPECT_EQ(field(14), u" High Street"_s); // the remainder moves over value 7's "Unit 7"

    site->Scripts.clear();
    form->RefreshSwitch()->setToggled(false);
    auto off = Start(page->RefreshSiteBAsync());
    ASSERT_TRUE(WaitUntil([&] { return off.Done(); }));
    EXPECT_TRUE(site->Scripts.isEmpty());
    EXPECT_TRUE(page->AutomationIdle);
}

TEST(LiveDataNumberSearch, FindsTheLastWordBetween15And35)
{
    struct Case
    {
        QString words, source, expected;
    };
    // The word is picked from the first text and the second is cut from it on. In the third case
    // 35 is outside the range, so 34 is the last fit. In the fourth "2.0" is accepted although 2
    // would be too small: the point isn't read as a decimal point, and the word counts as 20.
    const Case cases[] = {
        { u"12 21 40"_s, u"12 21 40"_s, u"21 40"_s },
        { u"12 40 7"_s, u"12 40 7"_s, QString() },
        { u"16 34 35"_s, u"a 16 b 34 c 35"_s, u"34 c 35"_s },
        { u"x1.7 2.0"_s, u"x1.7 2.0"_s, u"2.0"_s },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LiveDataPage::NumberSearch(c.words, c.source), c.expected)
            << c.words.toStdString();
    }
}

// --- What the loaders share -------------------------------------------------------------------

TEST(LiveDataShared, ItemListsAreBoundedAndOutsideTextEntersScriptsAsALiteral)
{
    EXPECT_EQ(LiveDataPage::ParseItemList(u"[\"1*\", 2, \"x\"]"_s),
              (QStringList { u"1"_s, u"2"_s, u"x"_s }));
    // Builds a valid array longer than the limit: the loop adds MaxListItems + 5 numbers and the
    // last 0, which also avoids a trailing comma, makes one more. The result is cut to the limit,
    // not refused.
    QString huge = QStringLiteral("[");
    for (int i = 0; i < BoardsTexts::MaxListItems + 5; ++i) {
        huge += QString::number(i) + u',';
    }
    huge += u"0]";
    EXPECT_EQ(LiveDataPage::ParseItemList(huge).size(), BoardsTexts::MaxListItems);
    // Text that isn't a list throws here. The loaders have to catch it, since an import with such
    // a list must end quietly and change nothing.
    EXPECT_ANY_THROW(LiveDataPage::ParseItemList(u"alert(1)"_s));
    // The quotes inside the text come out with a backslash before them, so the whole text stays
    // one string argument and can't end the literal early.
    EXPECT_EQ(LiveDataPage::ScriptLiteral(u"1\"); evil(); (\""_s), u"\"1\\\"); evil(); (\\\"\""_s);
}

TEST(LiveDataShared, PageScriptsAreDueByTheSecondsComponent)
{
    // The times are counted in units of which ten million make a second. What decides is the
    // seconds part of the time, not the total: 2:30 is due through its 30, while 5:10 is not,
    // though it is 310 seconds in all. One unit short of 27 seconds is still too early, so nothing
    // is rounded up.
    constexpr qint64 second = 10000000;
    EXPECT_TRUE(LiveDataPage::PageScriptsDue((2 * 60 + 30) * second));
    EXPECT_FALSE(LiveDataPage::PageScriptsDue((5 * 60 + 10) * second));
    EXPECT_TRUE(LiveDataPage::PageScriptsDue(27 * second));
    EXPECT_FALSE(LiveDataPage::PageScriptsDue(26 * second + second - 1));
    EXPECT_FALSE(LiveDataPage::PageScriptsDue(60 * second));
}

TEST(LiveDataShared, DamagedWordsHoldTheReplacementCharacter)
{
    // U+FFFD is what a decoder puts in place of bytes it can't read. The import and refresh paths
    // each have two predicates of their own, and the four must agree on this character.
    for (const auto predicate :
         { &LiveDataPage::IsDamagedImportWordA, &LiveDataPage::IsDamagedImportWordB,
           &LiveDataPage::IsDamagedRefreshWordA, &LiveDataPage::IsDamagedRefreshWordB }) {
        EXPECT_TRUE(predicate(QStringLiteral("ab\uFFFDc")));
        EXPECT_FALSE(predicate(QStringLiteral("abc")));
    }
}

// --- The operations -----------------------------------------------------------------------------

TEST_P(LiveDataPageTest, Operations_StateLookUpAndBoardAddress)
{
    // The item has a reference but no record yet. Other tests do record 300201, so the expected
    // "0" relies on each test starting from the demo's data.
    EXPECT_EQ(LiveDataPage::QueryItemState(u"300201"_s).Text(0, BoardsTexts::ItemStateColumn),
              u"0");
    EXPECT_NE(LiveDataPage::QueryItemState(u"300101"_s).Text(0, BoardsTexts::ItemStateColumn),
              u"0");
    EXPECT_EQ(LiveDataPage::QueryOrEmpty(u"300201"_s).Text(0, BoardsTexts::ItemReferenceColumn),
              u"ANNA BERG");
    // An item the office doesn't know still gets a table with text in its first cell. That differs
    // from the empty table of a held-back item, and the import tells them apart by it.
    EXPECT_FALSE(LiveDataPage::QueryOrEmpty(u"300777"_s).Text(0, 0).isEmpty());
    // Held back: an empty reference gives an empty table, which the import passes over.
    EXPECT_TRUE(LiveDataPage::QueryOrEmpty(u"300203"_s).IsEmpty());
    EXPECT_TRUE(LiveDataPage::QueryOrEmpty(QString()).IsEmpty());
    const brenlow::ResultTable board = brenlow::Run(
        u"board_address"_s, brenlow::BackOfficeParameters().Add(u"board"_s, u"stock_board"_s));
    EXPECT_EQ(board.Text(0, u"address"_s), u"http://127.0.0.1:8780/boards/stock");
}

// --- Site C ------------------------------------------------------------------------------------

TEST(LiveDataSiteC, CommaPartsSingleOutTheBay)
{
    struct Case
    {
        const char *name;
        QString value;
        // Whether a missing house number is replaced by the default text, which is ReadyCode here
        // as well, or left empty.
        bool defaultNumber;
        // Marked, remainder, number; none when the address has not the parts.
        std::optional<QStringList> expected;
    };
    // Remainder and Number come from the part just before the bay, split at its digits, and Number
    // is what follows them: "High Street 12B" gives "High Street " and "B", while "Mill Lane 7"
    // gives "Mill Lane " and nothing. In the second case "Unit 4" is not used at all. Without a
    // bay the value needs three parts, so one comma is too few and the call throws.
    const Case cases[] = {
        { "bay in part 1, a house number before it", u"High Street 12B,BAY: NORTH"_s, true,
          QStringList { u"NORTH"_s, u"High Street "_s, u"B"_s } },
        { "bay in part 2, cut before the cut text", u"Unit 4,Mill Lane 7,BAY: 2 - OPPOSITE GATE"_s,
          true, QStringList { u"2 "_s, u"Mill Lane "_s, QString() } },
        { "the keep text keeps the bay whole", u"Quay 3,BAY: DOCK GATES - OPPOSITE Y"_s, true,
          QStringList { u"DOCK GATES - OPPOSITE Y"_s, u"Quay "_s, QString() } },
        { "no house number: the default number", u"Mill Lane,BAY: 5"_s, true,
          QStringList { u"5"_s, u"Mill Lane"_s, BoardsTexts::ReadyCode } },
        { "no house number, no default", u"Mill Lane,BAY: 5"_s, false,
          QStringList { u"5"_s, u"Mill Lane"_s, QString() } },
        { "no bay: the whole value, cut", u"Unit 4,Mill Lane,Town - OPPOSITE HALL"_s, true,
          QStringList { u"Unit 4,Mill Lane,Town "_s, QString(), BoardsTexts::ReadyCode } },
        { "no bay, no default", u"Unit 4,Mill Lane,Town"_s, false,
          QStringList { u"Unit 4,Mill Lane,Town"_s, QString(), QString() } },
        { "no comma", u"Mill Lane 7"_s, true, std::nullopt },
        { "one comma, no bay", u"Mill Lane 7,Town"_s, true, std::nullopt },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Both outcomes are checked: a result where none was expected fails at the first
        // assertion, and an exception where a result was expected fails in the handler. Other
        // exception types are not caught and fail the test.
        try {
            const LiveDataPage::SiteCAddress address =
                LiveDataPage::SiteCCommaParts(test.value, test.defaultNumber);
            ASSERT_TRUE(test.expected);
            EXPECT_EQ(QStringList({ address.Marked, address.Remainder, address.Number }),
                      *test.expected);
        } catch (const LiveDataPage::SiteCValueError &) {
            EXPECT_FALSE(test.expected);
        }
    }
}

// Site C's ten values of an item: value 6 is `first`, value 8 `second`.
QStringList SiteCItem(const QString &first, const QString &second)
{
    QStringList values;
    // Gives each value a text with its own number, so a field shows which value was written to it:
    // F9 holding "v2" took value 2.
    for (int number = 1; number <= 10; ++number) {
        values.append(u"v%1"_s.arg(number));
    }
    values[0] = u"[C] Harbour"_s;
    values[5] = first;
    values[7] = second;
    return values;
}

// Adds a local web API to the sample site and points the deployment at it, so the repair of
// damaged words makes real requests.
class LiveDataSiteCTest : public LiveDataPageTest
{
protected:
    void SetUp() override
    {
        LiveDataPageTest::SetUp();
        // A skip in the base fixture ends just that function, so it has to be checked again here
        // before anything is built on it.
        if (IsSkipped()) {
            return;
        }
        // Kept before UseDeployment replaces the settings, which are shared by the whole process,
        // so that TearDown can put them back for the tests that follow.
        previous = platform::Deployment::Instance();
        // The web API knows LANE; any other word it is asked for fails.
        webApi.Serve(u"/words/LA\uFFFDE"_s, demo_replies::WebApiReply, 200, "application/json");
        // The reply for this word is the same one and holds no match for it. It stands for a
        // request that succeeds but repairs nothing, unlike a word without a served path, which
        // fails.
        webApi.Serve(u"/words/ZZ\uFFFDZ"_s, demo_replies::WebApiReply, 200, "application/json");
        UseDeployment(
            Folder().path(),
            (u"[WebApi]\nBase = "_s + webApi.Url(u"/words/"_s).toString() + u"\n"_s).toUtf8());
    }

    void TearDown() override
    {
        platform::Deployment::SetInstance(previous);
        LiveDataPageTest::TearDown();
    }

    // The paths in the order the requests came. They show which words were sent, in which form,
    // and also that none was sent when nothing was damaged.
    QStringList Asked() const
    {
        QStringList paths;
        for (const auto &request : webApi.Requests()) {
            paths.append(request.Path);
        }
        return paths;
    }

    // Made anew for each test, so the list of requests starts empty.
    testing_peers::HttpPeer webApi;
    platform::Deployment previous;
};

TEST_P(LiveDataSiteCTest, Refresh_RepairsTheDamagedWordsAndFillsTheForm)
{
    const auto field = [](int number) {
        return RecordFormPage::LiveDataFields().at(number - 1);
    };
    const QChar damaged(0xFFFD);
    OpenPage(T::FormCodeA2);
    form->RefreshSwitch()->setToggled(true);
    // Value 6: two damaged words, the first one the API fails on; value 8: a word it cannot
    // match, sent without the fillers and written as sent.
    QStringList values = SiteCItem(u"<<QQ"_s + damaged + u"Q>> LA"_s + damaged + u"E 9,BAY: EAST"_s,
                                   u"Unit 2,Quay <<ZZ"_s + damaged + u"Z>> ,BAY: DOCK GATES"_s);
    values[4] = u"RURAL"_s;
    site->Values.insert(u"500101"_s, values);
    form->SearchEntry->setText(u"500101"_s);

    auto run = Start(page->RefreshSiteCAsync());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 30000));
    EXPECT_TRUE(page->DetailRefreshIdle);
    // The three damaged words are asked for once each, value 6 before value 8, and without the
    // angle marks around them. The failed first request must not keep the second from being sent.
    EXPECT_EQ(Asked(),
              (QStringList { u"/words/QQ"_s + damaged + u"Q"_s, u"/words/LA"_s + damaged + u"E"_s,
                             u"/words/ZZ"_s + damaged + u"Z"_s }));
    // Value 6 fills F12 to F14 and value 8 fills F17 to F19, each time with the bay, the remainder
    // and what follows the house number. F12 also gets a fixed prefix, and F14 is empty because
    // nothing follows the 9. In F13 the word whose request failed keeps its angle marks; in F18
    // the word that got an answer without a match has lost them.
    EXPECT_EQ(Text(field(12)), SiteCScripts::PrefixText + u"EAST"_s);
    EXPECT_EQ(Text(field(13)), u"<<QQ"_s + damaged + u"Q>> LANE "_s);
    EXPECT_EQ(Text(field(14)), QString());
    EXPECT_EQ(Text(field(17)), u"DOCK GATES"_s);
    EXPECT_EQ(Text(field(18)), u"Quay ZZ"_s + damaged + u"Z "_s);
    // The refresh writes the default number where value 8 has none.
    EXPECT_EQ(Text(field(19)), BoardsTexts::ReadyCode);
    EXPECT_EQ(Text(field(9)), u"v2"_s);
    EXPECT_EQ(Text(field(4)), SiteCScripts::EntryTextB);
    EXPECT_TRUE(site->Scripts.contains(SiteCScripts::Closing));

    // The refresh switch off: nothing is asked of the site.
    form->RefreshSwitch()->setToggled(false);
    site->Scripts.clear();
    auto off = Start(page->RefreshSiteCAsync());
    ASSERT_TRUE(WaitUntil([&] { return off.Done(); }));
    EXPECT_TRUE(site->Scripts.isEmpty());
}

TEST_P(LiveDataSiteCTest, Import_SkipsAnItemWithoutItsCommaPartsAndRecordsTheOthers)
{
    OpenPage(T::FormCodeA2);
    // 100101 is a demo record; 500201's address has no comma.
    site->List = u"[\"500201*\", \"100101\", \"500202\", \"500203\"]"_s;
    // Value 6 has no comma, so splitting it throws. The item comes first in the list to show that
    // the error costs this item alone and the run goes on to the next.
    site->Values.insert(u"500201"_s, SiteCItem(u"Mill Lane 7"_s, u"Quay 1,BAY: 1"_s));
    site->Values.insert(u"500202"_s, SiteCItem(u"Mill Lane 7,BAY: 2"_s, u"Quay 1,BAY: 1"_s));
    QStringList marked = SiteCItem(u"Mill Lane 8,BAY: 3"_s, u"Quay 1,BAY: 1"_s);
    marked[0] = BoardsTexts::MissingValueMarker;
    site->Values.insert(u"500203"_s, marked);

    auto run = Start(page->ImportSiteCAsync());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 60000));
    EXPECT_TRUE(page->AutomationIdle);
    EXPECT_FALSE(Recorded(u"500201"_s));
    EXPECT_TRUE(Recorded(u"500202"_s));
    // The missing-value marker in value 1: filled, not saved.
    EXPECT_FALSE(Recorded(u"500203"_s));
    EXPECT_FALSE(site->Scripts.join(u'\n').contains(u"\"100101\""_s));
    // No damaged word, no question to the web API.
    EXPECT_TRUE(Asked().isEmpty());
    // The last item was filled but not saved, and still the form must end on a new record, or its
    // values would stay under the user's hands.
    EXPECT_EQ(form->LoadedRecordNumber(), -1);

    // The skipped item alone: the form is left on an empty new record.
    site->List = u"[\"500201\"]"_s;
    auto again = Start(page->ImportSiteCAsync());
    ASSERT_TRUE(WaitUntil([&] { return again.Done(); }, 30000));
    EXPECT_FALSE(Recorded(u"500201"_s));
    EXPECT_TRUE(form->SearchEntry->text().isEmpty());
}

TEST_P(LiveDataSiteCTest, Import_TheGuardTakenOrTheImportSwitchOffLeavesEverythingAlone)
{
    OpenPage(T::FormCodeA2);
    site->List = u"[\"500301\"]"_s;
    site->Values.insert(u"500301"_s, SiteCItem(u"Mill Lane 7,BAY: 2"_s, u"Quay 1,BAY: 1"_s));

    // Another run holds the guard: this one ends and leaves it taken.
    page->AutomationIdle = false;
    auto held = Start(page->ImportSiteCAsync());
    ASSERT_TRUE(WaitUntil([&] { return held.Done(); }));
    EXPECT_FALSE(page->AutomationIdle);
    EXPECT_TRUE(site->Scripts.isEmpty());
    // Given back by hand, since the run above didn't take the guard and so had no right to free
    // it.
    page->AutomationIdle = true;

    // The import switch off: no record is started, the entry stays empty.
    form->ImportSwitch()->setToggled(false);
    // Stands for text the user typed: starting a new record would clear it, so it shows that the
    // form was left as it was.
    form->Sec9Entry->setText(u"kept"_s);
    auto off = Start(page->ImportSiteCAsync());
    ASSERT_TRUE(WaitUntil([&] { return off.Done(); }, 30000));
    EXPECT_TRUE(page->AutomationIdle);
    EXPECT_FALSE(Recorded(u"500301"_s));
    EXPECT_TRUE(form->SearchEntry->text().isEmpty());
    EXPECT_EQ(form->Sec9Entry->text(), u"kept");
}

// --- Sites D and E ---------------------------------------------------------------------------

// The values of a site D (9) or site E (15) item: value n is "vn", the place is `place`.
QStringList SiteDEItem(bool siteD, const QString &place)
{
    // The place is value 1 at site D and value 2 at site E, so for site E "v1" stays and can be
    // followed into F4. The other values carry their numbers for the same reason.
    QStringList values;
    for (int number = 1; number <= (siteD ? 9 : 15); ++number) {
        values.append(u"v%1"_s.arg(number));
    }
    values[siteD ? 0 : 1] = place;
    return values;
}

TEST_P(LiveDataPageTest, ImportSiteDE_RecordsTheNewItemsWithoutThePrefixMarkAndPassesTheKnownOne)
{
    struct Case
    {
        QString formCode;
        QString closing;
    };
    for (const Case &test : { Case { T::FormCodeA3, SiteDEScripts::ClosingD },
                              Case { T::FormCodeA1, SiteDEScripts::ClosingE } }) {
        SCOPED_TRACE(test.formCode.toStdString());
        // OpenPage would overwrite the pointer and leave the page of the round before without an
        // owner. In the first round the pointer is null and this does nothing.
        delete page.data();
        OpenPage(test.formCode);
        const bool siteD = test.formCode == T::FormCodeA3;
        const QString first = siteD ? u"400201"_s : u"400301"_s;
        const QString second = siteD ? u"400202"_s : u"400302"_s;
        // 100101 is a demo record's key; the first item comes with the record prefix.
        site->List = u"[\"NR%1*\", \"100101\", %2]"_s.arg(first, second);
        // Stored under the number without mark and prefix, as the detail script should name it. If
        // the prefix stayed on, the page would open an item without values, and the check for "NR
        // in the log would fail.
        site->Values.insert(first, SiteDEItem(siteD, u"North Gate"_s));
        // The picker doesn't know this place. That must not keep the item from being saved.
        site->Values.insert(second, SiteDEItem(siteD, u"Nowhere Lane"_s));
        site->Scripts.clear();

        auto run = Start(siteD ? page->ImportSiteDAsync() : page->ImportSiteEAsync());
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 60000));
        EXPECT_TRUE(page->AutomationIdle);
        EXPECT_TRUE(Recorded(first));
        EXPECT_TRUE(Recorded(second));
        const QString scripts = site->Scripts.join(u'\n');
        EXPECT_FALSE(scripts.contains(u"\"NR"_s)) << scripts.toStdString();
        EXPECT_FALSE(scripts.contains(u"\"100101\""_s));
        // The log was cleared for this round, so the count covers one site: two new items opened
        // and closed, the known one not.
        EXPECT_EQ(site->Scripts.count(test.closing), 2);
        EXPECT_EQ(form->LoadedRecordNumber(), -1);
        EXPECT_TRUE(form->ShowSaveAlerts);
    }
}

TEST_P(LiveDataPageTest, ImportSiteDE_AnEmptyListOrTheImportSwitchOffWritesNothing)
{
    OpenPage(T::FormCodeA3);
    for (const char *list : { "", "[]", "not json" }) {
        SCOPED_TRACE(list);
        site->List = QString::fromUtf8(list);
        site->Scripts.clear();
        auto run = Start(page->ImportSiteDAsync());
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
        EXPECT_TRUE(page->AutomationIdle);
        // Searches the joined log because the prefix is only the beginning of a detail script.
        EXPECT_FALSE(site->Scripts.join(u'\n').contains(SiteDEScripts::DetailPrefixD));
    }

    // With the import switch off a new item gets a new record, nothing more.
    form->ImportSwitch()->setToggled(false);
    site->List = u"[\"400211\"]"_s;
    site->Values.insert(u"400211"_s, SiteDEItem(true, u"North"_s));
    auto run = Start(page->ImportSiteDAsync());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 30000));
    EXPECT_FALSE(Recorded(u"400211"_s));
    EXPECT_TRUE(form->SearchEntry->text().isEmpty());
    EXPECT_FALSE(site->Scripts.join(u'\n').contains(SiteDEScripts::DetailPrefixD));
}

TEST_P(LiveDataPageTest, RefreshSiteDE_WritesEachSitesFieldMap)
{
    const auto field = [](int number) {
        return RecordFormPage::LiveDataFields().at(number - 1);
    };
    struct Case
    {
        QString formCode;
        QString place;
        // F4, F6, F15, F17, F18, F22 after the run.
        QStringList expected;
    };
    // The place is split between the picker and F6: of "North Gate" the picker takes "North" and
    // "Gate" is left for F6. The two sites differ in the values they join: F15 gets values 7 and 8
    // at site D, 10 and 11 at site E.
    const Case cases[] = {
        // Site D: F4 its fixed text, F17 and F18 left alone; the place picker took "North".
        { T::FormCodeA3,
          u"North Gate"_s,
          { SiteDEScripts::EntryTextB, u"Gate"_s, u"v7, v8"_s, u"kept"_s, u"kept"_s, u"v4"_s } },
        // A place the picker does not know goes to F6 whole.
        { T::FormCodeA3,
          u"Nowhere Lane"_s,
          { SiteDEScripts::EntryTextB, u"Nowhere Lane"_s, u"v7, v8"_s, u"kept"_s, u"kept"_s,
            u"v4"_s } },
        // Site E: F4 value 1, F17 value 14, F18 value 13, F22 two values.
        { T::FormCodeA1,
          u"North Gate"_s,
          { u"v1"_s, u"Gate"_s, u"v10, v11"_s, u"v14"_s, u"v13"_s, u"v5 v6"_s } },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(QString(test.formCode + u' ' + test.place).toStdString());
        delete page.data();
        OpenPage(test.formCode);
        const bool siteD = test.formCode == T::FormCodeA3;
        site->Values.insert(u"400250"_s, SiteDEItem(siteD, test.place));
        form->SearchEntry->setText(u"400250"_s);
        // Filled beforehand so that a field left alone can be told from one written with an empty
        // text. Site D must leave both, site E must replace both.
        for (int number : { 17, 18 }) {
            form->findChild<QLineEdit *>(field(number))->setText(u"kept"_s);
        }
        auto run = Start(siteD ? page->RefreshSiteDAsync() : page->RefreshSiteEAsync());
        // Read right after the start, with no waiting: the run has to take its guard before it
        // first waits, or another choice could start a second refresh beside it.
        EXPECT_FALSE(page->DetailRefreshIdle);
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 30000));
        EXPECT_TRUE(page->DetailRefreshIdle);
        EXPECT_EQ(site->Opened, u"400250");
        const QStringList actual { Text(field(4)),  Text(field(6)),  Text(field(15)),
                                   Text(field(17)), Text(field(18)), Text(field(22)) };
        // Joined into one text, so that a failure shows the six fields next to each other.
        EXPECT_EQ(actual.join(u'|').toStdString(), test.expected.join(u'|').toStdString());
        EXPECT_EQ(form->LoadedRecordNumber(), -1);
    }
}

TEST_P(LiveDataPageTest, ImportSiteE_OpensWhatTheEntryHoldsAfterTheFormsKeyHandler)
{
    // "NRNR400260" loses one mark as a list element and the other in the form's key handler:
    // site E opens what the entry shows, site D the list's number.
    for (const QString &formCode : { T::FormCodeA1, T::FormCodeA3 }) {
        SCOPED_TRACE(formCode.toStdString());
        delete page.data();
        OpenPage(formCode);
        const bool siteD = formCode == T::FormCodeA3;
        site->List = u"[\"NRNR400260\"]"_s;
        site->Values.insert(u"400260"_s, SiteDEItem(siteD, u"North"_s));
        // Values are there under both numbers, so either way of opening finds its item and the
        // check below rests on the number alone.
        site->Values.insert(u"NR400260"_s, SiteDEItem(siteD, u"North"_s));
        site->Opened.clear();
        auto run = Start(siteD ? page->ImportSiteDAsync() : page->ImportSiteEAsync());
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 60000));
        // The list element "NRNR400260" becomes "NR400260", and the form's key handler turns that
        // into "400260" in the entry.
        EXPECT_EQ(site->Opened, siteD ? u"NR400260"_s : u"400260"_s);
    }
}

TEST_P(LiveDataPageTest, ChooseLoader_StartsSiteDAndEByTheFormsMode)
{
    for (const auto &[formCode, import, refresh] :
         { std::tuple { T::FormCodeA3, u"ImportSiteDAsync"_s, u"RefreshSiteDAsync"_s },
           std::tuple { T::FormCodeA1, u"ImportSiteEAsync"_s, u"RefreshSiteEAsync"_s } }) {
        SCOPED_TRACE(formCode.toStdString());
        delete page.data();
        OpenPage(formCode);
        QStringList started;
        QObject::connect(page, &LiveDataPage::LoaderStarted, page,
                         [&started](const QString &name) { started.append(name); });
        // An empty list lets the import end without touching the form, so the next choice can
        // follow soon.
        site->List = u"[]"_s;
        page->ChooseLoader();
        ASSERT_TRUE(WaitUntil([&] { return !page->IsBusy(); }));
        // The import switch is still on. A number in the entry together with the refresh switch
        // has to turn the choice into a refresh all the same.
        form->SearchEntry->setText(u"400270"_s);
        form->RefreshSwitch()->setToggled(true);
        page->ChooseLoader();
        // A refresh runs: the next choice starts nothing beside it.
        page->ChooseLoader();
        ASSERT_TRUE(WaitUntil([&] { return !page->IsBusy(); }, 30000));
        EXPECT_EQ(started, (QStringList { import, refresh }));
    }
}

// --- The record form's Live data, on the sample site in the web engine -------------------------

class LiveDataSiteTest : public LiveDataPageTest
{
protected:
    void SetUp() override
    {
        LiveDataPageTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        previous = platform::Deployment::Instance();
        // The engine's sandbox cannot start as root.
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // The engine reads the variable when it starts, so it must be set before the first web
        // view loads a page. It stays set for the process, and the check for the flag keeps later
        // tests from adding it again.
        if (::geteuid() == 0 && !flags.contains("--no-sandbox")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
        }
        RegisterBoardsScreens();
    }

    void TearDown() override
    {
        platform::Deployment::SetInstance(previous);
        LiveDataPageTest::TearDown();
    }

    // The deliveries' form with the sample site A as its live data site.
    void UseSiteA()
    {
        // The sites take their addresses from different settings: site A from WebAddress under
        // Tools, sites D and E from AddressA under LiveData and site C from AddressB.
        peer.Serve(u"/site-a"_s, live_data_sites::SitePage("Site A", live_data_sites::SiteAScript),
                   200, "text/html; charset=utf-8");
        UseDeployment(
            Folder().path(),
            (u"[Tools]\nWebAddress = "_s + peer.Url(u"/site-a"_s).toString() + u"\n"_s).toUtf8());
    }

    // Looks through the children of each top-level window, at any depth. A page that is itself a
    // top-level widget without a window around it would not be counted.
    int OpenLiveDataPages() const
    {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            count += widget->findChildren<LiveDataPage *>().size();
        }
        return count;
    }

    testing_peers::HttpPeer peer;
    platform::Deployment previous;
};

TEST_P(LiveDataSiteTest, SiteA_ImportsTheNewItems_RefreshesTheShownOne_AndGoesWithTheForm)
{
    UseSiteA();
    form = Open(T::FormCodeC2);
    // The switch and the subject are set before the button is pressed, because the page starts its
    // loop by itself once the site has loaded and reads them then.
    form->ImportSwitch()->setToggled(true);
    form->Dropdown1Entry->setText(u"NEXT DAY DELIVERY"_s);
    form->LiveDataButton->click();
    ASSERT_TRUE(WaitUntil([&] { return form->LivePage != nullptr; }));
    QPointer<LiveDataPage> live = qobject_cast<LiveDataPage *>(form->LivePage.data());
    ASSERT_TRUE(live);
    EXPECT_EQ(live->OwnerForm, form);

    // The trade items: 300202 and 300204 are new, 300203 the office holds back.
    ASSERT_TRUE(WaitUntil([&] { return Recorded(u"300202"_s) && Recorded(u"300204"_s); }, 60000));
    // That an item was not recorded can be told only once the run is over, so the checks below
    // wait for the guard.
    ASSERT_TRUE(WaitUntil([&] { return live->AutomationIdle; }, 30000));
    EXPECT_FALSE(Recorded(u"300203"_s));
    // The deliveries' items are the other form's.
    EXPECT_FALSE(Recorded(u"300201"_s));

    // Live data again while the page is open: the same page, not a second one.
    form->LiveDataButton->click();
    EXPECT_EQ(form->LivePage, live);
    EXPECT_EQ(OpenLiveDataPages(), 1);

    // A record number and the refresh switch: the next run fills the form from the site.
    form->SearchEntry->setText(u"300204"_s);
    form->RefreshSwitch()->setToggled(true);
    form->LiveDataButton->click();
    // The refresh starts from the page's own choice and not from the test, so the wait is for the
    // text it writes to F4.
    ASSERT_TRUE(WaitUntil([&] { return Text(RecordFormPage::LiveDataFields().at(3)) == u"Gate 5"; },
                          30000));
    EXPECT_EQ(form->LoadedRecordNumber(), -1);

    // The form's window goes: its page goes with it, and with the page its loop.
    delete window.data();
    // The page may go somewhat later than the window, so its pointer is waited for.
    ASSERT_TRUE(WaitUntil([&] { return !live; }));
    EXPECT_EQ(OpenLiveDataPages(), 0);
}

TEST_P(LiveDataSiteTest, SitesDAndE_EachImportTheirNewItemsFromTheOrdersSite)
{
    // One served page answers for both sites; which list is read depends on the form's code.
    peer.Serve(u"/site-orders"_s,
               live_data_sites::SitePage("Sites D and E", live_data_sites::SiteDEScript), 200,
               "text/html; charset=utf-8");
    UseDeployment(
        Folder().path(),
        (u"[LiveData]\nAddressA = "_s + peer.Url(u"/site-orders"_s).toString() + u"\n"_s).toUtf8());
    // Each form's list: its first item plain, its second with the record prefix; site E's list
    // starts with a record the office holds.
    for (const auto &[formCode, first, second] :
         { std::tuple { T::FormCodeA3, u"400201"_s, u"400202"_s },
           std::tuple { T::FormCodeA1, u"400301"_s, u"400302"_s } }) {
        SCOPED_TRACE(formCode.toStdString());
        // Closes the form of the round before together with its page, so that its loop doesn't go
        // on importing beside the new one.
        delete window.data();
        form = Open(formCode);
        form->ImportSwitch()->setToggled(true);
        form->Dropdown1Entry->setText(u"NEXT DAY DELIVERY"_s);
        form->LiveDataButton->click();
        ASSERT_TRUE(WaitUntil([&] { return form->LivePage != nullptr; }));
        QPointer<LiveDataPage> live = qobject_cast<LiveDataPage *>(form->LivePage.data());
        ASSERT_TRUE(live);
        ASSERT_TRUE(WaitUntil([&] { return Recorded(first) && Recorded(second); }, 90000));
        ASSERT_TRUE(WaitUntil([&] { return live->AutomationIdle; }, 30000));
    }
    // Each form took only its own site's items.
    EXPECT_FALSE(Recorded(u"400401"_s));
}

TEST_P(LiveDataSiteTest, SiteC_ImportsItsNewItemsWithTheWebApiRepairingTheDamagedWords)
{
    testing_peers::HttpPeer webApi;
    // The words are served under their damaged spelling, since the page sends them as the site
    // gave them.
    webApi.Serve(u"/complete/BERG\uFFFDAN"_s, demo_replies::WebApiReply, 200, "application/json");
    webApi.Serve(u"/complete/LA\uFFFDE"_s, demo_replies::WebApiReply, 200, "application/json");
    peer.Serve(u"/site-payments"_s,
               live_data_sites::SitePage("Site C", live_data_sites::SiteCScript), 200,
               "text/html; charset=utf-8");
    UseDeployment(Folder().path(),
                  (u"[LiveData]\nAddressB = "_s + peer.Url(u"/site-payments"_s).toString()
                   + u"\n[WebApi]\nBase = "_s + webApi.Url(u"/complete/"_s).toString() + u"\n"_s)
                      .toUtf8());
    form = Open(T::FormCodeA2);
    form->ImportSwitch()->setToggled(true);
    form->Dropdown1Entry->setText(u"NEXT DAY DELIVERY"_s);
    form->LiveDataButton->click();
    ASSERT_TRUE(WaitUntil([&] { return form->LivePage != nullptr; }));
    QPointer<LiveDataPage> live = qobject_cast<LiveDataPage *>(form->LivePage.data());
    ASSERT_TRUE(live);
    ASSERT_TRUE(WaitUntil([&] { return Recorded(u"500101"_s) && Recorded(u"500102"_s); }, 90000));
    ASSERT_TRUE(WaitUntil([&] { return live->AutomationIdle; }, 30000));
    // The address without a comma keeps its item out.
    EXPECT_FALSE(Recorded(u"500103"_s));
    EXPECT_GE(webApi.Requests().size(), 4);
}

TEST_P(LiveDataSiteTest, LiveData_WithoutASiteForTheForm_SaysSo)
{
    // The setting is there but empty, and it has to be treated like a missing one: an alert and no
    // page.
    UseDeployment(Folder().path(), "[LiveData]\nAddressA =\n");
    form = Open(T::FormCodeC2);
    form->LiveDataButton->click();
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), T::LiveDataMissingMessage);
    EXPECT_EQ(form->LivePage, nullptr);
}

TEST_P(LiveDataSiteTest, StatusMessage_GoesOutOnceEachTimeTheSiteLeavesItsReadyState)
{
    QWebSocketServer server(u"chat"_s, QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QStringList frames;
    // Collects every text frame from any connection in one list, so the order of arrival can be
    // checked.
    QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&] {
        QWebSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QWebSocket::textMessageReceived, &server,
                         [&frames](const QString &text) { frames.append(text); });
    });
    // The server picks a free port when it starts to listen, so the address can be made only
    // afterwards. Both hosts lead to the same server.
    const QString address = u"ws://127.0.0.1:%1"_s.arg(server.serverPort());
    UseDeployment(
        Folder().path(),
        (u"[Realtime]\nFirstHost = "_s + address + u"\nSecondHost = "_s + address + u"\n"_s)
            .toUtf8());
    RealtimeClient client;
    OpenPage(T::FormCodeC2);
    page->SetRealtimeClient(&client);
    // The status message names the user, and this row is where "demo" in the frame comes from.
    UserContext::Instance().UserTable =
        brenlow::ResultTable::FromText({ SessionTexts::UserCodeColumn, SessionTexts::UserNameColumn,
                                         SessionTexts::UserLevelColumn },
                                       { { u"U0001"_s, u"demo"_s, u"3"_s } });
    // The list stays empty, so a run does little more than read the state. The assertion needs a
    // function without a result, and if it fails it ends this lambda but not the test.
    const auto runWith = [&](const QString &state) {
        site->State = state;
        auto run = Start(page->ImportSiteAAsync());
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
    };

    // The chat is down: the message waits.
    runWith(BoardsTexts::ReadyCode);
    // The change from ready to the trigger code is what makes a message. With the connection
    // closed it can't go out, so it is kept as pending.
    runWith(BoardsTexts::TriggerCode);
    EXPECT_TRUE(page->StatusPending);

    auto connect = Start(client.ConnectAsync());
    ASSERT_TRUE(WaitUntil([&] { return connect.Done(); }, 15000));
    ASSERT_TRUE(client.IsOpen());
    // Ready twice, then the trigger code twice: repeating a state must not add a message, since
    // what counts is the change.
    for (const QString &state : { BoardsTexts::ReadyCode, BoardsTexts::ReadyCode,
                                  BoardsTexts::TriggerCode, BoardsTexts::TriggerCode }) {
        runWith(state);
    }
    ASSERT_TRUE(WaitUntil([&] { return !frames.isEmpty(); }));
    // One more round trip, so that a second frame would have come by now.
    runWith(BoardsTexts::TriggerCode);
    // Frames on one connection arrive in the order they were sent. Once the marker is in, a status
    // message sent before it must be in the list as well.
    client.Send(realtime::PresenceMessage(u"marker"_s));
    ASSERT_TRUE(WaitUntil([&] { return frames.join(u'\n').contains(u"marker"_s); }))
        << frames.join(u'\n').toStdString();
    // One status message and the marker. The change that waited for the connection and the one
    // after it give a single message together, and the three runs with the trigger code add no
    // more.
    EXPECT_EQ(frames.size(), 2) << frames.join(u'\n').toStdString();
    const QString settingText = form->SettingsRow.Text(0, 1);
    EXPECT_TRUE(frames.first().contains(BoardsTexts::StatusPrefix + settingText
                                        + BoardsTexts::StatusSuffix))
        << frames.first().toStdString();
    EXPECT_TRUE(frames.first().contains(u"demo"_s));
    EXPECT_FALSE(page->StatusPending);
}

TEST_P(LiveDataSiteTest, LocationWindow_BringsThePlaceAndTheMapLinkBackWhenItCloses)
{
    peer.Serve(u"/location"_s, live_data_sites::LocationPage, 200, "text/html; charset=utf-8");
    const QString location = peer.Url(u"/location"_s).toString();
    UseDeployment(Folder().path(),
                  (u"[LiveData]\nLocationDefaultAddress = "_s + location
                   + u"\nLocationSearchPrefix = "_s + location
                   + u"?q=\nLocationScript = document.title\n"_s)
                      .toUtf8());
    form = Open(T::FormCodeC2);
    // The text of this entry becomes the search: it is added to the search prefix, and the window
    // opens at that address.
    form->Sec16Entry2->setText(u"Alderton Centre"_s);
    form->Sec16LiveDataButton->click();
    platform::WebView *view = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // The location window uses the same page class but has no owner form, which tells it
            // from a live data page. It also means that no loop runs in it.
            if (auto *page = widget->findChild<LiveDataPage *>(); page && !page->OwnerForm) {
                view = page->LiveDataWebView;
            }
        }
        return view != nullptr;
    }));
    // Decoded before the comparison, because the blank in the place is encoded in the address.
    EXPECT_EQ(view->Source().query(QUrl::FullyDecoded), u"q=Alderton Centre"_s);
    QPointer<QWidget> locationWindow = view->window();
    QString title;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Read anew in each round, since the title changes while the page loads. A read that
            // fails or doesn't finish counts as an empty title and is tried again.
            auto read = Start(view->EvaluateJavaScriptAsync(u"document.title"_s));
            WaitUntil([&] { return read.Done(); });
            title = read.Done() && !read.Error() ? read.Value() : QString();
            return title.contains(T::LocationMarkText);
        },
        30000))
        << title.toStdString();
    // The window reads the place a while after each navigation.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The window keeps the place in a property of its own, which the form takes over at
            // closing. Closing it before the place is there would bring nothing back.
            return locationWindow->property(T::KeptLocationProperty).toString()
                == u"54.5210,-1.5560";
        },
        30000));
    const QString mapLink = u"http://127.0.0.1:8802/map?q=Alderton"_s;
    // The map link is taken from the clipboard when the window closes, so the copy has to be
    // finished before that.
    auto copied = Start(platform::Clipboard::SetTextAsync(mapLink));
    ASSERT_TRUE(WaitUntil([&] { return copied.Done(); }));

    delete locationWindow.data();
    // The entry gets the place with a semicolon where the window kept a comma: "54.5210,-1.5560"
    // becomes "54.5210;-1.5560". It is waited for, as the form may fill it after the window is
    // gone.
    ASSERT_TRUE(WaitUntil([&] { return form->Sec16Entry2->text() == u"54.5210;-1.5560"; }))
        << form->Sec16Entry2->text().toStdString();
    EXPECT_EQ(form->Sec16Entry3->text(), mapLink);
    // The other row is left alone.
    EXPECT_TRUE(form->Sec15Entry3->text().isEmpty());
}

// Tests written with TEST_P run only for suites that are instantiated, and a derived fixture isn't
// covered by the line of its base. A new fixture with such tests needs a line of its own here.
BACKOFFICE_ENGINE_TEST_SUITE(LiveDataPageTest);
BACKOFFICE_ENGINE_TEST_SUITE(LiveDataSiteTest);
BACKOFFICE_ENGINE_TEST_SUITE(LiveDataSiteCTest);

} // namespace
