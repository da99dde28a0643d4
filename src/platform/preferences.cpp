/*
 * Keeps typed preferences as tagged text in an INI file. A Set puts the type's tag before the
 * value and passes it through Store to Write, which forces it to disk or throws; a Get reads the
 * text back, checks the tag and falls back to the default when it does not fit. No settings object
 * outlives a call, so a path given to SetFilePath takes effect from the next call on.
 */
#include "preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace platform {

namespace {

constexpr QLatin1StringView kTextTag { "text:" };
constexpr QLatin1StringView kBoolTag { "bool:" };
constexpr QLatin1StringView kIntTag { "int:" };
constexpr QLatin1StringView kDoubleTag { "double:" };

// Guards customPath; code that needs the path goes through FilePath, which copies it under the
// lock.
QMutex pathMutex;
QString customPath;

std::unique_ptr<QSettings> OpenSettings()
{
    return std::make_unique<QSettings>(Preferences::FilePath(), QSettings::IniFormat);
}

std::optional<QString> Stored(const QString &key)
{
    const QVariant value = OpenSettings()->value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

// Writes through `change` and throws when the file could not be written, so that a lost
// preference does not go unnoticed.
template<typename Change> void Write(const QString &what, Change change)
{
    // Taken once, so the error text names the file that was written even if another thread changes
    // the path meanwhile.
    const QString path = Preferences::FilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    change(settings);
    // setValue and remove only change QSettings' memory; sync writes the file now, so the status
    // below reflects the result of that write.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw PreferencesError(QStringLiteral("%1 could not be saved to %2.")
                                   .arg(what, QDir::toNativeSeparators(path)));
    }
}

void Store(const QString &key, const QString &encoded)
{
    Write(QStringLiteral("The preference '%1'").arg(key),
          [&](QSettings &settings) { settings.setValue(key, encoded); });
}

std::optional<double> StoredNumber(const QString &key)
{
    const std::optional<QString> stored = Stored(key);
    if (!stored) {
        return std::nullopt;
    }
    // Stays false when neither number tag matches, so text and boolean entries end as nullopt
    // below.
    bool ok = false;
    double number = 0;
    if (stored->startsWith(kIntTag)) {
        // A whole number is parsed as an integer and then widened: "int:14" gives 14.0, which
        // either number overload of Get can use.
        number = static_cast<double>(QStringView(*stored).mid(kIntTag.size()).toLongLong(&ok));
    } else if (stored->startsWith(kDoubleTag)) {
        number = QStringView(*stored).mid(kDoubleTag.size()).toDouble(&ok);
    }
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

} // namespace

QString Preferences::FilePath()
{
    QMutexLocker lock(&pathMutex);
    if (!customPath.isEmpty()) {
        return customPath;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/preferences.ini");
}

void Preferences::SetFilePath(const QString &path)
{
    QMutexLocker lock(&pathMutex);
    customPath = path;
}

QString Preferences::Get(const QString &key, const QString &defaultValue)
{
    const std::optional<QString> stored = Stored(key);
    // The tag tells a stored empty text, kept as "text:", from an absent or differently typed
    // value: the first reads as an empty string, the others as the default.
    if (!stored || !stored->startsWith(kTextTag)) {
        return defaultValue;
    }
    return stored->mid(kTextTag.size());
}

QString Preferences::Get(const QString &key, const char *defaultValue)
{
    return Get(key, QString::fromUtf8(defaultValue));
}

bool Preferences::Get(const QString &key, bool defaultValue)
{
    const std::optional<QString> stored = Stored(key);
    // An empty optional equals no string, so a missing key passes both comparisons and reaches the
    // default.
    if (stored == QString(kBoolTag + QLatin1StringView("true"))) {
        return true;
    }
    if (stored == QString(kBoolTag + QLatin1StringView("false"))) {
        return false;
    }
    return defaultValue;
}

int Preferences::Get(const QString &key, int defaultValue)
{
    const std::optional<double> number = StoredNumber(key);
    // The range is checked while the value is still a double, because converting one outside int's
    // range would not give a usable number.
    if (!number || *number < std::numeric_limits<int>::min()
        || *number > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    // Rounds to the nearest whole number, halves away from zero: "double:2.5" reads as 3 and
    // "double:-2.5" as -3.
    return static_cast<int>(std::lround(*number));
}

double Preferences::Get(const QString &key, double defaultValue)
{
    return StoredNumber(key).value_or(defaultValue);
}

void Preferences::Set(const QString &key, const QString &value)
{
    Store(key, kTextTag + value);
}

void Preferences::Set(const QString &key, const char *value)
{
    Set(key, QString::fromUtf8(value));
}

void Preferences::Set(const QString &key, bool value)
{
    Store(key, kBoolTag + (value ? QLatin1StringView("true") : QLatin1StringView("false")));
}

void Preferences::Set(const QString &key, int value)
{
    Store(key, kIntTag + QString::number(value));
}

void Preferences::Set(const QString &key, double value)
{
    // Shortest text that reads back as the same double.
    Store(key, kDoubleTag + QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void Preferences::Remove(const QString &key)
{
    // An absent key ends the call before any write, so it cannot throw for a file that is not
    // writable.
    if (!ContainsKey(key)) {
        return;
    }
    Write(QStringLiteral("The removal of the preference '%1'").arg(key),
          [&](QSettings &settings) { settings.remove(key); });
}

void Preferences::Clear()
{
    Write(QStringLiteral("The cleared preferences"), [](QSettings &settings) { settings.clear(); });
}

bool Preferences::ContainsKey(const QString &key)
{
    return OpenSettings()->contains(key);
}

} // namespace platform
