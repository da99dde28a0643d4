#include "fit_to_content.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace widgets {

namespace {

// The property that keeps the width an entry's code gave it, below which it never shrinks.
constexpr const char *BaseWidthProperty = "baseWidth";

void Widen(QLineEdit *entry, int maximumWidth)
{
    const int base = entry->property(BaseWidthProperty).toInt();
    const int needed = entry->fontMetrics().horizontalAdvance(entry->text()) + entry->width()
        - TextRoom(entry) + 1;
    const int width = std::clamp(needed, base, std::max(base, maximumWidth));
    if (width != entry->width()) {
        entry->setFixedWidth(width);
    }
}

// What a column's rows (those the header measures) and its caption need.
int ContentWidth(const QTableView *list, int column)
{
    const QHeaderView *header = list->horizontalHeader();
    // QTableView hides the measure that every item view offers.
    const QAbstractItemView *view = list;
    return std::max(view->sizeHintForColumn(column),
                    header->isHidden() ? 0 : header->sectionSizeHint(column));
}

} // namespace

int TextRoom(const QLineEdit *entry)
{
    QStyleOptionFrame option;
    option.initFrom(entry);
    option.rect = entry->contentsRect();
    option.lineWidth = entry->hasFrame()
        ? entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, entry)
        : 0;
    const QRect contents =
        entry->style()->subElementRect(QStyle::SE_LineEditContents, &option, entry);
    const QMargins margins = entry->textMargins();
    return contents.width() - margins.left() - margins.right() - 4;
}

void WidenToText(QLineEdit *entry, int maximumWidth)
{
    entry->setProperty(BaseWidthProperty, entry->width());
    entry->setFixedWidth(entry->width());
    QObject::connect(entry, &QLineEdit::textChanged, entry,
                     [entry, maximumWidth] { Widen(entry, maximumWidth); });
    Widen(entry, maximumWidth);
}

void WidenColumnsToContents(QTableView *list)
{
    const QHeaderView *header = list->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (list->isColumnHidden(column)) {
            continue;
        }
        if (const int content = ContentWidth(list, column); content > list->columnWidth(column)) {
            list->setColumnWidth(column, content);
        }
    }
}

int WidthForColumns(const QTableView *list)
{
    const QHeaderView *header = list->horizontalHeader();
    int last = -1;
    for (int column = 0; column < header->count(); ++column) {
        if (!list->isColumnHidden(column)) {
            last = column;
        }
    }
    // A stretched column is as wide as the room it is given; what counts is its content. The
    // header's length holds the columns' widths unless a column is stretched over more room
    // than they need.
    int columns = 0;
    for (int column = 0; column <= last; ++column) {
        if (list->isColumnHidden(column)) {
            continue;
        }
        const bool stretched = header->sectionResizeMode(column) == QHeaderView::Stretch
            || (column == last && header->stretchLastSection());
        columns += stretched ? ContentWidth(list, column) : list->columnWidth(column);
    }
    int width = 2 * list->frameWidth() + std::max(columns, header->length());
    if (!list->verticalHeader()->isHidden()) {
        width += list->verticalHeader()->width();
    }
    // The rows' height against the room they have once nothing scrolls sideways.
    const int room =
        list->height() - 2 * list->frameWidth() - (header->isHidden() ? 0 : header->height());
    if (list->verticalHeader()->length() > room
        && list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    }
    return width;
}

void KeepWideForColumns(QTableView *list, QWidget *box, int maximumWidth)
{
    // Coalesced: a fill resizes every column, and each resize would measure again.
    auto pending = std::make_shared<bool>(false);
    const auto refit = [list, box, maximumWidth, pending] {
        *pending = false;
        // What the box keeps beside the list, once both are laid out.
        const int beside = box != list && box->isVisible() ? box->width() - list->width() : 0;
        const int wanted = WidthForColumns(list) + beside;
        const int width =
            std::clamp(wanted, box->minimumWidth(), std::max(box->minimumWidth(), maximumWidth));
        if (width > box->minimumWidth()) {
            box->setMinimumWidth(width);
            if (box->maximumWidth() < width) {
                box->setMaximumWidth(width);
            }
        }
    };
    const auto later = [list, refit, pending] {
        if (!*pending) {
            *pending = true;
            QTimer::singleShot(0, list, refit);
        }
    };
    QObject::connect(list->horizontalHeader(), &QHeaderView::sectionResized, box, later);
    QObject::connect(list->horizontalHeader(), &QHeaderView::sectionCountChanged, box, later);
}

} // namespace widgets
