// The lookup list pages on the demo record 100101, opened from the record form as a person
// would: add, delete and apply against the real back office, with what goes wrong on the way.
#include "brenlow/back_office_call.h"
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_settings.h"
#include "home/screen_names.h"
#include "lookups/lookup_list_page.h"
#include "lookups/lookups_screens.h"
#include "lookups/lookups_texts.h"
#include "platform/activity_indicator.h"
#include "platform/application.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/scoped_globals.h"
#include "support/wait.h"
#include "widgets/result_table_model.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace testing_support;
namespace L = LookupsTexts;

class LookupListPageTest : public BackOfficeEngineTest
{
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp only returns from that function, so the check after it
        // is what keeps the rest from running without an engine.
        BackOfficeEngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Preferences are pointed at a file in the test's own folder before the application is
        // created, so nothing here reads or writes the person's own file.
        platform::Preferences::SetFilePath(Folder().filePath(u"preferences.ini"_s));
        application = std::make_unique<platform::Application>();
        RegisterLookupsScreens();
        // One signed-in user with code U0001. The add and delete tests look for this code in
        // user_code and changed_by.
        UserContext::Instance().UserTable = brenlow::ResultTable::FromText(
            { SessionTexts::UserCodeColumn, SessionTexts::UserLevelColumn },
            { { u"U0001"_s, u"3"_s } });
    }

    // Runs after a skipped SetUp as well, when application is still null and reset does nothing.
    // The windows go first, then the shared state they may read is emptied.
    void TearDown() override
    {
        application.reset();
        // No event loop is running at this point, so objects waiting on deleteLater would
        // otherwise stay alive into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseStrayDialogs();
        // The user context and the preferences path belong to the process, not to the fixture, so
        // values left here would be seen by later tests.
        UserContext::Instance().UserTable = {};
        platform::Preferences::SetFilePath({});
        BackOfficeEngineTest::TearDown();
    }

    // The record form on the demo record 100101, loaded.
    RecordFormPage *OpenForm()
    {
        auto *form = new RecordFormPage;
        form->FormCode = RecordFormTexts::FormCodeA1;
        window = application->OpenWindow(form);
        window->Resize(1280, 800);
        // The search starts only after the form's first load has ended, so that the load cannot
        // overwrite the key typed below.
        EXPECT_TRUE(WaitUntil([form] { return !form->FirstLoad; }));
        form->SearchEntry->setText(u"100101"_s);
        auto run = Start(form->SearchRecordAsync());
        EXPECT_TRUE(WaitUntil([&] { return run.Done(); }));
        // Number 1 is the record_id behind key 100101. The SQL in this fixture and in the tests
        // relies on that pair.
        EXPECT_EQ(form->LoadedRecordNumber(), 1);
        return form;
    }

    // Focuses `entry` of the form as a person would, answers the save's outcome alert and
    // waits until the pushed page shows its rows.
    LookupListPage *OpenFrom(RecordFormPage *form, platform::Entry *entry, bool untilIdle = true)
    {
        form->ShowSaveAlerts = false;
        Q_EMIT entry->Focused();
        LookupListPage *page = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            const QList<platform::Page *> stack = form->Navigation().ModalStack();
            page = stack.isEmpty() ? nullptr : qobject_cast<LookupListPage *>(stack.last());
            // Its first load ends with the form's record searched again: a test that changes
            // the back office before then races that search.
            return page && page->RowsModel()->columnCount() > 0 && (!untilIdle || page->IsIdle());
        })) << "no lookup page opened";
        return page;
    }

    // Registers the statement under one reusable operation name and runs it at once as an ordinary
    // request, so the tests see the stored data and not the page's copy. It serves for an UPDATE
    // as well.
    brenlow::ResultTable Query(const QString &sql)
    {
        BackOffice().AddOperation(u"test_inspect"_s, sql);
        brenlow::BackOfficeRequest request;
        request.OperationName = u"test_inspect"_s;
        return request.Execute();
    }

    // Gives the entries of one list on the demo record as text such as "1:open 2:open". The order
    // by id makes the result comparable as a whole string, including entries the grid no longer
    // lists.
    QString Entries(const QString &kind)
    {
        const brenlow::ResultTable rows = Query(
            u"SELECT entry_id, entry_state FROM bo_sub_entry WHERE record_id = 1 AND list_kind = '"_s
            + kind + u"' ORDER BY entry_id"_s);
        QStringList parts;
        for (int row = 0; row < rows.RowCount(); ++row) {
            parts.append(rows.Text(row, 0) + u":"_s + rows.Text(row, 1));
        }
        return parts.join(u' ');
    }

    // QPushButton::click does nothing on a disabled button, so a test that goes through here also
    // needs the button enabled.
    static void Click(QPushButton *button) { button->click(); }

    // Taps `button` of `page` and waits until what it started, and the reload that ends it, is
    // over.
    static bool TapAndWait(LookupListPage *page, QPushButton *button)
    {
        button->click();
        return WaitUntil([page] { return page->IsIdle(); });
    }

    // Waits for an alert, gives its message and dismisses it.
    static QString AnswerAlert()
    {
        // Without an alert the caller gets a marker text, so its comparison fails with a readable
        // message instead of using a null dialog.
        QDialog *alert = WaitForAlert();
        if (!alert) {
            return u"(no alert)"_s;
        }
        // The message is read before the click, because the dialog need not survive being
        // dismissed.
        const QString message = DialogMessage(alert);
        ClickDialogButton(alert, DialogButtons(alert).value(0));
        return message;
    }

    // Indexes count from 0, and -1 stands for no choice.
    static void Choose(platform::Picker *picker, int index) { picker->SetSelectedIndex(index); }

    // The form's record search as one statement that only reads: without the reservation it
    // starts with, a write that on SQLite would wait for a slowed apply to end. The save refuses
    // only a record that someone else holds, so these tests need no reservation.
    static QString SearchThatOnlyReads()
    {
        QFile file(u":/db/operations/record_search.sql"_s);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString reservationEnd = u"DO NOTHING;"_s;
        EXPECT_TRUE(text.contains(reservationEnd)) << "the search starts with its reservation";
        return text.mid(text.indexOf(reservationEnd) + reservationEnd.size()).trimmed();
    }

    // `statement`, which ends in its WHERE clause, held up on purpose for about `seconds` when
    // `condition` holds. PostgreSQL sleeps before it; SQLite, which cannot sleep, counts inside
    // it up to a number that takes that long on this machine now.
    QString HeldUp(const QString &statement, double seconds, const QString &condition)
    {
        if (IsPostgreSql()) {
            return u"SELECT pg_sleep(%1) WHERE %2;\n"_s.arg(seconds).arg(condition) + statement;
        }
        if (countsPerSecond == 0) {
            constexpr qint64 probe = 300000;
            QElapsedTimer clock;
            clock.start();
            Query(u"SELECT "_s + Count(probe, u"1 = 1"_s) + u" AS counted"_s);
            countsPerSecond = probe * 1000 / std::max<qint64>(1, clock.elapsed());
        }
        return statement + u" AND "_s + Count(qint64(double(countsPerSecond) * seconds), condition)
            + u" >= 0"_s;
    }

    static QString Count(qint64 upTo, const QString &condition)
    {
        return u"(WITH RECURSIVE counted(n) AS (SELECT 1 WHERE %1 UNION ALL "
               "SELECT n + 1 FROM counted WHERE n < %2) SELECT count(*) FROM counted)"_s
                   .arg(condition)
                   .arg(upTo);
    }

    // Slows the form's search by `searchSeconds` (none: only reads) and the apply of the second
    // C entry (entry 4) by `applySeconds`, so that an answer of the search that overlaps the
    // apply comes after the first entry is subtracted and before the second is.
    void SlowTheBackOffice(double searchSeconds, double applySeconds)
    {
        const QString search = SearchThatOnlyReads();
        BackOffice().AddOperation(u"record_search"_s,
                                  searchSeconds > 0 ? HeldUp(search, searchSeconds, u"1 = 1"_s)
                                                    : search);
        BackOffice().AddOperation(
            u"lookup_c_apply"_s,
            HeldUp(u"UPDATE bo_sub_entry SET entry_state = 'applied', "
                   "changed_by = CAST(:user_code AS TEXT) "
                   "WHERE entry_id = CAST(:choice_code AS INTEGER) AND list_kind = 'C' "
                   "AND entry_state = 'open'"_s,
                   applySeconds, u"CAST(:choice_code AS INTEGER) = 4"_s));
    }

    // What the record holds once both C entries (30.00 and 12.25) are applied to its 250.00.
    void ExpectBothCEntriesApplied(RecordFormPage *form)
    {
        EXPECT_EQ(Entries(u"C"_s), u"3:applied 4:applied"_s);
        EXPECT_EQ(Query(u"SELECT note_amount FROM bo_record WHERE record_id = 1"_s)
                      .Text(0, 0)
                      .toStdString(),
                  "207.75")
            << "the stored amount less both entries, not the stored amount less the last one";
        EXPECT_EQ(form->LookupCEntry->text().toStdString(), "207.75");
    }

    std::unique_ptr<platform::Application> application;
    QPointer<platform::Window> window;
    qint64 countsPerSecond = 0;
};

