#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

namespace platform {

/// A busy indicator: an arc that turns while the indicator is running. It paints nothing while
/// stopped, and its timer runs only while it is running and visible, so a hidden or stopped
/// indicator costs nothing.
class ActivityIndicator : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivityIndicator)

public:
    explicit ActivityIndicator(QWidget *parent = nullptr);

    /// Whether the indicator is running (it turns whenever it is also visible).
    bool IsRunning() const { return running; }
    void SetRunning(bool on);

    /// Whether the arc is turning right now: running and visible.
    bool IsAnimating() const { return timer.isActive(); }

    /// The colour of the arc; when unset (invalid), the palette's window text colour, which the
    /// application's style sheet sets.
    QColor Color() const { return color; }
    void SetColor(const QColor &value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void UpdateTimer();

    bool running = false;
    QColor color;
    // The arc's start, in degrees, turned on by every tick.
    int angle = 0;
    QBasicTimer timer;
};

} // namespace platform
