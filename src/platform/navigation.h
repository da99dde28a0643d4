#pragma once

#include <QCoro/QCoroTask>
#include <QList>

namespace platform {

class Page;
class Window;

/// A page's view of its window's modal stack.
///
/// Every page of a window reaches the same stack, so a pushed page can pop itself through its
/// own Navigation (the popup host closes that way). Pushed pages cover the whole window; a
/// translucent background lets the page below show through, dimmed, while it takes no input.
class Navigation
{
public:
    /// The navigation of `page`; it acts on whatever window holds the page at the time of a call.
    explicit Navigation(Page *page);

    /// Pushes `page` on top of the window's modal stack: it covers the window and takes the
    /// keyboard focus, and the pages below take no input until it is popped. The window owns
    /// the page from then on. Throws NavigationError when this page is not in a window or
    /// `page` is null or already shown.
    QCoro::Task<> PushModalAsync(Page *page);

    /// Removes the topmost modal page, deletes it later, and gives the page below its input
    /// and focus back. Throws NavigationError when no modal page is shown.
    QCoro::Task<> PopModalAsync();

    /// The window's modal pages, bottom first; empty when this page is not in a window.
    QList<Page *> ModalStack() const;

private:
    Window *RequireWindow() const;

    Page *page = nullptr;
};

} // namespace platform
