#include "hosted_view.h"

namespace platform {

HostedView::HostedView(QWidget *parent)
    : ContentView(parent)
{
}

HostedView::~HostedView() = default;

ViewHost *HostedView::Host() const
{
    return hostObject ? host : nullptr;
}

void HostedView::SetHost(ViewHost *newHost)
{
    host = newHost;
    hostObject = newHost ? newHost->HostObject() : nullptr;
}

} // namespace platform
