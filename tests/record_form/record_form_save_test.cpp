/*
 * Checks how the record form turns its controls into the parameters of a save, and how saving,
 * closing and unlocking behave against a real back office. The first tests build a page without a
 * window, set some controls and read single parameters from the set it builds. The others open the
 * form through the fixture, drive it by direct calls, clicks and dialogs, and then compare the
 * page with the stored rows. A save runs asynchronously: a test starts it, answers any dialog that
 * comes up, waits for its end and only then reads the outcome. The signed-in user lives in one
 * shared object, so the tests that work without the fixture set it before building a page and
 * clear it afterwards.
 */
#include "brenlow/back_office_call.h"
#include "brenlow/back_office_request.h"
#include "platform/activity_indicator.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/page.h"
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
#include "support/record_form_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <gtest/gtest.h>
#include <variant>

// Reaches the page's private steps that the tests check one by one.
class RecordFormPageTestAccess
{
public:
    // Builds the set from the controls as they stand at the call, so arrange the page first.
    // Nothing is sent, and the page is not changed.
    static brenlow::BackOfficeParameters SaveParameters(const RecordFormPage *page)
    {
        return page->BuildSaveParameters();
    }
    // True after loading a record that another user holds; it turns false once an unlock has gone
    // through and the record is loaded again.
    static bool HeldByOther(const RecordFormPage *page) { return page->heldByOther; }
};

namespace {

namespace T = RecordFormTexts;
using namespace testing_support;
using Outcome = RecordFormPage::SaveOutcome;

// Replaces the whole user table with a single row, without asking the back office. The level is
// stored as text and the scope is fixed to HQ. A test that depends on rights must therefore pass a
// code that the back office knows, such as U0002.
void SignInAs(const QString &userCode, int level)
{
    UserContext::Instance().UserTable = brenlow::ResultTable::FromText(
        { SessionTexts::UserCodeColumn, SessionTexts::UserLevelColumn, SessionTexts::ScopeColumn },
        { { userCode, QString::number(level), QStringLiteral("HQ") } });
}

// The value of one parameter, as text; an integer as "int:<n>".
QString ValueOf(const brenlow::BackOfficeParameters &parameters, const QString &name)
{
    // Looks the parameter up by name, so the cases do not depend on its position; the order has
    // its own test further down.
    const brenlow::BackOfficeValue *value = parameters.Find(name);
    if (!value) {
        // A name that is not in the set must not look like an empty value, or the cases that
        // expect an empty text would pass for a parameter never added.
        return QStringLiteral("<missing>");
    }
    if (const auto *text = std::get_if<QString>(value)) {
        return *text;
    }
    // The prefix makes the type part of the comparison: the integer 0 reads "int:0", while a zero
    // sent as text reads as its bare text. Several controls differ in just this.
    if (const auto *number = std::get_if<qint32>(value)) {
        return QStringLiteral("int:%1").arg(*number);
    }
    // A value that is neither text nor a 32-bit integer gets a text that no case expects, so it
    // fails visibly.
    return QStringLiteral("<other>");
}

// --- The 86 parameters, from control states -------------------------------------------------

struct ParameterCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    // Runs on a newly built page before the parameters are read. An empty function tests the state
    // that the constructor leaves.
    std::function<void(RecordFormPage *)> arrange;
    QString key;
    // Written in the form that ValueOf returns, so an integer needs its "int:" prefix.
    QString expected;
};

// Runs a case on a page of its own, with a user signed in because some parameters come from the
// user and not from a control.
class SaveParameterTest : public ::testing::TestWithParam<ParameterCase>
{
protected:
    // The HQ scope that SignInAs fills in is what the user_and_scope case expects to find.
    void SetUp() override { SignInAs(QStringLiteral("U0001"), 3); }
    // The user context outlives the test, so the table is emptied to keep this user out of the
    // tests that follow.
    void TearDown() override { UserContext::Instance().UserTable = {}; }
};

// Gives a text of an exact length. Long(50) serves both as input and as expected value, so a text
// cut by even one character fails.
QString Long(int size)
{
    return QString(size, QLatin1Char('x'));
}

