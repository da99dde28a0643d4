/*
 * Checks how form controls of different kinds are written and read as text through one set of
 * functions, and how a control is found by its load name. The fixture builds one form with a
 * control of each tested kind, and its tests go from finding controls, through values that fit and
 * values that don't, to choosing picker items by a condition. The tests after it need no shared
 * form: they cover date parsing, letter case in entries, focus around a picker's popup and
 * clearing a dropdown from outside.
 */
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/events.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "support/wait.h"
#include "widgets/control_binding.h"
#include "widgets/searchable_dropdown.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimeEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace widgets;

// A row of a picker or dropdown. The text is what is shown; the code keeps rows with equal texts
// distinct.
struct Item
{
    QString Text;
    QString Code;
};

} // namespace

// The macro specialises a Qt template and must stand at global scope, so the unnamed namespace is
// closed before it and opened again after it. The registration lets a QVariant hand the item back
// through value<Item>().
Q_DECLARE_METATYPE(Item)

namespace {

// One form of every kind the binding knows, each with a load name.
class ControlBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pair type is spelled out because the controls have different classes: each pointer
        // converts to QWidget * here.
        for (const auto &[control, column] : std::initializer_list<std::pair<QWidget *, QString>> {
                 { entry, u"entry_column"_qs },
                 { editor, u"editor_column"_qs },
                 { date, u"date_column"_qs },
                 { time, u"time_column"_qs },
                 { toggle, u"switch_column"_qs },
                 { picker, u"picker_column"_qs } }) {
            SetLoadName(control, column);
        }
        // Indexes 0 to 3. "North" stands at both 1 and 3, so that a search by text has two
        // matches.
        picker->SetItemsSource(QList<Item> { { u"Choose"_qs, {} },
                                             { u"North"_qs, u"1"_qs },
                                             { u"South"_qs, u"2"_qs },
                                             { u"North"_qs, u"3"_qs } },
                               [](const Item &item) { return item.Text; });
    }

    // Declared before the controls, since members are built in this order and each control takes
    // the form as its parent. The form also deletes them, so the raw pointers need no clean-up.
    QWidget form;
    platform::Entry *entry = new platform::Entry(&form);
    platform::Editor *editor = new platform::Editor(&form);
    QDateEdit *date = new QDateEdit(&form);
    QTimeEdit *time = new QTimeEdit(&form);
    platform::Switch *toggle = new platform::Switch(&form);
    platform::Picker *picker = new platform::Picker(&form);
};

TEST_F(ControlBindingTest, KindsAndLoadNamesFindTheirControls)
{
    EXPECT_EQ(KindOf(entry), BoundKind::Entry);
    EXPECT_EQ(KindOf(editor), BoundKind::Editor);
    EXPECT_EQ(KindOf(date), BoundKind::DatePicker);
    EXPECT_EQ(KindOf(time), BoundKind::TimePicker);
    EXPECT_EQ(KindOf(toggle), BoundKind::Switch);
    EXPECT_EQ(KindOf(picker), BoundKind::Picker);
    // A plain widget and a null pointer are both answered with Unknown, so callers can pass
    // either.
    EXPECT_EQ(KindOf(&form), BoundKind::Unknown);
    EXPECT_EQ(KindOf(nullptr), BoundKind::Unknown);

    EXPECT_EQ(FindByLoadName(&form, u"date_column"_qs), date);
    EXPECT_EQ(FindByLoadName(&form, u"no_column"_qs), nullptr);
    // An empty name finds nothing, although the tree holds widgets without a load name, such as
    // the line edit inside a date edit.
    EXPECT_EQ(FindByLoadName(&form, QString()), nullptr);
}

