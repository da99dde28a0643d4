/*
 * Reruns the current test in a second copy of the test executable, with an environment that breaks
 * the session bus address. An environment variable marks the copy, so one test body can serve both
 * roles: the parent starts the child, and the child sees the marker and does the real checks.
 */
#include "child_process.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

constexpr const char *NoBusChildMarker = "BACKDESK_TEST_NO_BUS_CHILD";

} // namespace

bool InChildWithoutSessionBus()
{
    return qEnvironmentVariableIsSet(NoBusChildMarker);
}

void RunInChildWithoutSessionBus(int timeoutMs)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(NoBusChildMarker), QStringLiteral("1"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/backdesk-test-bus"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The filter joins suite and test name, as in Suite.Name, so the child runs just this test.
    child.start(
        QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=%1.%2")
              .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name())) });
    ASSERT_TRUE(child.waitForFinished(timeoutMs)) << "the child hung";
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 is not enough: a run where the filter matched nothing or the test was skipped
    // also exits with 0, but reports 0 tests passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace testing_support
