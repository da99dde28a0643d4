/*
 * Drives the record form from outside: a test puts a key in the search entry, starts the search or
 * key check, and compares the controls, the dialogs and the back office's tables with what the
 * seeded records should give. The fixture opens pages in the test's window, Search waits for a
 * load to end, and Query reads tables past the page. Where a dialog is expected, the task is
 * started first, the dialog answered next and the end awaited last, because the dialog is answered
 * while the task is under way. The key clean-up cases at the end need no window and call the
 * handler directly.
 */
#include "brenlow/back_office_request.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/application.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "record_form/record_form_captions.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_screens.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/record_form_fixture.h"
#include "support/wait.h"
#include "widgets/control_binding.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

// Reaches the key handlers that the layout wires to the key entry.
class RecordFormPageTestAccess
{
public:
    static void OnKeyUnfocused(RecordFormPage *page) { page->OnKeyUnfocused(); }
    // Hands the task back so that a test can watch for its end and answer the question or alert it
    // raises meanwhile.
    static QCoro::Task<> RunKeyCheckAsync(RecordFormPage *page) { return page->RunKeyCheckAsync(); }
};

namespace {

namespace T = RecordFormTexts;
using namespace testing_support;
using Access = RecordFormPageTestAccess;

class RecordFormSearchTest : public RecordFormTest
{
protected:
    // Searches `key` and waits for the load to end; answers no alert.
    static bool Search(RecordFormPage *page, const QString &key)
    {
        page->SearchEntry->setText(key);
        auto run = Start(page->SearchRecordAsync());
        // A non-fatal check, because a fatal one can only stand in a function that returns
        // nothing. After a time-out the function therefore goes on and answers false, and the
        // caller's own assertion stops the test.
        EXPECT_TRUE(WaitUntil([&] { return run.Done(); })) << "the search did not end";
        // Done is asked first, so neither the error nor the value of an unfinished run is read. A
        // load that threw and a key that found nothing both come back as false.
        return run.Done() && !run.Error() && run.Value();
    }

    brenlow::ResultTable Query(const QString &sql)
    {
        // Each call registers its SQL under the same name, so the latest text has to be the one
        // that runs: some tests query twice with different statements. Execute is a plain call
        // that returns the table, so the result can be compared at once.
        BackOffice().AddOperation(QStringLiteral("test_inspect"), sql);
        brenlow::BackOfficeRequest request;
        request.OperationName = QStringLiteral("test_inspect");
        return request.Execute();
    }
};

// One record with known values goes through each kind of control: plain entries, pickers,
// catalogue texts, dates and switches. A column wired to the wrong control shows up here as a
// wrong text, not as an error.
TEST_P(RecordFormSearchTest, SearchLoadsEveryColumnIntoItsControl_AndReservesTheRecord)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    ASSERT_TRUE(Search(page, QStringLiteral("100101")));

    EXPECT_EQ(page->LoadedRecordNumber(), 1);
    EXPECT_EQ(page->CurrentRow().Text(0, 1), QStringLiteral("Order 100101"));
    EXPECT_EQ(page->Sec5Label1->text(), QStringLiteral("Order 100101"));
    EXPECT_EQ(page->SearchEntry->text(), QStringLiteral("100101"));
    // Once a record is loaded its key can no longer be typed over. After a search that finds
    // nothing the entry stays editable.
    EXPECT_TRUE(page->SearchEntry->isReadOnly());
    EXPECT_TRUE(page->QueryPopupButton->isVisibleTo(page));
    EXPECT_EQ(page->SaveButton->text(), T::LoadedCaption);

    // Entries, editor, switches.
    EXPECT_EQ(page->Sec3Entry->text(), QStringLiteral("125.50"));
    EXPECT_EQ(page->Dropdown1Entry->text(), QStringLiteral("NEW ORDER BY PHONE"));
    EXPECT_EQ(page->Dropdown2Entry->text(), QStringLiteral("ANNA BERG"));
    EXPECT_EQ(page->Sec7Entry2->text(), QStringLiteral("ANNA BERG"));
    EXPECT_EQ(page->Sec11Entry2->text(), QStringLiteral("anna.berg@example.org"));
    EXPECT_EQ(page->FormEditor->Text(),
              QStringLiteral("Customer asked for a call before delivery."));
    EXPECT_TRUE(page->Sec13Switch1->isToggled());
    EXPECT_FALSE(page->Sec13Switch2->isToggled());