TEST_F(ControlBindingTest, WritesAndReadsEveryKind)
{
    EXPECT_TRUE(WriteText(entry, u"Mixed Case"_qs));
    EXPECT_EQ(ReadText(entry), u"Mixed Case"_qs);
    EXPECT_TRUE(WriteText(editor, u"two\nlines"_qs));
    EXPECT_EQ(ReadText(editor), u"two\nlines"_qs);

    EXPECT_TRUE(WriteText(date, u"2026-02-03 14:05:00"_qs));
    EXPECT_EQ(date->date(), QDate(2026, 2, 3));
    // The control keeps only the day, so 14:05 is lost and the text comes back with midnight.
    EXPECT_EQ(ReadText(date), u"2026-02-03 00:00:00"_qs);
    // The empty date lies in 1900, before a date picker's own least date, and shows as no date.
    EXPECT_TRUE(WriteText(date, QString()));
    EXPECT_EQ(date->date(), QDate(1900, 1, 1));
    EXPECT_EQ(ReadText(date), EmptyDateText);
    EXPECT_TRUE(date->text().trimmed().isEmpty()) << date->text().toStdString();
    EXPECT_TRUE(WriteText(date, u"2026-02-03 14:05:00"_qs));
    // Writing a real day after the empty one must bring the normal display format back, or the
    // field would go on looking blank.
    EXPECT_EQ(date->text(), QLocale().toString(QDate(2026, 2, 3), date->displayFormat()));

    EXPECT_TRUE(WriteText(time, u"09:30"_qs));
    EXPECT_EQ(ReadText(time), u"09:30"_qs);
    EXPECT_TRUE(WriteText(time, u"2026-01-12 17:45:10"_qs));
    // A full date and time is accepted too: its day is ignored and 17:45:10 is cut to the minute.
    EXPECT_EQ(time->time(), QTime(17, 45));

    EXPECT_TRUE(WriteText(toggle, u"Y"_qs));
    EXPECT_TRUE(IsOn(toggle));
    EXPECT_EQ(ReadText(toggle), u"Y"_qs);
    EXPECT_TRUE(WriteText(toggle, u"N"_qs));
    EXPECT_FALSE(IsOn(toggle));
    // "TRUE" switches on as "Y" does, though reading back gave "Y" above.
    EXPECT_TRUE(WriteText(toggle, u"TRUE"_qs));
    EXPECT_TRUE(IsOn(toggle));

    // A picker is written by its shown text; "South" is the item at index 2.
    EXPECT_TRUE(WriteText(picker, u"South"_qs));
    EXPECT_EQ(picker->SelectedIndex(), 2);
    EXPECT_EQ(ReadText(picker), u"South"_qs);
}

TEST_F(ControlBindingTest, ValuesAControlCannotTakeChangeNothing)
{
    // Set to known values first, so that a refused write which still cleared or moved a control
    // would show below.
    date->setDate(QDate(2026, 5, 1));
    time->setTime(QTime(8, 0));
    picker->SetSelectedIndex(1);
    // One text in another notation, one that is no date, and one in the right notation with month
    // 13. The time control must refuse them as well.
    for (const QString &garbage : { u"31.02.2026"_qs, u"not a date"_qs, u"2026-13-40"_qs }) {
        EXPECT_FALSE(WriteText(date, garbage)) << garbage.toStdString();
        EXPECT_FALSE(WriteText(time, garbage)) << garbage.toStdString();
    }
    EXPECT_FALSE(WriteText(picker, u"West"_qs));
    EXPECT_FALSE(WriteText(&form, u"text"_qs));
    EXPECT_FALSE(WriteText(nullptr, u"text"_qs));
    EXPECT_EQ(date->date(), QDate(2026, 5, 1));
    EXPECT_EQ(time->time(), QTime(8, 0));
    EXPECT_EQ(picker->SelectedIndex(), 1);
}

TEST_F(ControlBindingTest, SelectLastWhere_ChoosesEachMatchSoTheLastStays)
{
    QList<int> heard;
    QObject::connect(picker, &platform::Picker::SelectedIndexChanged, &form,
                     [&](int index) { heard.append(index); });
    const int chosen = SelectLastWhere(
        picker, [](const QVariant &item) { return item.value<Item>().Text == u"North"_qs; });
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(picker->SelectedIndex(), 3);
    // Both matches are selected in turn and each is announced, so a listener hears 1 and then 3. A
    // version that jumped straight to the last match would drop the first signal.
    EXPECT_EQ(heard, (QList<int> { 1, 3 }));

    // Without a match the result is -1 and the earlier choice stays.
    EXPECT_EQ(SelectLastWhere(picker, [](const QVariant &) { return false; }), -1);
    EXPECT_EQ(picker->SelectedIndex(), 3);
    // An entry has no items to choose from, so even a condition that accepts everything gives -1.
    EXPECT_EQ(SelectLastWhere(entry, [](const QVariant &) { return true; }), -1);
}

