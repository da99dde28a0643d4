/*
 * Exercises what the record form does after it is open: resetting to a new record, coupled
 * switches and time entries, recalculating an amount, checking a charge and copying a code. Tests
 * change controls as a user would or call a handler through the access class, then read the
 * controls back. RecordId steers much of this, with -1 for a new record, and some tests set it by
 * hand to imitate a loaded one. Operations can be replaced in the back office to fix an answer or
 * force a failure, and lock rows are counted there to see whether a record was released.
 */
#include "brenlow/back_office_call.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "record_form/record_form_captions.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_states.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/record_form_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

class RecordFormPageTestAccess
{
public:
    static void TimeCompleted(RecordFormPage *page, platform::Entry *entry)
    {
        Q_EMIT entry->Completed();
        Q_UNUSED(page)
    }
    // The task is not kept. The tests read the amount straight after this call, so they rely on
    // the calculation having finished by then.
    static void Recalculate(RecordFormPage *page) { page->RecalculateAsync(); }
    static void TapChargeLabel(RecordFormPage *page) { page->OnSec13Label2Tapped(); }
    static void CopyCode(RecordFormPage *page) { page->OnSec18Button1Clicked(); }
    // Emits the signal that leaving the entry would raise, without moving the focus, so no other
    // entry's handlers are set off.
    static void Unfocus(RecordFormPage *page, platform::Entry *entry)
    {
        Q_EMIT entry->Unfocused();
        Q_UNUSED(page)
    }
};

namespace {

namespace T = RecordFormTexts;
using namespace testing_support;

// Records the key events a widget receives, in order.
class KeyRecorder : public QObject
{
public:
    // Pairs the event type with the key, so a press can be told from the release that follows it.
    QList<QPair<QEvent::Type, int>> events;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is tested before the cast, because the filter sees events of other classes too.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            events.append({ event->type(), static_cast<QKeyEvent *>(event)->key() });
        }
        // False passes the event on, so the watched widget still handles the keys as usual.
        return false;
    }
};

class RecordStatesTest : public RecordFormTest
{
protected:
    void SetUp() override
    {
        RecordFormTest::SetUp();
        // A skip in the base set-up ends that function but not this one, so it has to be checked
        // before signing in to a back office that may not be there.
        if (!IsSkipped()) {
            SignInAs(QStringLiteral("U0001"), 3, QStringLiteral("HQ"));
        }
    }

    // Counts the lock rows of one record. COUNT gives a row even when nothing matches, so a
    // released record reads as 0 without a special case.
    int Locks(int recordId)
    {
        BackOffice().AddOperation(
            QStringLiteral("test_locks"),
            QStringLiteral("SELECT COUNT(*) FROM bo_record_lock WHERE record_id = :record_id"));
        return brenlow::Run(QStringLiteral("test_locks"),
                            brenlow::BackOfficeParameters().Add(QStringLiteral("record_id"),
                                                                qint32(recordId)))
            .Text(0, 0)
            .toInt();
    }
};

// Answering yes to the question keeps typed fields such as the address while amounts go back to
// zero. The reset runs twice to show that the key is marked the first time and not marked again
// the second time.
TEST_P(RecordStatesTest, KeepFieldsReset_KeepsTypedFieldsAndReleasesTheRecord)
{
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100101"));
    // Saved now because the reset sets RecordId to -1, while the second round and the final lock
    // count still need the number.
    const int id = page->RecordId;
    ASSERT_EQ(Locks(id), 1);
    page->Sec9Entry->setText(QStringLiteral("KEPT"));

    QString marked;
    for (int round = 0; round < 2; ++round) {
        // The second round starts from a new record, so it asks nothing; load once more.
        if (round == 1) {
            page->RecordId = id;
        }
        auto run = Start(page->NewRecordAsync());
        QDialog *question = WaitForAlert();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(DialogMessage(question), T::NewRecordQuestionText);
        ClickDialogButton(question, T::YesText);
        ASSERT_TRUE(WaitUntil([&run] { return run.Done(); }));
        EXPECT_EQ(page->RecordId, -1);
        // Marked once (leaving the entry may clean the mark as it cleans any key).
        if (round == 0) {
            marked = page->SearchEntry->text();
            // The original key has 6 characters, so a longer text that starts with it shows that
            // something was appended.
            EXPECT_TRUE(marked.startsWith(QStringLiteral("100101")) && marked.size() > 6)
                << marked.toStdString();
        } else {
            EXPECT_EQ(page->SearchEntry->text(), marked);
        }
        EXPECT_EQ(page->Sec3Entry->text(), T::ZeroText);
        EXPECT_EQ(page->LookupBEntry->text(), T::ZeroText);
        EXPECT_EQ(page->Sec9Entry->text(), QStringLiteral("KEPT"));
        EXPECT_EQ(page->SaveButton->text(), T::QuerySendText);
        EXPECT_FALSE(page->SearchEntry->isReadOnly());
    }
    EXPECT_EQ(Locks(id), 0);
}