    // Pickers, each by its item's key property.
    EXPECT_EQ(page->SearchPicker->currentText(), QStringLiteral("Phone order"));
    // The selected item's code is compared here, not its caption, so the check holds if the
    // catalogue words the item differently.
    EXPECT_EQ(page->Sec6Picker->SelectedAs<ChoiceItem>()->Code, QStringLiteral("1"));
    EXPECT_EQ(page->Sec9Picker->SelectedAs<FormCatalogItemC>()->Code, QStringLiteral("1"));
    EXPECT_EQ(page->Sec10Picker1->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(page->Sec10Picker2->currentText(), QStringLiteral("January"));
    EXPECT_EQ(page->Sec13Picker->SelectedAs<FormCatalogItemE>()->Code, QStringLiteral("6"));
    EXPECT_EQ(page->Sec15Picker->currentText(), QStringLiteral("WAREHOUSE"));
    EXPECT_EQ(page->Sec16Picker->currentText(), QStringLiteral("RETAIL STORE"));

    // Codes shown as their catalogue texts; sites chosen, so their units load.
    const brenlow::ResultTable item = Query(
        QStringLiteral("SELECT item_name FROM bo_catalog_item WHERE item_code = 'KET-WH-102'"));
    // The record holds the code KET-WH-102 while the entry shows the item's name. Reading that
    // name from the catalogue keeps the expectation right when the demo texts change.
    EXPECT_EQ(page->Dropdown4Entry->text(), item.Text(0, 0));
    EXPECT_FALSE(page->Dropdown5Entry->text().isEmpty());
    EXPECT_EQ(page->Dropdown6Entry->text(), QStringLiteral("ALDERTON WAREHOUSE"));
    // The text alone would not do: the entry must also carry the chosen list item, as a pick by
    // hand would leave it. The units checked next depend on that site.
    EXPECT_TRUE(page->Dropdown6Entry->HoldsContext<DependentListItem>());
    // Stops the test when the units were not fetched, since the next line reads the optional's
    // value and may do so only when there is one.
    ASSERT_TRUE(page->L_Dd7Items.has_value());
    EXPECT_FALSE(page->L_Dd7Items->isEmpty());
    EXPECT_EQ(page->Dropdown7Entry->text(), QStringLiteral("DOCK 2"));
    EXPECT_EQ(page->Dropdown9Entry->text(), QStringLiteral("CLICK AND COLLECT DESK"));

    // Dates and the stamps' times.
    EXPECT_EQ(page->Stamp1DatePicker->date(), DemoDate(QDate(2026, 1, 12)));
    EXPECT_EQ(page->Stamp1TimePicker->time(), QTime(9, 30));
    EXPECT_EQ(page->Stamp1TimeEntry->text(), QStringLiteral("09:30"));
    EXPECT_EQ(page->Sec4Entry->text(), QStringLiteral("09:32"));
    // Switched on by the load, the stamp keeps the record's date and time.
    EXPECT_TRUE(page->Stamp3Switch->isToggled());
    EXPECT_EQ(page->Stamp3DatePicker->date(), DemoDate(QDate(2026, 1, 12)));
    EXPECT_EQ(page->Stamp3TimeEntry->text(), QStringLiteral("11:00"));
    // Date and time share one text here. If DemoDate gave its argument back unchanged, the text
    // would be "12.01.2026 09:45".
    EXPECT_EQ(page->Dropdown4AuxEntry->text(),
              DemoDate(QDate(2026, 1, 12)).toString(QStringLiteral("dd.MM.yyyy"))
                  + QStringLiteral(" 09:45"));
    // The empty date: the switch stays off, the time shows midnight.
    EXPECT_FALSE(page->Stamp2Switch->isToggled());
    // An empty date shows as 1 January 1900, so the picker alone cannot tell whether the record
    // has a date. The switch does.
    EXPECT_EQ(page->Stamp2DatePicker->date(), QDate(1900, 1, 1));
    EXPECT_EQ(page->Stamp2TimeEntry->text(), QStringLiteral("00:00"));

    const brenlow::ResultTable lock =
        Query(QStringLiteral("SELECT user_code FROM bo_record_lock WHERE record_id = 1"));
    // One row means that the load reserved the record once. No test step signs anybody in here, so
    // U0001 is the user the fixture provides.
    ASSERT_EQ(lock.RowCount(), 1);
    EXPECT_EQ(lock.Text(0, 0), QStringLiteral("U0001"));
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

// The user types 100202, the record is stored as NR100202, and the entry ends up with the stored
// key. A key that is not found leaves RecordId at -1.
TEST_P(RecordFormSearchTest, OrderFormsFindAKeyStoredWithThePrefix_OthersDoNot)
{
    RecordFormPage *page = Open(T::FormCodeA3);
    ASSERT_TRUE(Search(page, QStringLiteral("100202")));
    EXPECT_EQ(page->RecordId, 8);
    EXPECT_EQ(page->SearchEntry->text(), QStringLiteral("NR100202"));

    RecordFormPage *other = Open(T::FormCodeA2);
    EXPECT_FALSE(Search(other, QStringLiteral("100101")));
    EXPECT_EQ(other->RecordId, -1);
    EXPECT_FALSE(other->SearchEntry->isReadOnly());
}

TEST_P(RecordFormSearchTest, RecordHeldByAnother_IsReadOnlyBeforeTheAlertNamesTheHolder)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    page->SearchEntry->setText(QStringLiteral("100102"));
    // Started and not awaited through Search, which answers no alert. The holder's alert has to be
    // inspected and closed by the test itself before the end of the run is awaited.
    auto run = Start(page->SearchRecordAsync());
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), T::ConfirmTitle);
    EXPECT_TRUE(DialogMessage(alert).contains(QStringLiteral("Chris Clerk")))
        << DialogMessage(alert).toStdString();
    // Locked while the alert waits.
    EXPECT_EQ(page->SaveButton->text(), T::LockedCaption);
    // These checks must stay ahead of the click on the alert. After it they could no longer show
    // that the form was locked before the user read the message.
    EXPECT_FALSE(page->Dropdown1Entry->isEnabled());
    EXPECT_TRUE(page->FormEditor->isReadOnly());
    ASSERT_TRUE(ClickDialogButton(alert, SessionTexts::AlertCloseText));
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));

    // Closing the alert does not undo the load: record 2 stays on the form, still locked.
    EXPECT_EQ(page->RecordId, 2);
    EXPECT_EQ(page->SaveButton->text(), T::LockedCaption);
    EXPECT_FALSE(page->Dropdown1Entry->isEnabled());
    // The clerk's lock stays the clerk's.
    const brenlow::ResultTable lock =
        Query(QStringLiteral("SELECT user_code FROM bo_record_lock WHERE record_id = 2"));
    EXPECT_EQ(lock.Text(0, 0), QStringLiteral("U0002"));
}

