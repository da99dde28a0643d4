/*
 * Turns away invalid and relative addresses before the desktop is asked to open anything.
 */
#include "launcher.h"

#include <QDesktopServices>

namespace platform {

QCoro::Task<bool> Launcher::OpenAsync(QUrl url)
{
    if (!url.isValid() || url.isRelative()) {
        co_return false;
    }
    co_return QDesktopServices::openUrl(url);
}

} // namespace platform
