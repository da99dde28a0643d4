// The side menu: the tree built from the menu table, the level templates, taps and hover, and the
// menu's back-office operations on both engines.
#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "home/menu_node.h"
#include "home/menu_texts.h"
#include "home/menu_tree_builder.h"
#include "home/menu_tree_view.h"
#include "platform/handler.h"
#include "support/backoffice_fixture.h"
#include "support/home_controls.h"
#include "support/platform_dialogs.h"
#include "support/wait.h"

#include <QDialog>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeRequest;
using brenlow::ResultTable;
using testing_support::FindMenuNode;
using testing_support::TapMenuCaption;
namespace T = MenuTexts;

// "A(B,C(D)),E": captions in tree order, children in brackets.
QString Shape(const QList<MenuNode *> &nodes)
{
    // No nodes give the empty string, which the case without rows compares against. Captions are
    // not escaped, so one holding a comma or a bracket would make the shape ambiguous.
    QStringList parts;
    for (const MenuNode *node : nodes) {
        parts.append(node->Children.isEmpty()
                         ? node->Caption
                         : node->Caption + u'(' + Shape(node->Children) + u')');
    }
    return parts.join(u',');
}

// Counts the levels of the deepest branch, with the given nodes as the first: no nodes give 0, and
// A(B(C)),D gives the larger of 3 and 1. The recursion ends at a node without children, where the
// inner call returns 0.
int Depth(const QList<MenuNode *> &nodes)
{
    int deepest = 0;
    for (const MenuNode *node : nodes) {
        deepest = std::max(deepest, 1 + Depth(node->Children));
    }
    return deepest;
}

// Adds to `targets` without clearing it, so that the recursion can gather a whole tree in one set.
// Entries with an empty target add nothing, and a target used by two entries counts once.
void CollectTargets(const QList<MenuNode *> &nodes, QSet<QString> &targets)
{
    for (const MenuNode *node : nodes) {
        if (!node->Target.isEmpty()) {
            targets.insert(node->Target);
        }
        CollectTargets(node->Children, targets);
    }
}

// A menu table in the columns the menu operation gives: id, parent, caption (target = caption).
ResultTable MenuTable(const QList<QStringList> &rows)
{
    QList<QStringList> full;
    for (const QStringList &row : rows) {
        // A case may leave out the target: value(3) gives an empty string for a row of three
        // cells. The first three are indexed directly and must be there.
        full.append({ row[0], row[1], row[2], row.value(3) });
    }
    return ResultTable::FromText(
        { T::MenuIdColumn, T::MenuParentColumn, T::MenuCaptionColumn, T::MenuTargetColumn }, full);
}

// A chain of `levels` entries, each the only child of the one before: "L1" ... "Ln".
QList<QStringList> Chain(int levels)
{
    QList<QStringList> rows;
    for (int level = 1; level <= levels; ++level) {
        // Level 1 has the parent "0", the key the roots hang from. Chain(3) gives the rows (1, 0,
        // L1), (2, 1, L2) and (3, 2, L3).
        rows.append({ QString::number(level), QString::number(level - 1),
                      u"L"_s + QString::number(level) });
    }
    return rows;
}

// The operations of the home page that a menu entry can run.
const QSet<QString> HomeOperations {
    u"OpenWorkspaceWindow"_s,          u"OpenWorkspaceWindowAsync"_s,
    u"ShowDateRangeReportAsync"_s,     u"ShowDynamicListAsync"_s,
    u"ShowRemoteFilesCalendarAsync"_s, u"ShowDocumentIssueView"_s,
    u"ShowArchiveStoreView"_s,         u"ShowRecordActionsView"_s,
    u"ShowScheduleGridView"_s,         u"ShowRefreshingBoardView"_s,
    u"ShowRefreshingBoardView2"_s,     u"ShowFilteredListView"_s,
    u"OpenCalculationFormWindow"_s,    u"OpenBoardRecordForm"_s,
    u"OpenLiveDataBoardA"_s,           u"OpenLiveDataBoardB"_s,
    u"OpenLiveDataBoardC"_s,           u"StartDesktopProgram"_s,
    u"OpenCheckoutFormAsync"_s,        u"ExitAsync"_s,
};

// Builder: a table of cases

struct BuildCase
{
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores, and
    // needs each name to be unique.
    std::string name;
    // Cells in the order id, parent, caption and, where wanted, target.
    QList<QStringList> rows;
    // The expected tree in the notation of Shape().
    QString shape;
};

// Holds no state: each case makes its own owner and builder in the test body.
class MenuTreeBuilderTest : public ::testing::TestWithParam<BuildCase>
{
};

