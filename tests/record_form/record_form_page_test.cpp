/*
 * Opens the record form in a real window, drives it with focus, key presses and clicks, and reads
 * the outcome from its widgets and lists. The fixture signs a user in, and Open() hands the page
 * its form code and record id, then waits until the first load is over. Tests that need particular
 * data store their own operations under the form's names before opening the page, because the page
 * asks for them while it loads. The dropdown tests build on the same fixture but swap in small
 * catalogues and need an active window, since their lists follow the focus.
 */
#include "brenlow/back_office_request.h"
#include "platform/application.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "record_form/history_grid_model.h"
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
#include <QClipboard>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

// Reaches the page's private steps that the tests drive one by one.
class RecordFormPageTestAccess
{
public:
    // The class stands outside the unnamed namespace below: a class inside it would be a different
    // type from the one the page grants access to.
    static void LoadHistoryGridA(RecordFormPage *page) { page->LoadHistoryGridA(); }
    // The model is handed out as const, so the tests can read the grid's cells but not change them
    // behind the page's back.
    static const HistoryGridModel *HistoryModelA(RecordFormPage *page)
    {
        return page->historyModelA;
    }
};

namespace {

namespace T = RecordFormTexts;
using namespace testing_support;

class RecordFormPageTest : public RecordFormTest
{
protected:
    void SetUp() override
    {
        RecordFormTest::SetUp();
        // A skip in the base SetUp() ends that function alone and returns here, so this one has to
        // check for it before it goes on to sign in.
        if (!IsSkipped()) {
            SignInAs(QStringLiteral("U0002"), 1);
        }
    }

    // Opens the form in a window of its own, as the home page does, and waits for its load.
    RecordFormPage *Open(const QString &formCode, int recordId = -1)
    {
        auto *page = new RecordFormPage;
        // Both values must be set before the window opens, because the load that follows works
        // with them. A record id of -1 stands for a new record.
        page->FormCode = formCode;
        page->RecordId = recordId;
        window = application->OpenWindow(page);
        // A fixed size keeps the widths and visibilities that the tests read independent of the
        // size a window would otherwise get.
        window->Resize(1280, 800);
        // A failed wait is recorded but does not stop the test, and the page is returned anyway.
        // The first message to look at is then this one, not the later ones that follow from it.
        EXPECT_TRUE(WaitUntil([page] { return !page->FirstLoad; }))
            << "the form did not finish loading";
        return page;
    }

