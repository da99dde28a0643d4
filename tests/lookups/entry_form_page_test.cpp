// The entry form page against the real back office: which switch and entry states validate, the
// parameters they send, what the check answers, and the submit with and without a record form.
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_settings.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "lookups/entry_form_page.h"
#include "lookups/lookups_screens.h"
#include "lookups/lookups_texts.h"
#include "platform/activity_indicator.h"
#include "platform/application.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "record_form/catalog_items.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/hostile.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace testing_support;
namespace L = LookupsTexts;

// The checkout list's order: a placeholder, then the forms by code.
constexpr int FormA = 1;
// These are picker indices, not form codes. Index 0 is the placeholder, and index 3 has to send
// the code B, as the parameter test checks. A change in the list's order moves both constants.
constexpr int FormB = 3;

class EntryFormFixture
{
protected:
    void Start(TestBackOffice &)
    {
        application = std::make_unique<platform::Application>();
        RegisterLookupsScreens();
        // One row is enough to stand for a signed-in user. Its code is what the page sends as
        // user_code, and the parameter test expects exactly U0001.
        UserContext::Instance().UserTable =
            brenlow::ResultTable::FromText({ SessionTexts::UserCodeColumn }, { { u"U0001"_s } });
    }

    // Also runs after a skipped SetUp, when there is no application yet. Resetting an empty
    // pointer does nothing, so the order below holds in both cases.
    void Stop()
    {
        application.reset();
        // Objects released with deleteLater wait for an event loop that no longer runs here.
        // Delivering their deletions by hand keeps widgets of this test from living on into the
        // next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseStrayDialogs();
        // The user context is a singleton that outlives the test, so its table is emptied for
        // whoever runs next.
        UserContext::Instance().UserTable = {};
    }

    // An entry form pushed on a page of its own window, without a record form.
    EntryFormPage *OpenPage()
    {
        host = new platform::Page;
        window = application->OpenWindow(host);
        window->Resize(1100, 400);
        auto *page = new EntryFormPage;
        auto load = testing_support::Start(page->LoadOptionsAsync(u"A"_s));
        EXPECT_TRUE(WaitUntil([&] { return load.Done(); }));
        auto push = testing_support::Start(host->Navigation().PushModalAsync(page));
        EXPECT_TRUE(WaitUntil([&] { return push.Done(); }));
        return page;
    }

    // Runs any statement through the normal request path. The same operation name is registered
    // again with each call, which lets the refusal test send an UPDATE and later a SELECT.
    static brenlow::ResultTable Query(TestBackOffice &backOffice, const QString &sql)
    {
        backOffice.AddOperation(u"test_inspect"_s, sql);
        brenlow::BackOfficeRequest request;
        request.OperationName = u"test_inspect"_s;
        return request.Execute();
    }

    // Waits for the alert, reads it and presses its first button. When none comes, the text "(no
    // alert)" is returned, so the caller's comparison fails with a readable message instead of
    // using a null dialog.
    static QString AnswerAlert()
    {
        QDialog *alert = WaitForAlert();
        if (!alert) {
            return u"(no alert)"_s;
        }
        // The message is read before the click, since the dialog may be gone once its button has
        // been pressed.
        const QString message = DialogMessage(alert);
        ClickDialogButton(alert, DialogButtons(alert).value(0));
        return message;
    }

    std::unique_ptr<platform::Application> application;
    // Both pointers only observe. They turn null when the page or window is destroyed, so Stop
    // does not have to clear them.
    QPointer<platform::Page> host;
    QPointer<platform::Window> window;
};

// One row of the table: the switches, the four entries and the two pickers, then what the
// page makes of them.
struct EntryCase
{
    // Becomes the end of the generated test name, so it must be unique in the table and hold
    // nothing but letters, digits and underscores.
    const char *name;
    bool keyMode, textMode, formMode;
    const char *keyEntry, *entryC, *entryB, *entryD;
    // Indices into the pickers: -1 is no choice, 0 the placeholder, then FormA and FormB.
    int picker1, picker2;
    // The mode sent, or nothing when the inputs are not valid.
    std::optional<int> mode;
    // Whether the check enables submit.
    bool allowed;
};

