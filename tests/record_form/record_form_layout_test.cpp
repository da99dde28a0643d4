/*
 * Builds the record form's page and checks it as real widgets, with the page load kept from
 * running. One group of tests reads a page that is never shown; a second shows it in a window and
 * measures places, sizes and Tab order; a third repeats its checks for each pairing of form
 * background and desktop theme. Helper functions first collect controls, Tab stops or colours from
 * the page, and the tests then compare those lists with what is expected. The application's style
 * sheet and palette are shared by the whole process, so the fixtures that change them destroy
 * their window first and then put them back.
 */
#include "app/app_style_resources.h"
#include "platform/activity_indicator.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "record_form/record_form_captions.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "support/contrast.h"
#include "support/tab_order.h"
#include "support/wait.h"
#include "widgets/named_member.h"
#include "widgets/result_table_model.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// Reaches the page load's step that applies the colour of the form's settings.
class RecordFormPageTestAccess
{
public:
    // Stands in for settings read from the back office: a table of one column and one row goes
    // into SettingsRow. The row must be in place before the apply step, which takes no argument
    // and works from the page's own state.
    static void UseSettingsColor(RecordFormPage *page, const QString &color)
    {
        page->SettingsRow =
            brenlow::ResultTable::FromText({ RecordFormTexts::SettingsColorColumn }, { { color } });
        page->ApplySettingsBackground();
    }
    // A snapshot of the flag, without waiting; the colour fixture polls it after a theme switch.
    static bool TonePending(const RecordFormPage *page) { return page->formTonePending; }
};

