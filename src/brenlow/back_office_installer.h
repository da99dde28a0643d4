#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace brenlow {

class BackOfficeUrl;

/// Installs a back office from its SQL files: `schema.sql`, `operations/<name>.sql` (one
/// operation each, stored in `bo_operation` under the file's base name) and `demo/*.sql` (run
/// in name order). The files come from a folder, by default the `:/db` resources that the
/// `backoffice_db` library builds in. Every file is split like operation SQL, so the same
/// text runs on SQLite and PostgreSQL.
class BackOfficeInstaller
{
public:
    /// The built-in files.
    static QString BuiltInSource() { return QStringLiteral(":/db"); }

    explicit BackOfficeInstaller(QString sourceFolder = BuiltInSource());

    /// Installs into the back office at `url` (see BackOfficeUrl) in one transaction: the
    /// schema, every operation (replacing operations of the same name) and, with `withDemo`,
    /// the demo data, dated relative to `today` (the demo is written as on a day of its own and
    /// moved to `today`). A missing SQLite file is created as EnsureEmbedded() does. Running it
    /// again updates the operations; the demo files must then tolerate their own rows.
    /// Throws BackOfficeError; a failure leaves the back office as it was.
    void Install(const QString &url, bool withDemo, const QDate &today) const;
    /// Install() into an address already parsed, for instance one whose password was read
    /// from elsewhere than the address.
    void Install(const BackOfficeUrl &address, bool withDemo, const QDate &today) const;

    /// What EnsureEmbedded() found.
    enum class EmbeddedState {
        Created, ///< there was no file; it was made, with the demo organisation
        Updated, ///< the file got the current schema and operations
        ReadOnly, ///< the file may not be written; it is used as it is, for reading only
    };

    /// Makes sure the embedded back office at `filePath` exists and is current. A missing file
    /// is built in a temporary file beside it (schema, operations, demo data) and renamed into
    /// place, so no half-built file is ever seen; on failure the temporary file goes and
    /// BackOfficeError is raised. Temporary files that an interrupted start left there (older
    /// than a few minutes) are removed first.
    ///
    /// An existing file is first checked, without writing to it: one that is empty, not an
    /// SQLite database, fails SQLite's quick check or has no `bo_operation` table is refused
    /// with a BackOfficeError that names the file and says to move it away; it is never
    /// reused or overwritten. A sound file gets the schema (only what it lacks) and every
    /// operation anew, so a newer client brings its newer SQL, but never the demo data; a
    /// read-only one (see EmbeddedState::ReadOnly) is left as it is and is then opened
    /// read-only by BackOfficeConnections.
    ///
    /// `now` is the client's clock: a new file's demo is dated on its day, and the demo rows of
    /// an existing file move forward to it (a demo started a week later still shows today's
    /// business); what users wrote is never moved.
    EmbeddedState EnsureEmbedded(const QString &filePath, const QDateTime &now) const;

    /// The operation names the files define, sorted.
    QStringList OperationNames() const;

    /// Where the client keeps its embedded back office: `backoffice.sqlite` in the
    /// application's data folder (QStandardPaths::AppDataLocation).
    static QString DefaultEmbeddedFilePath();

    struct Files;

private:
    Files Read(bool withDemo) const;
    void CreateSqliteFile(const QString &filePath, const Files &files, bool withDemo,
                          const QDate &today) const;

    QString source;
};

/// BackOfficeInstaller().EnsureEmbedded(filePath, now) with the built-in files.
BackOfficeInstaller::EmbeddedState EnsureEmbeddedBackOffice(const QString &filePath,
                                                            const QDateTime &now);

} // namespace brenlow
