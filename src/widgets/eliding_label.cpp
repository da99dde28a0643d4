#include "eliding_label.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolTip>

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

} // namespace

ElidingLabel::ElidingLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString ElidingLabel::ElidedText() const
{
    const QString whole = text();
    const int room = contentsRect().width();
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(whole) <= room) {
        return whole;
    }
    // Whole words only, so that no half a number (of a date, a time, a version) passes for a
    // whole one; only a first word that alone is too long is cut inside.
    QString kept = whole;
    for (qsizetype space = kept.lastIndexOf(u' '); space > 0; space = kept.lastIndexOf(u' ')) {
        kept.truncate(space);
        const QString shown = kept + u' ' + Ellipsis;
        if (metrics.horizontalAdvance(shown) <= room) {
            return shown;
        }
    }
    return metrics.elidedText(whole, Qt::ElideRight, room);
}

bool ElidingLabel::IsElided() const
{
    return ElidedText() != text();
}

QSize ElidingLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    hint.setWidth(
        qMin(hint.width(),
             fontMetrics().horizontalAdvance(Ellipsis) + margins.left() + margins.right()));
    return hint;
}

bool ElidingLabel::event(QEvent *event)
{
    // A tooltip of its own wins; otherwise the cut-off text is there on hover. A tooltip reads
    // text that looks like markup as markup, so the label's own (often outside) text goes in as
    // plain text.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && IsElided()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                           Qt::convertFromPlainText(text(), Qt::WhiteSpaceNoWrap), this);
        return true;
    }
    return QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The style draws what a style sheet gives the label (background, border) before the text.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), ElidedText(), foregroundRole());
}
