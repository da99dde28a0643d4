// The record form's side flows on the real form and back office of both engines: the balances,
// the service area, the location preview and the map link, the editor's height, the stamps'
// typed times, and the switches and time pickers that mirror one another.
#include "brenlow/back_office_call.h"
#include "peers/demo_service_replies.h"
#include "peers/http_peer.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "record_form/record_form_captions.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_rules.h"
#include "record_form/record_form_states.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "support/backoffice_fixture.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/record_form_fixture.h"
#include "support/scoped_globals.h"
#include "support/wait.h"

#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimeEdit>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <unistd.h>

// Reaches members of the page on behalf of the tests below. It stays outside the anonymous
// namespace, where a class of this name would be a type of this file alone that no other file
// could name.
class RecordFormPageTestAccess
{
public:
    // Runs the handler directly, so that a test need not open the picker and move the focus away
    // from it.
    static void Sec9PickerUnfocused(RecordFormPage *page) { page->Sec9PickerUnfocused(); }
    static int ChosenEditorHeight(const RecordFormPage *page) { return page->chosenEditorHeight; }
};

namespace {

using namespace Qt::StringLiterals;
namespace T = RecordFormTexts;
using namespace testing_support;
using Access = RecordFormPageTestAccess;

// Stands in for the browser: the addresses the launcher opens.
class UrlSink : public QObject
{
    Q_OBJECT

public:
    // In the order of opening; the map link test checks both the count and the content.
    QList<QUrl> opened;

public Q_SLOTS:
    // Called through its name, "Open", which setUrlHandler is given as text; renaming the slot
    // alone would break the link without a compile error.
    void Open(const QUrl &url) { opened.append(url); }
};

// The values a dynamic property of a widget takes, in order, each change once.
class PropertyRecorder : public QObject
{
public:
    // Records from here on; the value the property has now is not entered. The filter goes when
    // the recorder is destroyed, so one recorder per case starts with an empty list.
    PropertyRecorder(QWidget *watched, QByteArray name)
        : name(std::move(name))
    {
        watched->installEventFilter(this);
    }
    QList<bool> values;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends this event after the property has changed, so reading the property below gives
        // the new value.
        if (event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == name) {
            const bool value = watched->property(name).toBool();
            // Writing the same value again is not a change: true, true, false is kept as true,
            // false.
            if (values.isEmpty() || values.last() != value) {
                values.append(value);
            }
        }
        // Lets the event go on to the widget, so that recording does not alter how it behaves.
        return false;
    }

private:
    QByteArray name;
};

// Adds to the form fixture the saving and restoring of the deployment settings, which some tests
// replace, and helpers that move the focus in an active window.
class RecordFlowsTest : public RecordFormTest
{
protected:
    void SetUp() override
    {
        RecordFormTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked about
        // here before going on.
        if (IsSkipped()) {
            return;
        }
        // Taken after the base has set up, so that it holds whatever settings the base put in
        // place.
        previous = platform::Deployment::Instance();
    }

    void TearDown() override
    {
        // Put back before the base takes its own things down, the reverse of the order in SetUp.
        platform::Deployment::SetInstance(previous);
        RecordFormTest::TearDown();
    }

    // Opens the form in the active window, so that the focus moves as a person moves it.
    RecordFormPage *OpenActive(const QString &formCode, const QString &key = {})
    {
        RecordFormPage *page = Open(formCode, key);
        Activate();
        return page;
    }

