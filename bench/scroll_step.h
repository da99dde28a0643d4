#pragma once

#include <QAbstractItemView>
#include <QPixmap>
#include <QScrollBar>

// One frame of a person scrolling a long list: the list moves a page down (back to the top at
// its end) and its viewport is painted. Below 16 ms a frame keeps the scrolling at 60 frames a
// second.
inline QPixmap ScrollOnePage(QAbstractItemView *list)
{
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
    return list->viewport()->grab();
}
