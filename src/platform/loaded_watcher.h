#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace platform {

/// Raises a widget's Loaded callback each time the widget becomes part of a shown window.
///
/// The screens keep first-load flags and rebuild parts of themselves on Loaded, so it must fire
/// on the first show after the widget was put into a window and again after it was taken out of
/// its parent and put back (a hosted view cleared from its container and added again), but not
/// when a minimised window is restored or a widget is merely hidden and shown. A parent change
/// re-arms it; the first show after that raises it once.
///
/// The callback runs from the event loop rather than inside the show event: handlers build
/// controls and open dialogs, which is unsafe in the middle of Qt showing a widget tree.
class LoadedWatcher : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadedWatcher)

public:
    /// Watches `widget` (and becomes its child); `onLoaded` is called each time it loads.
    LoadedWatcher(QWidget *widget, std::function<void()> onLoaded);

    /// Whether the widget has loaded since it was last put into a parent.
    bool IsLoaded() const { return loaded; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Deliver();

    QWidget *widget = nullptr;
    std::function<void()> onLoaded;
    bool loaded = false;
    bool pending = false;
};

} // namespace platform
