#include "loaded_watcher.h"

#include <QEvent>
#include <QWidget>

namespace platform {

LoadedWatcher::LoadedWatcher(QWidget *widget, std::function<void()> onLoaded)
    : QObject(widget)
    , widget(widget)
    , onLoaded(std::move(onLoaded))
{
    widget->installEventFilter(this);
}

bool LoadedWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget) {
        switch (event->type()) {
        case QEvent::ParentChange:
            loaded = false;
            break;
        case QEvent::Show:
            if (!loaded && !pending) {
                pending = true;
                QMetaObject::invokeMethod(this, &LoadedWatcher::Deliver, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LoadedWatcher::Deliver()
{
    pending = false;
    // A widget hidden again (or whose window closed) before the event loop came round has not
    // become part of a shown window; its next show will try again.
    if (loaded || !widget->isVisible()) {
        return;
    }
    loaded = true;
    onLoaded();
}

} // namespace platform