// Truncated() has to stay false as well, so a loop of parents that ended only because the node
// limit was reached would not pass.
TEST_P(MenuTreeBuilderTest, BuildsTheTreeTheTableDescribes)
{
    // Parent of the root nodes. Its end at the close of the test frees the whole tree through
    // QObject ownership.
    QObject owner;
    MenuTreeBuilder builder(MenuTable(GetParam().rows));
    EXPECT_EQ(Shape(builder.BuildMenuTree(&owner)), GetParam().shape);
    EXPECT_FALSE(builder.Truncated());
}

// In table_order the rows with parent 0 are C and A, in that order; under C (key 3) come E and B
// though their keys are 5 and 2, and under A comes D. In shared_key_children_under_each both A and
// B have the key 1, so C is built twice. In own_parent the last row would hang under B, but has
// B's own key 2. In unreachable_cycle X and Y name each other and neither hangs from 0, so only Z
// is built.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTreeBuilderTest,
    ::testing::Values(
        BuildCase { "empty", {}, u""_s },
        // Keys out of order and children before their parents: table order at every level.
        BuildCase { "table_order",
                    { { u"5"_s, u"3"_s, u"E"_s },
                      { u"3"_s, u"0"_s, u"C"_s },
                      { u"4"_s, u"1"_s, u"D"_s },
                      { u"1"_s, u"0"_s, u"A"_s },
                      { u"2"_s, u"3"_s, u"B"_s } },
                    u"C(E,B),A(D)"_s },
        BuildCase { "orphan_not_shown",
                    { { u"1"_s, u"0"_s, u"A"_s },
                      { u"2"_s, u"9"_s, u"Orphan"_s },
                      { u"3"_s, u"2"_s, u"UnderOrphan"_s } },
                    u"A"_s },
        BuildCase {
            "shared_key_children_under_each",
            { { u"1"_s, u"0"_s, u"A"_s }, { u"1"_s, u"0"_s, u"B"_s }, { u"2"_s, u"1"_s, u"C"_s } },
            u"A(C),B(C)"_s },
        BuildCase { "six_levels_all_built", Chain(6), u"L1(L2(L3(L4(L5(L6)))))"_s },
        // The mends: a loop of parents ends; no node is built under one of its own key.
        BuildCase { "cycle_back_to_an_ancestor",
                    { { u"1"_s, u"0"_s, u"A"_s },
                      { u"2"_s, u"1"_s, u"B"_s },
                      { u"3"_s, u"2"_s, u"C"_s },
                      { u"1"_s, u"3"_s, u"A again"_s } },
                    u"A(B(C))"_s },
        BuildCase { "own_parent",
                    { { u"1"_s, u"0"_s, u"A"_s },
                      { u"2"_s, u"1"_s, u"B"_s },
                      { u"2"_s, u"2"_s, u"Loop"_s } },
                    u"A(B)"_s },
        BuildCase {
            "unreachable_cycle",
            { { u"1"_s, u"2"_s, u"X"_s }, { u"2"_s, u"1"_s, u"Y"_s }, { u"3"_s, u"0"_s, u"Z"_s } },
            u"Z"_s },
        BuildCase { "row_keyed_as_root",
                    { { u"0"_s, u"0"_s, u"Root"_s }, { u"1"_s, u"0"_s, u"A"_s } },
                    u"A"_s }),
    [](const ::testing::TestParamInfo<BuildCase> &info) { return info.param.name; });

TEST(MenuTreeBuilder, NodesCarryCaptionAndTarget)
{
    QObject owner;
    MenuTreeBuilder builder(
        MenuTable({ { u"1"_s, u"0"_s, u"Reports"_s, u""_s },
                    { u"2"_s, u"1"_s, u"Grid"_s, u"ShowScheduleGridView"_s } }));
    const QList<MenuNode *> roots = builder.BuildMenuTree(&owner);
    // An assertion and not an expectation, because the lines after it index into the list.
    ASSERT_EQ(roots.size(), 1);
    // The roots belong to the object given to BuildMenuTree, and each child to the node above it,
    // so deleting the owner is enough to free every level.
    EXPECT_EQ(roots[0]->parent(), &owner);
    EXPECT_TRUE(roots[0]->Target.isEmpty());
    ASSERT_EQ(roots[0]->Children.size(), 1);
    EXPECT_EQ(roots[0]->Children[0]->Target, u"ShowScheduleGridView"_s);
    EXPECT_EQ(roots[0]->Children[0]->parent(), roots[0]);
    EXPECT_FALSE(roots[0]->IsExpanded());
}

