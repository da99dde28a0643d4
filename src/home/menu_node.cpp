#include "menu_node.h"

namespace {

const QString IsExpandedName = QStringLiteral("IsExpanded");

} // namespace

MenuNode::MenuNode(QObject *parent)
    : QObject(parent)
{
}

MenuNode::~MenuNode() = default;

void MenuNode::SetIsExpanded(bool expanded)
{
    // Raised on every set, not only on a change: a tap on a leaf sets false again, and whoever
    // follows the node hears of every tap.
    isExpanded = expanded;
    OnPropertyChanged(IsExpandedName);
    Q_EMIT IsExpandedChanged(isExpanded);
}

MenuNode *MenuNode::AddChild(MenuNode *child)
{
    child->setParent(this);
    Children.append(child);
    return child;
}

void MenuNode::OnPropertyChanged(const QString &propertyName)
{
    Q_EMIT PropertyChanged(this, propertyName);
}