// Which entry of the form opens which page, with how many open entries the demo gives it.
struct Opener
{
    const char *name;
    // A pointer to member lets the table name an entry without a form; the test binds it with
    // form->*opener.entry.
    platform::Entry *RecordFormPage::*entry;
    // Compared with the name in the page's meta object, so it has to match the class name exactly.
    const char *className;
};

// The three pages are opened in turn from the same form. Each must be closed before the next,
// since OpenFrom looks at the top of the modal stack.
TEST_P(LookupListPageTest, EachLookupEntryOpensItsPage_WithTheRecordKeysAndItsRows)
{
    RecordFormPage *form = OpenForm();
    for (const Opener &opener :
         { Opener { "B", &RecordFormPage::LookupBEntry, "LookupListPageB" },
           Opener { "C", &RecordFormPage::LookupCEntry, "LookupListPageC" },
           Opener { "D", &RecordFormPage::LookupDEntry, "LookupListPageD" } }) {
        SCOPED_TRACE(opener.name);
        LookupListPage *page = OpenFrom(form, form->*opener.entry);
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(page->metaObject()->className(), opener.className);
        EXPECT_EQ(page->RecordKindCode, u"A"_s);
        EXPECT_EQ(page->RecordNumber, u"100101"_s);
        EXPECT_EQ(page->RecordSubKey, QString());
        EXPECT_EQ(page->RecordId, u"1"_s);
        EXPECT_EQ(page->Form, form);
        // No choice made yet. The add on list C sends this same -1.
        EXPECT_EQ(page->ChoiceCode, -1);
        EXPECT_TRUE(page->Title().endsWith(u"100101"_s));
        EXPECT_TRUE(page->HeaderLabel->text().endsWith(u"100101"_s));
        // Alpha 102 of 255 is black at 40 percent, so the form stays visible behind the page.
        EXPECT_EQ(page->BackgroundColor(), QColor(0, 0, 0, 102));
        EXPECT_EQ(page->RowsModel()->rowCount(), 3) << "the header and the two demo entries";
        // OpenFrom waits for the rows only; the picker is filled separately and needs its own
        // wait.
        EXPECT_TRUE(WaitUntil([page] { return page->ChoicePicker->count() == 5; }));
        EXPECT_EQ(page->ChoicePicker->SelectedIndex(), -1);
        Click(page->BackButton);
        ASSERT_TRUE(WaitUntil([form] { return form->Navigation().ModalStack().isEmpty(); }));
        // A window that is not active may have no focus widget at all, so that case is accepted
        // too.
        EXPECT_TRUE(form->SearchEntry->hasFocus() || !QApplication::focusWidget())
            << "back gives the key entry the focus";
    }
}

