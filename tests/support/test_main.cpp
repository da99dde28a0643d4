#include "platform/delay.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// One QApplication for every test of an executable, on the offscreen platform so that tests run
// without a display, and paced waits shortened so that flows with delays finish quickly. The
// offscreen screen is 1440 x 900, a common laptop's, rather than the platform's own 800 x 600,
// which is smaller than the windows the client opens; a test run on another platform (xcb under
// xvfb-run, to look at the screens) keeps that platform's screen.
int main(int argc, char **argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        qputenv("QT_QPA_PLATFORM",
                QByteArrayLiteral("offscreen:configfile=") + BACKDESK_TEST_SCREEN);
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("BackdeskTests"));
    QApplication::setApplicationName(QStringLiteral("backdesk-tests"));
    platform::SetTimeScale(0.01);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