// Related cases set the same control in different states, because the type can change with the
// state: an empty Sec3Entry is sent as the integer 0, but "12.50" is sent as text. To add a case,
// arrange only the controls that its parameter depends on.
const ParameterCase parameterCases[] = {
    { "text_or_zero_without_text", [](RecordFormPage *p) { p->Sec3Entry->setText(""); },
      QStringLiteral("Sec3Entry"), QStringLiteral("int:0") },
    { "text_or_zero_with_text", [](RecordFormPage *p) { p->Sec3Entry->setText("12.50"); },
      QStringLiteral("Sec3Entry"), QStringLiteral("12.50") },
    { "lookup_d_empty_is_zero", [](RecordFormPage *p) { p->LookupDEntry->setText(""); },
      QStringLiteral("LookupDEntry"), QStringLiteral("int:0") },
    { "lookup_d_text", [](RecordFormPage *p) { p->LookupDEntry->setText("5"); },
      QStringLiteral("LookupDEntry"), QStringLiteral("5") },
    { "site_kind_code_none_is_minus_one", [](RecordFormPage *) {}, T::SaveParam30,
      QStringLiteral("int:-1") },
    { "site_kind_name_none_is_empty", [](RecordFormPage *) {}, QStringLiteral("Sec15Picker"),
      QString() },
    { "region_none_is_integer_zero", [](RecordFormPage *) {}, QStringLiteral("Sec9Picker"),
      QStringLiteral("int:0") },
    { "category_none_is_zero_text", [](RecordFormPage *) {}, QStringLiteral("Sec13Picker"),
      T::ZeroText },
    { "payment_picker_none_is_zero_text", [](RecordFormPage *) {}, QStringLiteral("Sec8Picker1"),
      T::ZeroText },
    { "item_empty_is_integer_zero", [](RecordFormPage *) {}, QStringLiteral("Dropdown4Entry"),
      QStringLiteral("int:0") },
    { "item_known_gives_its_code",
      [](RecordFormPage *p) {
          // The list pairs the shown name with the code. The entry holds only the name, and the
          // save sends the code: KETTLE WHITE 102 becomes KET-WH-102.
          p->L_Dd4Items = QList<CatalogItem> { { "KETTLE WHITE 102", "KET-WH-102" } };
          p->Dropdown4Entry->setText("KETTLE WHITE 102");
      },
      QStringLiteral("Dropdown4Entry"), QStringLiteral("KET-WH-102") },
    { "item_unknown_is_zero_text",
      [](RecordFormPage *p) {
          // The same list, but the entry holds just the start of a name. A partial match does not
          // count, so the result is the zero text, which is distinct from the integer 0 of an
          // empty entry.
          p->L_Dd4Items = QList<CatalogItem> { { "KETTLE WHITE 102", "KET-WH-102" } };
          p->Dropdown4Entry->setText("KETTLE");
      },
      QStringLiteral("Dropdown4Entry"), T::ZeroText },
    // The variant is looked up by its own entry, not by the item's.
    { "variant_empty_with_item_is_zero",
      [](RecordFormPage *p) { p->Dropdown4Entry->setText("KETTLE WHITE 102"); },
      QStringLiteral("Dropdown5Entry"), QStringLiteral("int:0") },
    { "variant_known_gives_its_code",
      [](RecordFormPage *p) {
          // The item entry stays untouched here, so a variant gives its code even when no item is
          // chosen.
          p->L_Dd5Items = QList<SubCatalogItem> { { "STANDARD", "STD", "" } };
          p->Dropdown5Entry->setText("STANDARD");
      },
      QStringLiteral("Dropdown5Entry"), QStringLiteral("STD") },
    { "stamp_off_is_no_date", [](RecordFormPage *p) { p->Stamp3Switch->setToggled(false); },
      QStringLiteral("Stamp3DatePicker"), T::EmptyDateText },
    { "stamp_on_is_date_and_time",
      [](RecordFormPage *p) {
          // The switch decides whether a date is sent at all. When on, the two pickers are joined
          // with the seconds kept: 4 March 2026 and 14:30:15 give "2026-03-04 14:30:15".
          p->Stamp3Switch->setToggled(true);
          p->Stamp3DatePicker->setDate(QDate(2026, 3, 4));
          p->Stamp3TimePicker->setTime(QTime(14, 30, 15));
      },
      QStringLiteral("Stamp3DatePicker"), QStringLiteral("2026-03-04 14:30:15") },
    { "date_with_its_time_entry",
      [](RecordFormPage *p) {
          // This time comes from a text entry and not from a time picker. It is appended as typed,
          // so "09:05" gets no seconds.
          p->Sec4DatePicker->setDate(QDate(2026, 3, 4));
          p->Sec4Entry->setText("09:05");
      },
      QStringLiteral("Sec4DatePicker"), QStringLiteral("2026-03-04 09:05") },
    { "finished_switch_as_number", [](RecordFormPage *p) { p->Stamp5Switch->setToggled(true); },
      T::SaveParam25, QStringLiteral("int:1") },
    { "finish_not_noted_while_off", [](RecordFormPage *p) { p->Stamp5Switch->setToggled(false); },
      T::SaveParam55, T::EmptyDateText },
    { "switch_on_as_text", [](RecordFormPage *p) { p->Sec6Switch1->setToggled(true); },
      QStringLiteral("Sec6Switch1"), T::SwitchOnText },
    { "switch_off_as_text", [](RecordFormPage *p) { p->Sec6Switch2->setToggled(false); },
      QStringLiteral("Sec6Switch2"), T::SwitchOffText },
    { "switch_on_as_number", [](RecordFormPage *p) { p->Sec14Switch2->setToggled(true); },
      QStringLiteral("Sec14Switch2"), QStringLiteral("int:1") },
    { "new_caption_is_no_code",
      [](RecordFormPage *p) { p->Sec5Label1->setText(T::CaptionPrefix + "Order"); },
      QStringLiteral("Sec5Label1"), T::NoCodeText },
    { "loaded_caption_as_shown", [](RecordFormPage *p) { p->Sec5Label1->setText("Order 1"); },
      QStringLiteral("Sec5Label1"), QStringLiteral("Order 1") },
    { "site_lookup_gives_code",
      [](RecordFormPage *p) {
          // The site entry feeds two parameters: this one carries the code found in the list,
          // while the one named after the entry carries the text itself.
          p->L_Dd6Items = QList<DependentListItem> { { "ALDERTON WAREHOUSE", "S1-ALD" } };
          p->Dropdown6Entry->setText("ALDERTON WAREHOUSE");
      },
      T::SaveParam31, QStringLiteral("S1-ALD") },
    { "site_lookup_without_match_is_no_code",
      [](RecordFormPage *p) { p->Dropdown6Entry->setText("NOWHERE"); }, T::SaveParam31,
      T::NoCodeText },
    { "site_text_of_fifty_is_sent", [](RecordFormPage *p) { p->Dropdown6Entry->setText(Long(50)); },
      QStringLiteral("Dropdown6Entry"), Long(50) },
    { "aux_stamp_without_item_is_no_date",
      [](RecordFormPage *p) { p->Dropdown4AuxEntry->setText("04.03.2026 10:15"); },
      QStringLiteral("Dropdown4AuxEntry"), T::EmptyDateText },
    { "aux_stamp_of_chosen_item_as_iso",
      [](RecordFormPage *p) {
          // The stamp counts only when an item is bound to the item entry; the case before this
          // one shows that the text alone is not enough. The text is read day first, so 04.03.2026
          // is 4 March and not 3 April.
          p->Dropdown4Entry->SetBindingContext(QVariant::fromValue(CatalogItem { "K", "K1" }));
          p->Dropdown4AuxEntry->setText("04.03.2026 10:15");
      },
      QStringLiteral("Dropdown4AuxEntry"), QStringLiteral("2026-03-04 10:15:00") },
    { "user_and_scope", [](RecordFormPage *) {}, T::SaveParam76, QStringLiteral("HQ") },
    { "record_number", [](RecordFormPage *p) { p->RecordId = 42; }, T::HolderRecordParam,
      QStringLiteral("int:42") },
    { "fixed_flag", [](RecordFormPage *) {}, T::SaveParam57, SessionTexts::FlagYes },
};