// Works through the add in order: two refused inputs, a full entry, then one with defaults. The
// page stays open throughout, so each step starts from the state the last one left.
TEST_P(LookupListPageTest, AddOnB_StripsSeparators_DefaultsAnEmptyAmount_AndRefusesBadInput)
{
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupBEntry);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([page] { return page->ChoicePicker->count() == 5; }));

    // No choice: said, nothing sent.
    page->AmountEntry->setText(u"5"_s);
    Click(page->AddButton);
    EXPECT_EQ(AnswerAlert(), page->Kind().noChoiceMessage);
    // An amount that is not a number: named, nothing sent.
    Choose(page->ChoicePicker, 1);
    page->AmountEntry->setText(u"12a"_s);
    Click(page->AddButton);
    EXPECT_TRUE(AnswerAlert().contains(u"12a"_s));
    // Still just the two demo entries, which shows that neither refused add reached the back
    // office.
    EXPECT_EQ(Entries(u"B"_s), u"1:open 2:open"_s);

    // The comma and the space are dropped, so "1,234 .50" is stored as "1234.50", with its last
    // zero kept.
    page->AmountEntry->setText(u"1,234 .50"_s);
    page->RemarkEditor->SetText(u"Extra pallet"_s);
    page->FlagSwitch->setToggled(true);
    Click(page->AddButton);
    // The count includes the header row: one header, two demo entries and the new one make 4.
    ASSERT_TRUE(WaitUntil([page] { return page->RowsModel()->rowCount() == 4; }));
    EXPECT_TRUE(page->AmountEntry->text().isEmpty());
    EXPECT_TRUE(page->RemarkEditor->Text().isEmpty());
    // The new entry is expected to get id 9, and the next add below id 10, so the test depends on
    // the ids the demo data already uses.
    const brenlow::ResultTable added =
        Query(u"SELECT choice_code, amount, remark, flag, user_code, record_id FROM bo_sub_entry "
              "WHERE entry_id = 9"_s);
    ASSERT_EQ(added.RowCount(), 1);
    EXPECT_EQ(added.Text(0, 0), u"2"_s) << "the second choice's code";
    EXPECT_EQ(added.Text(0, 1), u"1234.50"_s);
    EXPECT_EQ(added.Text(0, 2), u"Extra pallet"_s);
    EXPECT_EQ(added.Text(0, 3), u"1"_s);
    EXPECT_EQ(added.Text(0, 4), u"U0001"_s);
    EXPECT_EQ(added.Text(0, 5), u"1"_s);

    // An empty amount becomes the default, in the entry and in the request.
    Choose(page->ChoicePicker, 0);
    page->FlagSwitch->setToggled(false);
    Click(page->AddButton);
    // The amount field was emptied by the add before, so this entry goes out without one.
    ASSERT_TRUE(WaitUntil([page] { return page->RowsModel()->rowCount() == 5; }));
    EXPECT_EQ(Query(u"SELECT amount, flag FROM bo_sub_entry WHERE entry_id = 10"_s).Text(0, 0),
              L::ZeroDefaultText);
}