    // Makes the form's window the active one again, as a desktop does when an alert closes.
    void Activate()
    {
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Types `text` into `entry` and leaves it for another field.
    static void TypeAndLeave(platform::Entry *entry, const QString &text, QWidget *next)
    {
        // The entry must really hold the focus before typing, because it is the later loss of
        // focus that starts the form's handling of the text.
        entry->setFocus();
        EXPECT_TRUE(WaitUntil([entry] { return entry->hasFocus(); }));
        // Selects the old text so that the typed one replaces it.
        entry->selectAll();
        QTest::keyClicks(entry, text);
        // Any focusable field will do as `next`; once it has the focus, `entry` has been left.
        next->setFocus();
        EXPECT_TRUE(WaitUntil([next] { return next->hasFocus(); }));
    }

    platform::Deployment previous;
};

// --- Balances
// -------------------------------------------------------------------------------------

struct BalanceCase
{
    // Shown in the failure trace, to tell which case of the loop went wrong.
    const char *name;
    QString formCode;
    QString typed;
    // Sec3Entry, LookupDEntry, LookupCEntry, LookupBEntry, Sec8Entry1, Sec8Entry2
    QStringList shown;
};

// Each test here runs on the form and back office of both engines. Some use the stock balance
// operation, others replace it with one that gives fixed figures and leaves a row for each call.
class BalanceTest : public RecordFlowsTest
{
protected:
    // The balance operation answering fixed balances for the amount sent, counting its calls.
    void AnswerBalances(const QString &total)
    {
        // One row per call. Counting in the back office shows what was really asked, whatever the
        // page displays.
        BackOffice().RunSql(u"CREATE TABLE test_balance_calls (mark INTEGER)"_s);
        // `total` is put into the statement as an SQL expression, not as a value: CAST(:amount AS
        // TEXT) sends the amount back as it came, and adding || '0' turns 1.5 into 1.50. The
        // insert comes first; the select gives the row the form reads. The fixed figures show up
        // as 20.00 in LookupCEntry, 3 in LookupBEntry and 10.50 + 2.25 = 12.75 in Sec8Entry3.
        BackOffice().AddOperation(
            T::BalanceOperation,
            u"INSERT INTO test_balance_calls (mark) VALUES (1);\n"
            u"SELECT "_s
                + total
                + u" AS total, '1' AS owed, '20.00' AS noted, '3' AS debt, '10.50' AS deposit, "
                  u"'2.25' AS paid"_s);
    }