namespace {

using namespace Qt::StringLiterals;
using testing_support::ContrastRatio;
using testing_support::DarkDesktopPalette;
using testing_support::InReadingOrder;
using testing_support::IsTabStop;
using testing_support::Over;
using testing_support::WaitUntil;

// The names of widgets, for a test's message.
constexpr auto Names = &testing_support::WidgetNames;

// A control that the page keeps in a member, with the name it should carry: the member's own.
#define NAMED_CONTROL(member) std::pair<QString, QWidget *>(BACKDESK_NAME_OF(member), member)

// Every control that the page keeps in a member, under the name it carries.
QList<std::pair<QString, QWidget *>> NamedControls(const RecordFormPage &p)
{
    // The macro makes the name and the pointer from one argument, so the two cannot drift apart. A
    // control left out of this list is simply not covered by the name test, so a new member of the
    // page needs a line here. The pointers are borrowed and last as long as the page.
    return {
        NAMED_CONTROL(p.FormScroll),          NAMED_CONTROL(p.FormContent),
        NAMED_CONTROL(p.SectionsPanel),       NAMED_CONTROL(p.FormWebView),
        NAMED_CONTROL(p.HeaderLabel),         NAMED_CONTROL(p.SettingsImage),
        NAMED_CONTROL(p.SearchPicker),        NAMED_CONTROL(p.SearchEntry),
        NAMED_CONTROL(p.EntryFormButton),     NAMED_CONTROL(p.Sec3Row1),
        NAMED_CONTROL(p.Sec3Entry),           NAMED_CONTROL(p.Sec3Row2),
        NAMED_CONTROL(p.Sec3Label),           NAMED_CONTROL(p.LookupCEntry),
        NAMED_CONTROL(p.Sec4Label1),          NAMED_CONTROL(p.Stamp1DatePicker),
        NAMED_CONTROL(p.Stamp1TimePicker),    NAMED_CONTROL(p.Stamp1TimeEntry),
        NAMED_CONTROL(p.Sec4DatePicker),      NAMED_CONTROL(p.Sec4Entry),
        NAMED_CONTROL(p.Sec4Label2),          NAMED_CONTROL(p.LookupDEntry),
        NAMED_CONTROL(p.LookupBEntry),        NAMED_CONTROL(p.Dropdown1Entry),
        NAMED_CONTROL(p.Dropdown1List),       NAMED_CONTROL(p.Sec5Label1),
        NAMED_CONTROL(p.Sec5Switch),          NAMED_CONTROL(p.Sec5Group),
        NAMED_CONTROL(p.Sec5Entry),           NAMED_CONTROL(p.Sec5Label2),
        NAMED_CONTROL(p.Sec6Picker),          NAMED_CONTROL(p.Sec6Switch1),
        NAMED_CONTROL(p.Dropdown2Entry),      NAMED_CONTROL(p.Dropdown2List),
        NAMED_CONTROL(p.Sec6Switch2),         NAMED_CONTROL(p.Sec7Entry1),
        NAMED_CONTROL(p.FormBusyIndicator),   NAMED_CONTROL(p.Sec7Row),
        NAMED_CONTROL(p.Sec7Entry2),          NAMED_CONTROL(p.Sec8Entry1),
        NAMED_CONTROL(p.Sec8Picker1),         NAMED_CONTROL(p.Sec8Entry2),
        NAMED_CONTROL(p.Sec8Picker2),         NAMED_CONTROL(p.Sec8Entry3),
        NAMED_CONTROL(p.Sec8Switch),          NAMED_CONTROL(p.Sec9Picker),
        NAMED_CONTROL(p.Dropdown3Entry),      NAMED_CONTROL(p.Dropdown3List),
        NAMED_CONTROL(p.Sec9Entry),           NAMED_CONTROL(p.Sec10Picker1),
        NAMED_CONTROL(p.Sec10Picker2),        NAMED_CONTROL(p.Sec10Entry),
        NAMED_CONTROL(p.Sec11Entry1),         NAMED_CONTROL(p.Sec11Entry2),
        NAMED_CONTROL(p.HistoryGridA),        NAMED_CONTROL(p.Sec13Switch1),
        NAMED_CONTROL(p.Sec13Switch2),        NAMED_CONTROL(p.Sec13Group),
        NAMED_CONTROL(p.Sec13Switch3),        NAMED_CONTROL(p.Dropdown4AuxEntry),
        NAMED_CONTROL(p.Dropdown4Entry),      NAMED_CONTROL(p.Dropdown4List),
        NAMED_CONTROL(p.Dropdown5Entry),      NAMED_CONTROL(p.Dropdown5List),
        NAMED_CONTROL(p.Sec13Picker),         NAMED_CONTROL(p.Sec13Label1),
        NAMED_CONTROL(p.Sec13Switch4),        NAMED_CONTROL(p.Sec13Label2),
        NAMED_CONTROL(p.Stamp2Switch),        NAMED_CONTROL(p.Stamp2DatePicker),
        NAMED_CONTROL(p.Stamp2TimePicker),    NAMED_CONTROL(p.Stamp2TimeEntry),
        NAMED_CONTROL(p.Sec14Group),          NAMED_CONTROL(p.Sec14Switch1),
        NAMED_CONTROL(p.Sec14Switch2),        NAMED_CONTROL(p.Sec15Picker),
        NAMED_CONTROL(p.Dropdown6Entry),      NAMED_CONTROL(p.Dropdown6List),
        NAMED_CONTROL(p.Dropdown7Entry),      NAMED_CONTROL(p.Dropdown7List),
        NAMED_CONTROL(p.Sec15Entry1),         NAMED_CONTROL(p.Sec15Entry2),
        NAMED_CONTROL(p.Sec15Entry3),         NAMED_CONTROL(p.Sec15LiveDataButton),
        NAMED_CONTROL(p.Sec16Picker),         NAMED_CONTROL(p.Dropdown8Entry),
        NAMED_CONTROL(p.Dropdown8List),       NAMED_CONTROL(p.Dropdown9Entry),
        NAMED_CONTROL(p.Dropdown9List),       NAMED_CONTROL(p.Sec16Entry1),
        NAMED_CONTROL(p.Sec16Entry2),         NAMED_CONTROL(p.Sec16Entry3),
        NAMED_CONTROL(p.Sec16LiveDataButton), NAMED_CONTROL(p.Stamp3Switch),
        NAMED_CONTROL(p.Stamp3DatePicker),    NAMED_CONTROL(p.Stamp3TimePicker),
        NAMED_CONTROL(p.Stamp3TimeEntry),     NAMED_CONTROL(p.Stamp4Switch),
        NAMED_CONTROL(p.Stamp4DatePicker),    NAMED_CONTROL(p.Stamp4TimePicker),
        NAMED_CONTROL(p.Stamp4TimeEntry),     NAMED_CONTROL(p.Sec17Entry1),
        NAMED_CONTROL(p.Stamp5Switch),        NAMED_CONTROL(p.Stamp5DatePicker),
        NAMED_CONTROL(p.Stamp5TimePicker),    NAMED_CONTROL(p.Stamp5TimeEntry),
        NAMED_CONTROL(p.Sec17Entry2),         NAMED_CONTROL(p.Sec18Caption1),
        NAMED_CONTROL(p.FormEditor),          NAMED_CONTROL(p.QueryPopupButton),
        NAMED_CONTROL(p.SaveButton),          NAMED_CONTROL(p.NewRecordButton),
        NAMED_CONTROL(p.Sec18Button1),        NAMED_CONTROL(p.ExtractButton),
        NAMED_CONTROL(p.LiveDataButton),      NAMED_CONTROL(p.Sec18Button2),
        NAMED_CONTROL(p.Sec18Switch1),        NAMED_CONTROL(p.Sec18Label),
        NAMED_CONTROL(p.Sec18Switch2),        NAMED_CONTROL(p.Sec18Button3),
        NAMED_CONTROL(p.HistoryGridB),
    };
}

// Counts the widgets of class `Widget` in the page: all of them, and those that show once the
// page does.
template<class Widget> std::pair<int, int> Count(const RecordFormPage &page)
{
    // The search goes through all levels and also matches classes derived from `Widget`.
    // isVisibleTo() is asked instead of isVisible(), which is false for everything in a page that
    // was not shown. A label inside a hidden group therefore adds one to the first number and
    // nothing to the second.
    int all = 0;
    int visible = 0;
    for (const Widget *widget : page.findChildren<Widget *>()) {
        ++all;
        visible += widget->isVisibleTo(&page) ? 1 : 0;
    }
    return { all, visible };
}

// The page is built but never shown: showing it runs the page load, which needs a back office.
class RecordFormLayoutTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no test sees what another typed or
    // toggled.
    std::unique_ptr<RecordFormPage> page = std::make_unique<RecordFormPage>();
};

TEST_F(RecordFormLayoutTest, EveryNamedControl_IsFoundByItsName_AndIsItsMember)
{
    // The page's own name is checked apart, because findChild() looks only at descendants.
    EXPECT_EQ(page->objectName(), u"FormSelf"_s);
    const auto controls = NamedControls(*page);
    for (const auto &[name, member] : controls) {
        SCOPED_TRACE(name.toStdString());
        // Must stop the test here: findChild() returns null for a name it does not find, so a null
        // member would compare equal to a missing control on the next line.
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(page->findChild<QWidget *>(name), member);
        // findChild() settles for one match, so a second widget of the same name would go
        // unnoticed without this count.
        EXPECT_EQ(page->findChildren<QWidget *>(name).size(), 1) << "names are unique";
    }
}