TEST(MenuTreeBuilder, TableWithoutMenuColumn_ThrowsNamingIt)
{
    // The row matters: a table without rows is let through whatever columns it has, so an empty
    // one would not raise the error.
    const ResultTable table = ResultTable::FromText(
        { T::MenuIdColumn, T::MenuParentColumn, T::MenuCaptionColumn }, { { "1", "0", "A" } });
    try {
        // The constructor itself has to throw, before a tree is asked for; if it returns, the next
        // line fails the test.
        MenuTreeBuilder builder(table);
        FAIL() << "no error";
    } catch (const MenuTableError &error) {
        EXPECT_NE(std::string(error.what()).find(T::MenuTargetColumn.toStdString()),
                  std::string::npos);
    }
    // A table with no rows needs no columns: an operation that answers nothing.
    EXPECT_NO_THROW(MenuTreeBuilder(ResultTable {}).BuildMenuTree());
}

TEST(MenuTreeBuilder, KeysThatMultiplyTheTree_StopAtTheLimit)
{
    // Two rows per key, each key the parent of the next: the tree doubles at every level.
    QList<QStringList> rows;
    // These 48 rows describe 2 + 4 + ... + 2^24 = 33,554,430 nodes. No key is its own ancestor, so
    // the check that ends loops does not help here and the node limit has to.
    for (int key = 1; key <= 24; ++key) {
        for (int copy = 0; copy < 2; ++copy) {
            rows.append({ QString::number(key), QString::number(key - 1), u"N"_s });
        }
    }
    QObject owner;
    MenuTreeBuilder builder(MenuTable(rows));
    builder.BuildMenuTree(&owner);
    EXPECT_TRUE(builder.Truncated());
    // Building goes up to the limit exactly: no node is made beyond it, and none of the allowed
    // number is left unused.
    EXPECT_EQ(builder.NodeCount(), MenuTreeBuilder::MaxNodes);
}

TEST(MenuNode, SettingIsExpanded_AlwaysRaisesPropertyChanged)
{
    MenuNode node;
    QSignalSpy changed(&node, &MenuNode::PropertyChanged);
    node.SetIsExpanded(false); // the value it has
    node.SetIsExpanded(true);
    // Both calls count, though the first changes nothing. An early return in SetIsExpanded for an
    // unchanged value would leave one signal.
    ASSERT_EQ(changed.size(), 2);
    // The first index picks the emission, the second the argument: the node that changed, then the
    // name of its property.
    EXPECT_EQ(changed[0][0].value<MenuNode *>(), &node);
    EXPECT_EQ(changed[0][1].toString(), u"IsExpanded"_s);
    EXPECT_TRUE(node.IsExpanded());

    // Views that bind by name find the caption under the menu table's column name.
    node.Caption = u"Reports"_s;
    // property() gives an invalid value, and so an empty string, for a name the object does not
    // have. The temporary byte array lives until the end of the statement, long enough for the
    // lookup.
    EXPECT_EQ(node.property(T::MenuCaptionColumn.toUtf8().constData()).toString(), u"Reports"_s);
}

// The view

