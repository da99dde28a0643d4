#pragma once

#include <memory>

class App;

/// Builds the application: starts decoding the sign-in page's images on a worker thread,
/// registers the packed fonts under their aliases, then creates `App`.
class AppBuilder
{
public:
    static std::unique_ptr<App> CreateApp();
};