// A typed amount is read as the user's language writes numbers and reaches the back office with
// a point; a mark in the wrong place is refused, never dropped.
TEST_P(LookupListPageTest, AddOnB_ReadsTheAmountInTheUsersLocale)
{
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupBEntry);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([page] { return page->ChoicePicker->count() == 5; }));
    struct Case
    {
        QLocale locale;
        QString typed;
        QString stored; // empty: refused
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const Case cases[] = { { german, u"12,5"_s, u"12.5"_s },
                           { german, u"1.234,50"_s, u"1234.50"_s },
                           { german, u"1.5"_s, {} },
                           { american, u"12,5"_s, {} },
                           { american, u"1,234.50"_s, u"1234.50"_s } };
    int added = 0;
    for (const Case &c : cases) {
        const DefaultLocaleGuard locale(c.locale);
        Choose(page->ChoicePicker, 1);
        page->AmountEntry->setText(c.typed);
        Click(page->AddButton);
        if (c.stored.isEmpty()) {
            const QString message = AnswerAlert();
            EXPECT_TRUE(message.contains(c.typed)) << message.toStdString();
            continue;
        }
        ++added;
        ASSERT_TRUE(WaitUntil([&] { return page->RowsModel()->rowCount() == 3 + added; }))
            << c.typed.toStdString();
        EXPECT_EQ(
            Query(u"SELECT amount FROM bo_sub_entry ORDER BY entry_id DESC LIMIT 1"_s).Text(0, 0),
            c.stored)
            << c.typed.toStdString();
    }
}

// On this list the choice travels as text in front of the remark, while choice_code stays -1. That
// differs from list B, where the chosen code itself is stored.
TEST_P(LookupListPageTest, AddOnC_SendsQuantity_ChoiceTextInTheRemark_AndTheUnsetChoiceCode)
{
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupCEntry);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([page] { return page->ChoicePicker->count() == 5; }));

    // Neither a choice nor a quantity: both are said, one after the other.
    Click(page->AddButton);
    EXPECT_EQ(AnswerAlert(), page->Kind().noChoiceMessage);
    // The second alert shows up only after the first is dismissed, so the order of these two calls
    // matters.
    EXPECT_EQ(AnswerAlert(), L::NoQuantityMessage);

    Choose(page->ChoicePicker, 2);
    // The spaces around the quantity are trimmed: " 3 " is stored as "3".
    page->QuantityEntry->setText(u" 3 "_s);
    page->AmountEntry->setText(u"4.5"_s);
    page->RemarkEditor->SetText(u"three boxes"_s);
    Click(page->AddButton);
    ASSERT_TRUE(WaitUntil([page] { return page->RowsModel()->rowCount() == 4; }));
    EXPECT_TRUE(page->QuantityEntry->text().isEmpty());
    const brenlow::ResultTable added = Query(
        u"SELECT quantity, amount, remark, choice_code FROM bo_sub_entry WHERE entry_id = 9"_s);
    EXPECT_EQ(added.Text(0, 0), u"3"_s);
    EXPECT_EQ(added.Text(0, 1), u"4.5"_s);
    // Index 2 is the choice "Same day"; its text, a colon and a space come before what was typed.
    EXPECT_EQ(added.Text(0, 2), u"Same day: three boxes"_s);
    EXPECT_EQ(added.Text(0, 3), u"-1"_s);
}

TEST_P(LookupListPageTest, DeleteOnB_DeletesTheCheckedRows_AndAFailureReloadsAndSaysSo)
{
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupBEntry);
    ASSERT_NE(page, nullptr);

    // Nothing checked: only a reload.
    ASSERT_TRUE(TapAndWait(page, page->SecondButton));
    EXPECT_EQ(page->RowsModel()->rowCount(), 3);
    EXPECT_EQ(Entries(u"B"_s), u"1:open 2:open"_s);

    page->RowsModel()->SetChecked(1, true);
    ASSERT_TRUE(TapAndWait(page, page->SecondButton));
    EXPECT_EQ(page->RowsModel()->rowCount(), 2);
    EXPECT_EQ(Entries(u"B"_s), u"1:open 2:deleted"_s);
    EXPECT_EQ(Query(u"SELECT changed_by FROM bo_sub_entry WHERE entry_id = 2"_s).Text(0, 0),
              u"U0001"_s);

    // A delete the back office fails: the grid reloads and the page says so.
    BackOffice().AddOperation(u"lookup_b_delete"_s, u"SELECT missing_column FROM bo_sub_entry"_s);
    page->RowsModel()->SetChecked(0, true);
    Click(page->SecondButton);
    EXPECT_TRUE(AnswerAlert().startsWith(L::DeleteFailedMessage.left(20)));
    EXPECT_EQ(page->RowsModel()->rowCount(), 2);
    EXPECT_FALSE(page->RowsModel()->IsChecked(0)) << "the grid was loaded again";
}