class MenuViewTest : public testing_support::BackOfficeEngineTest
{
protected:
    // Starts the back office through the base, then shows a view of a fixed size. On the early
    // return `view` stays null; gtest then leaves out the test body but still calls TearDown.
    void SetUp() override
    {
        BackOfficeEngineTest::SetUp();
        // A skip or a fatal failure in the base returns from the base's SetUp only, so it has to
        // be asked about here before going on.
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        view = std::make_unique<MenuTreeView>();
        view->resize(320, 700);
        view->show();
        // Taps, item rectangles and grabbed images need a window that is laid out and on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The view goes before the back office it was filled from. Alerts a test left open are deleted
    // too, or the next test would find them among its visible dialogs.
    void TearDown() override
    {
        view.reset();
        for (QDialog *dialog : testing_support::VisibleDialogs()) {
            delete dialog;
        }
        BackOfficeEngineTest::TearDown();
    }

    // Fills the view with what the engine under test answers for U0001, so the captions used by
    // the tests come from the demo data. A second call replaces the tree, and node pointers taken
    // before it are then no longer valid.
    void LoadDemoMenu()
    {
        BackOfficeRequest request;
        request.OperationName = T::MenuOperation;
        request.Parameters.Add(T::MenuUserParam, u"U0001"_s);
        view->BuildMenuTree(request.Execute());
    }

    // A missing caption is recorded as a failure, but null is still returned, since an expectation
    // does not end the test. The pointer holds until the view gets another tree.
    MenuNode *Node(const QString &caption) const
    {
        MenuNode *node = FindMenuNode(view->ItemsSource(), caption);
        EXPECT_NE(node, nullptr) << caption.toStdString();
        return node;
    }

    // Taps the caption as a person would; false when it is not on screen.
    bool Click(MenuNode *node) { return TapMenuCaption(view.get(), node); }

    // A valid index alone does not mean that the node is on view: an item under a collapsed
    // ancestor has an index but an empty rectangle. A node below the fifth level has no index at
    // all.
    bool IsShown(MenuNode *node) const
    {
        const QModelIndex index = view->IndexOf(node);
        return index.isValid() && view->visualRect(index).isValid();
    }

    std::unique_ptr<MenuTreeView> view;
};

// A caption is the back office's text: its tooltip, which shows the whole of a long one, shows
// markup in it as it is.
TEST_P(MenuViewTest, CaptionWithMarkup_TooltipShowsItAsText)
{
    view->BuildMenuTree(MenuTable({ { u"1"_s, u"0"_s, u"<b>Bold</b> & <i>more</i>"_s } }));
    const QModelIndex index = view->IndexOf(view->ItemsSource().first());
    QTextDocument tip;
    // The document reads the tooltip as rich text. The caption comes back whole only if the model
    // has escaped its markup; unescaped, the tags would be taken as formatting and leave "Bold &
    // more".
    tip.setHtml(index.data(Qt::ToolTipRole).toString());
    EXPECT_EQ(tip.toPlainText(), u"<b>Bold</b> & <i>more</i>");
    // The display text is the raw caption. Escaping it as well would put the escape codes on
    // screen.
    EXPECT_EQ(index.data(Qt::DisplayRole).toString(), u"<b>Bold</b> & <i>more</i>");
}

TEST_P(MenuViewTest, ClickOnCaption_ExpandsAndCollapsesKeepingInnerExpansion)
{
    LoadDemoMenu();
    MenuNode *documents = Node(u"Documents"_s);
    MenuNode *archive = Node(u"Archive"_s);
    MenuNode *archiveStore = Node(u"Archive store"_s);
    // The node is in the tree from the start; it is merely out of sight while Documents is
    // collapsed.
    ASSERT_FALSE(IsShown(archive));

    ASSERT_TRUE(Click(documents));
    EXPECT_TRUE(documents->IsExpanded());
    // The node and the view each hold an expansion state, and the two have to agree after a tap.
    EXPECT_TRUE(view->isExpanded(view->IndexOf(documents)));
    ASSERT_TRUE(IsShown(archive));
    ASSERT_TRUE(Click(archive));
    EXPECT_TRUE(IsShown(archiveStore));

    ASSERT_TRUE(Click(documents));
    EXPECT_FALSE(documents->IsExpanded());
    EXPECT_FALSE(IsShown(archive));
    // Collapsing the outer node leaves the state of the inner one alone. That is what brings
    // Archive store back with the next tap, without a tap on Archive.
    EXPECT_TRUE(archive->IsExpanded());

    ASSERT_TRUE(Click(documents));
    EXPECT_TRUE(IsShown(archiveStore)) << "the inner node stayed expanded";

    // Setting IsExpanded by code shows and hides at once, without rebuilding the view.
    documents->SetIsExpanded(false);
    // No events are processed before this check, so the view has to follow the change within the
    // call.
    EXPECT_FALSE(IsShown(archive));
}

TEST_P(MenuViewTest, Rebuild_ReplacesAndFreesThePreviousTree)
{
    LoadDemoMenu();
    // A QPointer becomes null when its object is destroyed, so it can tell that the second load
    // freed the old nodes; a plain pointer would be left dangling.
    QPointer<MenuNode> previous = Node(u"Records"_s);
    LoadDemoMenu();
    EXPECT_TRUE(previous.isNull());
    // Expands Records in the new tree. The last check relies on it: nodes start collapsed, so an
    // expanded one proves that the failed build put no fresh tree in place.
    ASSERT_TRUE(Click(Node(u"Records"_s)));

    // A table the menu cannot read leaves the shown tree as it was.
    const ResultTable broken = ResultTable::FromText({ T::MenuIdColumn }, { { u"1"_s } });
    EXPECT_THROW(view->BuildMenuTree(broken), MenuTableError);
    EXPECT_TRUE(Node(u"Records"_s)->IsExpanded());
}

TEST_P(MenuViewTest, FifthLevel_DrawnButNotItsChildren)
{
    view->BuildMenuTree(MenuTable(Chain(6)));
    // The fifth node is expanded too, so the sixth cannot be missing merely because its parent is
    // closed.
    for (int level = 1; level <= 5; ++level) {
        Node(u"L"_s + QString::number(level))->SetIsExpanded(true);
    }
    MenuNode *fifth = Node(u"L5"_s);
    MenuNode *sixth = Node(u"L6"_s);
    ASSERT_NE(sixth, nullptr) << "the sixth level is in the tree";
    EXPECT_TRUE(IsShown(fifth));
    EXPECT_FALSE(view->IndexOf(sixth).isValid());
    // The node has a child but its index has none: the model cuts the tree off here, not the
    // builder.
    EXPECT_FALSE(view->MenuModel()->hasChildren(view->IndexOf(fifth)));

    // Its tap still toggles the node, which changes nothing visible.
    ASSERT_TRUE(Click(fifth));
    // The loop above left L5 expanded, so a single toggle makes it false.
    EXPECT_FALSE(fifth->IsExpanded());
}

// The look expected of one level, checked against the template, the model's roles and the drawn
// pixels.
struct LevelLook
{
    int level;
    // Used for red, green and blue alike. It follows 44 + 12 * level: 56 for level 1 and 104 for
    // level 5.
    int itemGrey;
    // The colour before the pointer has been over the caption; hovering changes it.
    QColor caption;
    bool bold;
};

TEST_P(MenuViewTest, LevelTemplates_GiveEachLevelItsColoursAndFont)
{
    const QColor white(255, 255, 255);
    const QColor ghostWhite(248, 248, 255);
    const LevelLook looks[] = {
        // 12 lighter per level, so that the fifth level's caption still reads at 4.5:1.
        { 1, 56, white, true },       { 2, 68, ghostWhite, false },  { 3, 80, ghostWhite, false },
        { 4, 92, ghostWhite, false }, { 5, 104, ghostWhite, false },
    };
    view->BuildMenuTree(MenuTable(Chain(5)));
    // Expanding four levels is enough to show the fifth, which has no children in this chain.
    for (int level = 1; level <= 4; ++level) {
        Node(u"L"_s + QString::number(level))->SetIsExpanded(true);
    }
    // Lets the layout and the painting that the expansions caused run before the picture is taken.
    QCoreApplication::processEvents();
    // The picture covers the viewport, whose coordinates CaptionRect also uses, so a point can be
    // looked up as it is while one logical pixel is one image pixel.
    const QImage image = view->viewport()->grab().toImage();
    for (const LevelLook &look : looks) {
        SCOPED_TRACE(look.level);
        const QModelIndex index = view->IndexOf(Node(u"L"_s + QString::number(look.level)));
        const MenuLevelTemplate &tpl = MenuLevelTemplate::ForLevel(look.level);
        EXPECT_EQ(tpl.ItemBackground, QColor(look.itemGrey, look.itemGrey, look.itemGrey));
        // Only levels that can show children need a colour behind them, and the fifth shows none.
        EXPECT_EQ(tpl.NestedBackground.isValid(), look.level < 5);
        EXPECT_EQ(index.data(Qt::ForegroundRole).value<QColor>(), look.caption);
        EXPECT_EQ(tpl.CaptionFont(view->font()).bold(), look.bold);

        // Drawn: the item's own padding in its colour, and at its left, inside the indentation,
        // the colour of the level above (the nested stack it sits in).
        const QRect caption = view->CaptionRect(index);
        // Two pixels above the caption's top lies outside the caption but still within the item,
        // so neither text nor caption background can be hit.
        const QPoint padding(caption.left() + 2, caption.top() - 2);
        EXPECT_EQ(image.pixelColor(padding), tpl.ItemBackground);
        // The first level has no level above it and so no indentation to look at.
        if (look.level > 1) {
            // The item begins ItemPadding to the left of its caption. Three pixels further out is
            // in the indentation, which has to be at least that wide.
            const QPoint indent(caption.left() - MenuLevelTemplate::ItemPadding - 3,
                                caption.center().y());
            EXPECT_EQ(image.pixelColor(indent),
                      MenuLevelTemplate::ForLevel(look.level - 1).ItemBackground);
            // One step of nesting moves the caption by the indent plus the item's padding, the
            // same at every level.
            EXPECT_EQ(caption.left()
                          - view->CaptionRect(
                                    view->IndexOf(Node(u"L"_s + QString::number(look.level - 1))))
                                .left(),
                      MenuLevelTemplate::NestedIndent + MenuLevelTemplate::ItemPadding);
        }
    }
}

TEST_P(MenuViewTest, Hover_ColoursTheCaptionThenLeavesItWhite)
{
    view->BuildMenuTree(
        MenuTable({ { u"1"_s, u"0"_s, u"Top"_s }, { u"2"_s, u"1"_s, u"Inner"_s } }));
    MenuNode *inner = Node(u"Inner"_s);
    Node(u"Top"_s)->SetIsExpanded(true);
    const QModelIndex index = view->IndexOf(inner);
    const QRect caption = view->CaptionRect(index);
    const QColor itemBackground = MenuLevelTemplate::ForLevel(2).ItemBackground;
    // Makes sure that the colour awaited below is a change and not the state the caption began
    // with.
    ASSERT_EQ(index.data(Qt::ForegroundRole).value<QColor>(), QColor(248, 248, 255));

    QTest::mouseMove(view->viewport(), caption.center());
    // Polled, because the move takes effect through the event loop and not within the call.
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] { return index.data(Qt::ForegroundRole).value<QColor>() == QColor(138, 62, 0); }));
    EXPECT_EQ(index.data(MenuTreeModel::CaptionBackgroundRole).value<QColor>(),
              QColor(211, 211, 211));

    // Off the caption, into the item's own padding below it.
    QTest::mouseMove(view->viewport(), QPoint(caption.center().x(), caption.bottom() + 3));
    // Plain white, not the ghost white (248, 248, 255) the caption started with: leaving it sets a
    // colour of its own and does not bring back the level's.
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] { return index.data(Qt::ForegroundRole).value<QColor>() == QColor(255, 255, 255); }));
    EXPECT_EQ(index.data(MenuTreeModel::CaptionBackgroundRole).value<QColor>(), itemBackground);
}

