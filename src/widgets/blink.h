#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace widgets {

/// How a blink goes: how many times the target changes its look and how long each look lasts.
struct BlinkPattern
{
    /// Changes of look, starting with the lit one (an even number ends on the unlit one before
    /// the resting look is set).
    int toggles = 6;
    /// Milliseconds between two changes, scaled by platform::TimeScale() as Delay is.
    int intervalMs = 200;
};

/// Flashes `target` as feedback: `paint(true)` and `paint(false)` in turn, `pattern.toggles`
/// times in all with `pattern.intervalMs` between them, then `paint(false)` once more as the
/// resting look. The first look is painted at once.
///
/// A target has at most one blink loop: blinking a target that still blinks starts its count
/// anew with the new `paint`, instead of adding a second loop that would fight the first. The
/// loop belongs to the target and ends with it.
void Blink(QWidget *target, BlinkPattern pattern, std::function<void(bool lit)> paint);

/// Whether `target` is blinking now.
bool IsBlinking(const QWidget *target);

/// Ends the blink of `target`, if any, and paints its resting look.
void StopBlink(QWidget *target);

} // namespace widgets
