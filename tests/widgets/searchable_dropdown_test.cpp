// The searchable dropdown: filtering a source into the overlay list, exact matches, taps on rows,
// leaving the entry, and where the list is drawn. Driven as a person would, inside a scroll
// area like the record form's.
#include "platform/entry.h"
#include "platform/events.h"
#include "support/printing.h"
#include "support/wait.h"
#include "widgets/dropdown_item_template.h"
#include "widgets/searchable_dropdown.h"

#include <QApplication>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

// An item of a dropdown's source: a text and the code carried along, as catalogue items have.
struct CodedItem
{
    QString Text;
    QString Code;
};

// Items travel inside QVariant as the entry's chosen item.
Q_DECLARE_METATYPE(CodedItem)

namespace {

// Failures name the case of a table by its name.
template<class Case>
requires requires(Case test)
{
    test.name;
}
void PrintTo(const Case &test, std::ostream *out)
{
    *out << test.name;
}

using testing_support::WaitUntil;
using Shown = DropdownOptions::Shown;
using TapContext = DropdownOptions::TapContext;

// 25 items that all contain "ITEM", then a few for case, containment and exact matches. "NUT"
// comes before "BOLT" and its code equals BOLT's text, so a search that mixes the text and
// the second property in one pass chooses the wrong item.
QList<CodedItem> Catalogue()
{
    QList<CodedItem> items;
    for (int number = 1; number <= 25; ++number) {
        items.append(
            CodedItem { u"ITEM %1"_s.arg(number, 2, 10, QLatin1Char('0')), u"C%1"_s.arg(number) });
    }
    items.append(CodedItem { u"Green apple"_s, u"GA"_s });
    items.append(CodedItem { u"PINEAPPLE JUICE"_s, u"PJ"_s });
    items.append(CodedItem { u"NUT"_s, u"BOLT"_s });
    items.append(CodedItem { u"BOLT"_s, u"B1"_s });
    items.append(CodedItem { u"BOLT M8"_s, u"B2"_s });
    return items;
}

class SearchableDropdownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        auto *scroll = new QScrollArea;
        layout->addWidget(scroll);
        host = new QWidget;
        host->resize(640, 900);
        // The entry sits in a section of the form, as the record form's entries do.
        section = new QWidget(host);
        section->setGeometry(20, 30, 400, 60);
        entry = new platform::Entry(section);
        entry->setGeometry(10, 10, 150, 30);
        // The entry's upper-case transform is its own concern; the cases here need texts that
        // keep their case when set by code.
        entry->SetUpperCase(false);
        list = new QListView(host);
        // A later sibling lies over the list's place; only raising the list shows it.
        cover = new QWidget(host);
        cover->setGeometry(0, 75, 640, 300);
        other = new platform::Entry(host);
        other->setGeometry(20, 500, 150, 30);
        scroll->setWidget(host);
        window.resize(700, 600);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void Make(DropdownOptions options)
    {
        dropdown = std::make_unique<SearchableDropdown<CodedItem>>(entry, list, host, &source,
                                                                   std::move(options));
        dropdown->onTapped = [this] {
            ++tapped;
        };
        dropdown->onExactMatch = [this] {
            ++exactMatches;
        };
        dropdown->onLeft = [this](bool closed) {
            left.append(std::pair { closed, dropdown->IsOpen() });
        };
        entry->setFocus();
        ASSERT_TRUE(WaitUntil([this] { return entry->hasFocus(); }));
    }

    QStringList ShownTexts() const
    {
        QStringList texts;
        for (const CodedItem &item : dropdown->ShownItems()) {
            texts.append(item.Text);
        }
        return texts;
    }

