/*
 * Runs work on the thread that owns the application object, directly or through its event loop.
 */
#include "main_thread.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

bool MainThread::IsMainThread()
{
    auto *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void MainThread::BeginInvokeOnMainThread(std::function<void()> action)
{
    // Run inline, the action has finished before this call returns.
    if (IsMainThread()) {
        action();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action),
                              Qt::QueuedConnection);
}

} // namespace platform