// Answering no clears the form completely. It starts from a locked record, so the test also proves
// that entries, editor and switches are opened again and do not stay locked.
TEST_P(RecordStatesTest, FullResetAfterALockedRecord_ReleasesItAndOpensEveryField)
{
    // Record 100103 is finished, cancelled and disputed: the form loads it locked.
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100103"));
    // These preconditions are asserted because the checks after the reset would mean little if the
    // form had not been locked to begin with.
    ASSERT_EQ(page->SaveButton->text(), T::LockedCaption);
    ASSERT_FALSE(page->Sec9Entry->isEnabled());
    ASSERT_TRUE(page->FormEditor->isReadOnly());
    ASSERT_EQ(Locks(page->RecordId), 1);
    const int id = page->RecordId;
    // Set apart from the loaded key, so that the entry reading 555 afterwards shows that the typed
    // key is restored and 100103 is not.
    page->TypedKey = QStringLiteral("555");

    auto run = Start(page->NewRecordAsync());
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, T::NoText);
    ASSERT_TRUE(WaitUntil([&run] { return run.Done(); }));
    EXPECT_EQ(Locks(id), 0);
    EXPECT_EQ(page->SearchEntry->text(), QStringLiteral("555"));
    EXPECT_TRUE(page->Sec9Entry->isEnabled());
    EXPECT_TRUE(page->SaveButton->isEnabled());
    EXPECT_FALSE(page->FormEditor->isReadOnly());
    EXPECT_FALSE(page->Sec3Entry->isReadOnly());
    EXPECT_FALSE(page->SearchEntry->isReadOnly());
    EXPECT_FALSE(page->Sec14Switch1->isToggled());
    EXPECT_FALSE(page->Stamp5Switch->isToggled());
    EXPECT_TRUE(page->FormEditor->Text().isEmpty());
    EXPECT_TRUE(page->HeaderLabel->text().isEmpty());
}

// Each form code has its own default: A1 starts with the first switch on and the second off, A3
// the other way round. Setting the pickers back to the start must not fetch their lists again.
TEST_P(RecordStatesTest, FullReset_PairsTheSwitchesAndStartsNoListRequests)
{
    const auto places = BackOffice().CountCalls(T::Dropdown3ItemsOperation);
    const auto sites = BackOffice().CountCalls(T::DependentItemsOperation);
    for (const auto &[code, on] :
         { std::pair { T::FormCodeA1, true }, std::pair { T::FormCodeA3, false } }) {
        RecordFormPage *page = Open(code);
        page->Sec9Picker->SetSelectedIndex(2);
        page->Sec15Picker->SetSelectedIndex(2);
        // Turned against the expected default, so the reset has to change it for the test to pass.
        page->Sec6Switch1->setToggled(!on);
        // Read after the pickers were moved, so requests caused by those moves are not charged to
        // the reset.
        const int placesBefore = places();
        const int sitesBefore = sites();
        // The form holds no record, so the reset asks nothing and the run ends without an answer.
        auto run = Start(page->NewRecordAsync());
        ASSERT_TRUE(WaitUntil([&run] { return run.Done(); }));
        EXPECT_EQ(page->Sec6Switch1->isToggled(), on) << code.toStdString();
        EXPECT_TRUE(WaitUntil([page, on] { return page->Sec6Switch2->isToggled() == !on; }));
        EXPECT_EQ(page->Sec9Picker->SelectedIndex(), 0);
        EXPECT_EQ(places(), placesBefore);
        EXPECT_EQ(sites(), sitesBefore);
        window->close();
        // Deferred deletion normally waits for the event loop. Forcing it here removes what the
        // closed window left for deletion before the next form opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Switching on puts the tag in front of the site, and switching off takes it out. An empty entry
// is the exception: it receives the tag even when the switch goes off.
TEST_P(RecordStatesTest, OptionTags_GoIntoThePickupSiteOnceAndOutEverywhere)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    page->Sec13Switch2->setToggled(true);
    page->Dropdown6Entry->setText(QString());
    page->Sec13Switch2->setToggled(false);
    EXPECT_EQ(page->Dropdown6Entry->text(), T::Dropdown6TagA);

    page->Dropdown6Entry->setText(QStringLiteral("DEPOT"));
    page->Sec13Switch2->setToggled(true);
    EXPECT_EQ(page->Dropdown6Entry->text(), T::Dropdown6TagA + QStringLiteral("DEPOT"));
    page->Sec13Switch2->setToggled(false);
    page->Sec13Switch2->setToggled(true);
    // Going off and on again must not stack tags, so exactly one is expected.
    EXPECT_EQ(page->Dropdown6Entry->text().count(T::Dropdown6TagA), 1);

    // With the tag at both ends, switching off has to leave just "A", which shows that the removal
    // is not limited to the start of the text.
    page->Dropdown6Entry->setText(T::Dropdown6TagA + QStringLiteral("A") + T::Dropdown6TagA);
    page->Sec13Switch2->setToggled(false);
    EXPECT_EQ(page->Dropdown6Entry->text(), QStringLiteral("A"));
}

// Return in the time entry moves the time into the picker, gives the picker the focus and sends it
// a Return of its own.
TEST_P(RecordStatesTest, TypedTime_SetsThePickerAndPressesEnterThere)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    KeyRecorder keys;
    // The filter is attached after the form has opened, so the recorder starts empty and the first
    // two events belong to the typed Return.
    page->Stamp3TimePicker->installEventFilter(&keys);
    page->Stamp3TimeEntry->setFocus();
    page->Stamp3TimeEntry->setText(QStringLiteral("14:30"));
    QTest::keyClick(page->Stamp3TimeEntry, Qt::Key_Return);
    EXPECT_EQ(page->Stamp3TimePicker->time(), QTime(14, 30, 0));
    // The window's own focus widget is asked for, which gives an answer even if the window is not
    // the active one on the desktop.
    EXPECT_EQ(page->window()->focusWidget(), page->Stamp3TimePicker);
    EXPECT_EQ(page->Stamp3TimeEntry->text(), QStringLiteral("14:30"));
    // The key events may arrive after keyClick has returned. Waiting for two of them also guards
    // the indexed reads below.
    ASSERT_TRUE(WaitUntil([&keys] { return keys.events.size() >= 2; }));
    EXPECT_EQ(keys.events[0], qMakePair(QEvent::KeyPress, int(Qt::Key_Return)));
    EXPECT_EQ(keys.events[1], qMakePair(QEvent::KeyRelease, int(Qt::Key_Return)));
}

