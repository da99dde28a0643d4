#pragma once

#include "error.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

namespace platform {

/// The keychain could not be used: no keychain service runs, it refused access, or it did not
/// answer in time. The text says which, and never contains the secret.
class SecureStorageError : public Error
{
public:
    /// Why the keychain could not be used, so that a screen can say in words what the user can
    /// do about it without showing the keychain library's own text.
    enum class Cause {
        NoService, ///< no keychain service runs (or none could be reached)
        Refused, ///< the keychain is locked or refused access
        TimedOut, ///< the keychain did not answer in time
    };

    explicit SecureStorageError(const QString &message, Cause cause = Cause::NoService)
        : Error(message)
        , cause(cause)
    {
    }

    /// Why the keychain could not be used.
    Cause Why() const { return cause; }

private:
    Cause cause = Cause::NoService;
};

/// Secrets by key in the system keychain (Secret Service over D-Bus, through QtKeychain),
/// under a service named after the application.
///
/// Never falls back to storing secrets in plain text: without a keychain service every call
/// throws SecureStorageError. Calls are asynchronous and end within the timeout.
class SecureStorage
{
public:
    SecureStorage() = delete;

    /// The stored text of `key`, or an empty text when nothing is stored.
    static QCoro::Task<QString> GetAsync(QString key);
    /// Stores `value` under `key`, replacing what was there.
    static QCoro::Task<> SetAsync(QString key, QString value);
    /// Removes `key`; true when something was stored under it.
    static QCoro::Task<bool> Remove(QString key);

    /// The keychain service name: the application name.
    static QString ServiceName();

    /// How long one keychain call may take before it fails (default 60 s; an unlock prompt
    /// may keep the keychain busy for a while).
    static void SetTimeout(std::chrono::milliseconds timeout);
};

} // namespace platform
