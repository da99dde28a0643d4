#pragma once

#include <memory>

class App;

/// Builds the application: registers the packed fonts under their aliases, then creates `App`.
class AppBuilder
{
public:
    static std::unique_ptr<App> CreateApp();
};