// 25:99 is not a time of day, so the picker keeps its earlier value, while the entry keeps the
// text and carries a flag.
TEST_P(RecordStatesTest, UnreadableTypedTime_IsKeptAndFlagged)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    // Remembered before typing, because the picker's starting time is not a fixed value.
    const QTime before = page->Stamp2TimePicker->time();
    page->Stamp2TimeEntry->setFocus();
    page->Stamp2TimeEntry->setText(QStringLiteral("25:99"));
    QTest::keyClick(page->Stamp2TimeEntry, Qt::Key_Return);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(QStringLiteral("25:99")));
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    EXPECT_EQ(page->Stamp2TimeEntry->text(), QStringLiteral("25:99"));
    EXPECT_TRUE(page->Stamp2TimeEntry->property("invalidTime").toBool());
    EXPECT_EQ(page->Stamp2TimePicker->time(), before);
}

// Turning the stamp off writes the present date and time just as turning it on does. The values
// set in between are old, so they must be overwritten for the checks to hold.
TEST_P(RecordStatesTest, StampSwitch_SetsNowEitherWay)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    page->Stamp4Switch->setToggled(true);
    page->Stamp4DatePicker->setDate(QDate(2020, 1, 1));
    page->Stamp4TimePicker->setTime(QTime(1, 2));
    page->Stamp4Switch->setToggled(false);
    EXPECT_EQ(page->Stamp4DatePicker->date(), QDate::currentDate());
    EXPECT_EQ(page->Stamp4TimeEntry->text(), QTime::currentTime().toString(T::ShortTimeFormat));
    // The delivery stamp shows its group only while on, and clears its switches when off.
    page->Stamp2Switch->setToggled(true);
    // Asks whether the group itself is hidden, which does not depend on its parents being on
    // screen.
    EXPECT_FALSE(page->Sec14Group->isHidden());
    page->Sec14Switch1->setToggled(true);
    page->Stamp2Switch->setToggled(false);
    EXPECT_TRUE(page->Sec14Group->isHidden());
    EXPECT_FALSE(page->Sec14Switch1->isToggled());
}