    // Runs the operation the page itself uses, so expected counts follow the demo data and need no
    // change when a catalogue grows.
    static int Count(const QString &operation, const QString &param = {}, const QString &value = {})
    {
        brenlow::BackOfficeRequest request;
        request.OperationName = operation;
        if (!param.isEmpty()) {
            request.Parameters.Add(param, value);
        }
        return request.Execute().RowCount();
    }
};

TEST_P(RecordFormPageTest, FormCodesShowAndHideTheirRows)
{
    struct Case
    {
        QString code;
        bool sec13Group;
        bool sec3Row1;
        bool lookupD;
    };
    for (const Case &c :
         { Case { T::FormCodeC1, true, false, false }, Case { T::FormCodeC2, true, true, true },
           Case { T::FormCodeD1, false, false, false }, Case { T::FormCodeD2, false, true, false },
           Case { T::FormCodeA1, false, true, true } }) {
        SCOPED_TRACE(c.code.toStdString());
        RecordFormPage *page = Open(c.code);
        EXPECT_EQ(page->Sec13Group->isVisible(), c.sec13Group);
        EXPECT_EQ(page->Sec3Row1->isVisible(), c.sec3Row1);
        // The two rows replace each other: whichever form code hides Sec3Row1 must show Sec3Row2.
        EXPECT_EQ(page->Sec3Row2->isVisible(), !c.sec3Row1);
        EXPECT_EQ(page->LookupDEntry->isVisible(), c.lookupD);
        window->close();
        // Carries out deletions that were put off with deleteLater(), so the closed form is gone
        // before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(RecordFormPageTest, SettingsRowGivesTitleCaptionNoteAndBackground)
{
    // Stored before Open(), as the page reads its settings while loading. The values differ from
    // the demo's on purpose, so the checks cannot pass on demo data.
    BackOffice().AddOperation(
        T::FormSettingsOperation,
        QStringLiteral("SELECT 'C' AS form_code, 'Delivery' AS title, '0xFF336699' AS back_color, "
                       "'' AS picture, 'delivery' AS caption, 'Delivery note' AS note, "
                       "'C' AS settings_code"));
    RecordFormPage *page = Open(T::FormCodeC1);
    EXPECT_EQ(window->Title(), QStringLiteral("Delivery"));
    EXPECT_EQ(page->Sec5Label1->text(), T::CaptionPrefix + QStringLiteral("delivery"));
    EXPECT_EQ(page->Sec3Label->text(), QStringLiteral("Delivery note") + T::NoteSuffix);
    // The text 0xFF336699 is read as alpha FF, then red 33, green 66 and blue 99. A QColor built
    // from three numbers is opaque as well, so the two are equal.
    EXPECT_EQ(page->BackgroundColor(), QColor(0x33, 0x66, 0x99));
}

TEST_P(RecordFormPageTest, UnusableColourKeepsTheDefaultBackgroundAndLoadsOn)
{
    // One text is an unknown colour name, the other has the hex prefix but no hex digits behind
    // it, so both ways of reading a colour have to fail quietly.
    for (const QString &colour : { QStringLiteral("NoSuchColour"), QStringLiteral("0xZZ") }) {
        BackOffice().AddOperation(
            T::FormSettingsOperation,
            QStringLiteral("SELECT 'A' AS form_code, 'Order' AS title, '%1' AS back_color, "
                           "'A' AS settings_code")
                .arg(colour));
        RecordFormPage *page = Open(T::FormCodeA1);
        EXPECT_FALSE(page->BackgroundColor().isValid()) << colour.toStdString();
        // The form types are still filled in, which shows that the load went on after the colour
        // was turned down.
        EXPECT_GT(page->SearchPicker->count(), 0);
        window->close();
    }
    // A row without the colour column at all.
    BackOffice().AddOperation(T::FormSettingsOperation,
                              QStringLiteral("SELECT 'A' AS form_code, 'Order' AS title"));
    // This row also lacks the picture, caption, note and settings code columns; the title must
    // reach the window all the same.
    RecordFormPage *page = Open(T::FormCodeA1);
    EXPECT_FALSE(page->BackgroundColor().isValid());
    EXPECT_EQ(window->Title(), QStringLiteral("Order"));
}

TEST_P(RecordFormPageTest, UnknownFormSaysSoAndClosesItsWindow)
{
    // Open() would wait for the load to finish, whereas this test has to catch and answer the
    // alert that the load brings up.
    auto *page = new RecordFormPage;
    page->FormCode = QStringLiteral("NO-SUCH-FORM");
    window = application->OpenWindow(page);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), T::NoSettingsTitle);
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    // Closing may also destroy the window, so a cleared pointer counts as closed. It is tested
    // first, because isVisible() must not be called through it then.
    EXPECT_TRUE(WaitUntil([this] { return window.isNull() || !window->isVisible(); }));
}

TEST_P(RecordFormPageTest, ItemEditingFollowsTheUserLevel)
{
    // The levels are no simple threshold: 2 and 11 may edit, while 3, which lies between them, and
    // 1 may not. A check such as "level 2 or higher" would fail on 3.
    for (const auto &[level, editable] : { std::pair { 11, true }, std::pair { 2, true },
                                           std::pair { 3, false }, std::pair { 1, false } }) {
        // The user is signed in again before each form opens, so that every page is built with the
        // level under test.
        SignInAs(QStringLiteral("U0002"), level);
        RecordFormPage *page = Open(T::FormCodeA1);
        EXPECT_EQ(page->Dropdown4Entry->isEnabled(), editable) << level;
        EXPECT_EQ(page->Dropdown5Entry->isEnabled(), editable) << level;
        window->close();
    }
}

TEST_P(RecordFormPageTest, NewRecordStartsNowAndLoadedRecordDoesNot)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    // Taken after the form has loaded, so the minute may have changed since the page set its
    // stamp.
    const QTime now = QTime::currentTime();
    const QTime stamp = page->Stamp1TimePicker->time();
    EXPECT_EQ(stamp.second(), 0);
    // Both times are cut to whole minutes. A stamp of 10:14 against a clock at 10:15 differs by 60
    // seconds and still passes; two minutes would not.
    EXPECT_LE(std::abs(stamp.secsTo(QTime(now.hour(), now.minute()))), 60);
    // The text entry and its picker hold the same time twice, so the text has to be the picker's
    // value in the short format.
    EXPECT_EQ(page->Stamp1TimeEntry->text(), stamp.toString(T::ShortTimeFormat));
    EXPECT_EQ(page->Stamp5TimeEntry->text(),
              page->Stamp5TimePicker->time().toString(T::ShortTimeFormat));
    EXPECT_EQ(page->Sec4Entry->text().size(), 5);
    window->close();