TEST_F(RecordFormLayoutTest, RightAfterBuilding_HoldsTheControlsOfTheForm)
{
    // SettingsImage is a QLabel here, so labels count one more than the form's 50 (43 shown).
    const auto labels = Count<QLabel>(*page);
    // SettingsImage is taken off both counts because it is among the shown labels too: 51 found
    // and 44 shown become 50 and 43.
    EXPECT_EQ(labels.first - 1, 50);
    EXPECT_EQ(labels.second - 1, 43);
    // Each pair reads "all, shown". Here 4 of the 39 entries do not show, because they or a
    // container around them are hidden.
    EXPECT_EQ(Count<platform::Entry>(*page), std::pair(39, 35));
    EXPECT_EQ(Count<platform::Picker>(*page), std::pair(10, 10));
    // Does not take in the time pickers: QDateEdit and QTimeEdit are siblings under QDateTimeEdit,
    // so neither search finds the other.
    EXPECT_EQ(Count<QDateEdit>(*page), std::pair(6, 6));
    EXPECT_EQ(Count<platform::Switch>(*page), std::pair(16, 12));
    EXPECT_EQ(Count<QPushButton>(*page), std::pair(9, 8));
    EXPECT_EQ(Count<QToolButton>(*page), std::pair(2, 2));
    EXPECT_EQ(Count<platform::Editor>(*page), std::pair(1, 1));
    EXPECT_EQ(Count<QTableView>(*page), std::pair(2, 2));
    // Beside the nine result lists, each picker has a list of its own for its popup.
    EXPECT_EQ(
        page->FormContent->findChildren<QListView *>(QString(), Qt::FindDirectChildrenOnly).size(),
        9);
    // Only the shown count is compared, since the total also takes in the lists that belong to the
    // pickers' popups.
    EXPECT_EQ(Count<QListView>(*page).second, 0) << "no list shows";

    // The five time pickers are there and "shown", but inside a container of no size, so
    // nobody sees them; the entry beside each shows the time.
    const auto timePickers = page->findChildren<QTimeEdit *>();
    // Stops on a wrong number, as a loop over an empty list would pass without checking anything.
    ASSERT_EQ(timePickers.size(), 5);
    for (const QTimeEdit *picker : timePickers) {
        SCOPED_TRACE(picker->objectName().toStdString());
        EXPECT_TRUE(picker->isVisibleTo(page.get()));
        EXPECT_EQ(picker->parentWidget()->maximumSize(), QSize(0, 0));
        EXPECT_EQ(picker->displayFormat(), RecordFormTexts::ShortTimeFormat);
    }

    for (QTableView *grid : { page->HistoryGridA, page->HistoryGridB }) {
        // Checked before the model is used on the next line; a view without a model returns null
        // here.
        ASSERT_NE(grid->model(), nullptr);
        EXPECT_EQ(grid->model()->columnCount(), 0) << "an empty grid";
        // The model supplies the column titles itself as row 0 (see FormTexts), so the view's own
        // header has nothing to add.
        EXPECT_FALSE(grid->horizontalHeader()->isVisibleTo(page.get()));
        EXPECT_FALSE(grid->verticalHeader()->isVisibleTo(page.get()));
    }
}

TEST_F(RecordFormLayoutTest, RightAfterBuilding_HasTheInitialStatesOfTheForm)
{
    // The element type is spelled out because the members point to different classes, from which a
    // plain braced list could not deduce one. isHidden() tells a control that was hidden itself
    // from one that merely waits for its page to be shown.
    for (QWidget *hidden : std::initializer_list<QWidget *> {
             page->Sec3Row2, page->Sec5Group, page->Sec7Row, page->Sec13Group, page->Sec14Group,
             page->Dropdown4AuxEntry, page->FormBusyIndicator, page->QueryPopupButton,
             page->Sec18Label, page->Sec18Switch2, page->FormWebView }) {
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    }
    EXPECT_FALSE(page->Sec18Button3->isHidden());
    EXPECT_FALSE(page->FormBusyIndicator->IsRunning());

    // The loop compares in both directions: an entry of this list that accepts typing fails, and
    // so does a read-only entry that is not listed.
    QList<platform::Entry *> readOnly { page->LookupCEntry, page->LookupDEntry, page->LookupBEntry,
                                        page->Sec7Entry1 };
    for (platform::Entry *entry : page->findChildren<platform::Entry *>()) {
        EXPECT_EQ(entry->isReadOnly(), readOnly.contains(entry))
            << entry->objectName().toStdString();
    }
    // This entry is disabled, not read-only, so the typing test has to leave it out separately.
    EXPECT_FALSE(page->Sec4DatePicker->isEnabled());
    EXPECT_FALSE(page->Sec4Entry->isEnabled());

    // Here too the whole set is fixed: a switch that starts on without being listed fails as well
    // as a listed one that starts off.
    QList<platform::Switch *> on { page->Sec6Switch1, page->Sec13Switch4, page->Sec18Switch1 };
    for (platform::Switch *toggle : page->findChildren<platform::Switch *>()) {
        EXPECT_EQ(toggle->isToggled(), on.contains(toggle)) << toggle->objectName().toStdString();
    }
    EXPECT_EQ(page->Sec13Label1->text(), RecordFormCaptions::Sec13CaptionOn);
    // Nothing deletes archived records yet: the archive switch says so and cannot be turned off.
    EXPECT_FALSE(page->Sec18Switch1->isEnabled());
    EXPECT_EQ(page->Sec18Switch1->toolTip(), RecordFormCaptions::Sec18Switch1LaterToolTip);

    // A hidden web view starts no web engine: the form opens quickly.
    EXPECT_FALSE(page->FormWebView->HasEngine());
    EXPECT_EQ(page->FormWebView->Source().scheme(), u"qrc"_s);
    // Turns the URL into a resource path that QFile understands: qrc:/a/b.html has the path
    // /a/b.html, and with the colon in front it becomes :/a/b.html.
    EXPECT_TRUE(QFile::exists(u":"_s + page->FormWebView->Source().path()))
        << "the local page is built into the library";
    EXPECT_FALSE(page->Sec15LiveDataButton->icon().isNull());
    EXPECT_FALSE(page->Sec16LiveDataButton->icon().isNull());
}