// One body for the whole table. The page is never shown, so only its constructor and the case's
// own function shape the result.
TEST_P(SaveParameterTest, ControlStateGivesTheBoundValue)
{
    RecordFormPage page;
    GetParam().arrange(&page);
    const brenlow::BackOfficeParameters parameters =
        RecordFormPageTestAccess::SaveParameters(&page);
    EXPECT_EQ(ValueOf(parameters, GetParam().key), GetParam().expected);
}

// The generator puts the case's name into the test's name; without it the cases would be numbered
// and a failure would be hard to find in the table.
INSTANTIATE_TEST_SUITE_P(Controls, SaveParameterTest, ::testing::ValuesIn(parameterCases),
                         [](const ::testing::TestParamInfo<ParameterCase> &info) {
                             return std::string(info.param.name);
                         });

// Guards the order of the parameters, which the lookups by name above cannot see. It checks the
// total and samples positions at the start, in the middle and at the end.
TEST(SaveParameters, EightySixInTheirOrder_ThenTheClientsTime)
{
    SignInAs(QStringLiteral("U0001"), 3);
    RecordFormPage page;
    const brenlow::BackOfficeParameters parameters =
        RecordFormPageTestAccess::SaveParameters(&page);
    // Walking the set gives the parameters in the order they were added.
    QStringList names;
    for (const auto &parameter : parameters) {
        names.append(parameter.Name);
    }
    // The form's 86, then the client's clock, which stamps a new record and its history.
    ASSERT_EQ(names.size(), 87);
    // Positions count from zero, so 86 is the 87th name and 85 is the last of the form's own. The
    // size is asserted first because reading past the end of the list would stop the whole run.
    EXPECT_EQ(names[86], QStringLiteral("now"));
    EXPECT_EQ(names[0], T::HolderRecordParam);
    EXPECT_EQ(names[3], QStringLiteral("SearchEntry"));
    EXPECT_EQ(names[19], QStringLiteral("Dropdown4Entry"));
    EXPECT_EQ(names[20], QStringLiteral("Dropdown5Entry"));
    EXPECT_EQ(names[53], QStringLiteral("FormEditor"));
    EXPECT_EQ(names[85], T::SaveParam86);
    UserContext::Instance().UserTable = {};
}

// --- Saves against the back office ------------------------------------------------------------

class RecordSaveTest : public RecordFormTest
{
protected:
    // Fills the required fields of a new order.
    static void FillNewOrder(RecordFormPage *page, const QString &key)
    {
        // Each test passes a key of its own. Tests of a refusal call this first and then spoil one
        // field, so that field is the only possible reason for the refusal.
        page->SearchEntry->setText(key);
        page->Dropdown1Entry->setText(QStringLiteral("NEW ORDER BY PHONE"));
        page->Sec6Picker->SetSelectedIndex(1);
        page->Dropdown2Entry->setText(QStringLiteral("ANNA BERG"));
        page->Sec15Picker->SetSelectedIndex(1);
        page->Sec9Entry->setText(QStringLiteral("1 MARKET SQUARE"));
    }

    // Runs the save to its end, answering no alert; returns the outcome.
    Outcome Save(RecordFormPage *page)
    {
        // Nobody would click an alert here, and the save would wait on it until the time runs out.
        // The save turns the flag back on when it ends, so it has to be cleared before each run.
        page->ShowSaveAlerts = false;
        auto run = Start(page->SaveRecordAsync());
        EXPECT_TRUE(WaitUntil([&run] { return run.Done(); }, 10000));
        // A run that has not ended has no value to read. The expectation above has already
        // recorded the failure, and the fallback just lets the test go on.
        return run.Done() ? run.Value() : Outcome::NoAnswer;
    }

    // The stored record of a key, through an operation of the test.
    brenlow::ResultTable Stored(const QString &key)
    {
        // Asks the back office directly, so the result does not depend on what the page shows. A
        // key that was never saved gives a table without rows.
        BackOffice().AddOperation(
            QStringLiteral("test_stored"),
            QStringLiteral("SELECT record_id, subject_text, contact_name, address, caption, "
                           "status, place_name FROM bo_record WHERE record_key = :record_key"));
        return brenlow::Run(QStringLiteral("test_stored"),
                            brenlow::BackOfficeParameters().Add(QStringLiteral("record_key"), key));
    }

    // Counts the records under all keys. Comparing the count before and after a refused save also
    // reveals a row written under an unexpected key.
    int CountRecords()
    {
        BackOffice().AddOperation(QStringLiteral("test_count"),
                                  QStringLiteral("SELECT COUNT(*) AS n FROM bo_record"));
        return brenlow::Run(QStringLiteral("test_count")).Text(0, 0).toInt();
    }
};

