#pragma once

#include "error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <limits>

namespace platform {

/// The deployment file cannot be read or parsed, or one of its values is malformed. The text
/// names the file (and the key or line); it never contains the value, which may be a secret.
class DeploymentError : public Error
{
public:
    using Error::Error;
};

/// Deployment settings (service addresses, accounts, cipher pass phrase and vector, back-office
/// connection), read from one INI file and never compiled in.
///
/// The file is UTF-8 text of `[Section]` lines, `Key = value` lines and comment lines starting
/// with `;` or `#`. Values are taken as written, trimmed; a value in double quotes keeps its
/// spaces and may use `\"`, `\\`, `\n` and `\t`. Keys are read as "Section/Key" (a key above
/// every section as "Key"). QSettings is not used: it splits values at commas and gives
/// `@`-prefixed texts a meaning of its own, which would corrupt addresses and scripts.
///
/// A getter returns its default when the key is absent (or, except for Text, empty) and throws
/// DeploymentError when the value is malformed.
class Deployment
{
public:
    /// Settings with no values: every getter gives its default.
    Deployment() = default;

    /// `<AppConfigLocation>/deployment.ini`.
    static QString DefaultPath();

    /// Reads `path`. A missing file gives empty settings; a file that exists but cannot be
    /// read or parsed throws DeploymentError naming it.
    static Deployment Load(const QString &path);

    /// The process-wide settings. The application sets them once at start, before any other
    /// thread reads them; until then they are empty.
    static const Deployment &Instance();
    static void SetInstance(Deployment deployment);

    /// The file the settings came from (empty for defaults).
    QString FilePath() const { return filePath; }
    /// Whether `key` has a value (possibly empty).
    bool Contains(const QString &key) const { return values.contains(key); }
    /// Every key, as "Section/Key".
    QStringList Keys() const { return values.keys(); }

    /// The value as written; an empty value stays empty.
    QString Text(const QString &key, const QString &defaultValue = {}) const;
    /// A whole number within [min, max].
    int Integer(const QString &key, int defaultValue, int min = std::numeric_limits<int>::min(),
                int max = std::numeric_limits<int>::max()) const;
    /// true/false, yes/no, on/off or 1/0 (any case).
    bool Boolean(const QString &key, bool defaultValue) const;
    /// An absolute address with a host whose scheme is one of `allowedSchemes` (any case),
    /// e.g. {"http", "https"}; relative or schemeless addresses are errors.
    QUrl Url(const QString &key, const QUrl &defaultValue, const QStringList &allowedSchemes) const;
    /// Bytes written as Base64.
    QByteArray Base64(const QString &key, const QByteArray &defaultValue = {}) const;
    /// A file or folder path; `~` is the home folder and a relative path is taken from the
    /// deployment file's folder. The result is absolute and clean.
    QString Path(const QString &key, const QString &defaultValue = {}) const;

private:
    const QString *Find(const QString &key) const;
    [[noreturn]] void Malformed(const QString &key, const QString &expectation) const;

    QString filePath;
    QHash<QString, QString> values;
};

} // namespace platform
