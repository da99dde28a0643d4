#pragma once

class QWidget;

// The dense style of data screens. The application's style sheet gives every input a touch
// minimum of 44 by 44 pixels; a screen that opts in here has its inputs at their compact
// desktop size instead, with no minimum size from the sheet at all, so the sizes that the
// screen's code sets on them stay through every restyle (a switch between light and dark
// included).
namespace widgets {

/// The dynamic property that the application's style sheet selects dense screens on ("true")
/// and their controls that keep the touch size ("false").
inline constexpr const char *DenseStyleProperty = "dense";

/// Gives the inputs inside `screen` the dense style.
void UseDenseStyle(QWidget *screen);

/// Keeps the application's touch size for one input inside a dense screen.
void KeepTouchSize(QWidget *control);

} // namespace widgets