TEST_F(RecordFormLayoutTest, Entries_ShowUpperCase_ButTheTwoNoteEntriesKeepTheCase)
{
    // The exceptions to the upper-case rule; an entry not listed here is expected to turn "ab"
    // into "AB".
    const QList<platform::Entry *> keepCase { page->Sec15Entry3, page->Sec16Entry3 };
    int typedInto = 0;
    for (platform::Entry *entry : page->findChildren<platform::Entry *>()) {
        if (!entry->isEnabled() || entry->isReadOnly()) {
            continue;
        }
        SCOPED_TRACE(entry->objectName().toStdString());
        // Only the entry's own transform is under test, not the flows its typing starts.
        const QSignalBlocker quiet(entry);
        // The keys are sent straight to the entry, so it needs neither the focus nor a page on
        // screen, and hidden entries are tried as well. With the entry's signals blocked, the
        // change of case has to happen inside the entry and not in a handler connected to it.
        QTest::keyClicks(entry, u"ab"_s);
        EXPECT_EQ(entry->text(), keepCase.contains(entry) ? u"ab"_s : u"AB"_s);
        ++typedInto;
    }
    // Read-only and disabled entries take no typing; every other one was tried.
    EXPECT_EQ(typedInto, 39 - 4 - 1);
}

TEST_F(RecordFormLayoutTest, TimeEntries_AcceptAtMostFiveCharacters)
{
    for (platform::Entry *entry :
         { page->Stamp1TimeEntry, page->Stamp2TimeEntry, page->Stamp3TimeEntry,
           page->Stamp4TimeEntry, page->Stamp5TimeEntry }) {
        SCOPED_TRACE(entry->objectName().toStdString());
        // Keeps handlers connected to the entry from rewriting the text between two keys; it ends
        // with each turn of the loop.
        const QSignalBlocker quiet(entry);
        // Six characters go in and the sixth, the 5, has to be dropped, which leaves the length of
        // a full "12:34".
        QTest::keyClicks(entry, u"12:345"_s);
        EXPECT_EQ(entry->text(), u"12:34"_s);
    }
}

TEST_F(RecordFormLayoutTest, DropdownLists_LieOnTheContent_OutsideEveryLayout)
{
    for (QListView *list : { page->Dropdown1List, page->Dropdown2List, page->Dropdown3List,
                             page->Dropdown4List, page->Dropdown5List, page->Dropdown6List,
                             page->Dropdown7List, page->Dropdown8List, page->Dropdown9List }) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->parentWidget(), page->FormContent);
        // indexOf() returns -1 for a widget that the layout does not manage. A list held by the
        // layout would take up room of its own and move the sections when it opens, instead of
        // lying over them.
        EXPECT_EQ(page->FormContent->layout()->indexOf(list), -1);
        // Without a focus policy a list cannot take the keyboard from the entry when it is
        // clicked, and it is no Tab stop either.
        EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(list->isHidden());
    }
}

// Shown in a 1280 x 800 window under the application's own style sheet. FirstLoad is cleared
// first, so the page load (which needs a back office) does nothing.
class RecordFormOnScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the page is made, so that the controls are polished under this style sheet
        // from the start.
        AppStyleResources::Apply(*qApp, QString());
        // A plain pointer: the page goes into the window below, and TearDown destroys only the
        // window. It must not be used after that.
        page = new RecordFormPage;
        page->FirstLoad = false;
        window = std::make_unique<platform::Window>(page);
        window->Resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // An exposed window is not yet a laid-out one. The height of the panel shows that the
        // layout has run once, and processing events then carries out the layout requests still
        // queued, so that the tests measure final positions.
        ASSERT_TRUE(WaitUntil([this] { return page->SectionsPanel->height() > 0; }));
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // The window goes first, so that clearing the style sheet does not restyle a live page.
        // The style sheet belongs to the application and would otherwise stay on for the tests
        // that follow.
        window.reset();
        qApp->setStyleSheet(QString());
    }

    // The rectangle of `widget` in the content's coordinates.
    QRect OnContent(const QWidget *widget) const
    {
        // `widget` must lie inside FormContent, as mapTo() works only towards an ancestor. One
        // shared coordinate system is what lets controls of different sections be compared, and
        // scrolling does not change the result.
        return QRect(widget->mapTo(page->FormContent, QPoint(0, 0)), widget->size());
    }

    RecordFormPage *page = nullptr;
    std::unique_ptr<platform::Window> window;
};

