/*
 * Arranges items left to right at their size hints and breaks to a new line when the next one
 * would not fit. Arrange does the work for both measuring and placing, so heightForWidth and
 * setGeometry agree on where lines break. Items reporting themselves empty, such as hidden
 * widgets, take neither room nor gap. Changes to items or spacings invalidate the layout so that
 * Qt asks for sizes again.
 */
#include "flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace platform {

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , horizontalSpacing(horizontalSpacing)
    , verticalSpacing(verticalSpacing)
{
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, but deleting a widget's item leaves the widget itself alone.
    qDeleteAll(items);
}

int FlowLayout::HorizontalSpacing() const
{
    // A negative own value defers to spacing(), which can itself be negative, hence the clamp to
    // zero.
    return horizontalSpacing >= 0 ? horizontalSpacing : std::max(0, spacing());
}

void FlowLayout::SetHorizontalSpacing(int value)
{
    horizontalSpacing = value;
    invalidate();
}

int FlowLayout::VerticalSpacing() const
{
    return verticalSpacing >= 0 ? verticalSpacing : std::max(0, spacing());
}

void FlowLayout::SetVerticalSpacing(int value)
{
    verticalSpacing = value;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem *item)
{
    items.append(item);
    invalidate();
}

int FlowLayout::count() const
{
    return static_cast<int>(items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

// Ownership of the item passes to the caller; an index out of range gives null, which is how Qt's
// removal loops know to stop.
QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size()) {
        return nullptr;
    }
    QLayoutItem *item = items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // The zero height is harmless because measuring returns before the area's height is read.
    return Arrange(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::minimumSize() const
{
    // At its narrowest the layout is one item wide.
    QSize size;
    // Takes the largest minimum width and height separately, possibly from different items. The
    // height wrapped lines need comes from heightForWidth instead.
    for (const QLayoutItem *item : items) {
        if (!item->isEmpty()) {
            size = size.expandedTo(item->minimumSize());
        }
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0;
    int height = 0;
    int placed = 0;
    for (const QLayoutItem *item : items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // The gap is added from the second visible item on, so hints of 40, 40 and 40 with a gap
        // of 10 give 140.
        width += hint.width() + (placed++ > 0 ? HorizontalSpacing() : 0);
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return { width + margins.left() + margins.right(), height + margins.top() + margins.bottom() };
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, false);
}

int FlowLayout::Arrange(const QRect &rect, bool measureOnly) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int hSpace = HorizontalSpacing();
    const int vSpace = VerticalSpacing();

    struct Line
    {
        QList<QLayoutItem *> items;
        int width = 0;
        int height = 0;
    };
    QList<Line> lines;
    for (QLayoutItem *item : items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // With an area 100 wide, a gap of 10 and three items of 40, the second brings the line to
        // 90; the third would make 140 and starts a new line. An item wider than the area still
        // gets a line, which it overflows.
        if (lines.isEmpty()
            || (!lines.last().items.isEmpty()
                && lines.last().width + hSpace + hint.width() > area.width())) {
            lines.append(Line());
        }
        Line &line = lines.last();
        line.width += (line.items.isEmpty() ? 0 : hSpace) + hint.width();
        line.height = std::max(line.height, hint.height());
        line.items.append(item);
    }

    int blockHeight = 0;
    for (const Line &line : std::as_const(lines)) {
        blockHeight += line.height;
    }
    // Gaps lie only between lines: two lines of 20 with a gap of 5 make 45. The clamp keeps an
    // empty layout from subtracting a gap.
    blockHeight += std::max<qsizetype>(0, lines.size() - 1) * vSpace;
    const QMargins margins = contentsMargins();
    const int usedHeight = blockHeight + margins.top() + margins.bottom();
    if (measureOnly) {
        return usedHeight;
    }

    const Qt::Alignment align = alignment();
    int y = area.top();
    if (align & Qt::AlignVCenter) {
        // A block of 45 in a height of 100 starts 27 down. A block taller than the area stays at
        // the top instead of moving above it.
        y += std::max(0, (area.height() - blockHeight) / 2);
    } else if (align & Qt::AlignBottom) {
        y += std::max(0, area.height() - blockHeight);
    }
    for (const Line &line : std::as_const(lines)) {
        int x = area.left();
        if (align & Qt::AlignHCenter) {
            // Each line is shifted by its own free width, so a short last line is centred on its
            // own.
            x += std::max(0, (area.width() - line.width) / 2);
        } else if (align & Qt::AlignRight) {
            x += std::max(0, area.width() - line.width);
        }
        for (QLayoutItem *item : line.items) {
            const QSize hint = item->sizeHint();
            // Items shorter than their line sit in its middle when the layout centres vertically.
            const int top = (align & Qt::AlignVCenter) ? y + (line.height - hint.height()) / 2 : y;
            item->setGeometry(QRect(QPoint(x, top), hint));
            x += hint.width() + hSpace;
        }
        y += line.height + vSpace;
    }
    return usedHeight;
}

} // namespace platform
