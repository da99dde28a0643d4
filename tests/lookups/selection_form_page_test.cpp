// The selection form page on the demo back office: the pickers' dependent pick, the save with
// and without choices, a refused save, the copied text and the window title it gives back.
#include "brenlow/back_office_request.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "lookups/lookups_screens.h"
#include "lookups/lookups_texts.h"
#include "lookups/selection_form_page.h"
#include "platform/activity_indicator.h"
#include "platform/application.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/window.h"
#include "record_form/catalog_items.h"
#include "support/hostile.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/screenshot.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
namespace L = LookupsTexts;

// The sample record (601, "Order 400101"), which holds item KET-WH-102 with variant STD.
const QString SampleId = L::SampleRecordId;

// Pushes the page over a titled base page and looks at the result from both sides: the page's
// pickers and alerts, and the record as the back office stored it.
class SelectionFormPageTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp just returns here, and without this check the sign-in would run
        // without a session.
        if (IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        base = new platform::Page;
        window = application->OpenWindow(base);
        window->SetTitle(QStringLiteral("Base title"));
    }

    // Id and title are set before the push, because the load starts once the page is shown. The
    // wait ends as soon as the first picker has items. Callers read the second one straight away,
    // so they rely on both being filled in the same step.
    SelectionFormPage *Push(const QString &recordId = SampleId,
                            const QString &title = L::SampleRecordTitle)
    {
        auto *page = new SelectionFormPage;
        page->RecordId = recordId;
        page->RecordTitle = title;
        auto push = Start(base->Navigation().PushModalAsync(page));
        EXPECT_TRUE(WaitUntil([&] { return push.Done(); }));
        EXPECT_TRUE(WaitUntil([page] { return page->CatalogPicker->count() > 0; }));
        return page;
    }

    // Registers the SQL as an operation and runs it through the client's normal request, on the
    // calling thread. The name is used again for each statement, so a call has to finish before
    // the next one starts. It serves to change data as well as to read it.
    brenlow::ResultTable Query(const QString &sql)
    {
        BackOffice().AddOperation(QStringLiteral("test_inspect"), sql);
        brenlow::BackOfficeRequest request;
        request.OperationName = QStringLiteral("test_inspect");
        return request.Execute();
    }

    // Reads the table itself and not the page, so it shows what a save really stored. The first
    // entry is the item code, the second the variant code.
    QStringList StoredCodes(const QString &recordId)
    {
        const brenlow::ResultTable row =
            Query(QStringLiteral("SELECT item_code, variant_code FROM bo_record WHERE record_id = ")
                  + recordId);
        return { row.Text(0, 0), row.Text(0, 1) };
    }

    // The list and the picker share their order, so the position found here can be given to the
    // picker. A code that is not in the list gives -1, the same value the picker reports when
    // nothing is selected.
    static int IndexOfCode(const SelectionFormPage *page, const QString &code)
    {
        for (qsizetype i = 0; i < page->CatalogItems.size(); ++i) {
            if (page->CatalogItems.at(i).Code == code) {
                return int(i);
            }
        }
        return -1;
    }

    // Same rule as for the items, but for the second picker and its list.
    static int IndexOfVariant(const SelectionFormPage *page, const QString &code)
    {
        for (qsizetype i = 0; i < page->SubCatalogItems.size(); ++i) {
            if (page->SubCatalogItems.at(i).Code == code) {
                return int(i);
            }
        }
        return -1;
    }

    // Takes the message before the click, because the dialog may be gone afterwards, and then
    // presses the first button. Without an alert it returns a text that no expected message
    // equals, so the comparison fails with a readable reason.
    static QString AnswerAlert()
    {
        QDialog *alert = WaitForAlert();
        if (!alert) {
            return QStringLiteral("(no alert)");
        }
        const QString message = DialogMessage(alert);
        ClickDialogButton(alert, DialogButtons(alert).value(0));
        return message;
    }

    platform::Page *base = nullptr;
    // Clears itself once the window is deleted. The closing test depends on that.
    QPointer<platform::Window> window;
};

