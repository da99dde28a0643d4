#pragma once

#include <QString>

namespace brenlow {

/// The business layer's own small settings store: an INI file `brenlow-settings.ini` in the
/// application's configuration folder (QStandardPaths::AppConfigLocation).
class BackOfficeSettings
{
public:
    BackOfficeSettings() = default;

    /// With an empty `value`, returns the stored value of `key` in `section` (empty when there
    /// is none); with a non-empty `value`, stores it and returns it. Throws BackOfficeError
    /// when the file cannot be read or written, std::invalid_argument for an empty key.
    QString Access(const QString &section, const QString &key, const QString &value) const;

    /// The file in use.
    static QString FilePath();
    /// Uses another file (tests); an empty path goes back to the default.
    static void SetFilePath(const QString &path);
};

/// The one process-wide switches of the business layer. The sign-in procedure sets both
/// before anything reads them. The user-interface thread only: there is no lock.
class BackOfficeConfig
{
public:
    /// The one object of the process.
    static BackOfficeConfig &Shared();

    /// Which of the two SOAP endpoint sets the document services use (false: the first).
    bool UseSecondEndpointSet = false;
    /// Which of the two hosts the WebSocket client connects to (false: the first).
    bool UseSecondSocketHost = false;

    BackOfficeConfig(const BackOfficeConfig &) = delete;
    BackOfficeConfig &operator=(const BackOfficeConfig &) = delete;

private:
    BackOfficeConfig() = default;
};

} // namespace brenlow