TEST_F(RecordFormOnScreenTest, At1280Wide_SectionsWrapWithoutOverlapOrSidewaysScrolling)
{
    QList<QRect> sections;
    // The sections are the direct children of the panel; a deeper search would bring in their
    // controls, which of course overlap the section around them.
    for (QWidget *section :
         page->SectionsPanel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (section->isVisible()) {
            sections.append(OnContent(section));
        }
    }
    ASSERT_EQ(sections.size(), 19);
    const int contentWidth = page->FormScroll->viewport()->width();
    for (int i = 0; i < sections.size(); ++i) {
        // QRect::right() is the last pixel inside the rectangle, left + width - 1. In a viewport
        // 1260 wide, a section at x = 20 may thus be 1221 wide, since 20 + 1221 - 1 = 1240.
        EXPECT_LE(sections[i].right(), contentWidth - 20) << "section " << i + 1;
        for (int j = i + 1; j < sections.size(); ++j) {
            // Sections may touch: one that covers x 0 to 99 and one that starts at 100 share no
            // pixel and do not intersect. Starting j at i + 1 looks at each pair once and keeps a
            // section from being compared with itself.
            EXPECT_FALSE(sections[i].intersects(sections[j]))
                << "sections " << i + 1 << " and " << j + 1;
        }
    }
    // A scroll bar whose maximum equals its minimum of 0 has no range, which means the content
    // fits the width.
    EXPECT_EQ(page->FormScroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(page->FormScroll->verticalScrollBar()->maximum(), 0) << "the form scrolls";

    // No two visible controls of one row cover each other.
    QList<QWidget *> controls;
    for (QWidget *widget : page->SectionsPanel->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QLabel *>(widget) || qobject_cast<QLineEdit *>(widget)
            || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractButton *>(widget)
            || qobject_cast<QDateEdit *>(widget) || qobject_cast<platform::Editor *>(widget);
        // Parts of a date picker or of a grid are that control's business.
        const QWidget *parent = widget->parentWidget();
        // The two tests look at different depths. A spin box is the direct parent of its line
        // edit, while a scroll area keeps its contents in a viewport, so there the area is the
        // grandparent. Without this the line edit of a date picker would be reported as
        // overlapping the picker around it.
        const bool inner = qobject_cast<const QAbstractSpinBox *>(parent)
            || qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        if (control && !inner && widget->isVisible()) {
            controls.append(widget);
        }
    }
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            // Compares across sections as well as within a row, since all rectangles are in the
            // content's coordinates.
            EXPECT_FALSE(OnContent(controls[i]).intersects(OnContent(controls[j])))
                << controls[i]->objectName().toStdString() << " / "
                << controls[j]->objectName().toStdString();
        }
    }
}

TEST_F(RecordFormOnScreenTest, UnderTheApplicationStyle_InputsKeepTheirSizes_AndRowsStayCompact)
{
    // Widths are compared exactly, because the page sets them; heights that follow from the font
    // are mostly given as bounds, so that another font does not break the test.
    EXPECT_EQ(page->SearchPicker->width(), 170);
    EXPECT_EQ(page->SearchEntry->width(), 150);
    EXPECT_EQ(page->Dropdown3Entry->width(), 250);
    EXPECT_EQ(page->Sec5Entry->width(), 50);
    EXPECT_EQ(page->FormEditor->width(), 600);
    EXPECT_GE(page->FormEditor->height(), 50);
    // The application's inputs are 44 high; the form's are as high as their text needs.
    EXPECT_LT(page->SearchEntry->height(), 44);
    EXPECT_LT(page->SearchPicker->height(), 44);
    EXPECT_LT(page->Stamp1DatePicker->height(), 44);
    EXPECT_EQ(page->Stamp3TimeEntry->height(), 32);
    EXPECT_LE(page->SaveButton->height(), 32);
    EXPECT_EQ(page->EntryFormButton->height(), 32);
    EXPECT_EQ(page->HistoryGridA->size(), QSize(280, 75));
    EXPECT_EQ(page->HistoryGridB->size(), QSize(380, 80));
    // The entry that keeps the application's look.
    EXPECT_GE(page->Dropdown4AuxEntry->minimumHeight(), 40);

    // Opening a hidden row makes room for it instead of overlapping what follows.
    const QRect before = OnContent(page->Sec7Entry1);
    page->Sec7Row->show();
    ASSERT_TRUE(WaitUntil([this] { return page->Sec7Entry2->isVisible(); }));
    // Visibility changes at once but the new positions come with a queued layout request;
    // measuring before it ran would read old places.
    QCoreApplication::processEvents();
    EXPECT_EQ(OnContent(page->Sec7Entry1), before);
    // QRect::bottom() is the last row of pixels inside, so a strictly greater top means that the
    // two entries share none.
    EXPECT_GT(OnContent(page->Sec7Entry2).top(), OnContent(page->Sec7Entry1).bottom());
}

// --- Keyboard ---------------------------------------------------------------------------------

// The Tab stops of the form in the order the eye takes them: the sections as they lie in the
// wrapping panel, and in each section its controls row by row.
QList<QWidget *> TabStopsInVisualOrder(const RecordFormPage &page)
{
    // Works only on a page that is on screen, because isVisible() is false for all its sections
    // before that.
    QList<QWidget *> sections;
    for (QWidget *section :
         page.SectionsPanel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (section->isVisible()) {
            sections.append(section);
        }
    }
    QList<QWidget *> stops;
    // Sorted in two steps on purpose. Sections lie side by side, so one sort over all controls
    // would jump from the first row of one section to the first row of its neighbour instead of
    // finishing the section.
    for (QWidget *section : InReadingOrder(sections, page.FormContent)) {
        QList<QWidget *> controls;
        for (QWidget *widget : section->findChildren<QWidget *>()) {
            if (IsTabStop(widget)) {
                controls.append(widget);
            }
        }
        stops += InReadingOrder(controls, page.FormContent);
    }
    return stops;
}

