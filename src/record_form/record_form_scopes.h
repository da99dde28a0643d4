#pragma once

// Counts a stretch of the form's own writes (a reset, a load, a refresh) for as long as it
// lives, also when a step inside it fails: the handlers that those writes fire read the count
// and start nothing of their own while it is above 0.
class DepthScope
{
public:
    explicit DepthScope(int &depth)
        : depth(depth)
    {
        ++depth;
    }
    ~DepthScope() { --depth; }
    DepthScope(const DepthScope &) = delete;
    DepthScope &operator=(const DepthScope &) = delete;

private:
    int &depth;
};
