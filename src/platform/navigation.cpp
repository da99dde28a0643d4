/*
 * Forwards modal pushes and pops to the window found through the page at each call, so a page
 * moved to another window needs no update here.
 */
#include "navigation.h"

#include "error.h"
#include "page.h"
#include "window.h"

namespace platform {

Navigation::Navigation(Page *page)
    : page(page)
{
}

QCoro::Task<> Navigation::PushModalAsync(Page *pushed)
{
    // In a coroutine, a NavigationError thrown here is kept in the task and surfaces at the
    // caller's co_await.
    RequireWindow()->PushModal(pushed);
    co_return;
}

QCoro::Task<> Navigation::PopModalAsync()
{
    RequireWindow()->PopModal();
    co_return;
}

QList<Page *> Navigation::ModalStack() const
{
    Window *window = page->GetWindow();
    return window ? window->ModalStack() : QList<Page *>();
}

Window *Navigation::RequireWindow() const
{
    Window *window = page->GetWindow();
    if (!window) {
        throw NavigationError(QStringLiteral("This page is not shown in a window, so it cannot "
                                             "show or close a modal page."));
    }
    return window;
}

} // namespace platform
