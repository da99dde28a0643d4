#pragma once

namespace home {

/// What the record form asks of the live data page it opened: the form sits below the boards
/// in the layer stack, so it keeps the page (a platform::Page it had the screen registry make)
/// through this interface, which the page implements.
class LiveDataLink
{
public:
    virtual ~LiveDataLink() = default;

    /// Runs one more choice of the page's loop at once (a refresh of the record the form shows,
    /// when its refresh switch is on); the page's own loop goes on as it was.
    virtual void StartRefresh() = 0;
};

} // namespace home
