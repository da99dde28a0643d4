#pragma once

#include "home/home_page.h"
#include "home/home_texts.h"
#include "home/menu_node.h"
#include "home/menu_tree_view.h"

#include <QLayout>
#include <QList>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTest>

/// Finding and tapping the home page's tabs and menu captions as a person would.
namespace testing_support {

/// The number of tabs in the home page's tab strip.
inline int TabCount(const HomePage *home)
{
    return home->TabStrip->layout()->count();
}

/// The title button of tab `index` (the tab that shows its view again when tapped).
inline QPushButton *TabTitle(const HomePage *home, int index)
{
    QWidget *tab = home->TabStrip->layout()->itemAt(index)->widget();
    return tab->findChild<QPushButton *>(HomeTexts::TabTitleButtonName);
}

/// The close button of tab `index`.
inline QPushButton *TabClose(const HomePage *home, int index)
{
    QWidget *tab = home->TabStrip->layout()->itemAt(index)->widget();
    return tab->findChild<QPushButton *>(HomeTexts::TabCloseButtonName);
}

/// The first node with `caption` among `nodes` and their children, depth first; null when none.
inline MenuNode *FindMenuNode(const QList<MenuNode *> &nodes, const QString &caption)
{
    for (MenuNode *node : nodes) {
        if (node->Caption == caption) {
            return node;
        }
        if (MenuNode *found = FindMenuNode(node->Children, caption)) {
            return found;
        }
    }
    return nullptr;
}

/// Taps the caption of `node` in `view`; false when the caption is not on screen.
inline bool TapMenuCaption(MenuTreeView *view, const MenuNode *node)
{
    const QRect caption = view->CaptionRect(view->IndexOf(node));
    if (caption.isEmpty()) {
        return false;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, caption.center());
    return true;
}

} // namespace testing_support
