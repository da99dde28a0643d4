#include "application.h"

#include "page.h"
#include "wheel_focus.h"
#include "window.h"

#include <QApplication>

namespace platform {

Application *Application::current = nullptr;

Application::Application(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT_X(qobject_cast<QApplication *>(QCoreApplication::instance()), "Application",
               "create the QApplication first");
    Q_ASSERT_X(!current, "Application", "only one Application may exist at a time");
    current = this;
    InstallWheelNeedsFocus(qobject_cast<QApplication *>(QCoreApplication::instance()));
}

Application::~Application()
{
    // Deleting a window removes it from the list through its Destroying signal.
    const QList<Window *> open = windows;
    // The loop walks a copy because each deletion runs Forget, which shrinks `windows`.
    for (Window *window : open) {
        delete window;
    }
    if (current == this) {
        current = nullptr;
    }
}

Application *Application::Current()
{
    return current;
}

Window *Application::MainWindow() const
{
    return mainWindow;
}

Page *Application::MainPage() const
{
    return mainWindow ? mainWindow->Page() : nullptr;
}

void Application::SetMainPage(Page *page)
{
    // Counts every call, also one that passes the page already shown.
    ++mainPageReplacements;
    if (!mainWindow) {
        mainWindow = new Window(page);
        Track(mainWindow);
        mainWindow->show();
    } else {
        mainWindow->SetPage(page);
    }
    Q_EMIT MainPageChanged(page);
}

Window *Application::OpenWindow(Page *page)
{
    auto *own = page ? qobject_cast<Window *>(page->parentWidget()) : nullptr;
    const bool prepared = own && own->Page() == page && !windows.contains(own) && own != mainWindow;
    auto *window = prepared ? own : new Window(page);
    Track(window);
    if (const QSize preferred = page ? page->PreferredWindowSize() : QSize(); preferred.isValid()) {
        window->Resize(preferred.width(), preferred.height());
    }
    // In the middle of the screen's free area, whole, wherever a window manager would have put
    // it.
    window->CentreOnScreen();
    window->show();
    return window;
}

void Application::CloseWindow(Window *window)
{
    if (window) {
        window->close();
    }
}

QCoro::Task<bool> Application::CloseOtherWindowsAsync(Window *kept)
{
    QList<QPointer<Window>> others;
    for (Window *window : Windows()) {
        if (window != kept) {
            others.append(window);
        }
    }
    for (const QPointer<Window> &window : std::as_const(others)) {
        if (window && !co_await window->CloseAsync()) {
            co_return false;
        }
    }
    co_return true;
}

QList<Window *> Application::Windows() const
{
    QList<Window *> ordered;
    ordered.reserve(windows.size());
    if (mainWindow) {
        ordered.append(mainWindow);
    }
    for (Window *window : windows) {
        if (window != mainWindow) {
            ordered.append(window);
        }
    }
    return ordered;
}

void Application::Quit()
{
    // Windows() builds a separate list, so closings that reach Forget do not alter the one being
    // walked.
    for (Window *window : Windows()) {
        window->close();
    }
    QCoreApplication::quit();
}

void Application::Track(Window *window)
{
    windows.append(window);
    // With `this` as context the connection ends with the Application. The captured pointer is
    // only compared in Forget, never dereferenced, so it may belong to a window in the middle of
    // its destruction.
    connect(window, &Window::Destroying, this, [this, window] { Forget(window); });
    Q_EMIT WindowsChanged();
}

void Application::Forget(Window *window)
{
    // A closed window lingers until its deferred deletion; it is not open any more.
    if (window == mainWindow) {
        // Clearing the pointer now makes the next SetMainPage open a fresh window and not put its
        // page into the lingering one.
        mainWindow = nullptr;
    }
    // A second call for the same window removes nothing and so emits nothing.
    if (windows.removeOne(window)) {
        Q_EMIT WindowsChanged();
    }
}

} // namespace platform