TEST(IsoDateTest, ReadsTheEnginesDateTexts)
{
    struct Case
    {
        QString text;
        QDateTime expected;
    };
    // Seconds are zero, so the text without seconds and the one with milliseconds must equal the
    // same value.
    const QDateTime afternoon(QDate(2026, 2, 3), QTime(14, 5));
    for (const Case &c : { Case { u"2026-02-03 14:05:00"_qs, afternoon },
                           Case { u"2026-02-03T14:05:00"_qs, afternoon },
                           Case { u"2026-02-03 14:05:00.000"_qs, afternoon },
                           Case { u"2026-02-03 14:05"_qs, afternoon },
                           Case { u"2026-02-03"_qs, QDateTime(QDate(2026, 2, 3), QTime(0, 0)) },
                           Case { u""_qs, QDateTime(QDate(1900, 1, 1), QTime(0, 0)) },
                           Case { EmptyDateText, QDateTime(QDate(1900, 1, 1), QTime(0, 0)) } }) {
        const std::optional<QDateTime> read = ParseIsoDateTime(c.text);
        // Stops the test on a failed parse, because the next line dereferences the optional.
        ASSERT_TRUE(read.has_value()) << c.text.toStdString();
        EXPECT_EQ(*read, c.expected) << c.text.toStdString();
    }
    // The last text has the right shape but names a day that February lacks; shape alone is not
    // enough.
    for (const QString &garbage : { u"yesterday"_qs, u"12.01.2026"_qs, u"2026-02-30"_qs }) {
        EXPECT_FALSE(ParseIsoDateTime(garbage).has_value()) << garbage.toStdString();
    }
    EXPECT_EQ(IsoText(afternoon), u"2026-02-03 14:05:00"_qs);
}

// QLineEdit::setText is not virtual, so a call through the base class bypasses whatever Entry
// declares under that name. The case must survive that path as well.
TEST(EntryCaseTest, CodeWritesKeepTheirCaseThroughEitherClass_TypingStillUpperCases)
{
    platform::Entry entry;
    // Code that finds the entry as a QLineEdit writes through QLineEdit::setText.
    static_cast<QLineEdit &>(entry).setText(u"Anna Berg"_qs);
    EXPECT_EQ(entry.text(), u"Anna Berg"_qs);
    entry.insert(u" jr"_qs);
    EXPECT_EQ(entry.text(), u"Anna Berg jr"_qs);
    // Puts the cursor behind the text without selecting it, so that the typed keys are appended.
    entry.end(false);
    QTest::keyClicks(&entry, u" x"_qs);
    // Only the typed "x" is raised; the mixed case already there stays.
    EXPECT_EQ(entry.text(), u"Anna Berg jr X"_qs);
}

TEST(PickerFocusTest, OwnPopupIsNoLeaving_LeavingAfterItReadsTheNewChoice)
{
    QWidget window;
    auto *picker = new platform::Picker(&window);
    auto *next = new QLineEdit(&window);
    picker->SetItemsSource(QList<Item> { { u"One"_qs, {} }, { u"Two"_qs, {} } },
                           [](const Item &item) { return item.Text; });
    QStringList readOnLeaving;
    platform::OnUnfocused(picker, &window, [&] { readOnLeaving.append(picker->currentText()); });
    window.show();
    // Focus moves between widgets only in an active window, so the test waits for activation
    // before it relies on hasFocus().
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    picker->setFocus();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return picker->hasFocus(); }));

    picker->showPopup();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return picker->view()->isVisible(); }));
    picker->SetSelectedIndex(1);
    picker->hidePopup();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return !picker->view()->isVisible(); }));
    // Opening and closing the popup moves the focus about, yet none of that may count as leaving
    // the picker.
    EXPECT_TRUE(readOnLeaving.isEmpty());

    next->setFocus();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return !readOnLeaving.isEmpty(); }));
    // Exactly one call, made after the choice changed, so it reads the item at index 1.
    EXPECT_EQ(readOnLeaving, QStringList { u"Two"_qs });
}

TEST(DropdownClearTest, ShownItemsCanBeClearedFromOutside)
{
    QWidget host;
    auto *entry = new platform::Entry(&host);
    auto *list = new QListView(&host);
    // The dropdown receives the address of this list. Declared earlier, the list is destroyed
    // after the dropdown.
    const std::optional<QList<Item>> source =
        QList<Item> { { u"NORTH GATE"_qs, u"1"_qs }, { u"NORTH YARD"_qs, u"2"_qs } };
    SearchableDropdown<Item> dropdown(entry, list, &host, &source, {});
    host.show();
    // Set from code, the text still filters: both items contain it, so two are shown and the list
    // opens.
    entry->setText(u"NORTH"_qs);
    ASSERT_EQ(dropdown.ShownItems().size(), 2);
    ASSERT_TRUE(dropdown.IsOpen());

    dropdown.ClearShownItems();
    EXPECT_TRUE(dropdown.ShownItems().isEmpty());
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_FALSE(dropdown.IsOpen());
    // Clearing empties the list and closes it but leaves the entry's text alone.
    EXPECT_EQ(entry->text(), u"NORTH"_qs);
}

} // namespace
