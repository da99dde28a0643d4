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
#include "support/wait.h"
#include "widgets/named_member.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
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

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using testing_support::WaitUntil;

// A control that the page keeps in a member, with the name it should carry: the member's own.
#define NAMED_CONTROL(member) std::pair<QString, QWidget *>(BACKDESK_NAME_OF(member), member)

// Every control that the page keeps in a member, under the name it carries.
QList<std::pair<QString, QWidget *>> NamedControls(const RecordFormPage &p)
{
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
    std::unique_ptr<RecordFormPage> page = std::make_unique<RecordFormPage>();
};

TEST_F(RecordFormLayoutTest, EveryNamedControl_IsFoundByItsName_AndIsItsMember)
{
    EXPECT_EQ(page->objectName(), u"FormSelf"_s);
    const auto controls = NamedControls(*page);
    for (const auto &[name, member] : controls) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(page->findChild<QWidget *>(name), member);
        EXPECT_EQ(page->findChildren<QWidget *>(name).size(), 1) << "names are unique";
    }
}

TEST_F(RecordFormLayoutTest, RightAfterBuilding_HoldsTheControlsOfTheForm)
{
    // SettingsImage is a QLabel here, so labels count one more than the form's 50 (43 shown).
    const auto labels = Count<QLabel>(*page);
    EXPECT_EQ(labels.first - 1, 50);
    EXPECT_EQ(labels.second - 1, 43);
    EXPECT_EQ(Count<platform::Entry>(*page), std::pair(39, 35));
    EXPECT_EQ(Count<platform::Picker>(*page), std::pair(10, 10));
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
    EXPECT_EQ(Count<QListView>(*page).second, 0) << "no list shows";

    // The five time pickers are there and "shown", but inside a container of no size, so
    // nobody sees them; the entry beside each shows the time.
    const auto timePickers = page->findChildren<QTimeEdit *>();
    ASSERT_EQ(timePickers.size(), 5);
    for (const QTimeEdit *picker : timePickers) {
        SCOPED_TRACE(picker->objectName().toStdString());
        EXPECT_TRUE(picker->isVisibleTo(page.get()));
        EXPECT_EQ(picker->parentWidget()->maximumSize(), QSize(0, 0));
        EXPECT_EQ(picker->displayFormat(), RecordFormTexts::ShortTimeFormat);
    }

    for (QTableView *grid : { page->HistoryGridA, page->HistoryGridB }) {
        ASSERT_NE(grid->model(), nullptr);
        EXPECT_EQ(grid->model()->columnCount(), 0) << "an empty grid";
        EXPECT_FALSE(grid->horizontalHeader()->isVisibleTo(page.get()));
        EXPECT_FALSE(grid->verticalHeader()->isVisibleTo(page.get()));
    }
}

TEST_F(RecordFormLayoutTest, RightAfterBuilding_HasTheInitialStatesOfTheForm)
{
    for (QWidget *hidden : std::initializer_list<QWidget *> {
             page->Sec3Row2, page->Sec5Group, page->Sec7Row, page->Sec13Group, page->Sec14Group,
             page->Dropdown4AuxEntry, page->FormBusyIndicator, page->QueryPopupButton,
             page->Sec18Label, page->Sec18Switch2, page->FormWebView }) {
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    }
    EXPECT_FALSE(page->Sec18Button3->isHidden());
    EXPECT_FALSE(page->FormBusyIndicator->IsRunning());

    QList<platform::Entry *> readOnly { page->LookupCEntry, page->LookupDEntry, page->LookupBEntry,
                                        page->Sec7Entry1 };
    for (platform::Entry *entry : page->findChildren<platform::Entry *>()) {
        EXPECT_EQ(entry->isReadOnly(), readOnly.contains(entry))
            << entry->objectName().toStdString();
    }
    EXPECT_FALSE(page->Sec4DatePicker->isEnabled());
    EXPECT_FALSE(page->Sec4Entry->isEnabled());

    QList<platform::Switch *> on { page->Sec6Switch1, page->Sec13Switch4, page->Sec18Switch1 };
    for (platform::Switch *toggle : page->findChildren<platform::Switch *>()) {
        EXPECT_EQ(toggle->isToggled(), on.contains(toggle)) << toggle->objectName().toStdString();
    }
    EXPECT_EQ(page->Sec13Label1->text(), RecordFormCaptions::Sec13CaptionOn);

    // A hidden web view starts no web engine: the form opens quickly.
    EXPECT_FALSE(page->FormWebView->HasEngine());
    EXPECT_EQ(page->FormWebView->Source().scheme(), u"qrc"_s);
    EXPECT_TRUE(QFile::exists(u":"_s + page->FormWebView->Source().path()))
        << "the local page is built into the library";
    EXPECT_FALSE(page->Sec15LiveDataButton->icon().isNull());
    EXPECT_FALSE(page->Sec16LiveDataButton->icon().isNull());
}

