/*
 * Routes a back-office request to a connection that belongs to the calling thread. The
 * configuration is one shared set of addresses behind a mutex, with a generation number beside it;
 * a thread that sends requests keeps its own copy of both next to its connections. A request
 * compares the two numbers, on a difference drops the thread's connections and takes the addresses
 * again, then opens the connection it needs and runs on it. A configuration change thus closes
 * only the calling thread's connections directly; other threads notice the moved number at their
 * next request.
 */
#include "back_office_connections.h"

#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_url.h"
#include "brenlow/detail/connection.h"

#include <QMutex>
#include <QThreadStorage>

#include <atomic>
#include <memory>
#include <optional>

namespace brenlow {

namespace {

struct Addresses
{
    std::optional<BackOfficeUrl> primary;
    std::optional<BackOfficeUrl> secondary; // none: the primary serves both roles
};

// The configuration is read under the mutex only when the generation moved, so a request
// pays one atomic load for it.
struct Shared
{
    QMutex mutex;
    // Never null: a set without a primary means that nothing is configured. A published set is
    // const, so threads read the one they hold without the lock.
    std::shared_ptr<const Addresses> addresses = std::make_shared<Addresses>();
    std::atomic<quint64> generation { 1 };
};

Shared sharedState;

Shared &State()
{
    return sharedState;
}

struct ThreadConnections
{
    // 0 matches no shared generation, which starts at 1 and counts up, so a thread's first request
    // loads the addresses.
    quint64 generation = 0;
    std::shared_ptr<const Addresses> addresses;
    std::unique_ptr<detail::Connection> primary;
    std::unique_ptr<detail::Connection> secondary;
};

// QThreadStorage deletes a thread's entry when the thread ends (and the main thread's when the
// application object goes), which closes and removes its QtSql connections.
QThreadStorage<ThreadConnections *> &Storage()
{
    static QThreadStorage<ThreadConnections *> storage;
    return storage;
}

ThreadConnections &Current()
{
    QThreadStorage<ThreadConnections *> &storage = Storage();
    if (!storage.hasLocalData()) {
        storage.setLocalData(new ThreadConnections);
    }
    ThreadConnections &current = *storage.localData();
    Shared &state = State();
    if (current.generation != state.generation.load(std::memory_order_acquire)) {
        current.secondary.reset();
        current.primary.reset();
        QMutexLocker lock(&state.mutex);
        current.addresses = state.addresses;
        // Read under the lock that Publish() holds, so the number belongs to the addresses just
        // taken. Invalidate() may raise it in between without harm: the connections are already
        // dropped and the addresses stay the same.
        current.generation = state.generation.load(std::memory_order_relaxed);
    }
    return current;
}

void CloseThisThread()
{
    QThreadStorage<ThreadConnections *> &storage = Storage();
    if (storage.hasLocalData()) {
        ThreadConnections &current = *storage.localData();
        current.secondary.reset();
        current.primary.reset();
        current.addresses.reset();
        // Makes Current() load the addresses again, which it must, as they were just released.
        current.generation = 0;
    }
}

void Publish(std::shared_ptr<const Addresses> addresses)
{
    Shared &state = State();
    {
        QMutexLocker lock(&state.mutex);
        state.addresses = std::move(addresses);
        // Raised before the lock is released: a thread that sees the new number must take the lock
        // next, and so finds the new addresses.
        state.generation.fetch_add(1, std::memory_order_acq_rel);
    }
    CloseThisThread();
}

detail::Connection &Open(std::unique_ptr<detail::Connection> &slot, const BackOfficeUrl &url,
                         const QString &operationName)
{
    if (!slot) {
        try {
            // If the constructor throws, the slot stays empty and the next request tries to
            // connect again.
            slot = std::make_unique<detail::Connection>(url);
        } catch (const BackOfficeError &error) {
            // The same failure, now naming the operation that wanted the connection.
            throw BackOfficeError(operationName, error.Message(), error.Location());
        }
    }
    return *slot;
}

} // namespace

void BackOfficeConnections::Configure(const QString &primaryUrl, const QString &secondaryUrl)
{
    auto addresses = std::make_shared<Addresses>();
    // Both addresses are parsed into a new set before Publish(), so a throw leaves the shared one
    // as it was.
    addresses->primary = BackOfficeUrl::Parse(primaryUrl);
    if (!secondaryUrl.trimmed().isEmpty()) {
        BackOfficeUrl secondary = BackOfficeUrl::Parse(secondaryUrl);
        // A secondary equal to the primary is left out, so both roles share one connection per
        // thread.
        if (!(secondary == *addresses->primary)) {
            addresses->secondary = std::move(secondary);
        }
    }
    Publish(std::move(addresses));
}

void BackOfficeConnections::Reset()
{
    Publish(std::make_shared<Addresses>());
}

void BackOfficeConnections::Invalidate()
{
    Shared &state = State();
    state.generation.fetch_add(1, std::memory_order_acq_rel);
    CloseThisThread();
}

bool BackOfficeConnections::IsConfigured()
{
    Shared &state = State();
    QMutexLocker lock(&state.mutex);
    return state.addresses->primary.has_value();
}

QString BackOfficeConnections::Location(Role role)
{
    Shared &state = State();
    QMutexLocker lock(&state.mutex);
    const Addresses &addresses = *state.addresses;
    if (role == Role::Secondary && addresses.secondary) {
        return addresses.secondary->Location();
    }
    return addresses.primary ? addresses.primary->Location() : QString();
}

ResultTable BackOfficeConnections::Run(Role role, const QString &operationName,
                                       const BackOfficeParameters &parameters)
{
    ThreadConnections &current = Current();
    const Addresses &addresses = *current.addresses;
    if (!addresses.primary) {
        throw BackOfficeError(operationName, QStringLiteral("no back office is configured"),
                              QString());
    }
    // Decided once for both the slot and the address, so that a connection is never opened into
    // the other role's slot.
    const bool secondary = role == Role::Secondary && addresses.secondary.has_value();
    std::unique_ptr<detail::Connection> &slot = secondary ? current.secondary : current.primary;
    detail::Connection &connection =
        Open(slot, secondary ? *addresses.secondary : *addresses.primary, operationName);
    try {
        return connection.Run(operationName, parameters);
    } catch (const BackOfficeError &) {
        // A server that went away leaves a dead connection; the next request opens a new one.
        if (!connection.Url().IsSqlite() && !connection.IsHealthy()) {
            // Destroys the object that `connection` refers to, so nothing after this may use it.
            // The failed request is not repeated.
            slot.reset();
        }
        throw;
    }
}

ResultTable BackOfficeRequest::Execute() const
{
    return BackOfficeConnections::Run(BackOfficeConnections::Role::Primary, OperationName,
                                      Parameters);
}

ResultTable BackOfficeRequest::ExecuteSecondary() const
{
    return BackOfficeConnections::Run(BackOfficeConnections::Role::Secondary, OperationName,
                                      Parameters);
}

} // namespace brenlow