TEST_P(SelectionFormPageTest, Loaded_ShowsTheTitleAndBothCatalogues_WithFocusOnTheFirstPicker)
{
    SelectionFormPage *page = Push();
    const QString title = L::SelectionFormTitlePrefix + L::SampleRecordTitle;
    EXPECT_EQ(window->Title(), title);
    EXPECT_EQ(page->HeaderLabel->text(), title);
    EXPECT_EQ(page->CatalogItems.size(), 12000);
    // List and picker have to hold the same number of entries, since an index in one is used in
    // the other.
    EXPECT_EQ(page->CatalogPicker->count(), 12000);
    EXPECT_EQ(page->SubCatalogItems.size(), 12);
    EXPECT_EQ(page->SubCatalogPicker->count(), 12);
    // The sample record already holds an item, yet the page starts with nothing chosen.
    EXPECT_EQ(page->CatalogPicker->SelectedIndex(), -1);
    EXPECT_EQ(page->SubCatalogItems.first().Detail, page->SubCatalogItems.first().Text);
    // Waited for, since the focus may arrive a little after the items.
    EXPECT_TRUE(WaitUntil([page] { return page->CatalogPicker->hasFocus(); }));
}

TEST_P(SelectionFormPageTest, ChoosingAnItem_SelectsItsProposedVariant_OrKeepsTheSelection)
{
    SelectionFormPage *page = Push();
    // Waits for a variant to become the selected one, because the proposal comes from the back
    // office after the choice. The index is looked up once, when the wait is set up, and not on
    // every poll.
    const auto proposes = [page](const QString &variant) {
        return WaitUntil([page, index = IndexOfVariant(page, variant)] {
            return page->SubCatalogPicker->SelectedIndex() == index;
        });
    };
    // Model 102 proposes STANDARD, model 105 PREMIUM, model 101 nothing.
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("KET-WH-105")));
    EXPECT_TRUE(proposes(QStringLiteral("PRM")));
    // Starts from PRM, so reaching STD needs a new answer and cannot be left over from the choice
    // before.
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("KET-WH-102")));
    EXPECT_TRUE(proposes(QStringLiteral("STD")));

    // Two choices in a row: only the answer for the last one counts.
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("KET-WH-102")));
    // Follows without a return to the event loop, so the proposal for 102 is still on its way when
    // 105 is chosen. The late STD must not win over PRM.
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("KET-WH-105")));
    EXPECT_TRUE(proposes(QStringLiteral("PRM")));

    // A variant the user chose while the proposal was on its way stays; so does one when the
    // item chosen proposes nothing (model 101, whose answer comes after 102's).
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("KET-WH-102")));
    // Chosen before the event loop runs again, so the answer for 102, which proposes STD, finds a
    // selection that the user has made in the meantime.
    page->SubCatalogPicker->SetSelectedIndex(IndexOfVariant(page, QStringLiteral("GFT")));
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("KET-WH-101")));
    // Nothing visible changes when no variant is proposed, so there is no state to wait for.
    // Running the handler once more gives a task whose end can be awaited instead.
    auto settled = Start(page->OnCatalogChanged());
    ASSERT_TRUE(WaitUntil([&] { return settled.Done(); }));
    EXPECT_EQ(page->SubCatalogPicker->SelectedIndex(), IndexOfVariant(page, QStringLiteral("GFT")));

    // A proposed variant that the second picker does not hold leaves it as it is.
    Query(QStringLiteral("INSERT INTO bo_item_variant (variant_code, variant_name, sort_order) "
                         "VALUES ('ZZZ', 'NOT LISTED', 99)"));
    // Both statements run after the page has read its variants. The back office therefore proposes
    // ZZZ for model 103, while the page's list does not know that code.
    Query(QStringLiteral(
        "UPDATE bo_catalog_item SET default_variant_code = 'ZZZ' WHERE item_code = 'KET-WH-103'"));
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("KET-WH-103")));
    auto unlisted = Start(page->OnCatalogChanged());
    ASSERT_TRUE(WaitUntil([&] { return unlisted.Done(); }));
    // Still GFT: a code that is not found must not turn into index -1, which would clear the
    // selection.
    EXPECT_EQ(page->SubCatalogPicker->SelectedIndex(), IndexOfVariant(page, QStringLiteral("GFT")));
}

TEST_P(SelectionFormPageTest, Save_StoresBothCodes_CopiesTheText_AndConfirms)
{
    // A known text, so that the check below sees the save's own copy and not one from an earlier
    // test.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    SelectionFormPage *page = Push();
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("TST-BK-105")));
    page->SubCatalogPicker->SetSelectedIndex(IndexOfVariant(page, QStringLiteral("P06")));
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);
    // The message is put together from the item's text, the fixed part and the record's title.
    // Answering it here also lets the save run to its end.
    EXPECT_EQ(AnswerAlert(),
              QStringLiteral("TOASTER BLACK 105") + L::CatalogSavedMessage + L::SampleRecordTitle);
    // The pickers show names, but the record stores the codes behind them.
    EXPECT_EQ(StoredCodes(SampleId),
              (QStringList { QStringLiteral("TST-BK-105"), QStringLiteral("P06") }));
    // The copied text already names the new item and variant, so it has to be read after the save
    // and not before.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("400101 - New - TOASTER BLACK 105 (PACK OF 6)"));
    EXPECT_TRUE(page->SaveButton->isEnabled());
}