const EntryCase EntryCases[] = {
    { "no_switch_on", false, false, false, "100101", "Order 100101", "100999", "New", FormA, FormA,
      std::nullopt, false },
    { "new_key_is_free", true, false, false, "100101", "", "100999", "", FormA, FormA, 0, true },
    { "new_key_is_taken", true, false, false, "100101", "", "100102", "", FormA, FormA, 0, false },
    { "unknown_record", true, false, false, "999999", "", "100999", "", FormA, FormA, 0, false },
    // A key is unique only within its form: with none named the entry names no one record.
    { "no_form_named", true, false, false, "200101", "", "200999", "", -1, -1, 0, false },
    { "record_the_clerk_holds", true, false, false, "100102", "", "100998", "", FormA, FormA, 0,
      false },
    { "key_switch_without_new_key", true, false, false, "100101", "Order 100101", "", "New", FormA,
      FormA, std::nullopt, false },
    { "second_rule_validates_after_first_fails", true, true, false, "100101", "Order 100101", "",
      "Rush order", FormA, FormA, 1, true },
    { "same_caption", false, true, false, "100101", "Order 100101", "", "Order 100101", FormA,
      FormA, 1, false },
    { "other_form", false, false, true, "100101", "", "", "", FormA, FormB, -1, true },
    { "same_form", false, false, true, "100101", "", "", "", FormA, FormA, -1, false },
    { "placeholder_as_new_form", false, false, true, "100101", "", "", "", FormA, 0, -1, false },
    { "no_picker_choice", false, false, true, "100101", "", "", "", -1, FormB, std::nullopt,
      false },
};

// The table runs on both engines: (engine, case) pairs.
class EntryFormCaseTest : public ::testing::TestWithParam<std::tuple<std::string, EntryCase>>,
                          protected EntryFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Settings and preferences are redirected into the temporary folder before anything can
        // read them, so a run neither depends on nor alters the files of the machine.
        brenlow::BackOfficeSettings::SetFilePath(folder.filePath(u"brenlow-settings.ini"_s));
        platform::Preferences::SetFilePath(folder.filePath(u"preferences.ini"_s));
        const auto engine = std::get<0>(GetParam()) == "postgresql"
            ? TestBackOffice::Engine::PostgreSql
            : TestBackOffice::Engine::Sqlite;
        QString reason;
        // A missing engine skips the test instead of failing it. The macro returns from SetUp at
        // once, so neither the back office nor the application is created, while TearDown still
        // runs.
        if (!TestBackOffice::IsAvailable(engine, &reason)) {
            GTEST_SKIP() << reason.toStdString();
        }
        backOffice = std::make_unique<TestBackOffice>(engine, folder.path());
        brenlow::BackOfficeConnections::Configure(backOffice->Url());
        Start(*backOffice);
    }
    // Undoes SetUp from the inside out: the pages first, then the connections they used, then the
    // back office itself. The empty paths last take the redirection back before the folder is
    // removed.
    void TearDown() override
    {
        Stop();
        brenlow::BackOfficeConnections::Reset();
        backOffice.reset();
        platform::Preferences::SetFilePath({});
        brenlow::BackOfficeSettings::SetFilePath({});
    }
    const EntryCase &Case() const { return std::get<1>(GetParam()); }

    // Declared before the back office, which works in this folder, so that it is destroyed after
    // it.
    QTemporaryDir folder;
    std::unique_ptr<TestBackOffice> backOffice;
};