    QStringList ListTexts() const
    {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            texts.append(list->model()->index(row, 0).data().toString());
        }
        return texts;
    }

    int SelectedRow() const
    {
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        return selected.size() == 1 ? selected.first().row() : -1;
    }

    QRect RowRect(int row) const { return list->visualRect(list->model()->index(row, 0)); }

    void TapAt(const QPoint &point)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }

    void Tap(int row) { TapAt(RowRect(row).center()); }

    // Where the list belongs: just below the entry, in the host's coordinates.
    QPoint BelowEntry() const { return entry->mapTo(host, QPoint(0, entry->height())); }

    QWidget window;
    QWidget *host = nullptr;
    QWidget *section = nullptr;
    platform::Entry *entry = nullptr;
    QListView *list = nullptr;
    QWidget *cover = nullptr;
    platform::Entry *other = nullptr;
    std::optional<QList<CodedItem>> source = Catalogue();
    int tapped = 0;
    int exactMatches = 0;
    // Each leaving: the closed flag handed over, and whether the list was open at that moment.
    QList<std::pair<bool, bool>> left;
    std::unique_ptr<SearchableDropdown<CodedItem>> dropdown;
};

// --- Filter -----------------------------------------------------------------------------------

struct FilterCase
{
    const char *name;
    Shown shown;
    const char *typed;
    QStringList expected;
    int maxCopies = 10;
};

class DropdownFilter : public SearchableDropdownTest,
                       public ::testing::WithParamInterface<FilterCase>
{
};

QStringList Items(int first, int last)
{
    QStringList texts;
    for (int number = first; number <= last; ++number) {
        texts.append(u"ITEM %1"_s.arg(number, 2, 10, QLatin1Char('0')));
    }
    return texts;
}