TEST_P(SelectionFormPageTest, SaveWithoutChoices_StoresNone_AndStillConfirms)
{
    SelectionFormPage *page = Push();
    page->setFocus();
    // Return on the page starts the save just as the button does, so the keyboard path is covered
    // here.
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(AnswerAlert(), L::NoItemChosenText + L::CatalogSavedMessage + L::SampleRecordTitle);
    // The sample record held KET-WH-102 and STD before. Saving with nothing chosen clears both
    // codes and does not leave the old ones. QString() equals an empty string in Qt, so a null and
    // an empty value both pass.
    EXPECT_EQ(StoredCodes(SampleId), (QStringList { QString(), QString() }));
}

TEST_P(SelectionFormPageTest, SaveOfARecordAnotherUserHolds_IsRefusedAndSaid)
{
    // Record 602 is open on the clerk's desk.
    const QStringList before = StoredCodes(QStringLiteral("602"));
    SelectionFormPage *page = Push(QStringLiteral("602"), QStringLiteral("Order 400102"));
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("TST-BK-105")));
    // The page opens and accepts a choice for the held record as usual, and the refusal comes with
    // the save.
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);
    EXPECT_EQ(AnswerAlert(), L::CatalogNotSavedMessage);
    EXPECT_EQ(StoredCodes(QStringLiteral("602")), before);
}

TEST_P(SelectionFormPageTest, RecordWithoutText_SkipsTheClipboard_AndStillConfirms)
{
    // The condition compares the id with an empty string, so for 601 the query succeeds but gives
    // no row. The parameter stays in the statement because the page still passes it.
    BackOffice().AddOperation(L::RecordTextOperation,
                              QStringLiteral("SELECT 'x' AS other WHERE :record_id = ''"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    SelectionFormPage *page = Push();
    QTest::mouseClick(page->SaveButton, Qt::LeftButton);
    EXPECT_EQ(AnswerAlert(), L::NoItemChosenText + L::CatalogSavedMessage + L::SampleRecordTitle);
    // The old text has to survive: a record without text must not empty the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_P(SelectionFormPageTest, FailedCatalogue_IsSaid_AndThePickersKeepTheirItems)
{
    // Pushed while both operations still work, so the pickers are full before one of the two is
    // broken.
    SelectionFormPage *page = Push();
    BackOffice().AddOperation(L::SubCatalogOperation,
                              QStringLiteral("SELECT * FROM no_such_table"));
    // Loads a second time and is not awaited yet, because the load ends only after its alert has
    // been answered.
    auto load = Start(page->LoadCatalogs());
    ASSERT_NE(WaitForAlert(), nullptr);
    EXPECT_FALSE(page->BusyIndicator->IsRunning()) << "it turns on behind the alert";
    // Compares the first 30 characters, so the rest of the message may differ. This call also
    // closes the alert, which lets the load finish.
    EXPECT_TRUE(AnswerAlert().startsWith(L::CatalogFailedMessage.left(30)));
    ASSERT_TRUE(WaitUntil([&] { return load.Done(); }));
    // The first catalogue could still be read and the second could not. Both pickers keep what
    // they had, so a failed load leaves no half-filled pair.
    EXPECT_EQ(page->CatalogPicker->count(), 12000);
    EXPECT_EQ(page->SubCatalogPicker->count(), 12);
}

// On a back office that answers after 2 s the page opens at once and its catalogues, then the
// variant proposed for a chosen item, come from a worker while the busy indicator turns and the
// window answers.
TEST_P(SelectionFormPageTest, Catalogues_LoadWhileTheWindowAnswers)
{
    BackOffice().SlowDown(L::CatalogItemsOperation, 2);
    // Pushed by hand, because the helper waits for the items and would hide the loading state.
    auto *page = new SelectionFormPage;
    page->RecordId = SampleId;
    page->RecordTitle = L::SampleRecordTitle;
    const StallWatchdog watchdog;
    QElapsedTimer clock;
    clock.start();
    auto push = Start(base->Navigation().PushModalAsync(page));
    ASSERT_TRUE(WaitUntil([&] { return push.Done(); }));
    EXPECT_LT(clock.elapsed(), 1000) << "the page waited for its catalogues";
    EXPECT_EQ(page->CatalogPicker->count(), 0);
    // The load starts once the page is shown, which comes just after the push.
    EXPECT_TRUE(WaitUntil([page] { return page->BusyIndicator->IsAnimating(); }));
    TakeScreenshot(page->window(),
                   QStringLiteral("selection_form_loading_") + QString::fromStdString(GetParam()));
    // Waits for the second picker, since the page is ready once both hold their items.
    ASSERT_TRUE(WaitUntil([page] { return page->SubCatalogPicker->count() > 0; }, 60000));
    // Shows that the delay took effect. Without it the upper bound after the push would prove
    // nothing.
    EXPECT_GE(clock.elapsed(), 1000) << "the back office was not slowed";
    EXPECT_LT(watchdog.Report("catalogues_longest_stall_ms"), StallWatchdog::BoundMs);
    EXPECT_EQ(page->CatalogPicker->count(), 12000);
    EXPECT_FALSE(page->BusyIndicator->IsRunning());
    EXPECT_TRUE(page->BusyIndicator->isHidden());

    // Slowed only now, so the delay falls on the proposal and not on the load measured above.
    BackOffice().SlowDown(L::DefaultVariantOperation, 2);
    // A watchdog of its own, so that a stall during the load is not counted against the proposal.
    const StallWatchdog proposalWatchdog;
    clock.restart();
    page->CatalogPicker->SetSelectedIndex(IndexOfCode(page, QStringLiteral("KET-WH-105")));
    // Setting the index has to return at once and leave the 2 s answer to the worker.
    EXPECT_LT(clock.elapsed(), 1000) << "the choice waited for its proposal";
    // Checked without a wait: the indicator has to start as part of the choice itself.
    EXPECT_TRUE(page->BusyIndicator->IsAnimating());
    ASSERT_TRUE(WaitUntil([page] { return !page->BusyIndicator->IsRunning(); }, 60000));
    EXPECT_GE(clock.elapsed(), 1000) << "the back office was not slowed";
    EXPECT_LT(proposalWatchdog.Report("proposal_longest_stall_ms"), StallWatchdog::BoundMs);
    EXPECT_EQ(page->SubCatalogPicker->SelectedIndex(), IndexOfVariant(page, QStringLiteral("PRM")));
}

TEST_P(SelectionFormPageTest, BackAndEscape_PopThePage_AndRestoreTheWindowTitle)
{
    QPointer<SelectionFormPage> page = Push();
    QTest::mouseClick(page->BackButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return base->Navigation().ModalStack().isEmpty(); }));
    EXPECT_EQ(window->Title(), QStringLiteral("Base title"));

    // The first page was popped, so the key needs a new one. The pointer is used again for it.
    page = Push();
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return base->Navigation().ModalStack().isEmpty(); }));
    EXPECT_EQ(window->Title(), QStringLiteral("Base title"));
}