    // A saved record must not look as if it had been stamped just now: where it has no time, the
    // entry stays empty.
    RecordFormPage *loaded = Open(T::FormCodeA1, 5);
    EXPECT_TRUE(loaded->Stamp1TimeEntry->text().isEmpty());
    EXPECT_TRUE(loaded->Sec4Entry->text().isEmpty());
}

TEST_P(RecordFormPageTest, SupervisorGetsTheQuickEntryOnNewOrders)
{
    // The same user code and level serve both halves of the test, so the difference in what is
    // visible comes from the form code alone.
    SignInAs(T::SupervisorCodeA, 3);
    RecordFormPage *page = Open(T::FormCodeA1);
    EXPECT_TRUE(page->Sec18Label->isVisible());
    EXPECT_TRUE(page->Sec18Switch2->isVisible());
    EXPECT_FALSE(page->Sec18Button3->isVisible());
    window->close();

    SignInAs(T::SupervisorCodeA, 3);
    RecordFormPage *returns = Open(T::FormCodeD1);
    EXPECT_FALSE(returns->Sec18Label->isVisible());
    // On this form the button appears where the new order showed the label and switch.
    EXPECT_TRUE(returns->Sec18Button3->isVisible());
}

TEST_P(RecordFormPageTest, CatalogueChainFillsEveryPickerPlaceholderFirst)
{
    RecordFormPage *page = Open(T::FormCodeA1);

    const QList<FormCatalogItemA> types = page->SearchPicker->ItemsAs<FormCatalogItemA>();
    ASSERT_FALSE(types.isEmpty());
    // The placeholder is an ordinary first item whose empty code tells it apart from a real form
    // type.
    EXPECT_TRUE(types.first().Code.isEmpty());
    EXPECT_EQ(types.first().Text, T::SearchPickerPlaceholder);

    struct Case
    {
        platform::Picker *picker;
        QString operation;
        QString placeholder;
    };
    for (const Case &c :
         { Case { page->Sec6Picker, T::ChoiceItemsOperation, T::Sec6PickerPlaceholder },
           Case { page->Sec9Picker, T::Sec9ItemsOperation, T::Sec9PickerPlaceholder },
           Case { page->Sec10Picker2, T::Sec10ItemsOperation, T::Sec10PickerPlaceholder },
           Case { page->Sec13Picker, T::Sec13ItemsOperation, T::Sec13PickerPlaceholder },
           Case { page->Sec15Picker, T::Sec15ItemsOperation, T::Sec15PickerPlaceholder },
           Case { page->Sec16Picker, T::Sec15ItemsOperation, T::Sec15PickerPlaceholder } }) {
        SCOPED_TRACE(c.picker->objectName().toStdString());
        // One more than the operation's rows, for the placeholder in front. Sec15Picker and
        // Sec16Picker are both filled from the same operation.
        EXPECT_EQ(c.picker->count(), Count(c.operation) + 1);
        EXPECT_EQ(c.picker->itemText(0), c.placeholder);
        // Filling a picker does not choose anything. -1 means no choice yet, which differs from
        // index 0, where the user has picked the placeholder.
        EXPECT_EQ(c.picker->SelectedIndex(), -1);
    }
    // The region's placeholder carries ZeroText as its code, unlike the form type's empty one, so
    // choosing it still gives a code to send.
    EXPECT_EQ(page->Sec9Picker->ItemsAs<FormCatalogItemC>().first().Code, T::ZeroText);
    // Index 1 is the first real item. The periods have a name but no code column, so their code
    // stays null.
    EXPECT_TRUE(page->Sec10Picker2->ItemsAs<FormCatalogItemD>().value(1).Code.isNull());

    // Years: the placeholder, then 25 years ahead down to 99 back.
    const int year = QDate::currentDate().year();
    // From 25 years ahead to 99 back are 25 + 1 + 99 = 125 years, and the placeholder makes 126.
    // The list runs downwards: index 1 is year + 25, index 26 the current year and index 125 year
    // - 99.
    ASSERT_EQ(page->Sec10Picker1->count(), 126);
    EXPECT_EQ(page->Sec10Picker1->itemText(0), T::YearPickerPlaceholder);
    EXPECT_EQ(page->Sec10Picker1->itemText(1), QString::number(year + 25));
    EXPECT_EQ(page->Sec10Picker1->itemText(125), QString::number(year - 99));

    ASSERT_TRUE(page->L_Dd1Items.has_value());
    ASSERT_TRUE(page->L_Dd2Items.has_value());
    ASSERT_TRUE(page->L_Dd4Items.has_value());
    EXPECT_GE(page->L_Dd4Items->size(), 10000);
    ASSERT_TRUE(page->L_Dd5Items.has_value());
    EXPECT_TRUE(page->L_Dd5Items->first().Detail.isNull());
    // An optional without a value means that the list has not been loaded. The places wait for a
    // region and the sites for a site kind, and nothing has been chosen yet.
    EXPECT_FALSE(page->L_Dd3Items.has_value());
    EXPECT_FALSE(page->L_Dd6Items.has_value());
}

