#pragma once

#include <QStyledItemDelegate>

class QWidget;

/// The row of every searchable dropdown list: the item's text with a padding of `Padding` on
/// all sides. The row's rectangle holds the padding, so a click anywhere in it, padding
/// included, lands on that row. All lists share this one look; what a click does is the
/// dropdown's business.
class DropdownItemTemplate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropdownItemTemplate)

public:
    static constexpr int Padding = 10;

    explicit DropdownItemTemplate(QObject *parent = nullptr);

    /// The height of one row in `view`, whose font the rows use.
    static int RowHeight(const QWidget *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