TEST_P(RecordFormSearchTest, TheHolderOpensItsOwnRecordEditable)
{
    // Signs in before the page opens, so the search runs as the holder. The same key raises an
    // alert for the fixture's usual user.
    SignInAs(QStringLiteral("U0002"), 1);
    RecordFormPage *page = Open(T::FormCodeA1);
    ASSERT_TRUE(Search(page, QStringLiteral("100102")));
    EXPECT_EQ(page->SaveButton->text(), T::LoadedCaption);
    EXPECT_TRUE(page->Dropdown1Entry->isEnabled());
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

// Record 100103 has three switches on, and the header has room for one banner: the last one,
// "Arrived on site", wins. The lock shows in the save button's caption and in the disabled entry,
// while the button itself stays enabled.
TEST_P(RecordFormSearchTest, EveryBannerSwitchSet_ShowsTheLastBanner_AndTheLockStays)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    ASSERT_TRUE(Search(page, QStringLiteral("100103")));
    EXPECT_TRUE(page->Sec14Switch1->isToggled());
    EXPECT_TRUE(page->Sec14Switch2->isToggled());
    EXPECT_TRUE(page->Stamp4Switch->isToggled());
    EXPECT_EQ(page->HeaderLabel->text(), QStringLiteral("Arrived on site"));
    EXPECT_TRUE(
        page->HeaderLabel->styleSheet().contains(QStringLiteral("background-color: yellow")));
    EXPECT_EQ(page->SaveButton->text(), T::LockedCaption);
    EXPECT_TRUE(page->SaveButton->isEnabled());
    EXPECT_FALSE(page->Dropdown1Entry->isEnabled());
}