TEST_F(RecordFormOnScreenTest, TabOrder_FollowsTheLayout_WithoutInvisibleStops)
{
    // Tab goes down the focus chain; the containers and labels on it are passed over.
    QList<QWidget *> chain;
    // The focus chain is a ring, so the walk ends when it comes back to the page. It runs through
    // the whole window, which is why widgets outside the page are filtered out below.
    for (QWidget *widget = page->nextInFocusChain(); widget && widget != page;
         widget = widget->nextInFocusChain()) {
        if (page->isAncestorOf(widget) && IsTabStop(widget)) {
            chain.append(widget);
        }
    }
    for (const QWidget *stop : chain) {
        SCOPED_TRACE(stop->objectName().toStdString());
        if (!page->SectionsPanel->isAncestorOf(stop)) {
            // Not fatal, so that one run names every stray stop; the rest of the checks make sense
            // only for a stop inside the sections.
            ADD_FAILURE() << "a stop outside the sections";
            continue;
        }
        // Being visible to Qt is not enough. The time pickers count as visible although their
        // container has no size, so the test asks what part of the stop is left inside the
        // content.
        EXPECT_FALSE(testing_support::VisibleIn(stop, page->FormContent).isEmpty())
            << "an invisible stop";
    }
    const QList<QWidget *> visual = TabStopsInVisualOrder(*page);
    // Keeps the comparison below from passing on two empty or nearly empty lists.
    ASSERT_GT(visual.size(), 40);
    // Names are compared instead of pointers so that a failure prints two readable lists.
    EXPECT_EQ(Names(chain), Names(visual));
}

// Tab moves on from the controls that take other keys for themselves: the history grids (their
// cells) and the remarks (tab characters).
TEST_F(RecordFormOnScreenTest, Tab_LeavesTheGridsAndTheRemarksForTheNextStop)
{
    // Only a widget in the active window gets the keyboard focus, so the hasFocus() waits below
    // would run out without this.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QList<QWidget *> stops = TabStopsInVisualOrder(*page);
    for (QWidget *control : std::initializer_list<QWidget *> { page->HistoryGridA, page->FormEditor,
                                                               page->HistoryGridB }) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The expected neighbour comes from the visual order and not from the focus chain, so the
        // test does not lean on the chain it exercises. A control that is no stop gives -1 and
        // ends the test.
        const qsizetype at = stops.indexOf(control);
        ASSERT_GE(at, 0);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([control] { return control->hasFocus(); }));
        QTest::keyClick(control, Qt::Key_Tab);
        // The remainder wraps from the last stop to the first: with 45 stops, the one at 44 is
        // followed by (44 + 1) % 45 = 0.
        QWidget *next = stops.value((at + 1) % stops.size());
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "focus on " << Names({ QApplication::focusWidget() }).join(QString()).toStdString();
    }
    EXPECT_TRUE(page->FormEditor->Text().isEmpty()) << "no tab character typed";
}

// --- Colours ----------------------------------------------------------------------------------

// One text colour and what it is drawn on, as a control of the form shows them.
struct TextOnBackground
{
    std::string what;
    // Already mixed with the background where the text colour is translucent, so it is the colour
    // that reaches the eye.
    QColor text;
    QColor background;
};

std::string NameOf(const QWidget *widget)
{
    // The cast is needed because Names takes a list of non-const pointers. Joining a list of one
    // gives back the single name.
    return Names({ const_cast<QWidget *>(widget) }).join(QString()).toStdString();
}

