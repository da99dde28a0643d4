// Faults that probes found in the record form, on both engines: the reservation that a reload
// gave back, stamp times that were no times, a save that a failing reload never ended, switches
// that did not show what the record holds, a held record that a failing load left editable,
// and the smaller ones (Tab stops that opened pages, refusals after the save's own changes, a
// key check in another form than the search).
#include "brenlow/back_office_call.h"
#include "platform/activity_indicator.h"
#include "platform/application.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "support/backoffice_fixture.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/record_form_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

class RecordFormPageTestAccess
{
public:
    static QCoro::Task<> RunKeyCheckAsync(RecordFormPage *page) { return page->RunKeyCheckAsync(); }
    static QCoro::Task<> Unlock(RecordFormPage *page) { return page->RunSearchFlowAsync(); }
    static bool HeldByOther(const RecordFormPage *page) { return page->heldByOther; }
};

namespace {

using namespace Qt::StringLiterals;
namespace T = RecordFormTexts;
using namespace testing_support;
using Access = RecordFormPageTestAccess;
using Outcome = RecordFormPage::SaveOutcome;

class RecordMendsTest : public RecordFormTest
{
protected:
    brenlow::ResultTable Query(const QString &sql)
    {
        BackOffice().AddOperation(u"test_inspect"_s, sql);
        return brenlow::Run(u"test_inspect"_s);
    }

    // Answers every alert that comes (with its first button) until `done` holds; returns each
    // alert's title and message, in order.
    static QStringList AnswerAlertsUntil(const std::function<bool()> &done)
    {
        QStringList said;
        const bool ended = WaitUntil([&] {
            if (QDialog *alert = VisibleAlert()) {
                said.append(DialogTitle(alert) + u": "_s + DialogMessage(alert));
                ClickDialogButton(alert, DialogButtons(alert).value(0));
            }
            return done();
        });
        EXPECT_TRUE(ended) << said.join(u" | "_s).toStdString();
        return said;
    }

    // Who holds the record `recordId`; empty when nobody does.
    QString Holder(int recordId)
    {
        const brenlow::ResultTable lock =
            Query(u"SELECT user_code FROM bo_record_lock WHERE record_id = %1"_s.arg(recordId));
        return lock.IsEmpty() ? QString() : lock.Text(0, 0);
    }

    // Saves without the outcome alert and returns how it ended; answers the alerts that come.
    static Outcome Save(RecordFormPage *page)
    {
        page->ShowSaveAlerts = false;
        auto run = Start(page->SaveRecordAsync());
        EXPECT_TRUE(WaitUntil([&] { return run.Done(); })) << "the save did not end";
        return run.Done() && !run.Error() ? run.Value() : Outcome::NoAnswer;
    }

