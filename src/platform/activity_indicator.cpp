#include "activity_indicator.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace platform {

namespace {

// About 30 frames a second, one turn a second.
constexpr int kTickMs = 33;
constexpr int kDegreesPerTick = 12;
constexpr int kArcDegrees = 270;

} // namespace

ActivityIndicator::ActivityIndicator(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ActivityIndicator::SetRunning(bool on)
{
    if (running == on) {
        return;
    }
    running = on;
    UpdateTimer();
    update();
}

void ActivityIndicator::SetColor(const QColor &value)
{
    color = value;
    update();
}

QSize ActivityIndicator::sizeHint() const
{
    return { 40, 40 };
}

void ActivityIndicator::KeepRoomWhenHidden()
{
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    if (!running) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    const qreal thickness = std::max(2.0, side / 10.0);
    QPen pen(color.isValid() ? color : palette().color(QPalette::WindowText), thickness);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Half the pen's width falls outside the path, so the square shrinks by that and one pixel
    // more. For a 40 by 40 widget the pen is 4 wide, the inset 3 and the square 34.
    const qreal inset = thickness / 2 + 1;
    const QRectF square((width() - side) / 2.0 + inset, (height() - side) / 2.0 + inset,
                        side - 2 * inset, side - 2 * inset);
    // QPainter counts angles anticlockwise in sixteenths of a degree; the arc turns clockwise.
    painter.drawArc(square, -angle * 16, kArcDegrees * 16);
}

void ActivityIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    UpdateTimer();
}

void ActivityIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    UpdateTimer();
}

void ActivityIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // The angle runs 0, 12, ... 348 and back to 0: 30 ticks of 33 ms, about a second a turn.
    angle = (angle + kDegreesPerTick) % 360;
    update();
}

ActivityIndicator::Busy::Busy(ActivityIndicator *indicator)
    : indicator(indicator)
{
    ++indicator->holds;
    indicator->show();
    indicator->SetRunning(true);
}

ActivityIndicator::Busy::~Busy()
{
    if (indicator && --indicator->holds == 0) {
        indicator->SetRunning(false);
        indicator->hide();
    }
}

void ActivityIndicator::UpdateTimer()
{
    // Starting a widget that is not yet shown only records the flag; its show event then brings
    // control back here.
    const bool animate = running && isVisible();
    if (animate && !timer.isActive()) {
        timer.start(kTickMs, this);
    } else if (!animate && timer.isActive()) {
        timer.stop();
    }
}

} // namespace platform