    int BalanceCalls()
    {
        BackOffice().AddOperation(u"test_balance_count"_s,
                                  u"SELECT COUNT(*) FROM test_balance_calls"_s);
        // Asks and reads the answer within the call, so the count can be used directly as the
        // condition of a wait.
        return brenlow::Run(u"test_balance_count"_s).Text(0, 0).toInt();
    }
};

TEST_P(BalanceTest, ANewRecordTakesItsFormsBalances)
{
    const BalanceCase cases[] {
        // The payments' deposit and first payment: 10.50 and 2.25 make 12.75 below.
        { "payment",
          T::FormCodeA2,
          u"12.5"_s,
          { u"12.5"_s, u"25.00"_s, u"0.00"_s, u"0.00"_s, u"10.50"_s, u"2.25"_s } },
        // The marks of the back office's texts go.
        { "trade_order",
          T::FormCodeA3,
          u"40"_s,
          { u"40"_s, u"150.00"_s, u"0.00"_s, u"1250.00"_s, QString(), QString() } },
        // Deliveries and returns keep no amount.
        { "return",
          T::FormCodeD2,
          u"7"_s,
          { u"0"_s, u"0"_s, u"0.00"_s, QString(), QString(), QString() } },
    };
    // Each round opens a form of its own with no record key, so nothing carries over but the back
    // office.
    for (const BalanceCase &c : cases) {
        SCOPED_TRACE(c.name);
        RecordFormPage *page = Open(c.formCode);
        page->Sec3Entry->setText(c.typed);
        // A marker that shows whether the sum was written: the first case must replace it, the
        // others have no payments to add and must leave it.
        page->Sec8Entry3->setText(u"KEPT"_s);
        // Called directly, without the focus moves the next tests use, so only the refresh itself
        // is tried here.
        auto refresh = Start(page->RefreshBalancesAsync());
        ASSERT_TRUE(WaitUntil([&] { return refresh.Done(); }));
        const QStringList shown { page->Sec3Entry->text(),    page->LookupDEntry->text(),
                                  page->LookupCEntry->text(), page->LookupBEntry->text(),
                                  page->Sec8Entry1->text(),   page->Sec8Entry2->text() };
        // Compared as one list, so that a failure prints all six entries together, in the order of
        // BalanceCase.
        EXPECT_EQ(shown, c.shown);
        // The sum of the two payments, when both are numbers.
        EXPECT_EQ(page->Sec8Entry3->text(), c.shown[4].isEmpty() ? u"KEPT"_s : u"12.75"_s);
        // Makes room for the form that the next case opens.
        window->close();
    }
}

TEST_P(BalanceTest, LeavingTheAmountRefreshes_ALoadOnce_TheWritesOfCodeNever)
{
    // In place before the form opens, so that the call made at the end of the load is counted too.
    AnswerBalances(u"CAST(:amount AS TEXT)"_s);
    RecordFormPage *page = OpenActive(T::FormCodeA1, u"100101"_s);
    // The load's own writes start nothing; its end asks once.
    ASSERT_TRUE(WaitUntil([page] { return page->LookupCEntry->text() == u"20.00"_s; }));
    // One call although the load fills several entries: text set by code must not count as a
    // changed amount.
    EXPECT_EQ(BalanceCalls(), 1);
    EXPECT_EQ(page->Sec3Entry->text(), u"125.50"_s);
    EXPECT_EQ(page->LookupCEntry->text(), u"20.00"_s);
    // A lookup page's amount is saved by that page; it asks nothing.
    page->ApplyAmountA(u"5"_s);
    // 20.00 less the 5 just applied. The figure is worked out on the page, without a call.
    EXPECT_EQ(page->LookupCEntry->text(), u"15.00"_s);
    // Watches for 100 ms that the count stays at 1, since a call could also start later from the
    // event loop.
    EXPECT_TRUE(StaysFalse([&] { return BalanceCalls() != 1; }, 100));

    // Typing and leaving is what a person does, and unlike the writes above it must ask again.
    TypeAndLeave(page->Sec3Entry, u"99.90"_s, page->Sec9Entry);
    ASSERT_TRUE(WaitUntil([&] { return BalanceCalls() == 2; }));
    // The entry stood at 15.00, so the return of 20.00 shows that the new answer was written and
    // not just requested.
    EXPECT_TRUE(WaitUntil([&] { return page->LookupCEntry->text() == u"20.00"_s; }));
    EXPECT_EQ(page->Sec3Entry->text(), u"99.90"_s);
}

TEST_P(BalanceTest, AnAnswerThatFormatsTheAmountAnewEndsTheChain)
{
    // The back office writes the amount with another place: the entry changes once more, and
    // nothing runs again.
    AnswerBalances(u"CAST(:amount AS TEXT) || '0'"_s);
    RecordFormPage *page = OpenActive(T::FormCodeA1);
    // The answer turns 1.5 into 1.50. If that write counted as a new amount, the form would send
    // 1.50, get 1.500 and go on like this without end.
    TypeAndLeave(page->Sec3Entry, u"1.5"_s, page->Sec9Entry);
    ASSERT_TRUE(WaitUntil([&] { return page->Sec3Entry->text() == u"1.50"_s; }));
    // A longer watch than elsewhere, to give a second call in the chain time to appear.
    EXPECT_TRUE(StaysFalse([&] { return BalanceCalls() > 1; }, 200));
    EXPECT_EQ(page->LookupBEntry->text(), u"3"_s);
    EXPECT_EQ(page->Sec8Entry3->text(), u"12.75"_s);
}

TEST_P(BalanceTest, AFailureIsSaidAndKeepsTheEntries_ATextThatIsNoNumberIsNotSent)
{
    RecordFormPage *page = OpenActive(T::FormCodeA1);
    // Broken only after the form is open, so that the first failing call is the one started by
    // leaving the amount.
    BackOffice().AddOperation(T::BalanceOperation, u"SELECT no_column FROM no_table"_s);
    {
        // Stops the entry's signals, so that setting this text starts none of the form's handlers.
        const QSignalBlocker quiet(page->LookupDEntry);
        page->LookupDEntry->setText(u"5.00"_s);
    }
    TypeAndLeave(page->Sec3Entry, u"3"_s, page->Sec9Entry);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    // The message names the operation that failed.
    EXPECT_TRUE(DialogMessage(alert).contains(T::BalanceOperation));
    ClickDialogButton(alert, DialogButtons(alert).value(0));
    EXPECT_TRUE(StaysFalse([] { return VisibleAlert() != nullptr; }, 100)) << "said once";
    // A failed answer must not empty or overwrite what was there before.
    EXPECT_EQ(page->LookupDEntry->text(), u"5.00"_s);
    EXPECT_EQ(page->Sec3Entry->text(), u"3"_s);
    // The alert had taken the activation; without it the next typing would wait in vain for the
    // focus.
    Activate();

    // Not sent as zero, whose balances would replace what was typed.
    TypeAndLeave(page->Sec3Entry, u"12,50"_s, page->Sec9Entry);
    alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    // The balance operation is still broken, so this message, and no second failure, shows that
    // nothing was sent. It quotes the text as typed.
    EXPECT_EQ(DialogMessage(alert), T::AmountNotANumberText.arg(u"12,50"_s));
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    EXPECT_TRUE(StaysFalse([] { return VisibleAlert() != nullptr; }, 100));
    // The entry is left as it was, so the person can correct it.
    EXPECT_EQ(page->Sec3Entry->text(), u"12,50"_s);
}

// --- Service area
// ---------------------------------------------------------------------------------

TEST_P(RecordFlowsTest, ServiceArea_TheChargeSwitchFollowsTheTypedPositions)
{
    // An area from 10 to 11 in latitude and 20 to 21 in longitude. It is set before the form
    // opens.
    UseDeployment(Folder().path(),
                  "[RecordForm]\nServiceAreaLatMin = 10\nServiceAreaLatMax = 11\n"
                  "ServiceAreaLonMin = 20\nServiceAreaLonMax = 21\n");
    RecordFormPage *page = Open(T::FormCodeA1);
    page->Sec13Switch4->setToggled(false);
    page->Sec15Entry2->setText(u"10.5,20.5"_s);
    // 10.5,20.5 lies inside on both axes, so the switch must stay off.
    EXPECT_TRUE(StaysFalse([page] { return page->Sec13Switch4->isToggled(); }, 100));
    // 11.5 is beyond the upper latitude of 11, so the switch goes on while the other entry holds
    // no position outside. The semicolon is taken as a separator like the comma.
    page->Sec15Entry2->setText(u"11.5;20.5"_s);
    ASSERT_TRUE(WaitUntil([page] { return page->Sec13Switch4->isToggled(); }));
    EXPECT_EQ(page->Sec13Label1->text(), RecordFormCaptions::Sec13CaptionOn);
    // Now both positions are outside, and the switch goes off again: it marks a trip across the
    // border, not one wholly beyond it.
    page->Sec16Entry2->setText(u"11.5,20.5"_s);
    ASSERT_TRUE(WaitUntil([page] { return !page->Sec13Switch4->isToggled(); }));
    // Both outside: off. A latitude of 0 or an empty entry changes nothing.
    page->Sec16Entry2->setText(u"0,5"_s);
    page->Sec15Entry2->clear();
    EXPECT_TRUE(StaysFalse([page] { return page->Sec13Switch4->isToggled(); }, 100));
}

// --- Location preview and map link
// ----------------------------------------------------------------

TEST_P(RecordFlowsTest, LocationPreview_LoadsTheEncodedAddress_AndTheCategoryFollowsItsDistance)
{
    // The engine's sandbox cannot start as root.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Must be done before the form creates its web view, as the engine reads the flags when it
    // starts. Flags already set are kept.
    if (::geteuid() == 0 && !flags.contains("--no-sandbox")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
    }
    // A local server in place of the preview service. It serves the page and records the requests,
    // so the test can see what the engine really sent.
    testing_peers::HttpPeer peer;
    peer.Serve(u"/preview"_s, demo_replies::PreviewPage, 200, "text/html; charset=utf-8");
    // Ends in "?place=", so the encoded place follows directly and the suffix adds a second
    // parameter.
    const QString prefix = peer.Url(u"/preview"_s).toString() + u"?place="_s;
    UseDeployment(Folder().path(),
                  (u"[RecordForm]\nLocationPreviewPrefix = "_s + prefix
                   + u"\nLocationPreviewSuffix = &units=metric\n"_s)
                      .toUtf8());
    RecordFormPage *page = Open(T::FormCodeA1);
    // The first real region is needed as text, because the place is made of the region, a comma
    // and the typed text.
    page->Sec9Picker->SetSelectedIndex(1);
    const QString region = page->Sec9Picker->SelectedAs<FormCatalogItemC>()->Text;
    page->Dropdown3Entry->setText(u"A&B #2?"_s);
    Access::Sec9PickerUnfocused(page);

    // Built with the form's own rule, so this only shows that the view was given that address.
    // Whether the encoding is right is checked by what the server receives.
    const QUrl expected =
        RecordFormRules::LocationAddress(prefix, region, u"A&B #2?"_s, u"&units=metric"_s);
    ASSERT_TRUE(WaitUntil([&] { return page->FormWebView->Source() == expected; }))
        << page->FormWebView->Source().toString().toStdString();
    // The view stays hidden and loads all the same; the form wants its answer, not its picture.
    EXPECT_TRUE(page->FormWebView->isHidden());
    ASSERT_TRUE(WaitUntil([&] { return peer.RequestCount(u"/preview"_s) > 0; }));
    // The text holds &, # and ?, which would end the value or the query if sent bare. Getting it
    // back whole after decoding shows that each was encoded.
    EXPECT_EQ(peer.Requests().last().Query.queryItemValue(u"place"_s, QUrl::FullyDecoded),
              region + u",A&B #2?"_s);
    // The page's distance, made up from the place as it does, chooses the category.
    const QString place = region + u",A&B #2?"_s;
    // Must follow the same arithmetic as the served page. For a place "A&": 'A' is 65, then 65 *
    // 31 + 38 = 2053 for '&', and the 500 added at the end makes 2553.
    int metres = 0;
    for (const QChar c : place) {
        // The remainder keeps the value below 14500 at each step, so the next product fits an int
        // easily; with the 500 added later, distances run from 500 to 14999.
        metres = (metres * 31 + c.unicode()) % 14500;
    }
    metres += 500;
    const int category = RecordFormStates::CategoryIndexForDistance(metres);
    // Needs a wait: the category can only change after the page has loaded and its distance has
    // been read by script.
    ASSERT_TRUE(WaitUntil([&] { return page->Sec13Picker->SelectedIndex() == category; }))
        << "distance " << metres << ", category " << page->Sec13Picker->SelectedIndex();
}

TEST_P(RecordFlowsTest, MapLink_OpensTheEncodedAddressInTheBrowser_OnlyWithAPlace)
{
    UseDeployment(Folder().path(),
                  "[RecordForm]\nMapLinkPrefix = https://maps.example.org/?q=\n"
                  "MapLinkSuffix = &layer=roads\n");
    // Declared before the guard below, so it is destroyed after it, and the handler is off before
    // its target goes.
    UrlSink browser;
    QDesktopServices::setUrlHandler(u"https"_s, &browser, "Open");
    // A guard and not a plain call, because a failed ASSERT leaves the test early and the handler
    // would stay for later tests.
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"https"_s); });
    RecordFormPage *page = Open(T::FormCodeA1);
    QTest::mouseClick(page->Sec18Button2, Qt::LeftButton);
    // With neither a region nor a typed text there is no place, and the click must open nothing.
    EXPECT_TRUE(StaysFalse([&] { return !browser.opened.isEmpty(); }, 100));

    page->Dropdown3Entry->setText(u"A&B #2?"_s);
    QTest::mouseClick(page->Sec18Button2, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return browser.opened.size() == 1; }));
    // No region is chosen, so the place starts with its comma, %2C. Then & is %26, the space %20,
    // # is %23 and ? is %3F, while the suffix keeps its bare & as the start of another parameter.
    EXPECT_EQ(browser.opened[0],
              QUrl(u"https://maps.example.org/?q=%2CA%26B%20%232%3F&layer=roads"_s));
    page->Sec9Picker->SetSelectedIndex(1);
    const QString region = page->Sec9Picker->SelectedAs<FormCatalogItemC>()->Text;
    page->Dropdown3Entry->clear();
    QTest::mouseClick(page->Sec18Button2, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return browser.opened.size() == 2; }));
    // The other half alone is enough for a link: a region without a text leaves the comma at the
    // end.
    EXPECT_EQ(QUrlQuery(browser.opened[1]).queryItemValue(u"q"_s, QUrl::FullyDecoded),
              region + u","_s);
}