TEST_P(RecordFormPageTest, EmptyAnswersKeepOrReplaceTheirLists)
{
    // The condition 1 = 0 gives an answer with the right columns and no rows, which is a valid
    // answer and not a failed operation.
    BackOffice().AddOperation(T::Dropdown2ItemsOperation,
                              QStringLiteral("SELECT 'x' AS contact_name, 'y' AS contact_code "
                                             "WHERE 1 = 0"));
    BackOffice().AddOperation(T::Dropdown1ItemsOperation,
                              QStringLiteral("SELECT 'x' AS subject_text WHERE :settings_code = ''"
                                             " AND 1 = 0"));
    BackOffice().AddOperation(T::Sec13ItemsOperation,
                              QStringLiteral("SELECT 'x' AS category_name, 'y' AS category_code "
                                             "WHERE 1 = 0"));
    RecordFormPage *page = Open(T::FormCodeA1);
    // An empty answer is handled in two ways: the contacts stay without a list, while the subjects
    // get a list that is empty. Code that reads these optionals has to allow for both.
    EXPECT_FALSE(page->L_Dd2Items.has_value());
    ASSERT_TRUE(page->L_Dd1Items.has_value());
    EXPECT_TRUE(page->L_Dd1Items->isEmpty());
    // What remains is the placeholder.
    EXPECT_EQ(page->Sec13Picker->count(), 1);
}

TEST_P(RecordFormPageTest, DisplaySizesFollowThePreferences)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    const QFont defaultFont = page->SearchEntry->font();
    // The controls are of different types, so each is cast to QWidget to fit into one list.
    for (QWidget *control :
         { static_cast<QWidget *>(page->Sec9Entry), static_cast<QWidget *>(page->Sec5Label1),
           static_cast<QWidget *>(page->Sec13Picker) }) {
        // A QFont is sized either in points or in pixels, and the unit not in use reads -1.
        // Comparing both finds a change whichever unit the default uses.
        EXPECT_EQ(control->font().pointSizeF(), defaultFont.pointSizeF());
        EXPECT_EQ(control->font().pixelSize(), defaultFont.pixelSize());
    }
    window->close();

    // Set after the first form was closed and before the next one opens, so the second page is the
    // one that picks the sizes up.
    platform::Preferences::Set(T::FormFontSizePreference, 15.0);
    platform::Preferences::Set(T::FormRowHeightPreference, 40.0);
    RecordFormPage *sized = Open(T::FormCodeA1);
    EXPECT_EQ(sized->Sec9Entry->font().pointSizeF(), 15.0);
    EXPECT_EQ(sized->SearchPicker->font().pointSizeF(), 15.0);
    EXPECT_EQ(sized->Sec9Entry->height(), 40);
    // The picker takes the font size but not the row height, unlike the entry checked above.
    EXPECT_NE(sized->SearchPicker->maximumHeight(), 40);

    // A theme change restyles every control; the user's sizes stay.
    qApp->setStyleSheet(QStringLiteral("QLineEdit { min-height: 8px; }"));
    // Lets the pending style and font events reach the controls before they are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(sized->Sec9Entry->font().pointSizeF(), 15.0);
    // The height comes from the layout, which may need another pass after the style change, so it
    // is waited for rather than read at once.
    EXPECT_TRUE(WaitUntil([&] { return sized->Sec9Entry->height() == 40; }))
        << sized->Sec9Entry->height();
    // The style sheet belongs to the application and not to this page, so it would stay in force
    // for the tests that follow.
    qApp->setStyleSheet(QString());
}

TEST_P(RecordFormPageTest, OpenedForm_TakesTypingInTheKeyEntry)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    // Without an active window the application has no focus widget, so the window is activated and
    // waited for before the focus is read.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), page->SearchEntry);
}

TEST_P(RecordFormPageTest, HistoryGridHasAGreyHeaderRowAboveTheResult)
{
    // The rows depend on :record_id = -1, so they arrive only if the page asks for the history
    // with the id of a new record.
    BackOffice().AddOperation(
        T::HistoryAOperation,
        QStringLiteral("SELECT 'a' AS one, 'b' AS two, 'c' AS three WHERE :record_id = -1 "
                       "UNION ALL SELECT 'd', 'e', 'f' WHERE :record_id = -1"));
    RecordFormPage *page = Open(T::FormCodeA1);
    const HistoryGridModel *model = RecordFormPageTestAccess::HistoryModelA(page);
    // Two result rows and the header row make three. The header is a row of the model itself, so
    // result row n is found at model row n + 1.
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("two"));
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::gray));
    // Row 2 is the second result row, and its third column holds 'f'.
    EXPECT_EQ(model->index(2, 2).data().toString(), QStringLiteral("f"));
    EXPECT_EQ(model->index(2, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::white));
}