TEST_P(MenuViewTest, TapOnFormCaption_RequestsTheFormAndRunsNoOperation)
{
    LoadDemoMenu();
    QSignalSpy forms(view.get(), &MenuTreeView::RecordFormRequested);
    QSignalSpy operations(view.get(), &MenuTreeView::OperationRequested);
    // New order sits under Records and cannot be tapped until that folder is open.
    ASSERT_TRUE(Click(Node(u"Records"_s)));
    ASSERT_TRUE(Click(Node(u"New order"_s)));
    ASSERT_EQ(forms.size(), 1);
    // The signal carries the form's code first and its title second.
    EXPECT_EQ(forms[0][0].toString(), u"A"_s);
    EXPECT_EQ(forms[0][1].toString(), u"Order"_s);
    EXPECT_TRUE(operations.isEmpty()) << "a folder and a form caption run no operation";
}

TEST_P(MenuViewTest, TapOnOperationCaption_NamesTheOperation)
{
    LoadDemoMenu();
    QSignalSpy forms(view.get(), &MenuTreeView::RecordFormRequested);
    QSignalSpy operations(view.get(), &MenuTreeView::OperationRequested);
    ASSERT_TRUE(Click(Node(u"Reports"_s)));
    ASSERT_TRUE(Click(Node(u"Schedule grid"_s)));
    ASSERT_EQ(operations.size(), 1);
    // The expected name goes through the same mapping as the menu's, so the test does not depend
    // on how a target is turned into an operation name.
    EXPECT_EQ(operations[0][0].toString(), T::OperationName(u"ShowScheduleGridView"_s));
    EXPECT_TRUE(forms.isEmpty());

    // A caption with children also runs its operation on every tap, besides toggling.
    MenuNode *exit = Node(u"Exit"_s);
    // Gives Exit a child by hand, so that one tap has both something to toggle and an operation to
    // run.
    exit->AddChild(new MenuNode)->Caption = u"Really"_s;
    // Handing the view its own list again makes it take in the new child. The nodes themselves
    // stay, so `exit` can still be used.
    view->SetItemsSource(view->ItemsSource()); // the tree changed under the view
    ASSERT_TRUE(Click(exit));
    EXPECT_TRUE(exit->IsExpanded());
    // One from the tap on Schedule grid and one from this tap; the count would stay at one if
    // having children suppressed the operation.
    ASSERT_EQ(operations.size(), 2);
    EXPECT_EQ(operations[1][0].toString(), T::OperationName(u"ExitAsync"_s));
}

