#include "tap_window.h"

namespace widgets {

TapWindow::TapWindow(int windowMs)
    : windowMs(windowMs)
{
    clock.start();
}

bool TapWindow::Tap(int row)
{
    return Tap(row, clock.elapsed());
}

bool TapWindow::Tap(int row, qint64 nowMs)
{
    if (row < 0) {
        return false;
    }
    if (row == armedRow && nowMs - armedAt <= windowMs) {
        Reset();
        return true;
    }
    armedRow = row;
    armedAt = nowMs;
    return false;
}

void TapWindow::Reset()
{
    armedRow = HeaderRow;
    armedAt = 0;
}

} // namespace widgets
