#pragma once

#include "platform/delay.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QString>

/// Guards for the process-wide settings a test changes: each sets its value while it lives and
/// puts the previous one back when it goes, also when the test fails midway, so that the next
/// test of the executable starts from the same state.
namespace testing_support {

/// The time scale of platform::Delay.
class TimeScaleGuard
{
public:
    explicit TimeScaleGuard(double scale) { platform::SetTimeScale(scale); }
    ~TimeScaleGuard() { platform::SetTimeScale(previous); }
    TimeScaleGuard(const TimeScaleGuard &) = delete;
    TimeScaleGuard &operator=(const TimeScaleGuard &) = delete;

private:
    double previous = platform::TimeScale();
};

/// The default locale (QLocale::setDefault).
class DefaultLocaleGuard
{
public:
    explicit DefaultLocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocaleGuard() { QLocale::setDefault(previous); }
    DefaultLocaleGuard(const DefaultLocaleGuard &) = delete;
    DefaultLocaleGuard &operator=(const DefaultLocaleGuard &) = delete;

private:
    QLocale previous;
};

/// The application's palette, font and style sheet, which the test changes as it likes.
class AppearanceGuard
{
public:
    AppearanceGuard() = default;
    ~AppearanceGuard()
    {
        // The palette first: a style that follows it may set a sheet of its own on the change.
        QApplication::setPalette(palette);
        QApplication::setFont(font);
        qApp->setStyleSheet(styleSheet);
    }
    AppearanceGuard(const AppearanceGuard &) = delete;
    AppearanceGuard &operator=(const AppearanceGuard &) = delete;

private:
    QPalette palette = QApplication::palette();
    QFont font = QApplication::font();
    QString styleSheet = qApp->styleSheet();
};

/// One environment variable, set (or, with a null value, unset) while the guard lives.
class EnvironmentGuard
{
public:
    EnvironmentGuard(const char *name, const QString &value)
        : name(name)
        , wasSet(qEnvironmentVariableIsSet(name))
        , previous(qgetenv(name))
    {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value.toLocal8Bit());
        }
    }
    ~EnvironmentGuard()
    {
        if (wasSet) {
            qputenv(name, previous);
        } else {
            qunsetenv(name);
        }
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

private:
    const char *name;
    bool wasSet;
    QByteArray previous;
};

} // namespace testing_support