// Every text of the form and what it lies on, read from the polished controls: the captions on
// the form's background, the inputs' texts and placeholders on their own, the buttons', the rows
// of the dropdown lists (plain and highlighted) and of the history grids.
QList<TextOnBackground> FormTexts(RecordFormPage &page)
{
    QList<TextOnBackground> texts;
    // The colour from the settings wins; without one the form shows the window colour of its
    // palette.
    const QColor formBackground = page.BackgroundColor().isValid()
        ? page.BackgroundColor()
        : page.palette().color(QPalette::Window);
    // A disabled control is painted from the palette's Disabled group, so its contrast has to be
    // read there. Otherwise the greyed texts would be judged by colours that are not on screen.
    const auto group = [](const QWidget *widget) {
        return widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
    };
    const auto add = [&texts](const std::string &what, const QColor &text,
                              const QColor &background) {
        // Mixes translucent text with its background first, as placeholders are often half
        // transparent. Black at half opacity on white looks mid-grey and has a contrast of about
        // 4:1, not the 21:1 that its bare colour value would suggest.
        texts.append({ what, Over(text, background), background });
    };
    for (QLabel *label : page.SectionsPanel->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            add(label->text().toStdString(),
                label->palette().color(group(label), QPalette::WindowText), formBackground);
        }
    }
    for (platform::Entry *entry : page.SectionsPanel->findChildren<platform::Entry *>()) {
        // Hidden entries are left out: a style sheet reaches a widget's palette when the widget is
        // polished, which normally happens at its first showing.
        if (!entry->isVisible()) {
            continue;
        }
        const QPalette palette = entry->palette();
        const QColor base = palette.color(group(entry), QPalette::Base);
        add(NameOf(entry), palette.color(group(entry), QPalette::Text), base);
        if (!entry->placeholderText().isEmpty()) {
            add(NameOf(entry) + " placeholder",
                palette.color(group(entry), QPalette::PlaceholderText), base);
        }
    }
    for (platform::Picker *picker : page.SectionsPanel->findChildren<platform::Picker *>()) {
        const QPalette palette = picker->palette();
        // A picker is styled as a button, so its text and background come from the button roles
        // and not from Text and Base.
        const QColor button = palette.color(group(picker), QPalette::Button);
        add(NameOf(picker), palette.color(group(picker), QPalette::ButtonText), button);
        if (!picker->placeholderText().isEmpty()) {
            add(NameOf(picker) + " placeholder",
                palette.color(group(picker), QPalette::PlaceholderText), button);
        }
    }
    for (QDateEdit *date : page.SectionsPanel->findChildren<QDateEdit *>()) {
        // A date picker draws its text through an inner line edit, which may carry a palette of
        // its own, so the text colour is read there and the background from the picker. The
        // enabled state is the picker's for both.
        const QLineEdit *inner = date->findChild<QLineEdit *>();
        add(NameOf(date), inner->palette().color(group(date), QPalette::Text),
            date->palette().color(group(date), QPalette::Base));
    }
    add(NameOf(page.FormEditor), page.FormEditor->palette().color(QPalette::Text),
        page.FormEditor->palette().color(QPalette::Base));
    for (QPushButton *button : page.SectionsPanel->findChildren<QPushButton *>()) {
        if (button->isVisible()) {
            add(NameOf(button), button->palette().color(group(button), QPalette::ButtonText),
                button->palette().color(group(button), QPalette::Button));
        }
    }
    for (QListView *list :
         page.FormContent->findChildren<QListView *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The lists are still hidden, so they have to be polished by hand; without this the
        // palette would lack the colours of the style sheet.
        list->ensurePolished();
        const QPalette palette = list->palette();
        // Rows of a view are drawn from the Inactive group while its window is not active, so both
        // groups have to be readable.
        for (const auto rowGroup : { QPalette::Active, QPalette::Inactive }) {
            add(NameOf(list) + " row", palette.color(rowGroup, QPalette::Text),
                palette.color(rowGroup, QPalette::Base));
            add(NameOf(list) + " highlighted row",
                palette.color(rowGroup, QPalette::HighlightedText),
                palette.color(rowGroup, QPalette::Highlight));
        }
    }
    for (QTableView *grid : { page.HistoryGridA, page.HistoryGridB }) {
        // The cast is unchecked, so both grids must keep a ResultTableModel.
        auto *model = static_cast<widgets::ResultTableModel *>(grid->model());
        // One column with one record gives two model rows: row 0 carries the title "Time" and row
        // 1 the value "10:00". This replaces whatever the grid held.
        model->SetTable(brenlow::ResultTable::FromText({ u"Time"_s }, { { u"10:00"_s } }));
        for (const int row : { 0, 1 }) {
            const QModelIndex cell = model->index(row, 0);
            add(NameOf(grid) + (row == 0 ? " header row" : " row"),
                cell.data(Qt::ForegroundRole).value<QBrush>().color(),
                cell.data(Qt::BackgroundRole).value<QBrush>().color());
        }
    }
    return texts;
}

using Theme = AppStyleResources::Theme;

struct FormBackground
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    QString color; // as the settings give it; empty: none, the theme's background shows
};

// GoogleTest finds this function through the namespace of its argument and uses it to print a
// parameter. It must stay in the same namespace as the struct, or failures would show raw bytes.
void PrintTo(const FormBackground &background, std::ostream *out)
{
    *out << background.name;
}

class RecordFormColourTest : public ::testing::TestWithParam<std::tuple<FormBackground, Theme>>
{
protected:
    void SetUp() override
    {
        const auto &[background, theme] = GetParam();
        // Opened in the other theme; then the desktop switches and the form follows.
        UseTheme(theme == Theme::Light ? Theme::Dark : Theme::Light);
        page = new RecordFormPage;
        page->FirstLoad = false;
        if (!background.color.isEmpty()) {
            RecordFormPageTestAccess::UseSettingsColor(page, background.color);
            // Makes sure that the colour was understood. Otherwise the case would quietly test the
            // theme's background a second time.
            ASSERT_TRUE(page->BackgroundColor().isValid());
        }
        // As a user whose level may not change the catalogue item and its variant sees them.
        page->Dropdown4Entry->setEnabled(false);
        page->Dropdown5Entry->setEnabled(false);
        window = std::make_unique<platform::Window>(page);
        window->Resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Comes after the window is exposed, so that the switch reaches a live page, as it does
        // when the desktop changes its theme during work.
        UseTheme(theme);
        // While a tone change is still pending, the controls may show colours of the theme the
        // page was opened in, so set-up waits for the flag to drop before a test reads them.
        ASSERT_TRUE(WaitUntil([this] {
            return qApp->styleSheet() == AppStyleResources::StyleSheet(Theme::Light, QString())
                && QGuiApplication::palette() == AppStyleResources::Palette()
                && !RecordFormPageTestAccess::TonePending(page);
        }));
    }

    void TearDown() override
    {
        // The window goes before the palette is put back; otherwise the page would see one more
        // theme change while it is being taken down.
        window.reset();
        QApplication::setPalette(lightPalette);
        qApp->setStyleSheet(QString());
    }

