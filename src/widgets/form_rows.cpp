/*
 * Builds box layouts and captions with set spacing and margins. The Row overloads and RowWidget
 * share one function, so their rows come out alike; Add fills a row and End closes it, so End
 * comes after the last Add.
 */
#include "form_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace widgets {

QHBoxLayout *Row(QWidget *owner, int spacing, QMargins margins)
{
    // Without an owner the layout has no parent, and the caller must put it into another layout.
    auto *row = owner ? new QHBoxLayout(owner) : new QHBoxLayout;
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    return row;
}

QHBoxLayout *Row(int spacing, QMargins margins)
{
    return Row(nullptr, spacing, margins);
}

QWidget *RowWidget(QWidget *parent, int spacing, QMargins margins)
{
    auto *widget = new QWidget(parent);
    Row(widget, spacing, margins);
    return widget;
}

QHBoxLayout *RowOf(QWidget *rowWidget)
{
    // The cast is unchecked, so the widget must have a QHBoxLayout as its layout, as RowWidget
    // gives it.
    return static_cast<QHBoxLayout *>(rowWidget->layout());
}

QVBoxLayout *Column(QWidget *owner)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

void Add(QBoxLayout *row, std::initializer_list<QWidget *> widgets)
{
    for (QWidget *widget : widgets) {
        row->addWidget(widget, 0, Qt::AlignVCenter);
    }
}

void End(QBoxLayout *row)
{
    row->addStretch(1);
}

QLabel *Caption(const QString &text, QWidget *parent, int indent, int minimumWidth)
{
    auto *label = new QLabel(text, parent);
    label->setContentsMargins(indent, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (minimumWidth > 0) {
        // The indent is a margin inside the label's width, so it is added: indent 10 and minimum
        // 80 give 90.
        label->setMinimumWidth(indent + minimumWidth);
    }
    return label;
}

} // namespace widgets
