#pragma once

#include "error.h"

#include <QString>

namespace platform {

/// A preference could not be saved (the file is not writable).
class PreferencesError : public Error
{
public:
    using Error::Error;
};

/// The user's preferences: small text, boolean and number values by key, kept in one INI file
/// through QSettings.
///
/// Each value is stored with its type (`bool:true`, `int:14`, `double:1.5`, `text:...`), since
/// an INI file alone gives back every value as text. A value read as another type than it was
/// written (or a damaged entry) reads as the default; whole and decimal numbers read as each
/// other. Every call reads and writes the file, so a value written is on disk when Set returns.
class Preferences
{
public:
    Preferences() = delete;

    /// The file that holds the preferences: `<AppConfigLocation>/preferences.ini` unless set.
    static QString FilePath();
    /// Points the preferences at another file (tests use a temporary folder); empty restores
    /// the default.
    static void SetFilePath(const QString &path);

    static QString Get(const QString &key, const QString &defaultValue);
    /// Keeps `Get(key, "text")` from choosing the bool overload.
    static QString Get(const QString &key, const char *defaultValue);
    static bool Get(const QString &key, bool defaultValue);
    static int Get(const QString &key, int defaultValue);
    static double Get(const QString &key, double defaultValue);

    /// Each Set throws PreferencesError when the file cannot be written.
    static void Set(const QString &key, const QString &value);
    static void Set(const QString &key, const char *value);
    static void Set(const QString &key, bool value);
    static void Set(const QString &key, int value);
    static void Set(const QString &key, double value);

    /// Removes the value of `key`, if any; throws PreferencesError when the file cannot be written.
    static void Remove(const QString &key);
    /// Removes every value; throws PreferencesError when the file cannot be written.
    static void Clear();
    /// Whether a value is stored for `key`.
    static bool ContainsKey(const QString &key);
};

} // namespace platform