// Of the answers 10, 25.5 and 7 the largest is taken and written with two decimals as 25.50. A
// form that holds a record keeps its amount, and so does a new one when the back office fails.
TEST_P(RecordStatesTest, Recalculation_WritesTheLargestAmountOnlyForNewRecords)
{
    BackOffice().AddOperation(
        T::RecalculateOperation,
        QStringLiteral("SELECT '10' AS pickup, '25.5' AS dropoff, '7' AS fee"));
    RecordFormPage *page = Open(T::FormCodeA1);
    page->Sec13Picker->SetSelectedIndex(1);
    page->Sec15Picker->SetSelectedIndex(1);
    RecordFormPageTestAccess::Recalculate(page);
    EXPECT_EQ(page->Sec3Entry->text(), QStringLiteral("25.50"));
    // A number other than -1 is enough to make the form count as holding a record; nothing is
    // loaded.
    page->RecordId = 42;
    page->Sec3Entry->setText(QStringLiteral("1"));
    RecordFormPageTestAccess::Recalculate(page);
    EXPECT_EQ(page->Sec3Entry->text(), QStringLiteral("1"));
    // A failing back office leaves the amount.
    page->RecordId = -1;
    // The replacement reads from a table that does not exist, so the operation fails when it is
    // run.
    BackOffice().AddOperation(T::RecalculateOperation,
                              QStringLiteral("SELECT * FROM nothing_here"));
    RecordFormPageTestAccess::Recalculate(page);
    EXPECT_EQ(page->Sec3Entry->text(), QStringLiteral("1"));
}

// Leaves the back office's own operation in place, unlike the test above, so the amount follows
// from its stored rates.
TEST_P(RecordStatesTest, Recalculation_FromTheBackOfficesRates)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    // Household (1) from a warehouse (1): 17.50, above the category's fee of 12.00.
    page->Sec13Picker->SetSelectedIndex(1);
    page->Sec15Picker->SetSelectedIndex(1);
    RecordFormPageTestAccess::Recalculate(page);
    EXPECT_EQ(page->Sec3Entry->text(), QStringLiteral("17.50"));
}

// The check treats the form as new for its duration, so the test makes sure that the record number
// and the popup button are as before afterwards.
TEST_P(RecordStatesTest, ChargeLabel_ChecksAsNewAndKeepsTheRecordNumber)
{
    const auto checks = BackOffice().CountCalls(T::ChargeCheckOperation);
    RecordFormPage *page = Open(T::FormCodeA1);
    page->RecordId = 42;
    page->QueryPopupButton->setVisible(true);
    page->Sec13Picker->SetSelectedIndex(1);
    page->Sec16Picker->SetSelectedIndex(1);
    page->Sec5Entry->setText(T::ZeroText);
    page->Sec3Entry->setText(QStringLiteral("30"));
    RecordFormPageTestAccess::TapChargeLabel(page);
    // The request has gone out by the time the tap returns, before the alert is looked for.
    EXPECT_EQ(checks(), 1);
    EXPECT_EQ(page->RecordId, 42);
    EXPECT_FALSE(page->QueryPopupButton->isHidden());
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(QStringLiteral("Household")))
        << DialogMessage(alert).toStdString();
}

// The copied text joins the record's key and the stored item code with a slash, although the form
// displays the item's name.
TEST_P(RecordStatesTest, CopyCode_PutsTheItemCodeOnTheClipboard)
{
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100101"));
    RecordFormPageTestAccess::CopyCode(page);
    EXPECT_TRUE(WaitUntil([] {
        return QGuiApplication::clipboard()->text() == QStringLiteral("100101/KET-WH-102");
    }));
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).startsWith(T::ClipboardNoteA));
}

// Leading blanks go but the trailing tab stays, so the handler strips less than QString::trimmed,
// which would remove both.
TEST_P(RecordStatesTest, LeavingAnEntry_TrimsBlanksOnly)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    page->Sec9Entry->setText(QStringLiteral("  word\t"));
    RecordFormPageTestAccess::Unfocus(page, page->Sec9Entry);
    EXPECT_EQ(page->Sec9Entry->text(), QStringLiteral("word\t"));
}

// Runs the tests above with the parameters that the macro supplies.
BACKOFFICE_ENGINE_TEST_SUITE(RecordStatesTest);

// Upper limits belong to their band: 3500 gives 1 and 3501 gives 2. The index does not rise with
// distance throughout, since 10000 gives 4 while 10001 gives 3, so it must not be used to compare
// distances.
TEST(DistanceCategory, BandsSelectTheirIndex)
{
    const std::pair<int, int> cases[] = { { 0, 0 },    { 3500, 1 },  { 3501, 2 },
                                          { 5000, 2 }, { 10000, 4 }, { 10001, 3 } };
    for (const auto &[metres, index] : cases) {
        // The distance is added to the message because the loop's cases share this one check.
        EXPECT_EQ(RecordFormStates::CategoryIndexForDistance(metres), index) << metres;
    }
}

} // namespace