// --- Editor height
// --------------------------------------------------------------------------------

TEST_P(RecordFlowsTest, EditorCaption_TwoTapsInsideTheWindowAskTheHeight_OnlyAHeightIsTaken)
{
    // The two taps must fall inside a timed window. At a shortened time scale it could be over
    // before the second click.
    const TimeScaleGuard realTime(1.0);
    RecordFormPage *page = Open(T::FormCodeA1);
    // Kept to show, after the loop, that the final 40 was not the height the editor began with.
    const int before = page->FormEditor->HeightRequest();
    struct Case
    {
        const char *name;
        QString answer; // null: cancelled
        // The height expected after this case. A refused or cancelled answer keeps the one before,
        // so the 300 of the first case is what the next four must leave alone.
        int height;
    };
    // The order matters: the first case sets 300, four answers must not change it, and the last
    // sets 40, which the checks after the loop rely on.
    for (const Case &c : { Case { "a_height", u"300"_s, 300 }, Case { "below_zero", u"-5"_s, 300 },
                           Case { "too_tall", u"99999"_s, 300 }, Case { "words", u"tall"_s, 300 },
                           Case { "cancelled", QString(), 300 }, Case { "least", u"40"_s, 40 } }) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(page->Sec18Caption1, Qt::LeftButton);
        QTest::mouseClick(page->Sec18Caption1, Qt::LeftButton);
        QDialog *prompt = WaitForPrompt();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(DialogTitle(prompt), T::ConfirmTitle);
        // -1 marks that the prompt is open; the count returns to 0 once it has closed.
        EXPECT_EQ(page->EditorTapCount, -1);
        // Prefilled with the height the editor has on screen, not with the one requested for it.
        EXPECT_EQ(prompt->findChild<QLineEdit *>()->text(),
                  QString::number(page->FormEditor->height()));
        EXPECT_EQ(prompt->findChild<QLineEdit *>()->placeholderText(), T::EditorHeightPlaceholder);
        if (c.answer.isNull()) {
            ClickDialogButton(prompt, T::FontSizePromptCancel);
        } else {
            TypeIntoPrompt(prompt, c.answer);
            ClickDialogButton(prompt, SessionTexts::AlertOkText);
        }
        // The height is compared only after this, and the next round's taps then start from a
        // clean count.
        ASSERT_TRUE(WaitUntil([page] { return page->EditorTapCount == 0; }));
        EXPECT_EQ(page->FormEditor->HeightRequest(), c.height);
    }
    EXPECT_NE(before, 40);
    // The chosen height stays through a restyle, which applies the row heights again.
    page->ApplyDisplaySettings();
    EXPECT_EQ(page->FormEditor->HeightRequest(), 40);
    // The page also keeps the choice apart from the editor, which is how it can be put back when
    // the row heights are applied.
    EXPECT_EQ(Access::ChosenEditorHeight(page), 40);

    // Two taps with the window over between them: no prompt.
    QTest::mouseClick(page->Sec18Caption1, Qt::LeftButton);
    // The count falling back to 0 is the sign that the window after the first tap is over.
    ASSERT_TRUE(WaitUntil([page] { return page->EditorTapCount == 0; }));
    QTest::mouseClick(page->Sec18Caption1, Qt::LeftButton);
    // This tap is the first of a new window, so alone it must not ask anything.
    EXPECT_TRUE(StaysFalse([] { return VisiblePrompt() != nullptr; }, 100));
    ASSERT_TRUE(WaitUntil([page] { return page->EditorTapCount == 0; }));

    // The keyboard taps it too.
    page->Sec18Caption1->setFocus();
    QTest::keyClick(page->Sec18Caption1, Qt::Key_Space);
    QTest::keyClick(page->Sec18Caption1, Qt::Key_Space);
    QDialog *prompt = WaitForPrompt();
    ASSERT_NE(prompt, nullptr);
    // Closes the prompt so that no dialog is left open at the end of the test.
    ClickDialogButton(prompt, T::FontSizePromptCancel);
}

