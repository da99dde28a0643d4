#pragma once

// Walks the Tab order of a widget tree as a user meets it: the focus chain that Tab follows, and
// the order in which the eye takes the same controls (rows top to bottom, each row left to right).
// A screen's test compares the two and checks that every stop can be seen.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <map>
#include <utility>

namespace testing_support {

/// Whether Tab stops at `widget`, as Qt decides when it moves the focus on.
inline bool IsTabStop(const QWidget *widget)
{
    return widget && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible()
        && widget->isEnabled() && !widget->focusProxy();
}

/// The rectangle of `widget` in `root`'s coordinates.
inline QRect RectIn(const QWidget *widget, const QWidget *root)
{
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

/// The rectangle of `widget` on `root`, clipped by each of its containers: empty for a control
/// that nobody sees, such as one inside a container of no size or scrolled out of its parent.
inline QRect VisibleIn(const QWidget *widget, const QWidget *root)
{
    QRect visible = RectIn(widget, root);
    for (const QWidget *parent = widget->parentWidget(); parent && parent != root;
         parent = parent->parentWidget()) {
        visible &= RectIn(parent, root);
    }
    return visible & root->rect();
}

/// Orders widgets as a reader goes over them: rows top to bottom, each row left to right. A
/// widget whose middle lies within the height of the topmost widget of a row belongs to that row.
inline QList<QWidget *> InReadingOrder(QList<QWidget *> widgets, const QWidget *root)
{
    const auto rect = [root](const QWidget *widget) {
        return RectIn(widget, root);
    };
    std::sort(widgets.begin(), widgets.end(), [&](const QWidget *a, const QWidget *b) {
        return std::pair(rect(a).top(), rect(a).left()) < std::pair(rect(b).top(), rect(b).left());
    });
    std::map<const QWidget *, int> rowOf;
    int row = -1;
    QRect rowFirst;
    for (const QWidget *widget : widgets) {
        if (row < 0 || rect(widget).center().y() > rowFirst.bottom()) {
            ++row;
            rowFirst = rect(widget);
        }
        rowOf[widget] = row;
    }
    std::stable_sort(widgets.begin(), widgets.end(), [&](const QWidget *a, const QWidget *b) {
        return std::pair(rowOf[a], rect(a).left()) < std::pair(rowOf[b], rect(b).left());
    });
    return widgets;
}

/// The Tab stops inside `root` (not `root` itself), in no particular order.
inline QList<QWidget *> TabStopsIn(const QWidget *root)
{
    QList<QWidget *> stops;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (IsTabStop(widget)) {
            stops.append(widget);
        }
    }
    return stops;
}

/// The Tab stops inside `root` in the order the eye takes them.
inline QList<QWidget *> TabStopsInVisualOrder(const QWidget *root)
{
    return InReadingOrder(TabStopsIn(root), root);
}

/// The Tab stops inside `root` in the order Tab takes them: `root`'s focus chain from the first
/// widget after `root`, the containers and labels on it passed over, each stop once.
inline QList<QWidget *> TabStopsInFocusChain(const QWidget *root)
{
    QList<QWidget *> chain;
    for (QWidget *widget = root->nextInFocusChain(); widget && widget != root;
         widget = widget->nextInFocusChain()) {
        if (root->isAncestorOf(widget) && IsTabStop(widget) && !chain.contains(widget)) {
            chain.append(widget);
        }
    }
    return chain;
}

/// The two orders of one widget tree's Tab stops.
struct TabOrder
{
    QList<QWidget *> visual; ///< as the eye takes them
    QList<QWidget *> chain; ///< as Tab takes them
};

/// The visual order and the focus-chain order of the Tab stops inside `root`.
inline TabOrder TabOrderOf(const QWidget *root)
{
    return { TabStopsInVisualOrder(root), TabStopsInFocusChain(root) };
}

/// The stops of `stops` that nobody can see on `root`.
inline QList<QWidget *> InvisibleStops(const QList<QWidget *> &stops, const QWidget *root)
{
    QList<QWidget *> hidden;
    for (QWidget *stop : stops) {
        if (VisibleIn(stop, root).isEmpty()) {
            hidden.append(stop);
        }
    }
    return hidden;
}

/// Readable names of widgets for a test's message: the object name, or the class without one.
inline QStringList WidgetNames(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets) {
        if (!widget) {
            names.append(QStringLiteral("(none)"));
            continue;
        }
        names.append(widget->objectName().isEmpty()
                         ? QString::fromLatin1(widget->metaObject()->className())
                         : widget->objectName());
    }
    return names;
}

} // namespace testing_support
