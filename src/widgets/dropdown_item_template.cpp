/*
 * Draws and measures list rows as one line of text inside a fixed padding. Painting has two
 * stages: the style draws the row without its text, then the text is drawn by hand in the padded
 * rectangle. RowHeight and sizeHint add the same padding to a font height, so they agree as long
 * as a row uses the view's font.
 */
#include "dropdown_item_template.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace {

const QMargins RowPadding(DropdownItemTemplate::Padding, DropdownItemTemplate::Padding,
                          DropdownItemTemplate::Padding, DropdownItemTemplate::Padding);

} // namespace

DropdownItemTemplate::DropdownItemTemplate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

int DropdownItemTemplate::RowHeight(const QWidget *view)
{
    return view->fontMetrics().height() + RowPadding.top() + RowPadding.bottom();
}

void DropdownItemTemplate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem row(option);
    initStyleOption(&row, index);
    const QString text = row.text;

    // The style draws the row's background and selection over the whole rectangle (padding
    // included, as a click there counts); the text goes inside the padding.
    row.text.clear();
    // Without the focus state the style draws no focus frame around the current row.
    row.state &= ~QStyle::State_HasFocus;
    QStyle *style = row.widget ? row.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);

    const QRect textRect = row.rect.marginsRemoved(RowPadding);
    // Disabled is the starting point; an enabled row takes the normal or inactive colours
    // depending on whether its window is active.
    QPalette::ColorGroup group = QPalette::Disabled;
    if (row.state & QStyle::State_Enabled) {
        group = (row.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
    }
    const QPalette::ColorRole role =
        (row.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;

    // The painter is shared with the rows drawn after this one, so font and pen are put back at
    // the end.
    painter->save();
    painter->setFont(row.font);
    painter->setPen(row.palette.color(group, role));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      row.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize DropdownItemTemplate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QStyleOptionViewItem row(option);
    initStyleOption(&row, index);
    // The padding counts on both sides: a text 100 wide and 16 high gives a row of 120 by 36.
    return QSize(row.fontMetrics.horizontalAdvance(row.text), row.fontMetrics.height())
        .grownBy(RowPadding);
}