// The two requests decide: a caption the back office knows as a form opens that form (not the
// entry's operation) when the form has settings, and nothing at all when it has none.
TEST_P(MenuViewTest, FormCaptionWithOperation_OpensTheFormWhenItHasSettings)
{
    struct Case
    {
        const char *name;
        QString formCode;
        // How often the form is to be requested. The operation must stay unrequested in both
        // cases, also when no form opens.
        int forms;
    };
    for (const Case &each :
         { Case { "with settings", u"B"_s, 1 }, Case { "without", u"Z"_s, 0 } }) {
        SCOPED_TRACE(each.name);
        // The caption's row is removed first, so the second round replaces the row of the first
        // and does not add another. The neighbouring literals join into one before the form code
        // is appended.
        BackOffice().RunSql(u"DELETE FROM bo_menu_form WHERE caption = 'Schedule grid'; "
                            "INSERT INTO bo_menu_form (caption, form_code, title) "
                            "VALUES ('Schedule grid', '"_s
                            + each.formCode + u"', 'Grid form')"_s);
        // A new tree starts collapsed. Without it the second round's tap on Reports would close
        // the folder that the first round opened, and Schedule grid would be out of reach.
        LoadDemoMenu();
        // New spies for each round, so that the counts start from zero.
        QSignalSpy forms(view.get(), &MenuTreeView::RecordFormRequested);
        QSignalSpy operations(view.get(), &MenuTreeView::OperationRequested);
        ASSERT_TRUE(Click(Node(u"Reports"_s)));
        ASSERT_TRUE(Click(Node(u"Schedule grid"_s)));
        ASSERT_EQ(forms.size(), each.forms);
        if (each.forms == 1) {
            EXPECT_EQ(forms[0][0].toString(), each.formCode);
            EXPECT_EQ(forms[0][1].toString(), u"Grid form"_s);
        }
        EXPECT_TRUE(operations.isEmpty());
    }
}

