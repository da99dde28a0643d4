#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace platform {

/// Calls `action` each time `widget` gains keyboard focus (the "focused" event of a control).
/// The call ends with `context`.
void OnFocused(QWidget *widget, QObject *context, std::function<void()> action);

/// Calls `action` each time `widget` loses keyboard focus (the "unfocused" event of an entry).
/// The call ends with `context`.
void OnUnfocused(QWidget *widget, QObject *context, std::function<void()> action);

/// Calls `action` when `widget` is tapped: a left-button press and release inside it.
/// The call ends with `context`.
void OnTapped(QWidget *widget, QObject *context, std::function<void()> action);

} // namespace platform