// Follows a new order from the controls to the stored row and back. The page starts without a
// record number and takes the stored one from the reload.
TEST_P(RecordSaveTest, NewRecord_IsSavedAndReloaded)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700001"));
    // The spy records only what is emitted after it is created, so it must exist before the save
    // starts.
    QSignalSpy finished(page, &RecordFormPage::SaveFinished);
    EXPECT_EQ(Save(page), Outcome::Saved);

    const brenlow::ResultTable stored = Stored(QStringLiteral("700001"));
    // Asserted, not expected, because the reads below need a first row.
    ASSERT_EQ(stored.RowCount(), 1);
    EXPECT_EQ(stored.Text(0, QStringLiteral("subject_text")), QStringLiteral("NEW ORDER BY PHONE"));
    EXPECT_EQ(stored.Text(0, QStringLiteral("contact_name")), QStringLiteral("ANNA BERG"));
    // The caption is made during the save from the key; FillNewOrder does not set it.
    EXPECT_EQ(stored.Text(0, QStringLiteral("caption")), QStringLiteral("Order 700001"));
    // The reload shows the saved record, the busy indicator is gone and the next save may run.
    EXPECT_EQ(page->RecordId, stored.Text(0, QStringLiteral("record_id")).toInt());
    EXPECT_EQ(page->SaveButton->text(), T::LoadedCaption);
    EXPECT_EQ(page->Sec9Entry->text(), QStringLiteral("1 MARKET SQUARE"));
    EXPECT_FALSE(page->FormBusyIndicator->IsRunning());
    EXPECT_FALSE(page->IsSaving());
    EXPECT_TRUE(page->ShowSaveAlerts);
    // One save must announce its end exactly once. The first argument of the signal is the
    // outcome, the second its text.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].value<Outcome>(), Outcome::Saved);
}