// The grid's columns fit their content and fill the grid's width, the header row with them; wider
// content keeps its width and scrolls sideways.
// The grid's columns fill its frame; wider columns widen the frame, so that the history shows
// without scrolling sideways, up to a limit beyond which the grid scrolls.
TEST_P(RecordFormPageTest, HistoryGridColumnsFillTheGridWidenItOrScrollWhenWider)
{
    enum class Shows { InTheFrame, InAWiderFrame, Scrolling };
    constexpr int FrameWidth = 280;
    // The text fills the first and the third column, so it counts twice towards the width. One
    // character fits the 280 pixels, 25 wide letters need a wider frame, and 90 go past its limit.
    for (const auto &[cell, shows] : { std::pair { QStringLiteral("x"), Shows::InTheFrame },
                                       std::pair { QString(25, u'W'), Shows::InAWiderFrame },
                                       std::pair { QString(90, u'W'), Shows::Scrolling } }) {
        SCOPED_TRACE(cell.size());
        BackOffice().AddOperation(T::HistoryAOperation,
                                  QStringLiteral("SELECT '%1' AS one, 'b' AS two, '%1' AS three "
                                                 "WHERE :record_id = -1")
                                      .arg(cell));
        RecordFormPage *page = Open(T::FormCodeA1);
        QTableView *grid = page->HistoryGridA;
        ASSERT_EQ(grid->model()->columnCount(), 3);
        QWidget *frame = grid->parentWidget();
        // The narrow case expects the frame to stay as it is, so there is no change to wait for.
        // In the others the width must first pass 280 and then settle on the minimum width set for
        // the frame; measuring earlier would catch the layout halfway.
        if (shows == Shows::InTheFrame) {
            QCoreApplication::processEvents();
        } else {
            ASSERT_TRUE(WaitUntil([&] {
                return frame->width() > FrameWidth && frame->width() == frame->minimumWidth();
            }));
        }
        int columns = 0;
        for (int column = 0; column < 3; ++column) {
            // sizeHintForColumn() is public in QAbstractItemView but protected in QTableView, so
            // it is called through a pointer to the base class.
            const QAbstractItemView *view = grid;
            // A column may be wider than its content needs, as when it is stretched to fill the
            // grid, but not narrower.
            EXPECT_GE(grid->columnWidth(column), view->sizeHintForColumn(column)) << column;
            columns += grid->columnWidth(column);
        }
        switch (shows) {
        case Shows::InTheFrame:
            EXPECT_EQ(frame->width(), FrameWidth);
            // Equal sums mean neither a gap on the right nor anything to scroll to.
            EXPECT_EQ(columns, grid->viewport()->width());
            break;
        case Shows::InAWiderFrame:
            // The frame has grown but still has room to its limit. A scroll bar maximum of 0 means
            // that no part of the columns lies out of view.
            EXPECT_LT(frame->width(), frame->maximumWidth());
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
            break;
        case Shows::Scrolling:
            // The frame stops at its maximum width, and what does not fit is reached by scrolling.
            EXPECT_EQ(frame->width(), frame->maximumWidth());
            EXPECT_GT(columns, grid->viewport()->width());
            EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0);
            break;
        }
        window->close();
    }
}

TEST_P(RecordFormPageTest, ClosingReleasesOnlyALoadedRecord)
{
    // The release operation is replaced by one that writes down what it was sent, so the test can
    // see whether and with which values the page called it.
    BackOffice().RunSql(QStringLiteral(
        "CREATE TABLE test_release (record_id INTEGER, user_code TEXT, device_address TEXT)"));
    BackOffice().AddOperation(T::RecordReleaseOperation,
                              QStringLiteral("INSERT INTO test_release VALUES (:record_id, "
                                             ":user_code, :device_address)"));
    // The operation named here is stored further down; the lambda must not be called before that.
    const auto releases = [] {
        brenlow::BackOfficeRequest request;
        request.OperationName = QStringLiteral("test_releases");
        return request.Execute();
    };
    BackOffice().AddOperation(QStringLiteral("test_releases"),
                              QStringLiteral("SELECT record_id, user_code FROM test_release"));

    // This record is new, so it has no id under which a lock could be held, and closing must send
    // nothing.
    Open(T::FormCodeA1);
    window->close();
    EXPECT_EQ(releases().RowCount(), 0);

    Open(T::FormCodeA1, 5);
    window->close();
    // Read straight after close() without waiting, so the release has to be finished by the time
    // the window has closed.
    const brenlow::ResultTable released = releases();
    ASSERT_EQ(released.RowCount(), 1);
    EXPECT_EQ(released.Text(0, 0), QStringLiteral("5"));
    // The user is the one signed in by the fixture's SetUp().
    EXPECT_EQ(released.Text(0, 1), QStringLiteral("U0002"));
}

