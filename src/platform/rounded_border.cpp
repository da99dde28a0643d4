/*
 * Paints a rounded box and keeps its one content widget clear of the stroke through the layout's
 * margins. Setters store a value and schedule a repaint; stroke thickness and padding also feed
 * the margins, which are recomputed from both. Painting reads the stored values afresh each time.
 */
#include "rounded_border.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace platform {

RoundedBorder::RoundedBorder(QWidget *parent)
    : QFrame(parent)
    , contentLayout(new QVBoxLayout(this))
{
    contentLayout->setSpacing(0);
    UpdateMargins();
}

void RoundedBorder::SetContent(QWidget *widget)
{
    // Passing the current widget again must not reach the deletion below.
    if (widget == content) {
        return;
    }
    if (content) {
        contentLayout->removeWidget(content);
        // Deletion waits for the event loop, so the old widget is hidden now; it is still a child
        // and would otherwise stay visible.
        content->hide();
        content->deleteLater();
    }
    content = widget;
    if (widget) {
        contentLayout->addWidget(widget);
    }
}

void RoundedBorder::SetStrokeColor(const QColor &color)
{
    strokeColor = color;
    update();
}

void RoundedBorder::SetDefaultStrokeColor(const QColor &color)
{
    defaultStrokeColor = color;
    update();
}

void RoundedBorder::SetBackgroundColor(const QColor &color)
{
    backgroundColor = color;
    update();
}

void RoundedBorder::SetStrokeThickness(qreal thickness)
{
    strokeThickness = std::max<qreal>(0, thickness);
    UpdateMargins();
    update();
}

void RoundedBorder::SetCornerRadius(qreal radius)
{
    cornerRadius = std::max<qreal>(0, radius);
    update();
}

void RoundedBorder::SetPadding(const QMargins &margins)
{
    padding = margins;
    UpdateMargins();
}

void RoundedBorder::UpdateMargins()
{
    // The content starts inside the stroke.
    const int stroke = static_cast<int>(std::ceil(strokeThickness));
    // Rounded up to whole pixels: thickness 1.5 with padding 8 gives margins of 10.
    contentLayout->setContentsMargins(padding + QMargins(stroke, stroke, stroke, stroke));
}

void RoundedBorder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the path, so inset by half of it to keep it inside the widget.
    const qreal half = strokeThickness / 2;
    const QRectF shape = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath path;
    path.addRoundedRect(shape, cornerRadius, cornerRadius);
    if (backgroundColor.isValid()) {
        painter.fillPath(path, backgroundColor);
    }
    const QColor stroke = strokeColor.isValid() ? strokeColor : defaultStrokeColor;
    // A QPen of width 0 still draws a one-pixel line, so zero thickness has to skip the stroke.
    if (strokeThickness > 0 && stroke.isValid()) {
        painter.strokePath(path, QPen(stroke, strokeThickness));
    }
}

} // namespace platform