TEST_P(LookupListPageTest, ApplyOnC_SubtractsEachCheckedAmount_SavesAndCopiesTheCells)
{
    RecordFormPage *form = OpenForm();
    EXPECT_EQ(form->LookupCEntry->text(), u"250.00"_s);
    LookupListPage *page = OpenFrom(form, form->LookupCEntry);
    ASSERT_NE(page, nullptr);

    page->RowsModel()->SetChecked(0, true);
    page->RowsModel()->SetChecked(1, true);
    form->ShowSaveAlerts = false;
    ASSERT_TRUE(TapAndWait(page, page->SecondButton));
    EXPECT_EQ(page->RowsModel()->rowCount(), 1) << "the applied entries left the list";
    EXPECT_EQ(page->QuantityEntry->text(), u"1"_s) << "the last applied row's cells";
    EXPECT_EQ(page->AmountEntry->text(), u"12.25"_s);
    EXPECT_EQ(page->RemarkEditor->Text(), u"Express: one crate"_s);
    ExpectBothCEntriesApplied(form);
}

// The page's reload asks the form to search its record again; the answer of a search that is
// still under way when the apply starts must not land between the amounts the apply subtracts.
TEST_P(LookupListPageTest, ApplyWhileTheFormStillReloads_SubtractsFromTheReloadedAmount)
{
    RecordFormPage *form = OpenForm();
    SlowTheBackOffice(0.5, 1.5);
    LookupListPage *page = OpenFrom(form, form->LookupCEntry, false);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->RowsModel()->rowCount(), 3);
    page->RowsModel()->SetChecked(0, true);
    page->RowsModel()->SetChecked(1, true);
    form->ShowSaveAlerts = false;

    auto apply = Start(page->RunSecondAction());
    ASSERT_TRUE(WaitUntil([&] { return apply.Done(); }, 60000));
    EXPECT_EQ(apply.ErrorText(), QString());
    ExpectBothCEntriesApplied(form);
}

// A reload asked while an apply runs (the page shown again, say) waits until the apply is over.
TEST_P(LookupListPageTest, AReloadAskedWhileAnApplyRuns_WaitsUntilItIsOver)
{
    RecordFormPage *form = OpenForm();
    SlowTheBackOffice(0, 1.5);
    LookupListPage *page = OpenFrom(form, form->LookupCEntry);
    ASSERT_NE(page, nullptr);
    page->RowsModel()->SetChecked(0, true);
    page->RowsModel()->SetChecked(1, true);
    form->ShowSaveAlerts = false;

    auto apply = Start(page->RunSecondAction());
    // The first entry is subtracted; the second one's apply is held up in the back office.
    ASSERT_TRUE(WaitUntil([form] { return form->LookupCEntry->text() == u"220.00"_s; }));
    auto reload = Start(page->LoadRows());
    ASSERT_TRUE(WaitUntil([&] { return apply.Done() && reload.Done(); }, 60000));
    EXPECT_TRUE(reload.Value());
    ExpectBothCEntriesApplied(form);
}

// The page closed while its apply still waits for the reload: the apply ends and sends nothing.
TEST_P(LookupListPageTest, ThePageClosedWhileItsApplyWaits_SendsNothing)
{
    RecordFormPage *form = OpenForm();
    SlowTheBackOffice(0.5, 0);
    LookupListPage *page = OpenFrom(form, form->LookupCEntry, false);
    ASSERT_NE(page, nullptr);
    page->RowsModel()->SetChecked(0, true);
    form->ShowSaveAlerts = false;

    auto apply = Start(page->RunSecondAction());
    ASSERT_FALSE(page->IsIdle()) << "the apply waits for the form's search";
    Click(page->BackButton);
    ASSERT_TRUE(WaitUntil([&] { return apply.Done(); }));
    EXPECT_EQ(apply.ErrorText(), QString());
    EXPECT_EQ(Entries(u"C"_s), u"3:open 4:open"_s);
    EXPECT_EQ(form->LookupCEntry->text(), u"250.00"_s);
}