// Saved late in the evening, local time: the record is of this day in the client's zone (the
// date-range report's day finds it), whatever the zone and the database's own clock say.
TEST_P(RecordSaveTest, NewRecord_IsStampedWithTheClientsLocalTime)
{
    // Half past eleven at night makes a mix-up of zones visible: in a zone five hours behind UTC,
    // 23:30 is already 04:30 of the next day in UTC.
    const QDateTime evening(platform::Clock::Today(), QTime(23, 30));
    // Must come before the page is opened and stay alive until the last check, so that the form
    // and the test read the same clock.
    const platform::ScopedClock clock(evening);
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700011"));
    ASSERT_EQ(Save(page), Outcome::Saved);

    // Reading the column as text gives both engines the same form to parse and leaves no room for
    // a driver to convert the zone.
    BackOffice().AddOperation(
        QStringLiteral("test_created"),
        QStringLiteral("SELECT CAST(created_at AS TEXT) AS created_at FROM bo_record "
                       "WHERE record_key = '700011'"));
    const QDateTime created =
        QDateTime::fromString(brenlow::Run(QStringLiteral("test_created")).Text(0, 0),
                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The stamp may lie anywhere between the chosen evening and the clock's present reading. The
    // second of slack on both sides allows for a stamp kept in whole seconds.
    EXPECT_GE(created, evening.addSecs(-1));
    EXPECT_LE(created, platform::Clock::Now().addSecs(1));

    // Asks the report for just this key and this one day. The digits in the date formats are
    // literal, so the range runs from 00:00:00 to 23:59:59 of the evening's date.
    const brenlow::ResultTable found = brenlow::Run(
        QStringLiteral("date_range_report"),
        brenlow::BackOfficeParameters()
            .Add(QStringLiteral("SearchEntry"), QStringLiteral("700011"))
            .Add(QStringLiteral("OptionPicker"), qint32(0))
            .Add(QStringLiteral("FromDatePicker"),
                 evening.date().startOfDay().toString(QStringLiteral("yyyy-MM-dd 00:00:00")))
            .Add(QStringLiteral("ToDatePicker"),
                 evening.date().startOfDay().toString(QStringLiteral("yyyy-MM-dd 23:59:59")))
            .Add(QStringLiteral("ChoicePicker"), QString())
            .Add(QStringLiteral("FirstFlagSwitch"), qint32(0))
            .Add(QStringLiteral("SecondFlagSwitch"), qint32(0))
            .Add(QStringLiteral("ThirdFlagSwitch"), qint32(0))
            .Add(QStringLiteral("ShortEntry"), qint32(0)));
    EXPECT_EQ(found.RowCount(), 1);
}

TEST_P(RecordSaveTest, LoadedRecord_EditIsSavedAndReloaded)
{
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100101"));
    // Kept from before the save, to show that the edit changes the same record and does not create
    // another.
    const int id = page->RecordId;
    page->Sec9Entry->setText(QStringLiteral("99 NEW ROAD"));
    EXPECT_EQ(Save(page), Outcome::Saved);
    EXPECT_EQ(Stored(QStringLiteral("100101")).Text(0, QStringLiteral("address")),
              QStringLiteral("99 NEW ROAD"));
    EXPECT_EQ(page->RecordId, id);
    EXPECT_EQ(page->Sec9Entry->text(), QStringLiteral("99 NEW ROAD"));
}

// Save pressed and the window closed at once, while another connection holds the back office's
// writes: the window waits for the save, with its busy indicator, and then closes; the back
// office holds the edit.
TEST_P(RecordSaveTest, ClosedWhileTheSaveRuns_WaitsForItAndTheEditIsKept)
{
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100101"));
    page->Sec9Entry->setFocus();
    // Selecting everything makes the typed text replace the old address; otherwise the two would
    // be joined.
    page->Sec9Entry->selectAll();
    QTest::keyClicks(page->Sec9Entry, QStringLiteral("99 NEW ROAD"));
    // Taken after the page has loaded and before the click, so that only the save has to wait. It
    // keeps the save running for as long as the test needs to look at the window.
    HeldWrites held(BackOffice(), QStringLiteral("bo_save_state"));
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);

    // This pointer turns null when the window is destroyed, which a plain pointer could not show.
    // The wait for the close below depends on it.
    QPointer<platform::Window> closing = window;
    // The close is refused for now but remembered: the window goes later without a second request.
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(WaitUntil([page] { return page->IsSaving(); }));
    EXPECT_TRUE(closing && closing->isVisible()) << "the window closed before its save ended";
    auto *indicator =
        window->findChild<platform::ActivityIndicator *>(QStringLiteral("WindowCloseIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isVisible() && indicator->IsRunning());

    // The writes must be released before waiting for the window, because the save cannot end while
    // they are held.
    held.Release();
    EXPECT_TRUE(WaitUntil([&] { return closing.isNull(); }, 10000));
    EXPECT_EQ(Stored(QStringLiteral("100101")).Text(0, QStringLiteral("address")),
              QStringLiteral("99 NEW ROAD"));
}

// An edit not saved: closing asks; keeping the edits keeps the window, letting them go closes it
// and the back office holds what it held.
TEST_P(RecordSaveTest, ClosedWithAnEditNotSaved_AsksFirst)
{
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100101"));
    // Read before the edit, as the value that must still be stored once the edit has been dropped.
    const QString before = Stored(QStringLiteral("100101")).Text(0, QStringLiteral("address"));
    EXPECT_FALSE(page->HasUnsavedEdits()) << "the load is no edit of the user's";
    // The change is made with key strokes, as a user would make it, and it must count as an
    // unsaved edit at once.
    page->Sec9Entry->setFocus();
    QTest::keyClicks(page->Sec9Entry, QStringLiteral(" 2"));
    EXPECT_TRUE(page->HasUnsavedEdits());

    QPointer<platform::Window> closing = window;
    window->close();
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(DialogMessage(question), platform::kUnsavedEditsMessage);
    ClickDialogButton(question, platform::kUnsavedEditsKeep);
    // The first request to close has to be over before the second one starts, or the second
    // question could not be told from the first.
    EXPECT_TRUE(WaitUntil([&] { return !window->IsClosing(); }));
    EXPECT_TRUE(closing && closing->isVisible());

    window->close();
    question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, platform::kUnsavedEditsClose);
    EXPECT_TRUE(WaitUntil([&] { return closing.isNull(); }));
    EXPECT_EQ(Stored(QStringLiteral("100101")).Text(0, QStringLiteral("address")), before);
}

TEST_P(RecordSaveTest, QuickEntry_TakesTheCurrentYearAndNotesIt)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700010"));
    // With this switch on, the save sets the year itself. The picker is put on its first entry,
    // yet afterwards both the picker and the stored record must show the current year.
    page->Sec18Switch2->setToggled(true);
    page->Sec10Picker1->SetSelectedIndex(0);
    EXPECT_EQ(Save(page), Outcome::Saved);
    EXPECT_EQ(page->Sec10Picker1->currentText(), QString::number(QDate::currentDate().year()));
    BackOffice().AddOperation(
        QStringLiteral("test_year"),
        QStringLiteral("SELECT record_year, remarks FROM bo_record WHERE record_key = '700010'"));
    const brenlow::ResultTable stored = brenlow::Run(QStringLiteral("test_year"));
    EXPECT_EQ(stored.Text(0, 0), QString::number(QDate::currentDate().year()));
    // Compared as a whole, so a note that is missing, added twice or lacking its suffix fails.
    EXPECT_EQ(stored.Text(0, 1), T::YearNoteText + T::AutoNoteSuffixB);
}

TEST_P(RecordSaveTest, SameNewKeyTwice_SecondIsRefusedAndNothingDoubles)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700002"));
    ASSERT_EQ(Save(page), Outcome::Saved);
    const int records = CountRecords();

    // A save whose answer was lost and that the user repeats finds the key taken.
    brenlow::BackOfficeParameters again = RecordFormPageTestAccess::SaveParameters(page);
    // The reload gave the page a record number, so its parameters now describe a change to an
    // existing record. The copy puts -1, the number of a record not yet saved, in its place and
    // leaves the rest alone.
    brenlow::BackOfficeParameters asNew;
    for (const auto &parameter : again) {
        if (parameter.Name == T::HolderRecordParam) {
            asNew.Add(parameter.Name, qint32(-1));
        } else {
            // Visiting the value adds it with its own type, so integers stay integers and texts
            // stay texts in the copy.
            std::visit([&](const auto &value) { asNew.Add(parameter.Name, value); },
                       parameter.Value);
        }
    }
    // Sent past the form, so only the back office's own check can refuse the key. The status
    // column then carries a message with the key in it.
    const brenlow::ResultTable answer = brenlow::Run(T::SaveOperation, asNew);
    EXPECT_NE(answer.Text(0, T::SaveStatusColumn), T::SaveStatusSaved);
    EXPECT_TRUE(answer.Text(0, T::SaveStatusColumn).contains(QStringLiteral("700002")));
    EXPECT_EQ(CountRecords(), records);
}