TEST_P(EntryFormCaseTest, SwitchesAndEntries_GiveTheModeAndTheCheckOutcome)
{
    const EntryCase &c = Case();
    EntryFormPage *page = OpenPage();
    page->KeyModeSwitch->setToggled(c.keyMode);
    page->TextModeSwitch->setToggled(c.textMode);
    page->FormModeSwitch->setToggled(c.formMode);
    page->EntryFormKeyEntry->setText(QString::fromUtf8(c.keyEntry));
    page->EntryFormEntryC->setText(QString::fromUtf8(c.entryC));
    page->EntryFormEntryB->setText(QString::fromUtf8(c.entryB));
    page->EntryFormEntryD->setText(QString::fromUtf8(c.entryD));
    page->EntryFormPicker->SetSelectedIndex(c.picker1);
    page->EntryFormSecondPicker->SetSelectedIndex(c.picker2);

    EXPECT_EQ(page->ValidatedMode(), c.mode);
    if (c.mode && !c.allowed) {
        // The check's answer turns submit off, so once a submit turned on before the check is off
        // again the answer came. Turned on before the click: an answer that is there at once is
        // read within the click.
        page->EntryFormClearButton->setEnabled(true);
    }
    page->EntryFormCheckButton->click();
    if (!c.mode) {
        EXPECT_EQ(AnswerAlert(), L::EntryInvalidMessage);
        EXPECT_FALSE(page->EntryFormClearButton->isEnabled());
        return;
    }
    const brenlow::BackOfficeParameters p = page->EntryParameters(*c.mode);
    EXPECT_EQ(std::get<qint32>(*p.Find(u"KeyModeSwitch"_s)), *c.mode);
    if (c.allowed) {
        EXPECT_TRUE(WaitUntil([page] { return page->EntryFormClearButton->isEnabled(); }));
    } else {
        // A refusal shows no alert.
        EXPECT_TRUE(WaitUntil([page] { return !page->EntryFormClearButton->isEnabled(); }));
        EXPECT_EQ(VisibleAlert(), nullptr);
    }
}