TEST_P(MenuViewTest, FailingRequest_EndsTheTapWithTheFailureAlert)
{
    LoadDemoMenu();
    // From here on the form request fails when it runs, because its table does not exist. The menu
    // itself is loaded before, so the tree is complete.
    BackOffice().AddOperation(T::MenuFormOperation, u"SELECT form_code FROM no_such_table"_s);
    // The reporter is one shared instance, so the spy has to be in place before the tap to catch
    // the report.
    QSignalSpy failures(platform::FailureReporter::Instance(),
                        &platform::FailureReporter::Reported);
    QSignalSpy operations(view.get(), &MenuTreeView::OperationRequested);
    MenuNode *reports = Node(u"Reports"_s);
    ASSERT_TRUE(Click(reports));
    EXPECT_TRUE(reports->IsExpanded()) << "the expansion comes before the request";
    ASSERT_EQ(failures.size(), 1);
    // The report has to name the operation that failed.
    EXPECT_NE(failures[0][0].toString().indexOf(T::MenuFormOperation), -1);
    EXPECT_NE(testing_support::WaitForAlert(), nullptr);
    // A failed form request leaves open whether the caption is a form, and the tap ends there
    // without falling back to the entry's operation.
    EXPECT_TRUE(operations.isEmpty());
}

TEST_P(MenuViewTest, FailingOperation_IsContainedByTheMenu)
{
    LoadDemoMenu();
    int runs = 0;
    // The slot runs inside the emit, so the exception comes out in the middle of the view's
    // handling of the tap. The view has to catch it there, since Qt does not support exceptions
    // passing through its event delivery.
    QObject::connect(view.get(), &MenuTreeView::OperationRequested, view.get(),
                     [&runs](const QString &) {
                         ++runs;
                         throw std::runtime_error("the screen failed");
                     });
    QSignalSpy failures(platform::FailureReporter::Instance(),
                        &platform::FailureReporter::Reported);
    ASSERT_TRUE(Click(Node(u"Exit"_s)));
    EXPECT_EQ(runs, 1);
    // Unlike a failing request, an exception from a receiver of the signal is not passed on to the
    // reporter.
    EXPECT_TRUE(failures.isEmpty());
    // The menu goes on working.
    ASSERT_TRUE(Click(Node(u"Exit"_s)));
    EXPECT_EQ(runs, 2);
}

TEST_P(MenuViewTest, EnterOnCurrentCaption_TapsIt)
{
    LoadDemoMenu();
    MenuNode *records = Node(u"Records"_s);
    view->setFocus();
    // The key acts on the current item, wherever the pointer is. Making an item current must not
    // tap it by itself: Return would then close the node again and the check would fail.
    view->setCurrentIndex(view->IndexOf(records));
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_TRUE(records->IsExpanded());
}

// Value-parameterised tests run only once instantiated; this gives MenuViewTest its engines.
BACKOFFICE_ENGINE_TEST_SUITE(MenuViewTest);