    // A search of `key` by another user in a form of their own: they are told who holds it.
    void ExpectHeldBy(const QString &key, const QString &otherUser, int level,
                      const QString &holderName)
    {
        const QString before = UserContext::Instance().UserTable.Text(0, 0);
        SignInAs(otherUser, level);
        RecordFormPage *other = Open(T::FormCodeA1);
        other->SearchEntry->setText(key);
        auto search = Start(other->SearchRecordAsync());
        QDialog *alert = WaitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(DialogMessage(alert), T::HeldByText + holderName);
        ClickDialogButton(alert, SessionTexts::AlertCloseText);
        ASSERT_TRUE(WaitUntil([&] { return search.Done(); }));
        EXPECT_EQ(other->SaveButton->text(), T::LockedCaption);
        window->close();
        SignInAs(before, before == u"U0002"_s ? 1 : 3);
    }
};

// --- F1: a reload keeps the reservation
// -----------------------------------------------------------

TEST_P(RecordMendsTest, F1_AfterASaveOrASearchAgainTheUserStillHoldsTheRecord)
{
    RecordFormPage *page = Open(T::FormCodeA1, u"100101"_s);
    QPointer<platform::Window> first = window;
    ASSERT_EQ(Holder(1), u"U0001"_s);

    // The save reloads the record: still the demo user's.
    EXPECT_EQ(Save(page), Outcome::Saved);
    EXPECT_EQ(Holder(1), u"U0001"_s);
    // A lookup page searches the form's record again: still the demo user's.
    auto again = Start(page->SearchRecordAsync());
    ASSERT_TRUE(WaitUntil([&] { return again.Done(); }));
    EXPECT_EQ(Holder(1), u"U0001"_s);

    // Another user is told who holds it, and the demo user's next save goes through.
    ExpectHeldBy(u"100101"_s, u"U0002"_s, 1, u"Dana Demo"_s);
    EXPECT_EQ(Holder(1), u"U0001"_s);
    EXPECT_EQ(Save(page), Outcome::Saved);
    ASSERT_TRUE(first);
    first->close();
    EXPECT_TRUE(WaitUntil([this] { return Holder(1).isEmpty(); }));
}

TEST_P(RecordMendsTest, F1_AfterAnUnlockTheUnlockingUserHoldsTheRecord)
{
    // The clerk may unlock; record 100103 is locked by its banners.
    SignInAs(u"U0002"_s, 1);
    RecordFormPage *page = Open(T::FormCodeA1, u"100103"_s);
    ASSERT_EQ(Holder(7), u"U0002"_s);
    auto unlock = Start(Access::Unlock(page));
    QDialog *said = WaitForAlert();
    ASSERT_NE(said, nullptr);
    ClickDialogButton(said, SessionTexts::AlertOkText);
    ASSERT_TRUE(WaitUntil([&] { return unlock.Done(); }));
    EXPECT_EQ(page->SaveButton->text(), T::LoadedCaption);
    EXPECT_EQ(Holder(7), u"U0002"_s);
    ExpectHeldBy(u"100103"_s, u"U0001"_s, 3, u"Chris Clerk"_s);
}

TEST_P(RecordMendsTest, F1_ClosingTheWindowWhileASearchRunsGivesBackWhatItReserved)
{
    const auto searches = BackOffice().CountCalls(T::RecordSearchOperation);
    RecordFormPage *page = Open(T::FormCodeA1);
    page->SearchEntry->setText(u"100101"_s);
    page->SearchRecord();
    // The search waits for its worker; the window goes first.
    window->close();
    ASSERT_TRUE(WaitUntil([&] { return searches() == 1; }));
    EXPECT_TRUE(WaitUntil([this] { return Holder(1).isEmpty(); })) << Holder(1).toStdString();
}

// --- F2: a stamp time that is not a time is never saved
// -------------------------------------------

TEST_P(RecordMendsTest, F2_ATypedTimeThatIsNoTimeIsRefusedNamingTheField)
{
    const auto saves = BackOffice().CountCalls(T::SaveOperation);
    RecordFormPage *page = Open(T::FormCodeA1, u"100101"_s);
    struct Case
    {
        platform::Entry *entry;
        QString typed;
        QString field;
    };
    for (const Case &c : { Case { page->Stamp1TimeEntry, u"ab:cd"_s, T::Stamp1TimeName },
                           Case { page->Stamp1TimeEntry, u"99:99"_s, T::Stamp1TimeName },
                           Case { page->Sec4Entry, u"25:00"_s, T::Sec4TimeName } }) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString note = page->FormEditor->Text();
        c.entry->setText(c.typed);
        page->ShowSaveAlerts = false;
        auto run = Start(page->SaveRecordAsync());
        QDialog *alert = WaitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(DialogTitle(alert), T::BadTimeTitle);
        EXPECT_EQ(DialogMessage(alert), T::StampTimeRefusedText.arg(c.field, c.typed));
        ClickDialogButton(alert, DialogButtons(alert).value(0));
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
        EXPECT_EQ(run.Value(), Outcome::Incomplete);
        // Refused before the save changes anything.
        EXPECT_EQ(page->FormEditor->Text(), note);
        c.entry->setText(u"09:30"_s);
    }
    EXPECT_EQ(saves(), 0);

    // A time written another way is sent as hours and minutes.
    page->Stamp1TimeEntry->setText(u"1430"_s);
    EXPECT_EQ(Save(page), Outcome::Saved);
    EXPECT_EQ(Query(u"SELECT CAST(opened_at AS TEXT) FROM bo_record WHERE record_id = 1"_s)
                  .Text(0, 0)
                  .mid(11, 8),
              u"14:30:00"_s);
}

// --- F3: a failing step of the reload ends the save
// -----------------------------------------------

TEST_P(RecordMendsTest, F3_AFailingHistoryRequestAfterTheSaveStillEndsIt)
{
    RecordFormPage *page = Open(T::FormCodeA1, u"100101"_s);
    BackOffice().AddOperation(T::HistoryAOperation, u"SELECT no_column FROM no_table"_s);
    QSignalSpy finished(page, &RecordFormPage::SaveFinished);
    page->ShowSaveAlerts = false;
    auto run = Start(page->SaveRecordAsync());
    // The reload says what failed.
    const QStringList said = AnswerAlertsUntil([&] { return run.Done(); });
    EXPECT_TRUE(said.join(u" "_s).contains(T::HistoryAOperation))
        << said.join(u" | "_s).toStdString();
    EXPECT_FALSE(run.Error());
    EXPECT_EQ(run.Value(), Outcome::Saved);
    EXPECT_FALSE(page->IsSaving());
    EXPECT_FALSE(page->FormBusyIndicator->isVisible());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].value<Outcome>(), Outcome::Saved);
}