// Runs two searches against one table. With text A alone nothing is sent and the text is kept for
// later; with both texts one row is written and both are cleared.
TEST_P(RecordFormSearchTest, ExtrasGoOnlyWhenBothTextsAreThere_AndAreClearedThen)
{
    // Counts afresh at each call, so the same helper gives 0 after the first search and 1 after
    // the second.
    const auto sent = [this] {
        return Query(QStringLiteral("SELECT COUNT(*) FROM bo_record_extra")).Text(0, 0).toInt();
    };
    RecordFormPage *page = Open(T::FormCodeA1);
    page->SetPendingExtraA(QStringLiteral("LINK A"));
    ASSERT_TRUE(Search(page, QStringLiteral("100101")));
    EXPECT_EQ(sent(), 0);
    EXPECT_EQ(page->PendingExtraA(), QStringLiteral("LINK A"));

    RecordFormPage *second = Open(T::FormCodeA1);
    second->SetPendingExtraA(QStringLiteral("LINK A"));
    second->SetPendingExtraB(QStringLiteral("#B;1 2"));
    ASSERT_TRUE(Search(second, QStringLiteral("100103")));
    // The extras go out although this record opens locked on the form. The count of 1 also makes
    // row 0 below the row of this search.
    EXPECT_EQ(sent(), 1);
    EXPECT_TRUE(second->PendingExtraA().isEmpty());
    EXPECT_TRUE(second->PendingExtraB().isEmpty());
    const brenlow::ResultTable row =
        Query(QStringLiteral("SELECT record_id, text_a, text_b FROM bo_record_extra"));
    EXPECT_EQ(row.Text(0, 0), QStringLiteral("7"));
    // The texts are stored cleaned: "LINK A" loses its space, and "#B;1 2" loses the hash, the
    // semicolon and the space to become "B12".
    EXPECT_EQ(row.Text(0, 1), QStringLiteral("LINKA"));
    EXPECT_EQ(row.Text(0, 2), QStringLiteral("B12"));
}

// A record as the search gives it, with `changes` made to its cells.
brenlow::ResultTable RecordWith(const brenlow::ResultTable &found,
                                const QList<QPair<QString, QString>> &changes)
{
    QStringList cells;
    // Takes row 0 only, cell by cell in column order, so that the cells still match the column
    // names when the table is put together again.
    for (int column = 0; column < found.ColumnCount(); ++column) {
        cells.append(found.Text(0, column));
    }
    for (const auto &[column, value] : changes) {
        // The index must be a valid one, so each changed name has to be a column of the table
        // passed in.
        cells[found.ColumnIndex(column)] = value;
    }
    return brenlow::ResultTable::FromText(found.ColumnNames(), { cells });
}

TEST_P(RecordFormSearchTest, GarbageCellsAreNamed_TheRestLoads_AnUnreadableNumberLoadsNothing)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    ASSERT_TRUE(Search(page, QStringLiteral("100101")));
    // Both broken records below are built from this good one, so they differ from it in the named
    // cells alone.
    const brenlow::ResultTable found = page->CurrentRow();

    // A record number that is no number: the form keeps what it shows.
    page->Sec9Entry->setText(QStringLiteral("KEPT"));
    auto unreadable =
        Start(page->LoadRecord(RecordWith(found, { { T::RecordIdColumn, u"1x"_qs } })));
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(QStringLiteral("\"1x\"")));
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    ASSERT_TRUE(WaitUntil([&] { return unreadable.Done(); }));
    // This entry is the real proof that nothing was loaded. RecordId was 1 already, and reading
    // "1x" as 1 would leave it the same, but a load would have put the record's address over
    // "KEPT".
    EXPECT_EQ(page->Sec9Entry->text(), QStringLiteral("KEPT"));
    EXPECT_EQ(page->RecordId, 1);

    // A date that is no date and an item code the catalogue does not have.
    auto partly =
        Start(page->LoadRecord(RecordWith(found,
                                          { { T::Stamp3Column, u"soon"_qs },
                                            { T::Dropdown4Column, u"NO-SUCH-ITEM"_qs },
                                            { QStringLiteral("address"), u"1 NEW ROAD"_qs } })));
    alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    // One alert covers the whole load: its message names the bad date's column and the unknown
    // item code together, so the user has a single dialog to answer.
    EXPECT_EQ(DialogTitle(alert), T::UnreadableRecordTitle);
    EXPECT_TRUE(DialogMessage(alert).contains(T::Stamp3Column))
        << DialogMessage(alert).toStdString();
    EXPECT_TRUE(DialogMessage(alert).contains(QStringLiteral("NO-SUCH-ITEM")));
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    ASSERT_TRUE(WaitUntil([&] { return partly.Done(); }));
    // Bad cells do not make the load fail. It ends normally, with the new address in place and the
    // unit still chosen.
    EXPECT_FALSE(partly.Error());
    EXPECT_EQ(page->Sec9Entry->text(), QStringLiteral("1 NEW ROAD"));
    EXPECT_TRUE(page->Dropdown4Entry->text().isEmpty());
    EXPECT_EQ(page->Dropdown7Entry->text(), QStringLiteral("DOCK 2"));
    // The first load of this record had switched the stamp on, so the unreadable date must
    // actively turn it off. Otherwise the old date would seem to belong to the new values.
    EXPECT_FALSE(page->Stamp3Switch->isToggled());
}