// The menu's operations as the client calls them

class MenuOperationsTest : public testing_support::BackOfficeEngineTest
{
protected:
    // Sends the same request as the view tests, but hands back the bare table. A user code the
    // back office does not know gives a table without rows, not an error.
    static ResultTable UserMenu(const QString &userCode)
    {
        BackOfficeRequest request;
        request.OperationName = T::MenuOperation;
        request.Parameters.Add(T::MenuUserParam, userCode);
        return request.Execute();
    }
};

TEST_P(MenuOperationsTest, DemoUser_MenuReachesEveryHomeOperationFiveLevelsDeep)
{
    const ResultTable menu = UserMenu(u"U0001"_s);
    for (const QString &column :
         { T::MenuIdColumn, T::MenuParentColumn, T::MenuCaptionColumn, T::MenuTargetColumn }) {
        EXPECT_TRUE(menu.HasColumn(column)) << column.toStdString();
    }
    QObject owner;
    MenuTreeBuilder builder(menu);
    const QList<MenuNode *> roots = builder.BuildMenuTree(&owner);
    // A row with an unknown parent would lower the count, and a row built under two parents of the
    // same key would raise it.
    EXPECT_EQ(builder.NodeCount(), menu.RowCount()) << "every row is reachable once";
    // Five is also the number of levels the view draws; entries any deeper could not be tapped.
    EXPECT_EQ(Depth(roots), 5);
    QSet<QString> targets;
    // The comparison below is of whole sets: it fails for a home operation the menu does not reach
    // and equally for a target that is not listed.
    CollectTargets(roots, targets);
    // Beside the home page's operations, the menu opens two screens by their registered names.
    EXPECT_EQ(
        targets,
        QSet<QString>(HomeOperations).unite({ u"LookupTableSample"_s, u"SelectionFormSample"_s }));
    EXPECT_EQ(roots.first()->Caption, u"Records"_s);
    EXPECT_EQ(roots.last()->Caption, u"Exit"_s);
}

TEST_P(MenuOperationsTest, MenuFollowsTheUsersLevel)
{
    const ResultTable clerk = UserMenu(u"U0002"_s);
    QObject owner;
    // The builder is a temporary and gone after this line; the nodes live on because they belong
    // to `owner`.
    const QList<MenuNode *> roots = MenuTreeBuilder(clerk).BuildMenuTree(&owner);
    EXPECT_GT(clerk.RowCount(), 0);
    // The clerk's menu has to be smaller as well as different, so the comparison is with the full
    // menu of U0001.
    EXPECT_LT(clerk.RowCount(), UserMenu(u"U0001"_s).RowCount());
    EXPECT_EQ(FindMenuNode(roots, u"Boards"_s), nullptr);
    EXPECT_NE(FindMenuNode(roots, u"Exit"_s), nullptr);
    EXPECT_EQ(UserMenu(u"NOBODY"_s).RowCount(), 0);
}

TEST_P(MenuOperationsTest, FormCaptions_GiveFormsThatHaveSettings)
{
    BackOfficeRequest request;
    for (const QString &caption : { u"New order"_s, u"New payment"_s, u"Deliveries of 2025"_s }) {
        SCOPED_TRACE(caption.toStdString());
        request.OperationName = T::MenuFormOperation;
        // The request object is reused, so its parameters are emptied first; otherwise those of
        // the step before would be sent along.
        request.Parameters = {};
        request.Parameters.Add(T::MenuCaptionParam, caption);
        const ResultTable form = request.Execute();
        ASSERT_EQ(form.RowCount(), 1);
        EXPECT_FALSE(form.Text(0, T::FormTitleColumn).isEmpty());

        request.OperationName = T::FormSettingsOperation;
        request.Parameters = {};
        // The code from the first answer is the key of the second request, so a form listed for a
        // caption but without settings would show up here as no row.
        request.Parameters.Add(T::FormCodeParam, form.Text(0, T::FormCodeColumn));
        const ResultTable settings = request.Execute();
        ASSERT_EQ(settings.RowCount(), 1);
        EXPECT_EQ(settings.Text(0, T::FormTitleColumn), form.Text(0, T::FormTitleColumn));
    }
    request.OperationName = T::MenuFormOperation;
    request.Parameters = {};
    request.Parameters.Add(T::MenuCaptionParam, u"Schedule grid"_s);
    EXPECT_EQ(request.Execute().RowCount(), 0) << "an operation caption is no form";
}

BACKOFFICE_ENGINE_TEST_SUITE(MenuOperationsTest);

} // namespace