// Two engines times twelve rows make 24 tests.
INSTANTIATE_TEST_SUITE_P(Cases, EntryFormCaseTest,
                         ::testing::Combine(::testing::Values(std::string("sqlite"),
                                                              std::string("postgresql")),
                                            ::testing::ValuesIn(EntryCases)),
                         [](const ::testing::TestParamInfo<EntryFormCaseTest::ParamType> &info) {
                             // Gives names such as sqlite_no_switch_on, so a failure tells both
                             // the engine and the row.
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

class EntryFormPageTest : public BackOfficeEngineTest, protected EntryFormFixture
{
protected:
    void SetUp() override
    {
        BackOfficeEngineTest::SetUp();
        // A skip inside the base class returns from the base's SetUp alone. Without this test the
        // code below would go on to start the page on an engine that is not there.
        if (IsSkipped()) {
            return;
        }
        platform::Preferences::SetFilePath(Folder().filePath(u"preferences.ini"_s));
        Start(BackOffice());
    }
    void TearDown() override
    {
        // The application has to go before the base class takes down the back office its pages
        // use.
        Stop();
        platform::Preferences::SetFilePath({});
        BackOfficeEngineTest::TearDown();
    }
};

TEST_P(EntryFormPageTest, Parameters_AreTheEightInOrder_WithDefaultsForEmptyEntries)
{
    EntryFormPage *page = OpenPage();
    page->EntryFormKeyEntry->setText(u"100101"_s);
    page->EntryFormEntryB->setText(u"100999"_s);
    // No choice in the first picker and a form in the second show both ways a picker is sent: the
    // whole number 0, or the form's code as text.
    page->EntryFormPicker->SetSelectedIndex(-1);
    page->EntryFormSecondPicker->SetSelectedIndex(FormB);
    const brenlow::BackOfficeParameters p = page->EntryParameters(0);
    QStringList names;
    for (const auto &parameter : p) {
        names.append(parameter.Name);
    }
    // A list comparison checks the order and the number of the names as well as their spelling.
    EXPECT_EQ(names,
              (QStringList { u"EntryFormKeyEntry"_s, u"EntryFormEntryB"_s, u"user_code"_s,
                             u"KeyModeSwitch"_s, u"EntryFormEntryC"_s, u"EntryFormEntryD"_s,
                             u"EntryFormPicker"_s, u"EntryFormSecondPicker"_s }));
    EXPECT_EQ(std::get<QString>(*p.Find(u"user_code"_s)), u"U0001"_s);
    EXPECT_EQ(std::get<QString>(*p.Find(u"EntryFormEntryC"_s)), L::ZeroDefaultText);
    EXPECT_EQ(std::get<QString>(*p.Find(u"EntryFormEntryD"_s)), L::ZeroDefaultText);
    EXPECT_EQ(std::get<qint32>(*p.Find(u"EntryFormPicker"_s)), 0) << "no choice";
    EXPECT_EQ(std::get<QString>(*p.Find(u"EntryFormSecondPicker"_s)), u"B"_s);
}

TEST_P(EntryFormPageTest, ChangingAnInputAfterTheCheck_TurnsSubmitOff)
{
    EntryFormPage *page = OpenPage();
    page->KeyModeSwitch->setToggled(true);
    page->EntryFormKeyEntry->setText(u"100101"_s);
    page->EntryFormEntryB->setText(u"100999"_s);
    page->EntryFormCheckButton->click();
    ASSERT_TRUE(WaitUntil([page] { return page->EntryFormClearButton->isEnabled(); }));
    // This key belongs to another record, but no second check is run. The edit alone has to turn
    // submit off, and at once, since nothing is waited for.
    page->EntryFormEntryB->setText(u"100102"_s);
    EXPECT_FALSE(page->EntryFormClearButton->isEnabled());
}

TEST_P(EntryFormPageTest, LeavingTheThirdEntry_CleansItAsTheRecordFormCleansItsKey)
{
    EntryFormPage *page = OpenPage();
    const QString typed = u" 10/01.01 "_s;
    page->EntryFormEntryB->setText(typed);
    // Called directly, so the test does not depend on moving the keyboard focus.
    page->CleanRecordNumber();
    EXPECT_EQ(page->EntryFormEntryB->text(), RecordFormPage::CleanedKey(typed));
    // The literal result is checked too, so that a change shared by both cleaners cannot pass
    // unseen: the outer spaces and the dot go, and the slash becomes a hyphen.
    EXPECT_EQ(page->EntryFormEntryB->text(), u"10-0101"_s);
}

TEST_P(EntryFormPageTest, SubmitWithoutForm_ChangesTheKey_AlertsAndCloses)
{
    EntryFormPage *page = OpenPage();
    QPointer<EntryFormPage> guard(page);
    page->KeyModeSwitch->setToggled(true);
    page->EntryFormKeyEntry->setText(u"100101"_s);
    page->EntryFormEntryB->setText(u"100999"_s);
    page->EntryFormCheckButton->click();
    ASSERT_TRUE(WaitUntil([page] { return page->EntryFormClearButton->isEnabled(); }));
    page->EntryFormClearButton->click();
    EXPECT_EQ(AnswerAlert(), L::EntrySubmittedMessage);
    // The page leaves the stack after the alert has been answered, not with the click on submit,
    // so the closing is awaited.
    EXPECT_TRUE(WaitUntil([this] { return host->Navigation().ModalStack().isEmpty(); }));
    // Record 1 is the one that held 100101. Its key is read back from the table, because the
    // success message alone would not prove the change.
    EXPECT_EQ(
        Query(BackOffice(), u"SELECT record_key FROM bo_record WHERE record_id = 1"_s).Text(0, 0),
        u"100999"_s);
}

TEST_P(EntryFormPageTest, RefusedSubmit_IsShown_ChangesNothing_AndStays)
{
    EntryFormPage *page = OpenPage();
    page->KeyModeSwitch->setToggled(true);
    page->EntryFormKeyEntry->setText(u"100101"_s);
    page->EntryFormEntryB->setText(u"100999"_s);
    page->EntryFormCheckButton->click();
    ASSERT_TRUE(WaitUntil([page] { return page->EntryFormClearButton->isEnabled(); }));
    // Someone takes the new key between the check and the submit.
    Query(BackOffice(), u"UPDATE bo_record SET record_key = '100999' WHERE record_id = 2"_s);
    page->EntryFormClearButton->click();
    EXPECT_EQ(AnswerAlert(), u"The key 100999 is taken in this form; nothing was changed."_s);
    EXPECT_EQ(host->Navigation().ModalStack().size(), 1);
    EXPECT_EQ(
        Query(BackOffice(), u"SELECT record_key FROM bo_record WHERE record_id = 1"_s).Text(0, 0),
        u"100101"_s);
}

// Submits sent as another client would: the one record of the key in the form named changes,
// or none, with the reason.
TEST_P(EntryFormPageTest, Submit_RefusesNoFormARecordAnotherUserHoldsAndAUserWithoutTheRight)
{
    const auto submit = [this](const QString &key, const QVariant &form) -> QString {
        brenlow::BackOfficeParameters p;
        p.Add(u"EntryFormKeyEntry"_s, key).Add(u"EntryFormEntryB"_s, u"400199"_s);
        p.Add(u"user_code"_s, u"U0001"_s).Add(u"KeyModeSwitch"_s, qint32(0));
        p.Add(u"EntryFormEntryC"_s, u"0"_s).Add(u"EntryFormEntryD"_s, u"0"_s);
        if (form.typeId() == QMetaType::Int) {
            p.Add(u"EntryFormPicker"_s, qint32(form.toInt()));
        } else {
            p.Add(u"EntryFormPicker"_s, form.toString());
        }
        p.Add(u"EntryFormSecondPicker"_s, qint32(0)).Add(u"now"_s, u"2026-03-09 10:00:00"_s);
        brenlow::BackOfficeRequest request;
        request.OperationName = L::EntrySubmitOperation;
        request.Parameters = p;
        const brenlow::ResultTable answer = request.Execute();
        return answer.Text(0, L::EntryStateColumn) + u" "_s + answer.Text(0, L::EntryMessageColumn);
    };
    const auto keys = [this] {
        return Query(BackOffice(),
                     u"SELECT record_key FROM bo_record WHERE record_id IN "
                     "(5, 601, 602) ORDER BY record_id"_s);
    };

    // 400101 is the key of 5 (form D) and of 601 (form A).
    EXPECT_TRUE(submit(u"400101"_s, 0).startsWith(u"5 "_s));
    EXPECT_TRUE(submit(u"400101"_s, u"--"_s).startsWith(u"5 "_s));
    // The clerk holds 400102.
    const QString held = submit(u"400102"_s, u"A"_s);
    EXPECT_TRUE(held.startsWith(u"6 "_s) && held.contains(u"Chris Clerk"_s)) << held.toStdString();
    Query(BackOffice(),
          u"DELETE FROM bo_user_right WHERE user_code = 'U0001' "
          "AND right_name = 'edit_entries'"_s);
    EXPECT_TRUE(submit(u"400101"_s, u"A"_s).startsWith(u"7 "_s));
    const brenlow::ResultTable unchanged = keys();
    EXPECT_EQ(unchanged.Text(0, 0), u"400101"_s);
    EXPECT_EQ(unchanged.Text(1, 0), u"400101"_s);
    EXPECT_EQ(unchanged.Text(2, 0), u"400102"_s);

    Query(BackOffice(),
          u"INSERT INTO bo_user_right (user_code, right_name) "
          "VALUES ('U0001', 'edit_entries')"_s);
    EXPECT_EQ(submit(u"400101"_s, u"A"_s), u"0 "_s);
    const brenlow::ResultTable renamed = keys();
    EXPECT_EQ(renamed.Text(0, 0), u"400101"_s) << "the record of form D keeps its key";
    EXPECT_EQ(renamed.Text(1, 0), u"400199"_s);
}

TEST_P(EntryFormPageTest, FromTheRecordForm_FillsTheInputs_AndSubmitHandsTheKeyBack)
{
    auto *form = new RecordFormPage;
    form->FormCode = RecordFormTexts::FormCodeA1;
    window = application->OpenWindow(form);
    window->Resize(1280, 800);
    ASSERT_TRUE(WaitUntil([form] { return !form->FirstLoad; }));
    form->SearchEntry->setText(u"100101"_s);
    auto run = testing_support::Start(form->SearchRecordAsync());
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));

    form->EntryFormButton->click();
    EntryFormPage *page = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        const QList<platform::Page *> stack = form->Navigation().ModalStack();
        page = stack.isEmpty() ? nullptr : qobject_cast<EntryFormPage *>(stack.last());
        return page != nullptr;
    }));
    EXPECT_EQ(page->Form, form);
    ASSERT_TRUE(WaitUntil([page] { return !page->IsLoadingFormList(); }));
    EXPECT_EQ(page->EntryFormKeyEntry->text(), u"100101"_s);
    EXPECT_EQ(page->EntryFormEntryC->text(), form->Sec5Label1->text());
    EXPECT_EQ(page->EntryFormPicker->SelectedIndex(), FormA);
    EXPECT_EQ(page->EntryFormSecondPicker->SelectedIndex(), FormA);
    EXPECT_FALSE(page->EntryFormClearButton->isEnabled());

    page->KeyModeSwitch->setToggled(true);
    page->EntryFormEntryB->setText(u"100777"_s);
    page->EntryFormCheckButton->click();
    ASSERT_TRUE(WaitUntil([page] { return page->EntryFormClearButton->isEnabled(); }));
    page->EntryFormClearButton->click();
    EXPECT_EQ(AnswerAlert(), L::EntrySubmittedMessage);
    EXPECT_TRUE(WaitUntil([form] { return form->Navigation().ModalStack().isEmpty(); }));
    EXPECT_EQ(form->SearchEntry->text(), u"100777"_s);
}