TEST_P(RecordFormSearchTest, AFailingSearchTellsTheUser)
{
    // Replaces the search's SQL before the page opens, so the request itself fails in the back
    // office. That is a different path from a search that finds no row.
    BackOffice().AddOperation(T::RecordSearchOperation,
                              QStringLiteral("SELECT no_column FROM no_such_table"));
    RecordFormPage *page = Open(T::FormCodeA1);
    page->SearchEntry->setText(QStringLiteral("100101"));
    int reported = 0;
    // Counts failures that reach the general reporter. The page is the connection's context, so
    // the connection ends with the page. The count must stay 0, because the search tells the user
    // itself and a second report would repeat it.
    QObject::connect(platform::FailureReporter::Instance(), &platform::FailureReporter::Reported,
                     page, [&] { ++reported; });
    // This call gives no task to wait on, so the test follows the dialogs instead: first the
    // alert, then no dialog left.
    page->SearchRecord();
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), T::SearchFailedTitle);
    EXPECT_TRUE(DialogMessage(alert).contains(T::RecordSearchOperation));
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    EXPECT_TRUE(WaitUntil([&] { return VisibleDialogs().isEmpty(); }));
    EXPECT_EQ(page->RecordId, -1);
    EXPECT_EQ(reported, 0);
}

// The key is cleaned before it is looked up, and how a separator is cleaned decides the outcome: a
// slash becomes a hyphen, while a space just goes.
TEST_P(RecordFormSearchTest, ConfirmingAKnownKeyAsksAndOpensIt)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    page->SearchEntry->setText(QStringLiteral("100/101"));
    auto check = Start(Access::RunKeyCheckAsync(page));
    // The clean-up made the key "100-101", which no record has.
    ASSERT_TRUE(WaitUntil([&] { return check.Done(); }));
    EXPECT_TRUE(VisibleDialogs().isEmpty());

    // "100 101" becomes "100101", which a record has, so this time the question comes and quotes
    // the cleaned key, not the typed one.
    page->SearchEntry->setText(QStringLiteral("100 101"));
    check = Start(Access::RunKeyCheckAsync(page));
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(DialogMessage(question), T::KeyExistsText1 + u"100101"_qs + T::KeyExistsText2);
    ASSERT_TRUE(ClickDialogButton(question, T::YesText));
    ASSERT_TRUE(WaitUntil([&] { return check.Done(); }));
    // Read as soon as the check is done, so the check must include the load that follows a Yes.
    EXPECT_EQ(page->RecordId, 1);
}

// The README's steps: the key typed and Return, then Return again on the question, which opens
// the record: the answer the user came for is the question's default.
TEST_P(RecordFormSearchTest, ReturnOnAKnownKeyAndReturnOnTheQuestion_OpenTheRecord)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    window->activateWindow();
    // Without an active window no widget has the keyboard focus, and the focus lookup further down
    // would give null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    page->SearchEntry->setFocus();
    QTest::keyClicks(page->SearchEntry, QStringLiteral("100101"));
    QTest::keyClick(page->SearchEntry, Qt::Key_Return);
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(DialogMessage(question), T::KeyExistsText1 + u"100101"_qs + T::KeyExistsText2);
    question->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(question));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The key goes to whatever has the focus, not to a button looked up by its caption. That way
    // the test fails if the question stops offering Yes as its default.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([page] { return page->LoadedRecordNumber() == 1; }));
}