// --- F4: switches show what the record holds
// ------------------------------------------------------

TEST_P(RecordMendsTest, F4_TheLoadSetsEachSwitchOnAndOff_AnUneditedSaveStoresThem)
{
    // Order 100101 does not recalculate by itself, and is no walk-in.
    RecordFormPage *page = Open(T::FormCodeA1, u"100101"_s);
    EXPECT_FALSE(page->Sec6Switch1->isToggled());
    EXPECT_FALSE(page->Sec6Switch2->isToggled());
    // No pairing of the two switches follows the load (it ran 800 ms later, here 8 ms).
    EXPECT_TRUE(StaysFalse([page] { return page->Sec6Switch2->isToggled(); }, 100));
    EXPECT_EQ(Save(page), Outcome::Saved);
    const brenlow::ResultTable stored =
        Query(u"SELECT auto_recalculate, walk_in, settled FROM bo_record WHERE record_id = 1"_s);
    EXPECT_EQ(QStringList({ stored.Text(0, 0), stored.Text(0, 1), stored.Text(0, 2) }),
              QStringList({ u"N"_s, u"N"_s, u"N"_s }));

    // A walk-in record keeps its contact and its recalculation.
    RecordFormPage *walkIn = Open(T::FormCodeA1, u"100103"_s);
    EXPECT_TRUE(walkIn->Sec6Switch2->isToggled());
    EXPECT_TRUE(walkIn->Sec6Switch1->isToggled());
    EXPECT_TRUE(walkIn->Sec7Row->isVisibleTo(walkIn));
    EXPECT_EQ(walkIn->Dropdown2Entry->text(), u"ANNA BERG"_s);
    EXPECT_TRUE(
        StaysFalse([walkIn] { return walkIn->Dropdown2Entry->text() != u"ANNA BERG"_s; }, 100));
}

TEST_P(RecordMendsTest, F4_TheResetSetsTheWalkInSwitchAtOnce)
{
    RecordFormPage *page = Open(T::FormCodeA1, u"100103"_s);
    ASSERT_TRUE(page->Sec6Switch2->isToggled());
    page->ShowSaveAlerts = false;
    auto reset = Start(page->NewRecordAsync());
    ASSERT_TRUE(WaitUntil([&] { return reset.Done(); }));
    EXPECT_TRUE(page->Sec6Switch1->isToggled());
    EXPECT_FALSE(page->Sec6Switch2->isToggled());
    EXPECT_FALSE(page->Sec7Row->isVisibleTo(page));
    EXPECT_FALSE(page->Sec8Switch->isToggled());
    EXPECT_FALSE(page->Sec13Switch3->isToggled());
}

// --- F5: a held record stays read-only when its load fails part-way
// -------------------------------

TEST_P(RecordMendsTest, F5_AHeldRecordWithAFailingRequestStaysReadOnly)
{
    const auto saves = BackOffice().CountCalls(T::SaveOperation);
    const QString history =
        Query(u"SELECT sql FROM bo_operation WHERE name = '%1'"_s.arg(T::HistoryAOperation))
            .Text(0, 0);
    for (const QString &key : { u"100102"_s, u"100101"_s }) {
        SCOPED_TRACE(key.toStdString());
        BackOffice().AddOperation(T::HistoryAOperation, history);
        RecordFormPage *page = Open(T::FormCodeA1);
        BackOffice().AddOperation(T::HistoryAOperation, u"SELECT no_column FROM no_table"_s);
        page->SearchEntry->setText(key);
        auto search = Start(page->SearchRecordAsync());
        // The reset before the load says that its grids failed, then the load says it did not end.
        const QStringList said = AnswerAlertsUntil([&] { return search.Done(); });
        const QStringList incomplete = said.filter(T::UnreadableRecordTitle + u": "_s);
        ASSERT_EQ(incomplete.size(), 1) << said.join(u" | "_s).toStdString();
        EXPECT_TRUE(incomplete[0].contains(T::HistoryAOperation));
        // What is still up (the reset's alert may come last) goes before the next step.
        AnswerAlertsUntil([] { return VisibleDialogs().isEmpty(); });
        EXPECT_EQ(Access::HeldByOther(page), key == u"100102"_s);
        EXPECT_FALSE(page->Dropdown1Entry->isEnabled());
        EXPECT_TRUE(page->FormEditor->isReadOnly());
        page->ShowSaveAlerts = false;
        auto save = Start(page->SaveRecordAsync());
        QDialog *alert = WaitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(DialogMessage(alert), T::SaveIncompleteText);
        ClickDialogButton(alert, DialogButtons(alert).value(0));
        ASSERT_TRUE(WaitUntil([&] { return save.Done(); }));
        EXPECT_EQ(save.Value(), Outcome::Locked);
        window->close();
    }
    EXPECT_EQ(saves(), 0);
    // The clerk's hold is the clerk's still.
    EXPECT_EQ(Holder(2), u"U0002"_s);
}

