#pragma once

#include <functional>

class QObject;
class QWidget;

namespace home {

/// Makes `widget` a Tab stop that `action` runs for when Return, Enter or Space is pressed on it,
/// as a tap runs it: the keyboard's way to the home page's tappable labels and image buttons.
/// The call ends with `context`.
void ActivateOnKeys(QWidget *widget, QObject *context, std::function<void()> action);

} // namespace home
