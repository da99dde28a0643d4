#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <stdexcept>
#include <vector>

class MenuNode;
class QObject;

namespace brenlow {
class ResultTable;
}

/// The menu table lacks a column the menu needs.
class MenuTableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Turns the menu operation's flat table (MenuTexts::MenuOperation: key, parent key, caption and
/// operation stem per row, every cell read as text) into the tree of MenuNode that the side menu
/// shows.
///
/// The tree follows the table: top-level rows are those whose parent key is
/// MenuTexts::ZeroText, each level keeps table order (no sorting, no depth limit), a row whose
/// parent key is on no reachable row is never shown, and when several rows share a key the
/// children of that key appear under each of them. A table whose parent keys loop back is
/// mended: a row is not built under a node of its own key (nor a row keyed as the root itself),
/// so building always ends. Building stops adding nodes at MaxNodes, which only a table whose
/// shared keys multiply the tree can reach.
class MenuTreeBuilder
{
public:
    /// The most nodes one tree holds.
    static constexpr int MaxNodes = 50000;

    /// Reads the table. Throws MenuTableError naming the column when the table has rows but
    /// lacks one of the four menu columns.
    explicit MenuTreeBuilder(const brenlow::ResultTable &menuTable);

    /// The top-level nodes with their subtrees, each top-level node owned by `owner` (which may
    /// be null: the caller then owns them).
    QList<MenuNode *> BuildMenuTree(QObject *owner = nullptr);

    /// How many nodes the last BuildMenuTree made.
    int NodeCount() const { return nodeCount; }
    /// Whether the last BuildMenuTree stopped at MaxNodes.
    bool Truncated() const { return truncated; }

private:
    struct Row
    {
        QString Id;
        QString Caption;
        QString Target;
    };

    MenuNode *CreateNode(int row, QObject *owner);
    void AddMenuChildren(MenuNode *node, const QString &key);

    std::vector<Row> rows;
    // Rows by parent key, each list in table order: one pass over the table instead of one per
    // node, with the same tree.
    QHash<QString, QList<int>> rowsByParent;
    int nodeCount = 0;
    bool truncated = false;
};