TEST_P(EntryFormPageTest, RecordFormWithoutARecord_RefusesToOpenTheEntryForm)
{
    auto *form = new RecordFormPage;
    form->FormCode = RecordFormTexts::FormCodeA1;
    window = application->OpenWindow(form);
    ASSERT_TRUE(WaitUntil([form] { return !form->FirstLoad; }));
    // No search has been run, so there is no record to hand over. The button must answer with the
    // refusal and push nothing.
    form->EntryFormButton->click();
    EXPECT_EQ(AnswerAlert(), RecordFormTexts::EntryFormRefusedMessage);
    EXPECT_TRUE(form->Navigation().ModalStack().isEmpty());
}

// The entry form and the check-out form open at once on a back office that answers after 2 s:
// their form list comes from a worker while the busy indicator runs and the window answers; a
// list that fails is said in the page, which stays open without forms.
TEST_P(EntryFormPageTest, FormList_LoadsWhileTheWindowAnswers_AndAFailureIsSaidInThePage)
{
    for (const QString &screenName : { ScreenNames::EntryForm, ScreenNames::CheckoutForm }) {
        SCOPED_TRACE(screenName.toStdString());
        const home::Screen *screen = home::ScreenRegistry::Instance().Find(screenName);
        ASSERT_NE(screen, nullptr);
        const home::ScreenArguments arguments { { ScreenNames::FormCodeArgument, u"A"_s } };

        BackOffice().SlowDown(L::CheckoutListOperation, 2);
        const StallWatchdog watchdog;
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QWidget> slow(screen->factory(arguments));
        auto *page = qobject_cast<EntryFormPage *>(slow.get());
        ASSERT_NE(page, nullptr);
        EXPECT_LT(clock.elapsed(), 1000) << "the screen waited for its list";
        EXPECT_TRUE(page->BusyIndicator->IsRunning());
        ASSERT_TRUE(WaitUntil([&] { return !page->IsLoadingFormList(); }, 60000));
        EXPECT_GE(clock.elapsed(), 1000) << "the back office was not slowed";
        EXPECT_LT(watchdog.Report(screenName.toStdString() + "_longest_stall_ms"),
                  StallWatchdog::BoundMs);
        EXPECT_FALSE(page->BusyIndicator->IsRunning());
        EXPECT_FALSE(page->EntryFormPicker->ItemsAs<OptionItem>().isEmpty());
        EXPECT_TRUE(page->LoadMessage->isHidden());

        BackOffice().AddOperation(L::CheckoutListOperation, u"SELECT * FROM no_such_table"_s);
        std::unique_ptr<QWidget> failing(screen->factory(arguments));
        page = qobject_cast<EntryFormPage *>(failing.get());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return !page->IsLoadingFormList(); }));
        EXPECT_FALSE(page->BusyIndicator->IsRunning());
        EXPECT_FALSE(page->LoadMessage->isHidden());
        EXPECT_TRUE(
            page->LoadMessage->text().startsWith(L::EntryFormListFailedMessage.section(u'%', 0, 0)))
            << page->LoadMessage->text().toStdString();
        EXPECT_TRUE(page->EntryFormPicker->ItemsAs<OptionItem>().isEmpty());
        EXPECT_TRUE(VisibleDialogs().isEmpty());
    }
}

BACKOFFICE_ENGINE_TEST_SUITE(EntryFormPageTest);

} // namespace
