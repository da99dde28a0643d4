#pragma once

class QApplication;

namespace platform {

/// Makes a control that changes its value under the mouse wheel (a date or time box, a spin box,
/// a picker) take the wheel only while it has the focus: a click or Tab gives it the focus, and
/// until then the wheel goes on to what holds it, so a long form scrolls under the pointer
/// instead of changing the value it passes over. Installed once for the whole application
/// (Application does); a second call does nothing.
void InstallWheelNeedsFocus(QApplication *application);

} // namespace platform