TEST_P(RecordFormPageTest, SettingsUploadSendsTheClipboardTextAndSwallowsFailures)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    const auto uploads = [this] {
        BackOffice().AddOperation(QStringLiteral("test_uploads"),
                                  QStringLiteral("SELECT setting FROM bo_form_setting_upload"));
        brenlow::BackOfficeRequest request;
        request.OperationName = QStringLiteral("test_uploads");
        return request.Execute();
    };

    // The page takes the text from the clipboard, so the test puts it there and passes nothing to
    // the call.
    QGuiApplication::clipboard()->setText(QStringLiteral("Sec9Entry=WIDE"));
    auto upload = Start(page->SaveSettingToServerAsync());
    // The upload runs as a task; the table is read once the task reports that it is done.
    ASSERT_TRUE(WaitUntil([&] { return upload.Done(); }));
    ASSERT_EQ(uploads().RowCount(), 1);
    EXPECT_EQ(uploads().Text(0, 0), QStringLiteral("Sec9Entry=WIDE"));

    // Nothing on the clipboard: nothing sent. A refused upload: nothing shown either.
    QGuiApplication::clipboard()->clear();
    auto empty = Start(page->SaveSettingToServerAsync());
    ASSERT_TRUE(WaitUntil([&] { return empty.Done(); }));
    // The count is still the one row from the first upload: with an empty clipboard no row with an
    // empty text is added.
    EXPECT_EQ(uploads().RowCount(), 1);
    // The unknown column makes the stored statement fail when it is run, which stands for a server
    // that turns the upload down.
    BackOffice().AddOperation(T::SettingsUploadOperation,
                              QStringLiteral("SELECT no_such_column FROM bo_form_setting_upload"));
    QGuiApplication::clipboard()->setText(QStringLiteral("again"));
    auto refused = Start(page->SaveSettingToServerAsync());
    ASSERT_TRUE(WaitUntil([&] { return refused.Done(); }));
    // The failure must show in neither place: the task ends without an error text and no alert is
    // on the screen.
    EXPECT_TRUE(refused.ErrorText().isEmpty());
    EXPECT_EQ(VisibleAlert(), nullptr);
}

BACKOFFICE_ENGINE_TEST_SUITE(RecordFormPageTest);

// Small catalogues of our own, so the cases below read what they test.
void UseSmallCatalogues(TestBackOffice &backOffice)
{
    // The region's code is 'RN', which the places below look for.
    backOffice.AddOperation(T::Sec9ItemsOperation,
                            QStringLiteral("SELECT 'NORTH' AS region_name, 'RN' AS region_code"));
    // Places come back for 'RN' alone, so a filled list shows that the chosen region's code was
    // sent. The column n fixes the order, with a place that does not match "north" first and
    // NORTHWICK ahead of NORTH GATE, which is not alphabetical.
    backOffice.AddOperation(
        T::Dropdown3ItemsOperation,
        QStringLiteral("SELECT place_name, place_code FROM (SELECT 'SOUTH END' AS place_name, "
                       "'P1' AS place_code, 1 AS n UNION ALL SELECT 'NORTHWICK', 'P2', 2 "
                       "UNION ALL SELECT 'NORTH GATE', 'P3', 3) AS p WHERE :region_code = 'RN' "
                       "ORDER BY n"));
    // One kind is among the fixed ones and the other is not, as the switch test needs both.
    backOffice.AddOperation(
        T::Sec15ItemsOperation,
        QStringLiteral("SELECT site_kind_name, site_kind_code FROM (SELECT 'DEPOT' AS "
                       "site_kind_name, 'K1' AS site_kind_code, 1 AS n UNION ALL SELECT "
                       "'CUSTOMER PREMISES', 'K2', 2) AS k ORDER BY n"));
    // Sites exist for kind 'K1' alone, and both names begin with DEPOT, so a search for that word
    // finds two.
    backOffice.AddOperation(
        T::DependentItemsOperation,
        QStringLiteral("SELECT site_name, site_code FROM (SELECT 'DEPOT EAST' AS site_name, "
                       "'S1' AS site_code, 1 AS n UNION ALL SELECT 'DEPOT WEST', 'S2', 2) AS s "
                       "WHERE :site_kind_code = 'K1' ORDER BY n"));
    // The unit is built from the site code that was sent: site S2 gives DOCK S2 with code U-S2.
    // The result therefore shows which site the page asked for.
    backOffice.AddOperation(
        T::SubItemsOperation,
        QStringLiteral("SELECT 'DOCK ' || :site_code AS unit_name, 'U-' || :site_code AS "
                       "unit_code"));
    backOffice.AddOperation(
        T::Dropdown4ItemsOperation,
        QStringLiteral("SELECT 'BOLT' AS item_code, 'STEEL BOLT' AS item_name UNION ALL "
                       "SELECT 'NUT', 'BRASS NUT'"));
    // BOLT has a default variant; for NUT the operation returns no row.
    backOffice.AddOperation(T::Dropdown5DefaultOperation,
                            QStringLiteral("SELECT 'ZINC PLATED' AS variant_name WHERE "
                                           ":item_code = 'BOLT'"));
}