TEST_P(LookupListPageTest, ApplyOnD_SubtractsFromTheSecondAmount)
{
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupDEntry);
    ASSERT_NE(page, nullptr);
    page->RowsModel()->SetChecked(0, true);
    form->ShowSaveAlerts = false;
    ASSERT_TRUE(TapAndWait(page, page->SecondButton));
    EXPECT_EQ(page->RowsModel()->rowCount(), 2);
    EXPECT_EQ(Entries(u"D"_s), u"5:applied 6:open"_s);
    EXPECT_EQ(Query(u"SELECT credit FROM bo_record WHERE record_id = 1"_s).Text(0, 0), u"60.00"_s);
    EXPECT_EQ(form->LookupDEntry->text(), u"60.00"_s);
}

// Entry 3 has a usable amount and comes first, yet it stays open too: the amounts are all checked
// before the first apply is sent.
TEST_P(LookupListPageTest, ApplyWithAnAmountThatIsNotANumber_SendsNothing)
{
    // Changed before the page opens, so that the list is loaded with the bad amount in it.
    Query(u"UPDATE bo_sub_entry SET amount = 'twelve' WHERE entry_id = 4"_s);
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupCEntry);
    ASSERT_NE(page, nullptr);
    page->RowsModel()->SetChecked(0, true);
    page->RowsModel()->SetChecked(1, true);
    Click(page->SecondButton);
    const QString message = AnswerAlert();
    EXPECT_TRUE(message.contains(u"twelve"_s) && message.contains(u"4"_s)) << message.toStdString();
    EXPECT_EQ(Entries(u"C"_s), u"3:open 4:open"_s);
    EXPECT_EQ(form->LookupCEntry->text(), u"250.00"_s);
}

// The replaced operation inserts a second entry 3, but only when choice_code, which carries the
// entry id here, is 4. For entry 3 the SELECT gives no row and the statement passes; for entry 4
// it breaks the key, and its UPDATE is undone with it. Just 30.00 is subtracted: 250.00 - 30.00 =
// 220.00.
TEST_P(LookupListPageTest, ApplyFailingAfterARow_StillSavesWhatWasApplied_AndSaysSo)
{
    // The second entry's apply fails (its statement breaks a key), the first goes through.
    BackOffice().AddOperation(
        u"lookup_c_apply"_s,
        u"UPDATE bo_sub_entry SET entry_state = 'applied' "
        "WHERE entry_id = CAST(:choice_code AS INTEGER) AND list_kind = 'C'; "
        "INSERT INTO bo_sub_entry (entry_id, record_id, list_kind, user_code) "
        "SELECT 3, 1, 'C', 'x' WHERE CAST(:choice_code AS INTEGER) = 4"_s);
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupCEntry);
    ASSERT_NE(page, nullptr);
    page->RowsModel()->SetChecked(0, true);
    page->RowsModel()->SetChecked(1, true);
    form->ShowSaveAlerts = false;
    Click(page->SecondButton);
    // The save's own outcome alert may come first.
    QString message = AnswerAlert();
    if (!message.startsWith(L::ApplyFailedMessage.left(20))) {
        message = AnswerAlert();
    }
    EXPECT_TRUE(message.startsWith(L::ApplyFailedMessage.left(20))) << message.toStdString();
    EXPECT_EQ(Entries(u"C"_s), u"3:applied 4:open"_s);
    EXPECT_EQ(Query(u"SELECT note_amount FROM bo_record WHERE record_id = 1"_s).Text(0, 0),
              u"220.00"_s);
    // The header and entry 4, which is still open.
    EXPECT_EQ(page->RowsModel()->rowCount(), 2);
}

TEST_P(LookupListPageTest, LockedForm_OpensThePageWithAddAndSecondButtonsDisabled)
{
    RecordFormPage *form = OpenForm();
    // The caption on the save button is the one thing changed here, so the page takes the lock
    // from it. It must be set before the page opens.
    form->SaveButton->setText(RecordFormTexts::LockedCaption);
    LookupListPage *page = OpenFrom(form, form->LookupBEntry);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->AddButton->isEnabled());
    EXPECT_FALSE(page->SecondButton->isEnabled());
    EXPECT_TRUE(page->BackButton->isEnabled());
}

// The page opens with the working operation first, so there are rows to keep when the second load
// fails.
TEST_P(LookupListPageTest, AFailedList_IsSaid_AndTheGridKeepsItsRows)
{
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupBEntry);
    ASSERT_NE(page, nullptr);
    BackOffice().AddOperation(u"lookup_b_rows"_s, u"SELECT missing_column FROM bo_sub_entry"_s);
    // The load is started and not waited for, because its alert has to be answered while it is
    // still running.
    auto run = Start(page->LoadRows());
    EXPECT_TRUE(AnswerAlert().startsWith(L::ListFailedMessage.left(20)));
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
    EXPECT_FALSE(run.Value());
    EXPECT_EQ(page->RowsModel()->rowCount(), 3);
}

