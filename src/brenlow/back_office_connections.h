#pragma once

#include <QString>

namespace brenlow {

class BackOfficeParameters;
class ResultTable;

/// Where requests go. The application configures it once at start; tests configure it per test.
///
/// Each thread gets its own connection per role, opened on its first request and closed when
/// the thread ends (QtSql connections cannot cross threads). SQLite connections turn on foreign
/// keys and wait up to 5 s for another writer; a file that may not be written is opened
/// read-only, and an operation that writes there fails saying the file is read-only.
/// PostgreSQL connections give up after the address's `connect_timeout` (5 s unless it says
/// otherwise), so an unreachable server fails a request instead of hanging it; without a
/// password in the address, libpq finds one itself (PGPASSWORD, PGPASSFILE, ~/.pgpass).
class BackOfficeConnections
{
public:
    enum class Role { Primary, Secondary };

    /// Sets the addresses (see BackOfficeUrl) of the primary back office and of the secondary
    /// one that ExecuteSecondary() uses; an empty secondary address means the primary.
    /// Connections that threads hold are closed and opened anew on their next request.
    /// Throws BackOfficeError for an address that cannot be parsed; nothing changes then.
    static void Configure(const QString &primaryUrl, const QString &secondaryUrl = QString());

    /// Forgets the addresses and closes the calling thread's connections now (those of other
    /// threads on their next request). Requests fail until Configure() runs again.
    static void Reset();

    /// Makes every thread drop its connections and caches before its next request, so that
    /// operations stored anew are read again. The installer calls it.
    static void Invalidate();

    /// Whether Configure() has run since the last Reset().
    static bool IsConfigured();

    /// Where requests of `role` go ("SQLite /path", "PostgreSQL user@host:port/db"), never
    /// with the password; empty when nothing is configured.
    static QString Location(Role role);

    /// Runs one operation on the calling thread's connection of `role`; what
    /// BackOfficeRequest::Execute() and ExecuteSecondary() do.
    static ResultTable Run(Role role, const QString &operationName,
                           const BackOfficeParameters &parameters);
};

} // namespace brenlow