TEST_P(DropdownFilter, ShowsMatchesInSourceOrderWithTheFirstSelected)
{
    const FilterCase &test = GetParam();
    DropdownOptions options;
    options.shown = test.shown;
    options.maxCopies = test.maxCopies;
    Make(options);

    QTest::keyClicks(entry, QString::fromUtf8(test.typed));

    EXPECT_EQ(ShownTexts(), test.expected);
    EXPECT_EQ(ListTexts(), test.expected);
    EXPECT_EQ(dropdown->IsOpen(), !test.expected.isEmpty());
    if (!test.expected.isEmpty()) {
        EXPECT_EQ(SelectedRow(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropdownFilter,
    ::testing::Values(
        FilterCase { "copies_first_ten_of_25", Shown::FirstCopies, "ITEM", Items(1, 10) },
        FilterCase { "copies_up_to_a_smaller_limit", Shown::FirstCopies, "ITEM", Items(1, 3), 3 },
        FilterCase { "source_items_all_25", Shown::SourceItems, "ITEM", Items(1, 25) },
        FilterCase { "fewer_than_ten", Shown::FirstCopies, "ITEM 2", Items(20, 25) },
        // Typed upper case; the matches hold it in the middle and in another case.
        FilterCase { "contains_ignoring_case",
                     Shown::FirstCopies,
                     "APPLE",
                     { u"Green apple"_s, u"PINEAPPLE JUICE"_s } },
        FilterCase { "no_match_closes", Shown::SourceItems, "ZZ", {} }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchableDropdownTest, KeepVisibility_NoMatchLeavesTheListAsItWas_ClearingCloses)
{
    DropdownOptions options;
    options.keepVisibilityWhenNoMatch = true;
    Make(options);

    QTest::keyClicks(entry, u"ZZ"_s);
    EXPECT_FALSE(dropdown->IsOpen()) << "a closed list stays closed";

    entry->clear();
    QTest::keyClicks(entry, u"ITEM 0"_s);
    ASSERT_TRUE(dropdown->IsOpen());
    EXPECT_EQ(SelectedRow(), 0);

    QTest::keyClicks(entry, u"X"_s);
    EXPECT_TRUE(dropdown->IsOpen()) << "an open list stays open";
    EXPECT_TRUE(ListTexts().isEmpty());
    EXPECT_EQ(SelectedRow(), -1);

    entry->clear();
    EXPECT_FALSE(dropdown->IsOpen());
}

TEST_F(SearchableDropdownTest, UnfilledSource_CountsAsEmpty_AndIsReadAgainOnEachChange)
{
    source.reset();
    DropdownOptions options;
    options.exactMatch = true;
    options.exactMatchOnSecond = true;
    Make(options);

    QTest::keyClicks(entry, u"BOLT"_s);
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(exactMatches, 0);
    EXPECT_FALSE(dropdown->CompleteOpenList());

    // A loader fills the list later; the next keystroke sees it.
    source = QList<CodedItem> { { u"BOLT M10"_s, u"B3"_s } };
    QTest::keyClicks(entry, u" "_s);
    EXPECT_TRUE(dropdown->IsOpen());
    EXPECT_EQ(ShownTexts(), QStringList { u"BOLT M10"_s });
}

// --- Exact match ------------------------------------------------------------------------------

struct ExactCase
{
    const char *name;
    bool onSecond;
    const char *text;
    std::optional<CodedItem> chosen;
};

class DropdownExactMatch : public SearchableDropdownTest,
                           public ::testing::WithParamInterface<ExactCase>
{
};

TEST_P(DropdownExactMatch, ChoosesTheSourceItemThatTheTextNames)
{
    const ExactCase &test = GetParam();
    DropdownOptions options;
    options.exactMatch = true;
    options.exactMatchOnSecond = test.onSecond;
    Make(options);

    // One change with the case kept, as a paste or the record load makes it.
    entry->setText(QString::fromUtf8(test.text));

    const std::optional<CodedItem> chosen = dropdown->ChosenItem();
    ASSERT_EQ(chosen.has_value(), test.chosen.has_value());
    EXPECT_EQ(exactMatches, test.chosen ? 1 : 0);
    if (test.chosen) {
        // The source item, code included, though the list shows copies of the text only.
        EXPECT_EQ(chosen->Text, test.chosen->Text);
        EXPECT_EQ(chosen->Code, test.chosen->Code);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropdownExactMatch,
    ::testing::Values(
        ExactCase { "same_case_chooses", false, "BOLT M8", CodedItem { u"BOLT M8"_s, u"B2"_s } },
        ExactCase { "other_case_only_filters", false, "Bolt m8", std::nullopt },
        ExactCase { "second_property", true, "B1", CodedItem { u"BOLT"_s, u"B1"_s } },
        ExactCase { "text_before_second", true, "BOLT", CodedItem { u"BOLT"_s, u"B1"_s } },
        ExactCase { "second_needs_the_option", false, "B1", std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchableDropdownTest, ChangedText_ForgetsAChoiceItNoLongerNames)
{
    DropdownOptions options;
    options.exactMatch = true;
    options.exactMatchOnSecond = true;
    Make(options);

    QTest::keyClicks(entry, u"ITEM 0"_s);
    Tap(1);
    ASSERT_EQ(dropdown->ChosenItem()->Text, u"ITEM 02"_s);
    QTest::keyClicks(entry, u"5"_s);
    EXPECT_FALSE(dropdown->ChosenItem()) << "typing after a tap";

    entry->setText(u"B1"_s);
    ASSERT_EQ(dropdown->ChosenItem()->Text, u"BOLT"_s) << "chosen by its second property";
    entry->clear();
    EXPECT_FALSE(dropdown->ChosenItem()) << "clearing the text";
}

// --- Tap --------------------------------------------------------------------------------------

struct TapCase
{
    const char *name;
    Shown shown;
    bool copySecond;
    TapContext context;
    bool chosen; // the tapped item becomes the binding context
    QString code; // the chosen item's code (null: a copy of the text only)
    bool chosenOnTextSet; // the context is already there when the text changes
};

class DropdownTap : public SearchableDropdownTest, public ::testing::WithParamInterface<TapCase>
{
};

TEST_P(DropdownTap, CopiesTheRowIntoTheEntryAndCloses)
{
    const TapCase &test = GetParam();
    DropdownOptions options;
    options.shown = test.shown;
    options.copySecond = test.copySecond;
    options.tapContext = test.context;
    Make(options);
    std::optional<bool> chosenOnTextSet;
    QObject watch; // ends the watching with the test body
    QObject::connect(entry, &QLineEdit::textChanged, &watch,
                     [&] { chosenOnTextSet = entry->BindingContext().isValid(); });

    QTest::keyClicks(entry, u"ITEM 1"_s);
    ASSERT_TRUE(dropdown->IsOpen());
    chosenOnTextSet.reset();
    Tap(2);

    EXPECT_EQ(entry->text(), u"ITEM 12"_s);
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(tapped, 1);
    EXPECT_TRUE(entry->hasFocus()) << "the click left the focus in the entry";
    EXPECT_EQ(chosenOnTextSet, test.chosenOnTextSet);
    const std::optional<CodedItem> chosen = dropdown->ChosenItem();
    ASSERT_EQ(chosen.has_value(), test.chosen);
    if (chosen) {
        EXPECT_EQ(chosen->Text, u"ITEM 12"_s);
        EXPECT_EQ(chosen->Code.isNull(), test.code.isNull());
        EXPECT_EQ(chosen->Code, test.code);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropdownTap,
    ::testing::Values(TapCase { "copy_of_text", Shown::FirstCopies, false, TapContext::AfterText,
                                true, QString(), false },
                      TapCase { "copy_with_second", Shown::FirstCopies, true, TapContext::AfterText,
                                true, u"C12"_s, false },
                      TapCase { "source_item_before_text", Shown::SourceItems, false,
                                TapContext::BeforeText, true, u"C12"_s, true },
                      TapCase { "no_context", Shown::SourceItems, false, TapContext::None, false,
                                QString(), false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchableDropdownTest, Tap_AnywhereInARowIncludingItsPadding)
{
    Make({});
    QTest::keyClicks(entry, u"ITEM"_s);
    const QRect row = RowRect(3);
    ASSERT_GE(row.height(), 2 * DropdownItemTemplate::Padding + entry->fontMetrics().height());

    const QPoint rightEdge(list->viewport()->width() - 2, row.center().y());
    for (const QPoint &point :
         { row.topLeft() + QPoint(1, 1), row.bottomLeft() + QPoint(1, -1), rightEdge }) {
        entry->clear();
        QTest::keyClicks(entry, u"ITEM"_s);
        TapAt(point);
        EXPECT_EQ(entry->text(), u"ITEM 04"_s) << point.x() << "," << point.y();
    }
}

TEST_F(SearchableDropdownTest, SettleDelay_HidesTheListAgainAfterATap)
{
    DropdownOptions options;
    options.settleDelayMs = 300;
    Make(options);
    QTest::keyClicks(entry, u"ITEM 0"_s);
    Tap(0);
    // A change right after the tap opens the list again; the settle wait closes it.
    QTest::keyClick(entry, Qt::Key_Backspace);
    ASSERT_TRUE(dropdown->IsOpen());
    EXPECT_TRUE(WaitUntil([this] { return !dropdown->IsOpen(); }));
}

// --- Leaving the entry ------------------------------------------------------------------------

struct LeaveCase
{
    const char *name;
    int settleDelayMs;
    QString replacedText;
    QString text;
    QString tidied;
};

class DropdownLeave : public SearchableDropdownTest, public ::testing::WithParamInterface<LeaveCase>
{
};

TEST_P(DropdownLeave, TidiesTheText_ClosesTheList_ThenFollowsUp)
{
    const LeaveCase &test = GetParam();
    DropdownOptions options;
    options.settleDelayMs = test.settleDelayMs;
    options.replacedText = test.replacedText;
    options.replacement = u"-"_s;
    Make(options);
    entry->setText(test.text);

    other->setFocus();

    EXPECT_EQ(entry->text(), test.tidied) << "tidied at once";
    ASSERT_TRUE(WaitUntil([this] { return !left.isEmpty(); }));
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(left, (QList<std::pair<bool, bool>> { { true, false } }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropdownLeave,
    ::testing::Values(LeaveCase { "trims", 0, QString(), u"  ITEM 1 "_s, u"ITEM 1"_s },
                      LeaveCase { "empty_stays_empty", 0, QString(), QString(), QString() },
                      LeaveCase { "replaces_after_trimming", 300, u"  "_s, u" GREEN  APPLE  "_s,
                                  u"GREEN-APPLE"_s },
                      LeaveCase { "no_match", 300, u"  "_s, u"ZZ"_s, u"ZZ"_s }),
    [](const auto &info) { return std::string(info.param.name); });

class DropdownFocusMove : public SearchableDropdownTest, public ::testing::WithParamInterface<int>
{
};

// The form's focus handler completes the lists still open when another field gets the focus.
TEST_P(DropdownFocusMove, OpenListCanBeCompletedByTheNextField)
{
    DropdownOptions options;
    options.settleDelayMs = GetParam();
    Make(options);
    std::optional<bool> openOnFocus;
    bool completed = false;
    QObject watch; // ends the watching with the test body
    platform::OnFocused(other, &watch, [&] {
        openOnFocus = dropdown->IsOpen();
        completed = dropdown->CompleteOpenList();
    });

    QTest::keyClicks(entry, u"GREEN A"_s);
    other->setFocus();

    EXPECT_EQ(openOnFocus, true);
    EXPECT_TRUE(completed);
    EXPECT_EQ(entry->text(), u"Green apple"_s);
    EXPECT_TRUE(WaitUntil([this] { return !dropdown->IsOpen(); }));
}

INSTANTIATE_TEST_SUITE_P(SettleDelay, DropdownFocusMove, ::testing::Values(0, 300));

struct CompleteCase
{
    const char *name;
    const char *typed;
    int highlight; // the row to highlight after typing; -1 keeps the filter's, -2 clears it
    QString completed; // a null string: the text stays as typed
};

class DropdownComplete : public SearchableDropdownTest,
                         public ::testing::WithParamInterface<CompleteCase>
{
};

// The open list completes to the row it highlights, the one the user sees, not to another item
// that merely starts with the text; with none highlighted, to the first such item.
TEST_P(DropdownComplete, CompletesToTheHighlightedRow)
{
    const CompleteCase &test = GetParam();
    source = QList<CodedItem> { { u"PINEAPPLE JUICE"_s, u"PJ"_s },
                                { u"APPLE PIE"_s, u"AP"_s },
                                { u"APPLE TART"_s, u"AT"_s } };
    Make({});
    QTest::keyClicks(entry, QString::fromUtf8(test.typed));
    ASSERT_TRUE(dropdown->IsOpen());
    if (test.highlight == -2) {
        list->selectionModel()->clearSelection();
    } else if (test.highlight >= 0) {
        list->selectionModel()->setCurrentIndex(list->model()->index(test.highlight, 0),
                                                QItemSelectionModel::ClearAndSelect);
    }

    const QString typed = entry->text();
    EXPECT_EQ(dropdown->CompleteOpenList(), !test.completed.isNull());
    EXPECT_EQ(entry->text(), test.completed.isNull() ? typed : test.completed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropdownComplete,
    ::testing::Values(CompleteCase { "first_row_though_another_starts_with_the_text", "APPLE", -1,
                                     u"PINEAPPLE JUICE"_s },
                      CompleteCase { "row_highlighted_later", "APPLE", 2, u"APPLE TART"_s },
                      CompleteCase { "no_highlight_first_that_starts_with_it", "APPLE", -2,
                                     u"APPLE PIE"_s },
                      CompleteCase { "highlight_already_typed", "APPLE PIE", -1, QString() }),
    [](const auto &info) { return std::string(info.param.name); });

// Escape closes an open list and goes no further; with the list closed it reaches the window.
TEST_F(SearchableDropdownTest, Escape_ClosesTheOpenList_ThenReachesTheWindow)
{
    Make({});
    int windowEscapes = 0;
    QShortcut escape(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(&escape, &QShortcut::activated, &window, [&] { ++windowEscapes; });

    QTest::keyClicks(entry, u"ITEM"_s);
    ASSERT_TRUE(dropdown->IsOpen());
    QTest::keyClick(entry, Qt::Key_Escape);
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(windowEscapes, 0);
    EXPECT_TRUE(entry->hasFocus());
    EXPECT_EQ(entry->text(), u"ITEM"_s);

    QTest::keyClick(entry, Qt::Key_Escape);
    EXPECT_EQ(windowEscapes, 1);
}

// Tidying must neither drop the tapped choice nor open the list for the next field to complete.
TEST_F(SearchableDropdownTest, Leaving_KeepsATappedChoiceThroughTidying)
{
    source = QList<CodedItem> { { u"NEW  ROAD"_s, u"1"_s }, { u"NEW ROAD 5"_s, u"2"_s } };
    DropdownOptions options;
    options.shown = Shown::SourceItems;
    options.replacedText = u"  "_s;
    options.replacement = u" "_s;
    Make(options);
    bool completed = false;
    QObject watch; // ends the watching with the test body
    platform::OnFocused(other, &watch, [&] { completed = dropdown->CompleteOpenList(); });

    QTest::keyClicks(entry, u"NEW  "_s);
    Tap(0);
    other->setFocus();

    EXPECT_FALSE(completed);
    EXPECT_EQ(entry->text(), u"NEW ROAD"_s);
    EXPECT_FALSE(dropdown->IsOpen());
    ASSERT_TRUE(dropdown->ChosenItem());
    EXPECT_EQ(dropdown->ChosenItem()->Code, u"1"_s);
}

TEST_F(SearchableDropdownTest, Leaving_FocusBackBeforeTheClosingStep_KeepsTheListOpen)
{
    DropdownOptions options;
    options.settleDelayMs = 300;
    Make(options);
    QTest::keyClicks(entry, u"ITEM"_s);

    other->setFocus();
    entry->setFocus();

    ASSERT_TRUE(WaitUntil([this] { return !left.isEmpty(); }));
    EXPECT_TRUE(dropdown->IsOpen());
    EXPECT_EQ(left, (QList<std::pair<bool, bool>> { { false, true } }));
}

// --- Placing ----------------------------------------------------------------------------------

TEST_F(SearchableDropdownTest, List_IsDrawnBelowItsEntryOnTopAndFollowsIt)
{
    Make({});
    const int rowHeight = DropdownItemTemplate::RowHeight(list);
    const int frame = 2 * list->frameWidth();

    QTest::keyClicks(entry, u"ITEM 2"_s);
    ASSERT_TRUE(dropdown->IsOpen());
    EXPECT_EQ(list->parentWidget(), host);
    EXPECT_EQ(list->geometry().topLeft(), BelowEntry());
    EXPECT_EQ(list->width(), DropdownOverlay::MinimumWidth) << "wider than a narrow entry";
    EXPECT_EQ(list->height(), 6 * rowHeight + frame) << "six rows, all in view";
    QWidget *top = host->childAt(list->geometry().center());
    EXPECT_TRUE(top == list || list->isAncestorOf(top)) << "above the later sibling";

    // The form's layout moves the section and widens the entry.
    section->move(60, 120);
    EXPECT_EQ(list->geometry().topLeft(), BelowEntry());
    entry->resize(320, entry->height());
    EXPECT_EQ(list->width(), 320);
}

TEST_F(SearchableDropdownTest, List_ScrollsBeyondEightRows)
{
    DropdownOptions options;
    options.shown = Shown::SourceItems;
    Make(options);

    QTest::keyClicks(entry, u"ITEM"_s);

    EXPECT_EQ(list->height(),
              DropdownOverlay::MaxVisibleRows * DropdownItemTemplate::RowHeight(list)
                  + 2 * list->frameWidth());
    EXPECT_TRUE(WaitUntil([this] { return list->verticalScrollBar()->isVisible(); }));
}

} // namespace
