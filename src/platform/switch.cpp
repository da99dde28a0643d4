/*
 * Draws a two-state button by hand and passes the base class's signals on as its own. The checked
 * state lives in QAbstractButton; this code adds only colours, geometry and painting. Colour
 * setters share one helper that stores and repaints, while fallbacks are resolved during painting,
 * so unset colours follow the current palette.
 */
#include "switch.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionFocusRect>

namespace platform {

namespace {

constexpr int kTrackWidth = 44;
constexpr int kTrackHeight = 24;
constexpr int kThumbInset = 3;
// Touch-sized, like the controls the screens were laid out with.
constexpr int kMinimumHeight = 44;

QColor Or(const QColor &color, const QColor &fallback)
{
    return color.isValid() ? color : fallback;
}

QColor Faded(QColor color)
{
    // Scales the existing alpha: opaque becomes 0.5, and 0.4 becomes 0.2.
    color.setAlphaF(color.alphaF() * 0.5f);
    return color;
}

} // namespace

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
{
    // Without this a click would not change the checked state, and toggled() would not fire.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, &Switch::Toggled);
    // clicked() comes only from the user (mouse, keyboard, click()), after the state changed.
    connect(this, &QAbstractButton::clicked, this, &Switch::ToggledByUser);
}

void Switch::SetColor(QColor &member, const QColor &color)
{
    member = color;
    update();
}

void Switch::SetOnColor(const QColor &color)
{
    SetColor(onColor, color);
}

void Switch::SetOnThumbColor(const QColor &color)
{
    SetColor(onThumbColor, color);
}

void Switch::SetOffThumbColor(const QColor &color)
{
    SetColor(offThumbColor, color);
}

void Switch::SetDisabledOnColor(const QColor &color)
{
    SetColor(disabledOnColor, color);
}

void Switch::SetDisabledThumbColor(const QColor &color)
{
    SetColor(disabledThumbColor, color);
}

void Switch::SetFocusColor(const QColor &color)
{
    SetColor(focusColor, color);
}

QSize Switch::sizeHint() const
{
    // The 8 extra pixels leave 4 on each side of the track, just enough for the focus ring.
    return { kTrackWidth + 8, kMinimumHeight };
}

QSize Switch::minimumSizeHint() const
{
    return sizeHint();
}

QRect Switch::TrackRect() const
{
    return { (width() - kTrackWidth) / 2, (height() - kTrackHeight) / 2, kTrackWidth,
             kTrackHeight };
}

bool Switch::hitButton(const QPoint &position) const
{
    // The whole widget takes clicks, including the space above and below the track.
    return rect().contains(position);
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const bool on = isChecked();
    const bool enabled = isEnabled();
    const QColor enabledTrack =
        on ? Or(onColor, palette().color(QPalette::Highlight)) : palette().color(QPalette::Mid);
    const QColor enabledThumb =
        Or(on ? onThumbColor : offThumbColor, palette().color(QPalette::Button));
    // A disabled track that is off has no colour of its own; it is the faded palette colour.
    const QColor track = enabled
        ? enabledTrack
        : (on ? Or(disabledOnColor, Faded(enabledTrack)) : Faded(enabledTrack));
    const QColor thumb = enabled ? enabledThumb : Or(disabledThumbColor, Faded(enabledThumb));

    const QRect trackRect = TrackRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(trackRect, kTrackHeight / 2.0, kTrackHeight / 2.0);

    const int diameter = kTrackHeight - 2 * kThumbInset;
    // QRect::right() is left + width - 1, hence the + 1. With the track at 4 to 47 and a diameter
    // of 18, x is 27 when on and 7 when off, 3 pixels from either end.
    const int x =
        on ? trackRect.right() - kThumbInset - diameter + 1 : trackRect.left() + kThumbInset;
    painter.setBrush(thumb);
    painter.drawEllipse(QRect(x, trackRect.top() + kThumbInset, diameter, diameter));

    if (hasFocus() && focusColor.isValid()) {
        // A ring of two pixels just outside the track, inside the widget.
        painter.setPen(QPen(focusColor, 2));
        // The thumb's brush is still set and would fill the ring over the finished switch.
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on this outline, so it covers 2 to 4 pixels outside the track.
        const QRectF ring = QRectF(trackRect).adjusted(-3, -3, 3, 3);
        painter.drawRoundedRect(ring, ring.height() / 2.0, ring.height() / 2.0);
    } else if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = trackRect.adjusted(-2, -2, 2, 2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace platform
