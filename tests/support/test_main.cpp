#include "platform/delay.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// One QApplication for every test of an executable, on the offscreen platform so that tests run
// without a display, and paced waits shortened so that flows with delays finish quickly.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("BackdeskTests"));
    QApplication::setApplicationName(QStringLiteral("backdesk-tests"));
    platform::SetTimeScale(0.01);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