TEST_P(RecordFormSearchTest, KeysOfSeparatorsOnlyOrTenThousandCharactersAreRefusedWithAMessage)
{
    // Both counters are set up before the page opens, and they must still read 0 at the end: the
    // page refuses these keys itself, without asking the back office.
    const auto calls = BackOffice().CountCalls(T::KeyCheckOperation);
    const auto searches = BackOffice().CountCalls(T::RecordSearchOperation);
    RecordFormPage *page = Open(T::FormCodeA1);
    struct Case
    {
        QString key;
        QString says;
    };
    // The order matters. The long key comes last because the search after the loop uses what the
    // entry still holds.
    for (const Case &c : { Case { u" .,:;"_qs, u"only separators"_qs },
                           Case { QString(10000, u'7'), u"10000 characters"_qs } }) {
        SCOPED_TRACE(c.says.toStdString());
        page->SearchEntry->setText(c.key);
        auto check = Start(Access::RunKeyCheckAsync(page));
        QDialog *alert = WaitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(DialogTitle(alert), T::BadKeyTitle);
        EXPECT_TRUE(DialogMessage(alert).contains(c.says)) << DialogMessage(alert).toStdString();
        ClickDialogButton(alert, SessionTexts::AlertOkText);
        ASSERT_TRUE(WaitUntil([&] { return check.Done(); }));
    }
    // The long key reaches the search too: refused there as well.
    auto search = Start(page->SearchRecordAsync());
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    ASSERT_TRUE(WaitUntil([&] { return search.Done(); }));
    // The value is read only once the run is done. A refused key counts as not found, not as an
    // error.
    EXPECT_FALSE(search.Value());
    EXPECT_EQ(calls(), 0);
    EXPECT_EQ(searches(), 0);
}

TEST_P(RecordFormSearchTest, AHandedOverKeyOpensItsRecord_ClosingTellsListenersAndGivesItBack)
{
    // Built by hand and not through Open, because the key has to be in the entry before the window
    // opens. That is how the page learns that a record was handed over.
    auto *page = new RecordFormPage;
    page->FormCode = T::FormCodeA1;
    page->SearchEntry->setText(QStringLiteral("100101"));
    window = application->OpenWindow(page);
    // Both conditions are needed: the record's number shows that the key was followed, and
    // FirstLoad that the page has finished its opening work.
    ASSERT_TRUE(WaitUntil([page] { return !page->FirstLoad && page->LoadedRecordNumber() == 1; }));
    const auto locks = [this] {
        return Query(QStringLiteral("SELECT COUNT(*) FROM bo_record_lock WHERE record_id = 1"))
            .Text(0, 0);
    };
    EXPECT_EQ(locks(), QStringLiteral("1"));

    int closing = 0;
    QObject::connect(page, &RecordFormPage::WindowClosing, page, [&] { ++closing; });
    window->close();
    // Waits on the local counter and leaves the page alone, since closing the window may delete
    // it.
    EXPECT_TRUE(WaitUntil([&] { return closing == 1; }));
    // Read at once, without waiting, so the record must have been given back by the time listeners
    // have heard of the closing.
    EXPECT_EQ(locks(), QStringLiteral("0"));
}

TEST_P(RecordFormSearchTest, TheMenusCaptionReachesTheFormAsItsTitle)
{
    // Has to run before the lookup. More than one test calls it in the same program, so
    // registering the screens again must do no harm.
    RegisterRecordFormScreens();
    const home::Screen *screen = home::ScreenRegistry::Instance().Find(ScreenNames::RecordForm);
    ASSERT_NE(screen, nullptr);
    // This form is never put into a window, so the test owns it and deletes it here.
    std::unique_ptr<QWidget> opened(
        screen->factory({ { ScreenNames::FormCodeArgument, T::FormCodeA1 },
                          { ScreenNames::FormTitleArgument, QStringLiteral("New order") } }));
    auto *form = qobject_cast<RecordFormPage *>(opened.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FormCode, T::FormCodeA1);
    EXPECT_EQ(form->FormTitle, QStringLiteral("New order"));
}