// --- The smaller mends
// ----------------------------------------------------------------------------

TEST_P(RecordMendsTest, TabbingThroughTheFormOpensNoLookupPageAndSavesNothing)
{
    const auto saves = BackOffice().CountCalls(T::SaveOperation);
    RecordFormPage *page = Open(T::FormCodeA1, u"100101"_s);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (QWidget *lookup : std::initializer_list<QWidget *> {
             page->LookupBEntry, page->LookupCEntry, page->LookupDEntry }) {
        EXPECT_FALSE(lookup->focusPolicy() & Qt::TabFocus) << lookup->objectName().toStdString();
    }
    page->SearchEntry->setFocus();
    for (int stop = 0; stop < 120; ++stop) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no focus at stop " << stop;
        QTest::keyClick(focused, Qt::Key_Tab);
        ASSERT_TRUE(page->Navigation().ModalStack().isEmpty()) << "a page opened at stop " << stop;
        ASSERT_EQ(VisibleDialogs().size(), 0) << "asked at stop " << stop;
    }
    EXPECT_EQ(saves(), 0);
}

TEST_P(RecordMendsTest, ARefusedSaveLeavesTheFormAsItWas)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    page->SearchEntry->setText(u"700001"_s);
    page->Sec18Switch2->setToggled(true);
    page->Dropdown2Entry->clear();
    struct Case
    {
        const char *name;
        std::function<void()> make;
        QString title;
    };
    const Case cases[] {
        { "a_required_field_missing", [] {}, T::MissingTitle },
        { "a_text_too_long",
          [page] {
              page->Dropdown1Entry->setText(u"NEW ORDER BY PHONE"_s);
              page->Sec6Picker->SetSelectedIndex(1);
              page->Dropdown2Entry->setText(u"ANNA BERG"_s);
              page->Dropdown3Entry->setText(QString(51, u'P'));
          },
          T::TooLongTitle },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const int year = page->Sec10Picker1->SelectedIndex();
        const QString note = page->FormEditor->Text();
        const QString zero = page->Sec5Entry->text();
        page->Sec5Entry->clear();
        auto run = Start(page->SaveRecordAsync());
        QDialog *alert = WaitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(DialogTitle(alert), c.title);
        ClickDialogButton(alert, DialogButtons(alert).value(0));
        ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
        EXPECT_EQ(run.Value(), Outcome::Incomplete);
        EXPECT_EQ(page->Sec10Picker1->SelectedIndex(), year);
        EXPECT_EQ(page->FormEditor->Text(), note);
        EXPECT_TRUE(page->Sec5Entry->text().isEmpty()) << "no default written";
        page->Sec5Entry->setText(zero);
    }
}

TEST_P(RecordMendsTest, TheKeyCheckLooksWhereTheSearchLooks)
{
    const auto checks = BackOffice().CountCalls(T::KeyCheckOperation);
    // Order 100101 is no payment: the payment form asks nothing.
    RecordFormPage *payment = Open(T::FormCodeA2);
    payment->SearchEntry->setText(u"100101"_s);
    auto check = Start(Access::RunKeyCheckAsync(payment));
    ASSERT_TRUE(WaitUntil([&] { return check.Done(); }));
    EXPECT_EQ(checks(), 1);
    EXPECT_TRUE(VisibleDialogs().isEmpty());

    // The standing orders know 100202 with their prefix: asked, and opened.
    RecordFormPage *standing = Open(T::FormCodeA3);
    standing->SearchEntry->setText(u"100202"_s);
    check = Start(Access::RunKeyCheckAsync(standing));
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, T::YesText);
    ASSERT_TRUE(WaitUntil([&] { return check.Done(); }));
    EXPECT_EQ(standing->RecordId, 8);
}

BACKOFFICE_ENGINE_TEST_SUITE(RecordMendsTest);

} // namespace