class RecordFormDropdownTest : public RecordFormPageTest
{
protected:
    RecordFormPage *OpenActive(const QString &formCode)
    {
        // The small catalogues must be stored before the page opens, since part of them is read
        // during the load.
        UseSmallCatalogues(BackOffice());
        RecordFormPage *page = Open(formCode);
        // Key presses and focus changes reach the entries as they would for a user once the window
        // is active, so the dropdown tests begin with that.
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return page;
    }

    // Looks through the page's whole widget tree, so it needs no list of names and also notices a
    // list opened by another entry.
    static bool AnyListOpen(RecordFormPage *page)
    {
        for (QListView *list : page->findChildren<QListView *>()) {
            if (list->isVisible()) {
                return true;
            }
        }
        return false;
    }
};

TEST_P(RecordFormDropdownTest, FocusElsewhereCompletesTheOpenListAndClosesAll)
{
    RecordFormPage *page = OpenActive(T::FormCodeA1);
    // Index 0 is the placeholder, so 1 is NORTH. The places are checked right afterwards without a
    // wait, so they have to be loaded by the time the choice returns.
    page->Sec9Picker->SetSelectedIndex(1);
    ASSERT_TRUE(page->L_Dd3Items.has_value());
    ASSERT_EQ(page->L_Dd3Items->size(), 3);

    page->Dropdown3Entry->setFocus();
    QTest::keyClicks(page->Dropdown3Entry, QStringLiteral("north"));
    ASSERT_TRUE(page->Dropdown3List->isVisible());
    // Typed in lower case, "north" finds NORTHWICK and NORTH GATE, while SOUTH END drops out: two
    // of the three places remain.
    EXPECT_EQ(page->Dropdown3List->model()->rowCount(), 2);

    page->Sec9Entry->setFocus();
    // Leaving the entry while its list is open takes the list's first row, here NORTHWICK. The
    // lists may close a little later, which is why the next line waits.
    EXPECT_EQ(page->Dropdown3Entry->text(), QStringLiteral("NORTHWICK"));
    EXPECT_TRUE(WaitUntil([&] { return !AnyListOpen(page); }));
}

TEST_P(RecordFormDropdownTest, UnchosenRegionAsksForPlacesWithTheNoCode)
{
    RecordFormPage *page = OpenActive(T::FormCodeA1);
    // Choosing the placeholder still sends a question, with the placeholder's own code. The small
    // catalogue has no places for it, so the result is a loaded but empty list, not an optional
    // without a value.
    page->Sec9Picker->SetSelectedIndex(0);
    ASSERT_TRUE(page->L_Dd3Items.has_value());
    EXPECT_TRUE(page->L_Dd3Items->isEmpty());
}

TEST_P(RecordFormDropdownTest, SiteKindsSetTheHandlingSwitch)
{
    RecordFormPage *page = OpenActive(T::FormCodeA1);
    struct Case
    {
        int first;
        int second;
        bool on;
    };
    // Index 1 is DEPOT (one of the fixed kinds), 2 a kind that is not.
    for (const Case &c : { Case { 1, -1, true }, Case { 1, 2, false }, Case { 1, 1, true },
                           Case { -1, 2, false }, Case { -1, -1, true } }) {
        // Both pickers are set for every case, because they keep their choice from the case
        // before.
        page->Sec15Picker->SetSelectedIndex(c.first);
        page->Sec16Picker->SetSelectedIndex(c.second);
        // The handler of whichever picker changed last decides.
        page->Sec16Picker->SelectedIndexChanged(c.second);
        // A chosen kind outside the fixed ones turns the switch off; a picker without a choice
        // does not count against it. So (1, -1) and (-1, -1) leave it on, while (1, 2) and (-1, 2)
        // turn it off.
        EXPECT_EQ(page->Sec13Switch4->isToggled(), c.on) << c.first << ' ' << c.second;
    }
}