TEST_P(RecordSaveTest, MissingContact_FocusesTheContactAndHidesTheBusyIndicator)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700003"));
    // Emptied after the other fields are filled, so the contact is the only thing missing.
    page->Dropdown2Entry->setText(QString());
    const int records = CountRecords();
    // Started directly and not through Save, because the run stops at an alert that the test has
    // to answer.
    auto run = Start(page->SaveRecordAsync());
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), T::MissingDropdown2Text);
    // Checked while the alert is still open: the indicator must stop before the user is asked, not
    // after.
    EXPECT_FALSE(page->FormBusyIndicator->IsRunning());
    ClickDialogButton(alert, DialogButtons(alert).value(0));
    ASSERT_TRUE(WaitUntil([&run] { return run.Done(); }));
    EXPECT_EQ(run.Value(), Outcome::Incomplete);
    // Asks the window for its focus widget, which is known even when the window is not the active
    // one on the test machine.
    EXPECT_TRUE(
        WaitUntil([page] { return page->window()->focusWidget() == page->Dropdown2Entry; }));
    EXPECT_EQ(CountRecords(), records);
}

TEST_P(RecordSaveTest, TooLongPlace_IsRefusedNamingTheField)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700004"));
    page->Dropdown3Entry->setText(QString(60, QLatin1Char('P')));
    const int records = CountRecords();
    QSignalSpy finished(page, &RecordFormPage::SaveFinished);
    auto run = Start(page->SaveRecordAsync());
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(QStringLiteral("place")))
        << DialogMessage(alert).toStdString();
    ClickDialogButton(alert, T::SaveAlertButtonText);
    ASSERT_TRUE(WaitUntil([&run] { return run.Done(); }));
    EXPECT_EQ(run.Value(), Outcome::Incomplete);
    // The entry keeps all 60 characters: a text that is too long is refused and not shortened, so
    // the user can correct it.
    EXPECT_EQ(page->Dropdown3Entry->text().size(), 60);
    EXPECT_EQ(CountRecords(), records);
}

TEST_P(RecordSaveTest, SecondSaveWhileOneRuns_IsTurnedAway)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700005"));
    QSignalSpy finished(page, &RecordFormPage::SaveFinished);
    // Turning alerts off does not silence the message about a running save, so the second call
    // still brings up a dialog.
    page->ShowSaveAlerts = false;
    auto first = Start(page->SaveRecordAsync());
    // Started with no wait in between, so the first save is still under way when the second asks.
    auto second = Start(page->SaveRecordAsync());
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), T::SaveRunningText);
    ClickDialogButton(alert, T::SaveAlertButtonText);
    ASSERT_TRUE(WaitUntil([&] { return first.Done() && second.Done(); }, 10000));
    EXPECT_EQ(first.Value(), Outcome::Saved);
    EXPECT_EQ(second.Value(), Outcome::Busy);
    // A single row shows that the call that was turned away did not write the order again.
    EXPECT_EQ(Stored(QStringLiteral("700005")).RowCount(), 1);
}

TEST_P(RecordSaveTest, BackOfficeFailsMidSave_NothingIsKeptAndTheUserIsTold)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700006"));
    // The save's own statements, then a failure before the transaction ends: on PostgreSQL the
    // server drops the connection, on SQLite a statement fails.
    QFile original(QStringLiteral(":/db/operations/record_save.sql"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QString sql = QString::fromUtf8(original.readAll());
    // Finds the last statement that starts this way, which gives the answer. Inserting the failure
    // in front of it lets the save's earlier statements run first, so there is work to roll back.
    const qsizetype last = sql.lastIndexOf(QStringLiteral("SELECT CASE WHEN s.status"));
    // A text that is not found gives -1; the test then stops instead of running with a save that
    // does not fail.
    ASSERT_GT(last, 0);
    sql.insert(last,
               IsPostgreSql() ? QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid());\n")
                              : QStringLiteral("SELECT * FROM no_such_table;\n"));
    // Registers the changed text under the save's own name, so the form runs it without knowing.
    BackOffice().AddOperation(T::SaveOperation, sql);
    const int records = CountRecords();

    page->ShowSaveAlerts = true;
    auto run = Start(page->SaveRecordAsync());
    QDialog *alert = WaitForAlert(10000);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(QStringLiteral("Nothing was saved")))
        << DialogMessage(alert).toStdString();
    ClickDialogButton(alert, T::SaveAlertButtonText);
    ASSERT_TRUE(WaitUntil([&run] { return run.Done(); }, 10000));
    EXPECT_EQ(run.Value(), Outcome::NoAnswer);
    EXPECT_FALSE(page->FormBusyIndicator->IsRunning());
    // The page still counts as a new record, so a repeated save would create it and not look for a
    // record that does not exist.
    EXPECT_EQ(page->RecordId, -1);
    EXPECT_EQ(CountRecords(), records);
    EXPECT_EQ(Stored(QStringLiteral("700006")).RowCount(), 0);
}

TEST_P(RecordSaveTest, NoRowAndSilentSave_ShowNothingAndTurnAlertsBackOn)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700007"));
    // A valid query without rows: the back office answers without an error, but there is no status
    // to read. The save must treat this like no answer.
    BackOffice().AddOperation(T::SaveOperation, QStringLiteral("SELECT 'x' AS status WHERE 1 = 0"));
    QSignalSpy finished(page, &RecordFormPage::SaveFinished);
    EXPECT_EQ(Save(page), Outcome::NoAnswer);
    EXPECT_EQ(VisibleAlert(), nullptr);
    // The flag comes back on after a failed save too, so silence lasts for one save only.
    EXPECT_TRUE(page->ShowSaveAlerts);
    ASSERT_EQ(finished.count(), 1);
    // With alerts off, the signal's second argument is how the caller learns the reason.
    EXPECT_EQ(finished[0][1].toString(), T::SaveNoAnswerText);
}

