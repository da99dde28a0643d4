/*
 * Reads and writes single settings in an INI file and holds the process-wide switches. Access()
 * asks FilePath() for the file, opens it anew on each call and turns a bad QSettings status into a
 * BackOfficeError. The path override is shared by all threads behind one mutex, while the switches
 * have no lock.
 */
#include "back_office_settings.h"

#include "brenlow/back_office_error.h"

#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace brenlow {

namespace {

QMutex &PathMutex()
{
    static QMutex mutex;
    return mutex;
}

// Gives out a reference, so the caller must hold PathMutex() for as long as it uses it.
QString &OverridePath()
{
    static QString path;
    return path;
}

// Call this only after a failed status check: every status but FormatError, even NoError, gives
// the access text.
QString StatusText(QSettings::Status status)
{
    return status == QSettings::FormatError ? QStringLiteral("the file is not a valid INI file")
                                            : QStringLiteral("the file cannot be accessed");
}

} // namespace

QString BackOfficeSettings::FilePath()
{
    {
        // The returned copy is made while the lock is still held; the default path needs no lock.
        QMutexLocker lock(&PathMutex());
        if (!OverridePath().isEmpty()) {
            return OverridePath();
        }
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/brenlow-settings.ini");
}

void BackOfficeSettings::SetFilePath(const QString &path)
{
    QMutexLocker lock(&PathMutex());
    OverridePath() = path;
}

QString BackOfficeSettings::Access(const QString &section, const QString &key,
                                   const QString &value) const
{
    if (key.isEmpty()) {
        throw std::invalid_argument("a back-office setting needs a key");
    }
    // Taken once, so an error names the file that was opened even if SetFilePath() runs meanwhile.
    const QString path = FilePath();
    QSettings settings(path, QSettings::IniFormat);
    const QString fullKey = section.isEmpty() ? key : section + u'/' + key;
    if (settings.status() != QSettings::NoError) {
        throw BackOfficeError(
            QString(), QStringLiteral("cannot read the settings: ") + StatusText(settings.status()),
            QDir::toNativeSeparators(path));
    }
    // An empty value means "read", so a stored setting cannot be blanked through this method.
    if (value.isEmpty()) {
        return settings.value(fullKey).toString();
    }
    settings.setValue(fullKey, value);
    // setValue() changes only memory. sync() writes the file now, so that the status below can
    // report a failed write.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw BackOfficeError(QString(),
                              QStringLiteral("cannot save the setting %1: ").arg(fullKey)
                                  + StatusText(settings.status()),
                              QDir::toNativeSeparators(path));
    }
    return value;
}

BackOfficeConfig &BackOfficeConfig::Shared()
{
    static BackOfficeConfig config;
    return config;
}

} // namespace brenlow