// The writes of the lookup lists as another user's client would send them for record 100101
// (id 1): the back office itself refuses a record that the clerk holds, a user without the
// right, and an entry of another record, and writes nothing then.
struct RefusedWrite
{
    const char *name;
    const char *operation;
    // What makes the write refused, run before it.
    const char *situation;
    const char *expected;
};

const char *const ClerkHolds =
    "INSERT INTO bo_record_lock (record_id, user_code, device_address) VALUES (1, 'U0002', 'x')";
const char *const NoRight =
    "DELETE FROM bo_user_right WHERE user_code = 'U0001' AND right_name = 'edit_entries'";
const char *const NoChange = "SELECT 1";

const RefusedWrite RefusedWrites[] = {
    { "b_add_held", "lookup_b_add", ClerkHolds, "Chris Clerk" },
    { "b_add_no_right", "lookup_b_add", NoRight, "You may not" },
    { "c_add_held", "lookup_c_add", ClerkHolds, "Chris Clerk" },
    { "d_add_no_right", "lookup_d_add", NoRight, "You may not" },
    { "b_delete_held", "lookup_b_delete", ClerkHolds, "Chris Clerk" },
    { "b_delete_no_right", "lookup_b_delete", NoRight, "You may not" },
    { "c_apply_held", "lookup_c_apply", ClerkHolds, "Chris Clerk" },
    { "c_apply_no_right", "lookup_c_apply", NoRight, "You may not" },
    { "d_apply_held", "lookup_d_apply", ClerkHolds, "Chris Clerk" },
    { "c_apply_of_another_record", "lookup_c_apply", NoChange, "not open" },
    { "d_apply_of_another_record", "lookup_d_apply", NoChange, "not open" },
};

class LookupWriteRefusalTest
    : public ::testing::TestWithParam<std::tuple<std::string, RefusedWrite>>
{
protected:
    void SetUp() override
    {
        const auto engine = std::get<0>(GetParam()) == "postgresql"
            ? TestBackOffice::Engine::PostgreSql
            : TestBackOffice::Engine::Sqlite;
        QString reason;
        if (!TestBackOffice::IsAvailable(engine, &reason)) {
            GTEST_SKIP() << reason.toStdString();
        }
        ASSERT_TRUE(folder.isValid());
        brenlow::BackOfficeSettings::SetFilePath(folder.filePath(u"brenlow-settings.ini"_s));
        backOffice = std::make_unique<TestBackOffice>(engine, folder.path());
        brenlow::BackOfficeConnections::Configure(backOffice->Url());
    }
    void TearDown() override
    {
        brenlow::BackOfficeConnections::Reset();
        backOffice.reset();
        brenlow::BackOfficeSettings::SetFilePath({});
    }

    QTemporaryDir folder;
    std::unique_ptr<TestBackOffice> backOffice;
};

