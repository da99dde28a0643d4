/*
 * Tracks a view's host and finds the page for its alerts.
 */
#include "hosted_view.h"

#include "application.h"

namespace platform {

HostedView::HostedView(QWidget *parent)
    : ContentView(parent)
{
}

HostedView::~HostedView() = default;

ViewHost *HostedView::Host() const
{
    // ViewHost is not a QObject, so the QPointer to its object tells whether the raw pointer is
    // still valid.
    return hostObject ? host : nullptr;
}

void HostedView::SetHost(ViewHost *newHost)
{
    host = newHost;
    hostObject = newHost ? newHost->HostObject() : nullptr;
}

Page *HostedView::AlertPage() const
{
    if (Page *page = GetPage()) {
        return page;
    }
    Application *application = Application::Current();
    return application ? application->MainPage() : nullptr;
}

} // namespace platform
