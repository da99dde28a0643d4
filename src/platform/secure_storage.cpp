#include "secure_storage.h"

#include "completion.h"

#include <QCoreApplication>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <atomic>
#include <memory>

namespace platform {

namespace {

std::atomic<std::chrono::milliseconds::rep> timeoutMs { 60'000 };

// The job's outcome, copied out before the job goes.
struct Outcome
{
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString text;
};

SecureStorageError::Cause CauseOf(const Outcome &outcome)
{
    switch (outcome.error) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return SecureStorageError::Cause::Refused;
    default:
        return SecureStorageError::Cause::NoService;
    }
}

QString Describe(const QString &action, const Outcome &outcome)
{
    switch (outcome.error) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("The keychain refused to %1 (is it locked?): %2")
            .arg(action, outcome.errorText);
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
    default:
        // QtKeychain reports an unreachable Secret Service (no session bus, no keyring daemon)
        // as OtherError with the D-Bus message.
        return QStringLiteral(
                   "No keychain service is available (Secret Service over D-Bus) to %1: %2")
            .arg(action, outcome.errorText);
    }
}

// Runs `job` to its end, or fails after the timeout. The job deletes itself when it finishes,
// also when the timeout has given up on it, since deleting a running job would leave the
// keychain library calling into freed memory.
QCoro::Task<Outcome> Run(QKeychain::Job *job, QString action)
{
    job->setInsecureFallback(false);
    job->setAutoDelete(true);

    Completion<Outcome> finished;
    QObject::connect(job, &QKeychain::Job::finished, job, [finished](QKeychain::Job *done) {
        Outcome outcome { done->error(), done->errorString(), {} };
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done)) {
            outcome.text = read->textData();
        }
        finished.Complete(std::move(outcome));
    });
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [finished, action] {
        finished.Fail(std::make_exception_ptr(SecureStorageError(
            QStringLiteral("The keychain did not answer in time to %1.").arg(action),
            SecureStorageError::Cause::TimedOut)));
    });
    timer->start(std::chrono::milliseconds(timeoutMs.load()));
    job->start();
    co_return co_await finished;
}

} // namespace

QString SecureStorage::ServiceName()
{
    return QCoreApplication::applicationName();
}

void SecureStorage::SetTimeout(std::chrono::milliseconds timeout)
{
    timeoutMs = timeout.count();
}

QCoro::Task<QString> SecureStorage::GetAsync(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(ServiceName());
    job->setKey(key);
    const Outcome outcome = co_await Run(job, QStringLiteral("read '%1'").arg(key));
    if (outcome.error == QKeychain::EntryNotFound) {
        co_return QString();
    }
    if (outcome.error != QKeychain::NoError) {
        throw SecureStorageError(Describe(QStringLiteral("read '%1'").arg(key), outcome),
                                 CauseOf(outcome));
    }
    co_return outcome.text;
}

QCoro::Task<> SecureStorage::SetAsync(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(ServiceName());
    job->setKey(key);
    job->setTextData(value);
    const QString action = QStringLiteral("store '%1'").arg(key);
    const Outcome outcome = co_await Run(job, action);
    if (outcome.error != QKeychain::NoError) {
        throw SecureStorageError(Describe(action, outcome), CauseOf(outcome));
    }
}

QCoro::Task<bool> SecureStorage::Remove(QString key)
{
    // The Secret Service reports success for deleting an absent entry, so look first to know
    // whether anything was removed.
    auto *read = new QKeychain::ReadPasswordJob(ServiceName());
    read->setKey(key);
    const QString action = QStringLiteral("remove '%1'").arg(key);
    const Outcome found = co_await Run(read, action);
    if (found.error == QKeychain::EntryNotFound) {
        co_return false;
    }
    if (found.error != QKeychain::NoError) {
        throw SecureStorageError(Describe(action, found), CauseOf(found));
    }
    auto *job = new QKeychain::DeletePasswordJob(ServiceName());
    job->setKey(key);
    const Outcome outcome = co_await Run(job, action);
    if (outcome.error == QKeychain::EntryNotFound) {
        co_return false;
    }
    if (outcome.error != QKeychain::NoError) {
        throw SecureStorageError(Describe(action, outcome), CauseOf(outcome));
    }
    co_return true;
}

} // namespace platform