// --- Stamp times
// ----------------------------------------------------------------------------------

struct StampCase
{
    const char *name;
    QString typed;
    QString shown; // empty: the current time, after the blink
};

// Adds nothing to its base; it gives the stamp test a suite of its own, which is instantiated
// separately at the end.
class StampTimeTest : public RecordFlowsTest
{
};

TEST_P(StampTimeTest, LeavingWithATimeTakesIt_WithAnythingElseBlinksAndTakesNow)
{
    // A fixed minute, so that "now" is one time through the case.
    const platform::ScopedClock clock(QDateTime(platform::Clock::Today(), QTime(10, 20, 5)));
    RecordFormPage *page = OpenActive(T::FormCodeA1);
    // The clock stands at 10:20:05, and the entries show no seconds.
    const QString now = u"10:20"_s;
    // Two forms are accepted, with a colon and as four digits: 0745 becomes 07:45. The rest, among
    // them 24:00 and 7:5, must be replaced by the current time.
    const StampCase cases[] {
        { "hours_and_minutes", u"14:30"_s, u"14:30"_s },
        { "without_the_colon", u"0745"_s, u"07:45"_s },
        { "letters", u"abc"_s, {} },
        { "no_time_of_a_day", u"24:00"_s, {} },
        { "one_digit_minutes", u"7:5"_s, {} },
        { "empty", {}, {} },
        { "letters_as_a_time", u"ab:cd"_s, {} },
        { "out_of_range", u"99:99"_s, {} },
    };
    // The same cases for both stamps, each an entry with the picker that must follow it.
    const std::pair<platform::Entry *, QTimeEdit *> stamps[] {
        { page->Stamp2TimeEntry, page->Stamp2TimePicker },
        { page->Stamp4TimeEntry, page->Stamp4TimePicker },
    };
    for (const auto &[entry, picker] : stamps) {
        for (const StampCase &c : cases) {
            SCOPED_TRACE(entry->objectName().toStdString() + " " + c.name);
            // One recorder per case, so the list holds only this case's changes.
            PropertyRecorder blink(entry, "blinkLit");
            // A time that none of the cases expects, so the wait below can only succeed once the
            // picker has been written.
            picker->setTime(QTime(1, 1));
            entry->setFocus();
            ASSERT_TRUE(WaitUntil([entry] { return entry->hasFocus(); }));
            entry->setText(c.typed);
            // Leaving the entry is what has its text judged; setting the text alone is not.
            page->Sec9Entry->setFocus();
            const QString shown = c.shown.isEmpty() ? now : c.shown;
            // Read back from hours and minutes, so its seconds are 0. The picker must hold
            // 10:20:00 although the clock says 10:20:05.
            const QTime time = QTime::fromString(shown, T::ShortTimeFormat);
            ASSERT_TRUE(WaitUntil([&] { return entry->text() == shown && picker->time() == time; }))
                << entry->text().toStdString() << " " << picker->time().toString().toStdString();
            if (c.shown.isEmpty()) {
                // Five toggles, then its resting look.
                EXPECT_EQ(blink.values, QList<bool>({ true, false, true, false, true, false }));
            } else {
                // Only the lit state is ruled out: a write of false, its resting value, would do
                // no harm.
                EXPECT_FALSE(blink.values.contains(true));
            }
            EXPECT_FALSE(entry->property("blinkLit").toBool());
        }
    }
}

