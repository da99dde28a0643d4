#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

namespace platform {

/// Opens addresses in the system's default application (the browser for web addresses).
class Launcher
{
public:
    Launcher() = delete;

    /// Opens `url`; false when it is not a valid absolute address or nothing could open it.
    static QCoro::Task<bool> OpenAsync(QUrl url);
};

} // namespace platform
