#pragma once

#include <QString>

class QWidget;

namespace testing_support {

/// With BACKDESK_SCREENSHOT_DIR set, a picture named `name`.png in that folder: the whole display
/// with ImageMagick's `import -window root` on an X display (xvfb-run's), so that alerts show,
/// else `window` as it draws itself. Without the variable it does nothing.
void TakeScreenshot(QWidget *window, const QString &name);

} // namespace testing_support