TEST_P(RecordFormDropdownTest, ChosenSiteLoadsItsUnits)
{
    RecordFormPage *page = OpenActive(T::FormCodeA1);
    page->Sec15Picker->SetSelectedIndex(1);
    ASSERT_TRUE(page->L_Dd6Items.has_value());
    ASSERT_EQ(page->L_Dd6Items->size(), 2);

    // Typing a site's exact name chooses it; leaving the entry loads its units.
    page->Dropdown6Entry->setFocus();
    QTest::keyClicks(page->Dropdown6Entry, QStringLiteral("depot west"));
    // The entry keeps the chosen item as its binding context. The typed text matches DEPOT WEST in
    // full despite the lower case, so the item is there before the entry is left.
    ASSERT_TRUE(page->Dropdown6Entry->HoldsContext<DependentListItem>());
    EXPECT_EQ(page->Dropdown6Entry->BindingContext().value<DependentListItem>().Code,
              QStringLiteral("S2"));
    page->Sec15Entry1->setFocus();
    // The units were not asked for while typing; moving the focus away starts that, and the answer
    // is waited for.
    ASSERT_TRUE(WaitUntil([&] { return page->L_Dd7Items.has_value(); }));
    EXPECT_EQ(page->L_Dd7Items->value(0).Text, QStringLiteral("DOCK S2"));
    EXPECT_EQ(page->L_Dd7Items->value(0).Code, QStringLiteral("U-S2"));

    // A tapped row: its copy becomes the choice and the units follow it.
    page->Dropdown6Entry->setFocus();
    page->Dropdown6Entry->clear();
    // "depot" fits both sites but is the full name of neither, so the list stays open with two
    // rows to tap.
    QTest::keyClicks(page->Dropdown6Entry, QStringLiteral("depot"));
    ASSERT_TRUE(page->Dropdown6List->isVisible());
    // visualRect() gives the row's place in the coordinates of the viewport, so the click has to
    // go to the viewport and not to the list.
    const QRect first = page->Dropdown6List->visualRect(page->Dropdown6List->model()->index(0, 0));
    QTest::mouseClick(page->Dropdown6List->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(page->Dropdown6Entry->text(), QStringLiteral("DEPOT EAST"));
    EXPECT_FALSE(page->Dropdown6List->isVisible());
    // The old units of S2 have been replaced by those of S1, and this is read without a wait: the
    // tap has to load them before the click returns.
    EXPECT_EQ(page->L_Dd7Items->value(0).Code, QStringLiteral("U-S1"));
}

TEST_P(RecordFormDropdownTest, ItemCodeChoosesTheItemAndFillsItsDefaultVariant)
{
    // The fixture signs in with level 1, which leaves the item entry disabled; level 2 may edit
    // items.
    SignInAs(QStringLiteral("U0003"), 2);
    RecordFormPage *page = OpenActive(T::FormCodeA1);
    ASSERT_TRUE(page->Dropdown4Entry->isEnabled());
    page->Dropdown4Entry->setFocus();
    // What is typed here is compared with the item's code, BOLT. Its name, STEEL BOLT, is what the
    // chosen item holds as its text.
    QTest::keyClicks(page->Dropdown4Entry, QStringLiteral("bolt"));
    ASSERT_TRUE(page->Dropdown4Entry->HoldsContext<CatalogItem>());
    EXPECT_EQ(page->Dropdown4Entry->BindingContext().value<CatalogItem>().Text,
              QStringLiteral("STEEL BOLT"));
    // The variant's text is set by the page and not typed, so it must not open the variant list,
    // as the next line checks.
    EXPECT_EQ(page->Dropdown5Entry->text(), QStringLiteral("ZINC PLATED"));
    EXPECT_FALSE(page->Dropdown5List->isVisible());

    // Typing on past the code forgets the item.
    QTest::keyClicks(page->Dropdown4Entry, QStringLiteral("s"));
    // "bolts" is no item's code any more. Keeping the old item would leave a choice that no longer
    // agrees with the text on the screen.
    EXPECT_FALSE(page->Dropdown4Entry->HoldsContext<CatalogItem>());
}

// A derived fixture is a suite of its own, so the line for RecordFormPageTest does not run these
// tests; this one does, and it does not repeat the tests of the base fixture.
BACKOFFICE_ENGINE_TEST_SUITE(RecordFormDropdownTest);

} // namespace