TEST_F(RecordFormLayoutTest, Entries_ShowUpperCase_ButTheTwoNoteEntriesKeepTheCase)
{
    const QList<platform::Entry *> keepCase { page->Sec15Entry3, page->Sec16Entry3 };
    int typedInto = 0;
    for (platform::Entry *entry : page->findChildren<platform::Entry *>()) {
        if (!entry->isEnabled() || entry->isReadOnly()) {
            continue;
        }
        SCOPED_TRACE(entry->objectName().toStdString());
        // Only the entry's own transform is under test, not the flows its typing starts.
        const QSignalBlocker quiet(entry);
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
        const QSignalBlocker quiet(entry);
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
        EXPECT_EQ(page->FormContent->layout()->indexOf(list), -1);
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
        AppStyleResources::Apply(*qApp, QString());
        page = new RecordFormPage;
        page->FirstLoad = false;
        window = std::make_unique<platform::Window>(page);
        window->Resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(WaitUntil([this] { return page->SectionsPanel->height() > 0; }));
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        window.reset();
        qApp->setStyleSheet(QString());
    }

    // The rectangle of `widget` in the content's coordinates.
    QRect OnContent(const QWidget *widget) const
    {
        return QRect(widget->mapTo(page->FormContent, QPoint(0, 0)), widget->size());
    }

    RecordFormPage *page = nullptr;
    std::unique_ptr<platform::Window> window;
};

TEST_F(RecordFormOnScreenTest, At1280Wide_SectionsWrapWithoutOverlapOrSidewaysScrolling)
{
    QList<QRect> sections;
    for (QWidget *section :
         page->SectionsPanel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (section->isVisible()) {
            sections.append(OnContent(section));
        }
    }
    ASSERT_EQ(sections.size(), 19);
    const int contentWidth = page->FormScroll->viewport()->width();
    for (int i = 0; i < sections.size(); ++i) {
        EXPECT_LE(sections[i].right(), contentWidth - 20) << "section " << i + 1;
        for (int j = i + 1; j < sections.size(); ++j) {
            EXPECT_FALSE(sections[i].intersects(sections[j]))
                << "sections " << i + 1 << " and " << j + 1;
        }
    }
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
        const bool inner = qobject_cast<const QAbstractSpinBox *>(parent)
            || qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        if (control && !inner && widget->isVisible()) {
            controls.append(widget);
        }
    }
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(OnContent(controls[i]).intersects(OnContent(controls[j])))
                << controls[i]->objectName().toStdString() << " / "
                << controls[j]->objectName().toStdString();
        }
    }
}

TEST_F(RecordFormOnScreenTest, UnderTheApplicationStyle_InputsKeepTheirSizes_AndRowsStayCompact)
{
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
    QCoreApplication::processEvents();
    EXPECT_EQ(OnContent(page->Sec7Entry1), before);
    EXPECT_GT(OnContent(page->Sec7Entry2).top(), OnContent(page->Sec7Entry1).bottom());
}

} // namespace