TEST_P(RecordFormSearchTest, ARecordNumberHandedOverByAnotherScreenIsLoaded)
{
    RegisterRecordFormScreens();
    const home::Screen *screen = home::ScreenRegistry::Instance().Find(ScreenNames::RecordForm);
    ASSERT_NE(screen, nullptr);
    // Left as a plain pointer, unlike in the title test, because this page is passed on to a
    // window.
    auto *page = qobject_cast<RecordFormPage *>(
        screen->factory({ { ScreenNames::FormCodeArgument, T::FormCodeA1 },
                          { ScreenNames::RecordNumberArgument, QStringLiteral("100101") } }));
    ASSERT_NE(page, nullptr);
    window = application->OpenWindow(page);
    EXPECT_TRUE(WaitUntil([page] { return !page->FirstLoad && page->LoadedRecordNumber() == 1; }))
        << "the handed-over record was not loaded";
}

TEST_P(RecordFormSearchTest, RowHeightsKeepTheLayoutsTallerHeights_AndTheEditorGrows)
{
    // Set before the page opens, so the form is built with it. A height of 20 applies to ordinary
    // entries, while those the layout makes 32 high keep their 32.
    platform::Preferences::Set(T::FormRowHeightPreference, 20.0);
    RecordFormPage *page = Open(T::FormCodeA1);
    EXPECT_EQ(page->Sec3Entry->height(), 20);
    EXPECT_EQ(page->Stamp3TimeEntry->maximumHeight(), 32);
    EXPECT_EQ(page->Sec17Entry2->maximumHeight(), 32);
    page->FormEditor->SetText(QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"));
    // The editor is awaited because its height need not follow SetText at once. Six lines must
    // take it past 90.
    EXPECT_TRUE(WaitUntil([&] { return page->FormEditor->height() > 90; }))
        << page->FormEditor->height();
    // A restyle, as a change of theme makes, keeps them.
    page->setStyleSheet(page->styleSheet() + u"\nQLabel { }"_qs);
    // The height limit is 32 already, so the wait below could succeed before the restyle has had
    // any effect. Handling the pending events first makes it look at the restyled page.
    QCoreApplication::processEvents();
    EXPECT_TRUE(WaitUntil([&] { return page->Stamp3TimeEntry->maximumHeight() == 32; }));
    EXPECT_GT(page->FormEditor->height(), 90);
}

BACKOFFICE_ENGINE_TEST_SUITE(RecordFormSearchTest);

// One key as typed and as it must read after the entry is left. The name becomes the end of the
// test's name, so it keeps to letters, digits and underscores.
struct KeyCase
{
    const char *name;
    QString formCode;
    QString typed;
    QString cleaned;
};

class KeyCleanUpTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyCleanUpTest, LeavingTheKeyCleansItAndDropsTheFormsPrefix)
{
    RecordFormPage page;
    // Has to be set before the handler runs, because the form code decides whether a prefix is
    // dropped.
    page.FormCode = GetParam().formCode;
    page.SearchEntry->setText(GetParam().typed);
    // The handler finishes its work within the call, so the text can be compared on the next line
    // without a wait.
    Access::OnKeyUnfocused(&page);
    EXPECT_EQ(page.SearchEntry->text(), GetParam().cleaned);
}

// Slashes of both kinds turn into one hyphen, even when doubled: "10//01" gives "10-01". Other
// separators vanish, so the digits around them close up. The prefix goes on order forms only: "NR
// 55" gives "55" on one form, and "NR55" stays whole on another, where it may be part of the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCleanUpTest,
    ::testing::Values(KeyCase { "slash_joins", T::FormCodeA2, u"10/01"_qs, u"10-01"_qs },
                      KeyCase { "backslash_joins", T::FormCodeA2, u"10\\01"_qs, u"10-01"_qs },
                      KeyCase { "two_joins_collapse", T::FormCodeA2, u"10//01"_qs, u"10-01"_qs },
                      KeyCase { "separators_go", T::FormCodeA2, u" 1.0,0:1'\""_qs, u"1001"_qs },
                      KeyCase { "only_separators", T::FormCodeA2, u" .,;"_qs, u""_qs },
                      KeyCase { "short_prefix_on_orders", T::FormCodeA1, u"NR 55"_qs, u"55"_qs },
                      KeyCase { "long_prefix_on_standing_orders", T::FormCodeA3, u"ORDER55"_qs,
                                u"55"_qs },
                      KeyCase { "prefix_kept_elsewhere", T::FormCodeA2, u"NR55"_qs, u"NR55"_qs }),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

} // namespace