TEST_P(RecordSaveTest, ItemChangeWithoutTheLevelsRight_IsRefusedByTheBackOffice)
{
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100101"));
    // The entries are closed to this level; a caller that fills them anyway is refused.
    page->L_Dd4Items =
        QList<CatalogItem> { { QStringLiteral("OTHER ITEM"), QStringLiteral("OCH-BK-110") } };
    page->Dropdown4Entry->setText(QStringLiteral("OTHER ITEM"));
    QSignalSpy finished(page, &RecordFormPage::SaveFinished);
    // Refused means that the back office answered and said no; NoAnswer is kept for a save that
    // got no usable reply.
    EXPECT_EQ(Save(page), Outcome::Refused);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][1].toString().contains(QStringLiteral("item")));
    BackOffice().AddOperation(
        QStringLiteral("test_item"),
        QStringLiteral("SELECT item_code FROM bo_record WHERE record_id = 1"));
    EXPECT_EQ(brenlow::Run(QStringLiteral("test_item")).Text(0, 0), QStringLiteral("KET-WH-102"));
}

// Two users: the clerk holds record 100102; the demo user sees who, cannot save it, cannot
// unlock it without the right and can with it.
TEST_P(RecordSaveTest, HeldRecord_ShowsTheHolderAndOnlyTheRightUnlocksIt)
{
    // Opened by hand because the message about the holder comes up during the load and has to be
    // answered before the load can end.
    auto *page = new RecordFormPage;
    page->FormCode = T::FormCodeA1;
    page->SearchEntry->setText(QStringLiteral("100102"));
    window = application->OpenWindow(page);
    QDialog *held = WaitForAlert();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(DialogMessage(held).contains(QStringLiteral("Chris Clerk")));
    ClickDialogButton(held, DialogButtons(held).value(0));
    // Waits for both the record number and the end of the first load, since the checks below read
    // the finished page.
    ASSERT_TRUE(WaitUntil([page] { return page->RecordId > 0 && !page->FirstLoad; }));
    EXPECT_TRUE(RecordFormPageTestAccess::HeldByOther(page));
    EXPECT_EQ(page->SaveButton->text(), T::LockedCaption);

    // Saving from outside is refused by the form, and by the back office for a caller that
    // sends it anyway.
    QSignalSpy finished(page, &RecordFormPage::SaveFinished);
    auto run = Start(page->SaveRecordAsync());
    QDialog *locked = WaitForAlert();
    ASSERT_NE(locked, nullptr);
    ClickDialogButton(locked, T::SaveAlertButtonText);
    ASSERT_TRUE(WaitUntil([&run] { return run.Done(); }));
    EXPECT_EQ(run.Value(), Outcome::Locked);
    // Sends what the page would send, past the form's own check. The back office has to refuse it
    // as well and name the holder.
    const brenlow::ResultTable direct =
        brenlow::Run(T::SaveOperation, RecordFormPageTestAccess::SaveParameters(page));
    EXPECT_TRUE(direct.Text(0, T::SaveStatusColumn).contains(QStringLiteral("Chris Clerk")));

    // Without the right the save button says so.
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);
    QDialog *denied = WaitForAlert();
    ASSERT_NE(denied, nullptr);
    EXPECT_EQ(DialogMessage(denied), T::UnlockDeniedText);
    ClickDialogButton(denied, SessionTexts::AlertCloseText);
    // The back office refuses a caller that asks anyway.
    const brenlow::ResultTable refused =
        brenlow::Run(T::UnlockOperation,
                     brenlow::BackOfficeParameters()
                         .Add(T::ReleaseRecordParam, qint32(page->RecordId))
                         .Add(T::UserCodeParam, QStringLiteral("U0001"))
                         .Add(QStringLiteral("now"), QStringLiteral("2027-01-01 00:05:00")));
    EXPECT_TRUE(refused.Text(0, T::UnlockMessageColumn).contains(QStringLiteral("may not")));

    // With the right: a wrong answer asks again, the caption unlocks and reloads.
    BackOffice().RunSql(QStringLiteral(
        "INSERT INTO bo_user_right (user_code, right_name) VALUES ('U0001', 'unlock_record')"));
    // The right was added while the page was open, and this click already finds it; the record
    // need not be opened again.
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);
    QDialog *prompt = WaitForPrompt();
    ASSERT_NE(prompt, nullptr);
    // The user confirms an unlock by typing the caption of the locked button, so any other word
    // counts as wrong.
    TypeIntoPrompt(prompt, QStringLiteral("please"));
    ClickDialogButton(prompt, SessionTexts::AlertOkText);
    QDialog *wrong = WaitForAlert();
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(DialogMessage(wrong), T::UnlockWrongText);
    ClickDialogButton(wrong, SessionTexts::AlertCloseText);
    // The second question is a new dialog, so the pointer is fetched again before typing.
    prompt = WaitForPrompt();
    ASSERT_NE(prompt, nullptr);
    TypeIntoPrompt(prompt, T::LockedCaption);
    ClickDialogButton(prompt, SessionTexts::AlertOkText);
    QDialog *unlocked = WaitForAlert();
    ASSERT_NE(unlocked, nullptr);
    EXPECT_TRUE(DialogMessage(unlocked).contains(QStringLiteral("unlocked")));
    ClickDialogButton(unlocked, SessionTexts::AlertOkText);
    // The record is loaded again after the last dialog closes, so the change of state has to be
    // waited for.
    EXPECT_TRUE(WaitUntil([page] { return !RecordFormPageTestAccess::HeldByOther(page); }));
    EXPECT_NE(page->SaveButton->text(), T::LockedCaption);
}

