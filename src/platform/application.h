#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

namespace platform {

class Page;
class Window;

/// The application model over QApplication: one main window showing the main page, further
/// windows opened for pages, and quitting. Create exactly one after the QApplication and keep
/// it for the life of the process (tests make one per test); Current() reaches it.
class Application : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    explicit Application(QObject *parent = nullptr);
    /// Deletes every window that is still open.
    ~Application() override;

    /// The application object, or null when none exists.
    static Application *Current();

    /// The page shown by the main window, or null before the first SetMainPage.
    Page *MainPage() const;
    /// Shows `page` in the main window (opening it on the first call, or again after it was
    /// closed). The previous main page and its modal pages are hidden and deleted later.
    void SetMainPage(Page *page);
    /// How many times SetMainPage was called; the start-up sequence expects exactly two.
    int MainPageReplacements() const { return mainPageReplacements; }

    /// The window that shows the main page, or null. Closing it closes only that window; what
    /// else should happen (closing the others, quitting) is for its page to decide through the
    /// window's Closing signal.
    Window *MainWindow() const;

    /// Opens and shows a new top-level window holding `page`. A page built inside a window of
    /// its own that has not been opened yet (`new Page(window)`, then `window->SetPage(page)`)
    /// opens in that window: moved into a new one, every control of a large page would have its
    /// style, font and palette worked out a second time.
    Window *OpenWindow(Page *page);
    /// Closes `window` (it emits Closing and Destroying and deletes itself); a window that waits
    /// for a write or asks first closes once it may (Window::CloseAsync).
    void CloseWindow(Window *window);
    /// Closes every open window but `kept`, one after the other, each as Window::CloseAsync does;
    /// false as soon as one of them stays open (its page kept it), and the rest are left open.
    QCoro::Task<bool> CloseOtherWindowsAsync(Window *kept);
    /// The open windows: the main window first, then the others in the order they opened.
    QList<Window *> Windows() const;

    /// Closes every open window and asks the event loop to quit. Safe to call from a window's
    /// Closing handler.
    void Quit();

Q_SIGNALS:
    /// The main page changed (SetMainPage was called).
    void MainPageChanged(platform::Page *page);
    /// A window opened or closed; Windows() has the new list.
    void WindowsChanged();

private:
    void Track(Window *window);
    void Forget(Window *window);

    static Application *current;

    QPointer<Window> mainWindow;
    QList<Window *> windows;
    int mainPageReplacements = 0;
};

} // namespace platform