TEST_P(LookupWriteRefusalTest, RefusedWrite_SaysWhy_AndChangesNoEntry)
{
    const RefusedWrite &c = std::get<1>(GetParam());
    const QString operation = QString::fromUtf8(c.operation);
    const bool ofAnotherRecord = QString::fromUtf8(c.name).endsWith(u"another_record"_s);
    backOffice->RunSql(QString::fromUtf8(c.situation));
    const auto entries = [this]() -> QString {
        backOffice->AddOperation(u"test_entries"_s,
                                 u"SELECT COUNT(*), SUM(CASE WHEN entry_state = 'open' THEN 1 "
                                 "ELSE 0 END) FROM bo_sub_entry"_s);
        const brenlow::ResultTable table = brenlow::Run(u"test_entries"_s);
        return table.Text(0, 0) + u"/"_s + table.Text(0, 1);
    };
    const QString before = entries();

    brenlow::BackOfficeParameters p;
    p.Add(L::FormCodeParam, u"A"_s).Add(L::RecordKeyParam, u"100101"_s);
    p.Add(L::SubKeyParam, QString())
        .Add(L::SettingParam, QString())
        .Add(L::CaptionParam, QString());
    // The demo's entries of record 1: B 1 and 2, C 3 and 4, D 5 and 6.
    const QString entry = operation.contains(u"_b_"_s) ? u"1"_s
        : operation.contains(u"_c_"_s)                 ? u"3"_s
                                                       : u"5"_s;
    p.Add(L::ChoiceCodeParam, entry).Add(L::QuantityParam, u"1"_s).Add(L::AmountParam, u"5.00"_s);
    p.Add(L::UserParam, u"U0001"_s).Add(L::DeletedByParam, u"U0001"_s);
    p.Add(L::RemarkParam, u"typed"_s).Add(L::FlagParam, qint32(0)).Add(L::MarkedParam, qint32(0));
    p.Add(u"now"_s, u"2026-03-09 10:00:00"_s);
    p.Add(L::RecordIdParam, ofAnotherRecord ? qint32(3) : qint32(1));

    const brenlow::ResultTable answer = brenlow::Run(operation, p);
    ASSERT_TRUE(answer.HasColumn(L::WriteStatusColumn));
    const QString status = answer.Text(0, L::WriteStatusColumn);
    EXPECT_TRUE(status.contains(QString::fromUtf8(c.expected))) << status.toStdString();
    EXPECT_EQ(entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookupWriteRefusalTest,
    ::testing::Combine(::testing::Values(std::string("sqlite"), std::string("postgresql")),
                       ::testing::ValuesIn(RefusedWrites)),
    [](const auto &info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });

// The clerk takes the record while the demo user's page is open: nothing the page sends is
// written, the alert names the clerk, and what was typed stays.
TEST_P(LookupListPageTest, ARecordTheClerkTookMeanwhile_TakesNoEntry_AndSaysWhoHoldsIt)
{
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupCEntry);
    ASSERT_NE(page, nullptr);
    Query(u"UPDATE bo_record_lock SET user_code = 'U0002' WHERE record_id = 1"_s);

    page->RowsModel()->SetChecked(0, true);
    Click(page->SecondButton);
    const QString applied = AnswerAlert();
    EXPECT_TRUE(applied.startsWith(L::ApplyNoneMessage.left(20))) << applied.toStdString();
    EXPECT_TRUE(applied.contains(u"Chris Clerk"_s)) << applied.toStdString();
    ASSERT_TRUE(WaitUntil([page] { return page->IsIdle(); }));
    EXPECT_EQ(Entries(u"C"_s), u"3:open 4:open"_s);
    EXPECT_EQ(form->LookupCEntry->text(), u"250.00"_s) << "nothing subtracted on screen";
    EXPECT_EQ(Query(u"SELECT note_amount FROM bo_record WHERE record_id = 1"_s).Text(0, 0),
              u"250.00"_s);

    Choose(page->ChoicePicker, 0);
    page->QuantityEntry->setText(u"2"_s);
    page->AmountEntry->setText(u"7.50"_s);
    Click(page->AddButton);
    const QString added = AnswerAlert();
    EXPECT_TRUE(added.contains(u"Chris Clerk"_s)) << added.toStdString();
    EXPECT_EQ(page->AmountEntry->text(), u"7.50"_s) << "the typed amount stays";
    EXPECT_EQ(Entries(u"C"_s), u"3:open 4:open"_s);
}

// An entry another user applied meanwhile is refused after the first went through; the form's
// save is then refused as well, and the alert says the record is not saved.
TEST_P(LookupListPageTest, ApplyStoppedAndSaveRefused_SaysTheRecordIsNotSaved)
{
    RecordFormPage *form = OpenForm();
    LookupListPage *page = OpenFrom(form, form->LookupCEntry);
    ASSERT_NE(page, nullptr);
    page->RowsModel()->SetChecked(0, true);
    page->RowsModel()->SetChecked(1, true);
    Query(u"UPDATE bo_sub_entry SET entry_state = 'applied' WHERE entry_id = 4"_s);
    BackOffice().AddOperation(u"record_save"_s,
                              u"SELECT 'Refused for the test.' AS status, 0 AS record_id"_s);
    form->ShowSaveAlerts = false;
    Click(page->SecondButton);
    QString message = AnswerAlert();
    // The save's own outcome alert may come first.
    if (!message.startsWith(L::ApplyNotSavedMessage.left(30))) {
        message = AnswerAlert();
    }
    EXPECT_TRUE(message.startsWith(L::ApplyNotSavedMessage.left(30))) << message.toStdString();
    EXPECT_TRUE(message.contains(u"4"_s)) << message.toStdString();
}

// A refused save keeps the lookup page closed, so its first load cannot put the stored values
// over what the user typed.
TEST_P(LookupListPageTest, ASaveThatIsRefused_KeepsThePageClosed_AndTheTypedText)
{
    RecordFormPage *form = OpenForm();
    form->Dropdown1Entry->clear();
    form->Sec7Entry2->setText(u"TYPED BY HAND"_s);
    form->ShowSaveAlerts = false;
    Q_EMIT form->LookupBEntry->Focused();
    EXPECT_FALSE(AnswerAlert().isEmpty());
    ASSERT_TRUE(WaitUntil([form] { return form->FormBusyIndicator->isHidden(); }));
    EXPECT_TRUE(form->Navigation().ModalStack().isEmpty());
    EXPECT_EQ(form->Sec7Entry2->text(), u"TYPED BY HAND"_s);
}

BACKOFFICE_ENGINE_TEST_SUITE(LookupListPageTest);

} // namespace