// --- Switches and time pickers
// --------------------------------------------------------------------

TEST_P(RecordFlowsTest, Switches_WalkInShowsTheCustomerRow_TheArchiveSwitchesPair)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    // Something to clear, so that the switch going on can be seen to empty the entry.
    page->Sec7Entry2->setText(u"SOMEONE"_s);
    page->Sec6Switch2->setToggled(true);
    // isVisibleTo asks whether the row would show if the page did, so the result does not depend
    // on the window.
    EXPECT_TRUE(page->Sec7Row->isVisibleTo(page));
    EXPECT_TRUE(page->Sec7Entry2->text().isEmpty());
    // The two switches exclude each other, and the entry takes the caption of the one just turned
    // on.
    EXPECT_FALSE(page->Sec6Switch1->isToggled());
    EXPECT_EQ(page->Dropdown2Entry->text(), RecordFormCaptions::Sec6Switch2Text);
    page->Sec7Entry2->setText(u"KEPT"_s);
    page->Sec6Switch2->setToggled(false);
    EXPECT_FALSE(page->Sec7Row->isVisibleTo(page));
    // Only turning the switch on clears this entry; turning it off hides the row and keeps the
    // text.
    EXPECT_EQ(page->Sec7Entry2->text(), u"KEPT"_s);
    EXPECT_TRUE(page->Sec6Switch1->isToggled());
    EXPECT_TRUE(page->Dropdown2Entry->text().isEmpty());

    // This pair is always opposite: turning the second on puts the first off, and turning it off
    // puts the first on again.
    page->Sec18Switch2->setToggled(true);
    EXPECT_FALSE(page->Sec18Switch1->isToggled());
    page->Sec18Switch2->setToggled(false);
    EXPECT_TRUE(page->Sec18Switch1->isToggled());
}

