/*
 * Saves a picture on request: the environment decides whether, the Qt platform how.
 */
#include "support/screenshot.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>

namespace testing_support {

void TakeScreenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("BACKDESK_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        return;
    }
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    // Drawn now and flushed by the sync below, because `import` runs as another process and sees
    // only what has reached the display.
    window->repaint();
    QGuiApplication::sync();
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        QProcess::execute(QStringLiteral("import"),
                          { QStringLiteral("-window"), QStringLiteral("root"), file });
    } else {
        window->grab().save(file);
    }
}

} // namespace testing_support