    void UseTheme(Theme theme)
    {
        // The palette is set first because Apply() is not told the theme and has to find it in the
        // application's state.
        QApplication::setPalette(theme == Theme::Light ? lightPalette : DarkDesktopPalette());
        AppStyleResources::Apply(*qApp, QString());
    }

    QColor FormBackgroundShown() const
    {
        // Makes the same choice as FormTexts: the colour from the settings if there is one, else
        // the palette's window colour.
        return page->BackgroundColor().isValid() ? page->BackgroundColor()
                                                 : page->palette().color(QPalette::Window);
    }

    // Read when the fixture is constructed, before SetUp touches the palette. It counts as the
    // light theme, so the tests need a light palette at the start, and TearDown must restore it
    // for the next case to read the right one.
    const QPalette lightPalette = QGuiApplication::palette();
    RecordFormPage *page = nullptr;
    std::unique_ptr<platform::Window> window;
};

TEST_P(RecordFormColourTest, EveryText_StandsOutOnWhatItIsDrawnOn)
{
    const QList<TextOnBackground> texts = FormTexts(*page);
    ASSERT_FALSE(texts.isEmpty());
    for (const TextOnBackground &pair : texts) {
        // 4.5:1 is the WCAG AA minimum for normal text. On white, the grey #767676 just passes
        // with 4.54, while #777777 misses it with 4.48.
        EXPECT_GE(ContrastRatio(pair.text, pair.background), 4.5)
            << pair.what << ": " << pair.text.name().toStdString() << " on "
            << pair.background.name().toStdString();
    }
}

// Not text, so WCAG asks 3:1 of these: the thumb of a switch that is on against its track, and
// the focus ring against the form's background. A disabled switch still shows its thumb.
TEST_P(RecordFormColourTest, SwitchesShowOnAndFocus_OnTheFormsBackground)
{
    // These two start switched on and enabled; the third switch that starts on is disabled and is
    // checked below with its own colours.
    for (platform::Switch *on : { page->Sec6Switch1, page->Sec13Switch4 }) {
        SCOPED_TRACE(on->objectName().toStdString());
        ASSERT_TRUE(on->isToggled());
        EXPECT_GE(ContrastRatio(on->OnThumbColor(), on->OnColor()), 3.0);
        EXPECT_GE(ContrastRatio(on->FocusColor(), FormBackgroundShown()), 3.0);
    }
    const platform::Switch *archive = page->Sec18Switch1;
    ASSERT_FALSE(archive->isEnabled());
    // WCAG sets no minimum for disabled controls, so a lower bound is enough to see the thumb.
    EXPECT_GE(ContrastRatio(archive->DisabledThumbColor(), archive->DisabledOnColor()), 1.5);
}

// A focused button wears a ring that stands out on the form's background; without the focus the
// same place shows the button's own colour.
TEST_P(RecordFormColourTest, FocusedButton_ShowsARingOnTheFormsBackground)
{
    // Without an active window no button would receive the focus, and no ring would be drawn.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QPushButton *button = page->SaveButton;
    // The middle of the left edge, clear of the rounded corners.
    const auto edge = [button] {
        // grab() paints the button afresh in its present state, so each call shows whether it has
        // the focus at that moment. For a button 32 high the pixel read is (0, 16).
        const QImage image = button->grab().toImage();
        return image.pixelColor(0, image.height() / 2);
    };
    // Another button takes the focus first, so that the picture without the ring does not depend
    // on where the focus was when the window opened.
    page->NewRecordButton->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return page->NewRecordButton->hasFocus(); }));
    const QColor unfocused = edge();
    button->setFocus();
    ASSERT_TRUE(WaitUntil([button] { return button->hasFocus(); }));
    const QColor focused = edge();
    // Both checks are needed: a button whose own colour already contrasts with the form would pass
    // the second one without having any ring.
    EXPECT_NE(focused, unfocused);
    EXPECT_GE(ContrastRatio(focused, FormBackgroundShown()), 3.0) << focused.name().toStdString();
}

// A control the user may not change is drawn otherwise than one they may.
TEST_P(RecordFormColourTest, ControlsTheUserMayNotChange_LookDisabled)
{
    // Reads a single pixel at the centre, which shows the control's background only as long as no
    // letter is drawn there.
    const auto middle = [](QWidget *control) {
        const QImage image = control->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    // The entry that stays enabled serves as the reference. It must be empty, or the centre pixel
    // could belong to a letter and differ for that reason alone.
    ASSERT_TRUE(page->Dropdown3Entry->text().isEmpty());
    EXPECT_NE(middle(page->Dropdown4Entry), middle(page->Dropdown3Entry));
    EXPECT_NE(middle(page->Dropdown5Entry), middle(page->Dropdown3Entry));
}

// Three backgrounds times two themes make six cases for each TEST_P above.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFormColourTest,
    ::testing::Combine(::testing::Values(FormBackground { "ThemeBackground", QString() },
                                         FormBackground { "AliceBlue", u"AliceBlue"_s },
                                         FormBackground { "DarkBlue", u"0xFF336699"_s }),
                       ::testing::Values(Theme::Light, Theme::Dark)),
    [](const auto &info) {
        // Joins the background's name and the theme the page ends in, for example "AliceBlueDark".
        // The names have to differ from case to case, and they do because each pairing occurs
        // once.
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == Theme::Light ? "Light" : "Dark");
    });

} // namespace