TEST_P(RecordFlowsTest, StampPickers_ShowAndMirrorTheirStampsTimes)
{
    RecordFormPage *page = OpenActive(T::FormCodeA1);
    struct Stamp
    {
        // Set from code in the loop, which by itself must not be taken as enough: the handler runs
        // on a change of focus.
        QTimeEdit *picker;
        QWidget *focused; // what takes the focus to run the handler: the picker itself, whose
                          // leaving runs it, or the date picker of stamps 4 and 5
        platform::Entry *entry;
    };
    const Stamp stamps[] {
        { page->Stamp1TimePicker, page->Stamp1TimePicker, page->Stamp1TimeEntry },
        { page->Stamp2TimePicker, page->Stamp2TimePicker, page->Stamp2TimeEntry },
        { page->Stamp3TimePicker, page->Stamp3TimePicker, page->Stamp3TimeEntry },
        { page->Stamp4TimePicker, page->Stamp4DatePicker, page->Stamp4TimeEntry },
        { page->Stamp5TimePicker, page->Stamp5DatePicker, page->Stamp5TimeEntry },
    };
    // Raised before each use, so the stamps get 06:11 to 06:15. With a different time for each, an
    // entry that followed the wrong picker would be noticed.
    int minute = 10;
    for (const Stamp &stamp : stamps) {
        SCOPED_TRACE(stamp.entry->objectName().toStdString());
        // Hidden first, so the wait below shows that the handler brings the entry back.
        stamp.entry->hide();
        stamp.picker->setTime(QTime(6, ++minute));
        stamp.focused->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return stamp.focused->hasFocus(); }));
        // Stamps 1 to 3 run their handler when the time picker is left, so the focus moves on. For
        // stamps 4 and 5 the date picker gaining the focus is enough.
        if (stamp.focused == stamp.picker) {
            page->Sec9Entry->setFocus();
        }
        ASSERT_TRUE(WaitUntil([&] { return stamp.entry->isVisibleTo(page); }));
        EXPECT_EQ(stamp.entry->text(), QTime(6, minute).toString(T::ShortTimeFormat));
    }
}

// A parameterised suite runs only when it is instantiated, and an instantiation does not carry
// over to derived fixtures. A new fixture with TEST_P cases needs its own line here.
BACKOFFICE_ENGINE_TEST_SUITE(RecordFlowsTest);
BACKOFFICE_ENGINE_TEST_SUITE(BalanceTest);
BACKOFFICE_ENGINE_TEST_SUITE(StampTimeTest);

} // namespace

#include "record_form_flows_test.moc"
