#include "menu_tree_builder.h"

#include "menu_node.h"
#include "menu_texts.h"

#include "brenlow/result_table.h"

#include <QLoggingCategory>
#include <QSet>

namespace {

Q_LOGGING_CATEGORY(menuLog, "backdesk.menu")

int RequireColumn(const brenlow::ResultTable &table, const QString &column)
{
    const int index = table.ColumnIndex(column);
    if (index < 0) {
        throw MenuTableError(QStringLiteral("The menu from the back office has no column \"%1\".")
                                 .arg(column)
                                 .toStdString());
    }
    return index;
}

} // namespace

MenuTreeBuilder::MenuTreeBuilder(const brenlow::ResultTable &menuTable)
{
    if (menuTable.IsEmpty()) {
        return;
    }
    const int idColumn = RequireColumn(menuTable, MenuTexts::MenuIdColumn);
    const int parentColumn = RequireColumn(menuTable, MenuTexts::MenuParentColumn);
    const int captionColumn = RequireColumn(menuTable, MenuTexts::MenuCaptionColumn);
    const int targetColumn = RequireColumn(menuTable, MenuTexts::MenuTargetColumn);
    rows.reserve(std::size_t(menuTable.RowCount()));
    for (int row = 0; row < menuTable.RowCount(); ++row) {
        rows.push_back({ menuTable.Text(row, idColumn), menuTable.Text(row, captionColumn),
                         menuTable.Text(row, targetColumn) });
        rowsByParent[menuTable.Text(row, parentColumn)].append(row);
    }
}

MenuNode *MenuTreeBuilder::CreateNode(int row, QObject *owner)
{
    auto *node = new MenuNode(owner);
    node->Caption = rows[std::size_t(row)].Caption;
    node->Target = rows[std::size_t(row)].Target;
    ++nodeCount;
    return node;
}

QList<MenuNode *> MenuTreeBuilder::BuildMenuTree(QObject *owner)
{
    nodeCount = 0;
    truncated = false;
    QList<MenuNode *> topLevel;
    for (const int row : rowsByParent.value(MenuTexts::ZeroText)) {
        if (rows[std::size_t(row)].Id == MenuTexts::ZeroText) {
            continue; // keyed as the root: it would hold the top level, itself included
        }
        if (nodeCount >= MaxNodes) {
            truncated = true;
            break;
        }
        MenuNode *node = CreateNode(row, owner);
        topLevel.append(node);
        AddMenuChildren(node, rows[std::size_t(row)].Id);
    }
    if (truncated) {
        qCWarning(menuLog) << "The menu was cut at" << MaxNodes << "entries: its keys repeat.";
    }
    return topLevel;
}

void MenuTreeBuilder::AddMenuChildren(MenuNode *node, const QString &key)
{
    // Depth first with a stack of our own: a long chain of parents must not exhaust the call
    // stack. `path` holds the keys from the root down to the node being filled.
    struct Frame
    {
        MenuNode *Node;
        QString Key;
        QList<int> Children;
        qsizetype Next = 0;
    };
    QSet<QString> path { MenuTexts::ZeroText, key };
    std::vector<Frame> stack;
    stack.push_back({ node, key, rowsByParent.value(key) });
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.Next >= frame.Children.size()) {
            path.remove(frame.Key);
            stack.pop_back();
            continue;
        }
        const int row = frame.Children[frame.Next++];
        const QString &childKey = rows[std::size_t(row)].Id;
        if (path.contains(childKey)) {
            continue; // the parents loop: this row would sit under itself
        }
        if (nodeCount >= MaxNodes) {
            truncated = true;
            return;
        }
        MenuNode *child = frame.Node->AddChild(CreateNode(row, nullptr));
        path.insert(childKey);
        // `frame` may move when the stack grows; it is not used after this push.
        stack.push_back({ child, childKey, rowsByParent.value(childKey) });
    }
}