TEST_P(RecordSaveTest, LockedByStatus_TheRightReopensItAndItSavesAgain)
{
    // The clerk (U0002) is one of the users who may unlock; record 100103 is finished.
    SignInAs(QStringLiteral("U0002"), 1);
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100103"));
    // Here the lock comes from the record's own status and not from another user, but the button
    // shows the same caption.
    ASSERT_EQ(page->SaveButton->text(), T::LockedCaption);
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);
    QDialog *prompt = WaitForPrompt();
    ASSERT_NE(prompt, nullptr);
    TypeIntoPrompt(prompt, T::LockedCaption);
    ClickDialogButton(prompt, SessionTexts::AlertOkText);
    QDialog *unlocked = WaitForAlert();
    ASSERT_NE(unlocked, nullptr);
    ClickDialogButton(unlocked, SessionTexts::AlertOkText);
    ASSERT_TRUE(WaitUntil([page] { return page->SaveButton->text() == T::LoadedCaption; }));
    // Reopening also takes back the finished switch, so the controls agree with the stored status.
    EXPECT_FALSE(page->Stamp5Switch->isToggled());
    EXPECT_EQ(Stored(QStringLiteral("100103")).Text(0, QStringLiteral("status")),
              QStringLiteral("Reopened"));
    // Open again, it saves.
    page->Sec9Entry->setText(QStringLiteral("REOPENED ROAD"));
    // The same choice that FillNewOrder makes, as the save requires this field for a reopened
    // record too.
    page->Sec15Picker->SetSelectedIndex(1);
    EXPECT_EQ(Save(page), Outcome::Saved);
    EXPECT_EQ(Stored(QStringLiteral("100103")).Text(0, QStringLiteral("address")),
              QStringLiteral("REOPENED ROAD"));
}

TEST_P(RecordSaveTest, NewRecordFlow_AskedNoSendsNothing)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700008"));
    // The click matters: the question comes from the button's path, while a direct call of
    // SaveRecordAsync goes ahead without asking.
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);
    QDialog *confirm = WaitForAlert();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(DialogMessage(confirm), T::SaveConfirmText);
    ClickDialogButton(confirm, T::NoText);
    // The indicator going off marks the end of the declined save; a look at the back office before
    // that would prove nothing.
    EXPECT_TRUE(WaitUntil([page] { return !page->FormBusyIndicator->IsRunning(); }));
    EXPECT_EQ(Stored(QStringLiteral("700008")).RowCount(), 0);
}

TEST_P(RecordSaveTest, NoteSwitchOn_KeepsTheNoteBesideTheKeyEvenWhenTheSaveIsDeclined)
{
    BackOffice().AddOperation(QStringLiteral("test_notes"),
                              QStringLiteral("SELECT record_key, note_text, user_code "
                                             "FROM bo_record_note ORDER BY noted_at"));
    RecordFormPage *page = Open(T::FormCodeA1);
    FillNewOrder(page, QStringLiteral("700009"));
    // The editor's text is what the note will hold. With the note switch off it must not be
    // written as a note.
    page->FormEditor->setPlainText(QStringLiteral("Call before delivery"));

    // Off: no note.
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);
    QDialog *confirm = WaitForAlert();
    ASSERT_NE(confirm, nullptr);
    ClickDialogButton(confirm, T::NoText);
    EXPECT_TRUE(WaitUntil([page] { return !page->FormBusyIndicator->IsRunning(); }));
    EXPECT_EQ(brenlow::Run(QStringLiteral("test_notes")).RowCount(), 0);

    // On: the note goes first, whatever the user answers then.
    page->Sec13Switch3->setToggled(true);
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);
    confirm = WaitForAlert();
    ASSERT_NE(confirm, nullptr);
    ClickDialogButton(confirm, T::NoText);
    EXPECT_TRUE(WaitUntil([page] { return !page->FormBusyIndicator->IsRunning(); }));
    const brenlow::ResultTable notes = brenlow::Run(QStringLiteral("test_notes"));
    // Exactly one row: the first click, with the switch off, wrote none, and the second wrote its
    // note once.
    ASSERT_EQ(notes.RowCount(), 1);
    EXPECT_EQ(notes.Text(0, QStringLiteral("record_key")), QStringLiteral("700009"));
    EXPECT_EQ(notes.Text(0, QStringLiteral("note_text")), QStringLiteral("Call before delivery"));
    EXPECT_EQ(notes.Text(0, QStringLiteral("user_code")), QStringLiteral("U0001"));
}

TEST_P(RecordSaveTest, ApplyAmount_SubtractsAsDecimals)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    // 100.50 less 20.25 gives 80.25. The amounts are texts on both sides, and the result is
    // written back into the entry.
    page->LookupCEntry->setText(QStringLiteral("100.50"));
    page->ApplyAmountA(QStringLiteral("20.25"));
    EXPECT_EQ(page->LookupCEntry->text(), QStringLiteral("80.25"));
    page->LookupDEntry->setText(QStringLiteral("10"));
    // 10 less 2.5 gives "7.50": the result has two decimals even though neither input had them.
    page->ApplyAmountB(QStringLiteral("2.5"));
    EXPECT_EQ(page->LookupDEntry->text(), QStringLiteral("7.50"));
    // An amount that is no number throws before the entry is touched, so the 80.25 from the first
    // subtraction remains.
    EXPECT_THROW(page->ApplyAmountA(QStringLiteral("abc")), std::invalid_argument);
    EXPECT_EQ(page->LookupCEntry->text(), QStringLiteral("80.25"));
}

// Runs the RecordSaveTest cases on the back office's database engines. A case that needs
// engine-specific SQL asks IsPostgreSql.
BACKOFFICE_ENGINE_TEST_SUITE(RecordSaveTest);

} // namespace