// The page goes with the window and never reaches back into it (the sanitizer build checks it).
TEST_P(SelectionFormPageTest, ClosingTheWindowOverThePage_DeletesBoth)
{
    // Tells when the page is deleted, which a plain pointer could not.
    QPointer<SelectionFormPage> page = Push();
    window->close();
    EXPECT_TRUE(WaitUntil([&] { return window.isNull() && page.isNull(); }));
}

TEST_P(SelectionFormPageTest, RegisteredScreens_TakeTheRecordArguments)
{
    RegisterLookupsScreens();
    const home::Screen *screen = home::ScreenRegistry::Instance().Find(ScreenNames::SelectionForm);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->factory);
    EXPECT_EQ(screen->placement, home::ScreenPlacement::Pushed);
    // Passes the arguments under the names that the record actions view uses when it asks for this
    // screen. The widget has no parent and is freed by the pointer.
    std::unique_ptr<QWidget> widget(
        screen->factory({ { ScreenNames::RecordIdArgument, QStringLiteral("2") },
                          { ScreenNames::RecordTitleArgument, QStringLiteral("Order 100102") } }));
    auto *page = qobject_cast<SelectionFormPage *>(widget.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->RecordId, QStringLiteral("2"));
    EXPECT_EQ(page->RecordTitle, QStringLiteral("Order 100102"));
    // Without arguments the sample screen has to fill in the sample record by itself.
    std::unique_ptr<QWidget> sample(
        home::ScreenRegistry::Instance().Find(ScreenNames::SelectionFormSample)->factory({}));
    EXPECT_EQ(qobject_cast<SelectionFormPage *>(sample.get())->RecordId, SampleId);
}

// Without an instantiation GoogleTest would not run the TEST_P bodies above.
BACKOFFICE_ENGINE_TEST_SUITE(SelectionFormPageTest);

} // namespace
