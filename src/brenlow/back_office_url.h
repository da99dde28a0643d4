#pragma once

#include <QString>
#include <QStringList>

namespace brenlow {

/// Where a back office lives, parsed from an address:
/// - `sqlite:///abs/path/file.sqlite` or a plain file path: an SQLite file;
/// - `postgresql://user@host:port/database?connect_timeout=5&sslmode=prefer` (also
///   `postgres://`): a PostgreSQL database. `connect_timeout` is a whole number of seconds,
///   at least 1; one above MaxConnectTimeoutSeconds counts as that. Other query items are libpq
///   connection options (`application_name`, `sslrootcert`, ...) passed on as they are. A
///   password may be given as `user:password@` or as the `password` item; without one, libpq
///   looks for it itself (PGPASSWORD, PGPASSFILE, ~/.pgpass).
///
/// Text with a scheme (`name:`) is an address; other text is a file path, and a relative one
/// whose first part holds a colon needs `./` before it.
class BackOfficeUrl
{
public:
    enum class Engine { Sqlite, PostgreSql };

    /// Parses `url`; throws BackOfficeError with a message that never repeats the address's
    /// text, only parts of it that hold no secret (scheme, user, host, port, database).
    static BackOfficeUrl Parse(const QString &url);

    Engine EngineKind = Engine::Sqlite;
    /// The SQLite file, absolute when the address was.
    QString FilePath;
    QString Host;
    int Port = 5432;
    /// The PostgreSQL database; the user name when the address names none, as libpq does.
    QString Database;
    QString User;
    /// The PostgreSQL password; empty lets libpq find it (PGPASSWORD, PGPASSFILE, ~/.pgpass).
    QString Password;
    /// The longest `connect_timeout` there is: a server that does not answer holds a request
    /// no longer than this.
    static constexpr int MaxConnectTimeoutSeconds = 30;

    /// How long opening a PostgreSQL connection may take before it fails; 1 to
    /// MaxConnectTimeoutSeconds.
    int ConnectTimeoutSeconds = 5;
    /// Further libpq options as `key=value`.
    QStringList Options;

    /// "SQLite /path/file.sqlite" or "PostgreSQL user@host:port/database": for messages, so
    /// it never holds the password.
    QString Location() const;
    /// The QtSql driver: QSQLITE or QPSQL.
    QString DriverName() const;
    bool IsSqlite() const { return EngineKind == Engine::Sqlite; }

    friend bool operator==(const BackOfficeUrl &, const BackOfficeUrl &) = default;
};

} // namespace brenlow
