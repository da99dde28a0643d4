#pragma once

#include "error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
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

/// A key that the client reads, spelt as the deployment file writes it: "Section/Key", with the
/// same case. A numbered key stands for a family read in order: {"Desktop/DesktopProgramArg",
/// true} is "Desktop/DesktopProgramArg1", "...Arg2" and so on, up to the first missing number.
struct DeploymentKey
{
    QString Name;
    bool Numbered = false;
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

    /// What Load does when no file is at the path.
    enum class MissingFile {
        /// Empty settings: every getter gives its default (the default path may hold no file).
        GivesDefaults,
        /// DeploymentError naming the path (a path that someone gave must name a file).
        IsRefused,
    };

    /// The largest deployment file that Load reads.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    /// `<GenericConfigLocation>/<organisation name>/deployment.ini`, that is
    /// `~/.config/Backdesk/deployment.ini` for the client.
    static QString DefaultPath();

    /// Reads `path`, which must be a regular file of at most MaxFileBytes of UTF-8 text. No file
    /// there gives empty settings or DeploymentError, as `missing` says; anything else that
    /// cannot be read or parsed (a folder, a device, a pipe, a larger file, a malformed line)
    /// throws DeploymentError naming the file and why.
    static Deployment Load(const QString &path, MissingFile missing = MissingFile::GivesDefaults);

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

    /// Throws DeploymentError when the file holds a section or a key that `known` does not list,
    /// compared as written (case-sensitive), or a member of a numbered family after a gap. The
    /// text names the file and each unknown section and key with its line, and the known
    /// spelling where only the case differs (else the known keys of that section); never a value.
    void RefuseUnknownKeys(const QList<DeploymentKey> &known) const;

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

    // Where a key or a section was written: its section ("" above every section) and its line.
    struct Origin
    {
        QString section;
        int line = 0;
    };

    QString filePath;
    QHash<QString, QString> values;
    QHash<QString, Origin> keyOrigins;
    // The first line of each [section], also of one that holds no key.
    QHash<QString, int> sectionLines;
};

} // namespace platform
