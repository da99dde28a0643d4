#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QPointer>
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

    /// Keeps the indicator's room in its layout while it is hidden, so the controls around it
    /// stay where they are when a load starts or ends.
    void KeepRoomWhenHidden();

    /// Shows the indicator and keeps it running while it lives; when the last Busy of an
    /// indicator goes, the indicator stops and hides. Held for the span of a load, it stops the
    /// indicator however the load ends (an answer, a failure, an exception), and loads that
    /// overlap keep it running until the last one ends. Harmless when the indicator is gone.
    class Busy
    {
    public:
        explicit Busy(ActivityIndicator *indicator);
        ~Busy();
        Q_DISABLE_COPY_MOVE(Busy)

    private:
        QPointer<ActivityIndicator> indicator;
    };

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void UpdateTimer();

    bool running = false;
    // How many Busy hold the indicator.
    int holds = 0;
    QColor color;
    // The arc's start, in degrees, turned on by every tick.
    int angle = 0;
    QBasicTimer timer;
};

} // namespace platform
