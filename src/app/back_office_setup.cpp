/*
 * Turns the deployment's two address settings into configured back-office connections, either
 * within one call or with the embedded file's check on a worker thread. Both routes first settle
 * and drop earlier background work, then validate both addresses before anything is connected or
 * started. The background route leaves its future and addresses in one process-wide record;
 * WaitUntilReady collects the result and connects on its caller's thread, and Finish turns a
 * recorded failure back into an exception. That record has no lock, so the calls that use it
 * belong on one thread. Working out the address for an installation is separate and does not touch
 * the record.
 */
#include "back_office_setup.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_url.h"
#include "platform/clock.h"
#include "platform/deployment.h"

#include <QDir>
#include <QIODevice>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <exception>
#include <future>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(backOfficeLog, "backdesk.backoffice")

const QString UrlKey = QStringLiteral("BackOffice/Url");
const QString SecondaryUrlKey = QStringLiteral("BackOffice/SecondaryUrl");

// An address that cannot be parsed is a fault of the deployment file, so say which key it is.
QString CheckedUrl(const platform::Deployment &deployment, const QString &key)
{
    // A value of blanks alone trims to empty and so counts as not set, which for the primary
    // address selects the embedded back office.
    const QString url = deployment.Text(key).trimmed();
    // The file names an address, never a bare path: a path would pass here and fail only at
    // sign-in, when the file it names turns out to be missing or another one.
    static const QRegularExpression documented(QStringLiteral("^(sqlite|postgresql|postgres)://"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (!url.isEmpty() && !documented.match(url).hasMatch()) {
        throw platform::DeploymentError(
            QStringLiteral("The deployment setting '%1' in %2 is not a back-office address: it "
                           "must begin with sqlite:// (sqlite:///absolute/path/file.sqlite) or "
                           "postgresql:// (postgresql://user@host:port/database).")
                .arg(key, QDir::toNativeSeparators(deployment.FilePath())));
    }
    if (!url.isEmpty()) {
        try {
            // The parsed result is dropped; the call is made for its exception, which is rethrown
            // as a DeploymentError that names the key and the file.
            brenlow::BackOfficeUrl::Parse(url);
        } catch (const brenlow::BackOfficeError &error) {
            throw platform::DeploymentError(
                QStringLiteral("The deployment setting '%1' in %2 is not a back-office address: %3")
                    .arg(key, QDir::toNativeSeparators(deployment.FilePath()),
                         QString::fromUtf8(error.what())));
        }
    }
    return url;
}

} // namespace

namespace {

// The embedded back office being checked on a thread of its own, and what to connect then.
struct PendingSetup
{
    // get() empties a future, so it is read once; later calls go by Outcome.
    std::future<brenlow::BackOfficeInstaller::EmbeddedState> State;
    QString Primary;
    QString Secondary;
    // Set once the work has ended: null when it succeeded.
    std::optional<std::exception_ptr> Outcome;
};

std::optional<PendingSetup> &Pending()
{
    static std::optional<PendingSetup> pending;
    return pending;
}

void Connect(const QString &primary, const QString &secondary,
             std::optional<brenlow::BackOfficeInstaller::EmbeddedState> state)
{
    // An empty state, as passed for an address the deployment names, compares unequal to ReadOnly,
    // so no warning is logged for it.
    if (state == brenlow::BackOfficeInstaller::EmbeddedState::ReadOnly) {
        qCWarning(backOfficeLog).noquote()
            << QStringLiteral("The back office %1 is read-only: it is opened for reading, so "
                              "signing in works but changes cannot be saved, and its operations "
                              "were not updated.")
                   .arg(QDir::toNativeSeparators(primary));
    }
    brenlow::BackOfficeConnections::Configure(primary, secondary);
}

} // namespace

void BackOfficeSetup::Configure(const platform::Deployment &deployment)
{
    // Replaces whatever was started in the background.
    WaitUntilReady();
    // The result of the wait is ignored: an earlier failure goes with its record, and a later
    // Finish no longer throws it.
    Pending().reset();
    QString primary = CheckedUrl(deployment, UrlKey);
    // Checked before the embedded file is touched, so a malformed secondary address stops the call
    // without creating or updating that file.
    const QString secondary = CheckedUrl(deployment, SecondaryUrlKey);
    std::optional<brenlow::BackOfficeInstaller::EmbeddedState> state;
    if (primary.isEmpty()) {
        primary = EmbeddedBackOfficePath();
        state = brenlow::EnsureEmbeddedBackOffice(primary, platform::Clock::Now());
    }
    Connect(primary, secondary, state);
}

void BackOfficeSetup::ConfigureInBackground(const platform::Deployment &deployment)
{
    WaitUntilReady();
    Pending().reset();
    const QString primary = CheckedUrl(deployment, UrlKey);
    const QString secondary = CheckedUrl(deployment, SecondaryUrlKey);
    if (!primary.isEmpty()) {
        // Nothing stays pending on this path, so WaitUntilReady and Finish return at once
        // afterwards.
        Connect(primary, secondary, std::nullopt);
        return;
    }
    // The check reads the whole file and the update may write it: among the longest steps of a
    // start, and one the window does not need until the sign-in page exists.
    const QString path = EmbeddedBackOfficePath();
    // The explicit launch policy matters: the default one may defer the work until get(), which
    // would put it back on the waiting thread. The lambda holds its own copy of the path because
    // this function returns while the worker may still be running.
    Pending() = PendingSetup { std::async(std::launch::async,
                                          [path] {
                                              return brenlow::EnsureEmbeddedBackOffice(
                                                  path, platform::Clock::Now());
                                          }),
                               path, secondary, std::nullopt };
}

bool BackOfficeSetup::WaitUntilReady()
{
    std::optional<PendingSetup> &pending = Pending();
    if (!pending) {
        return true;
    }
    if (!pending->Outcome) {
        try {
            // get() blocks until the worker ends and rethrows here what it threw. Connecting sits
            // in the same try block, so its failure is recorded in the same way.
            Connect(pending->Primary, pending->Secondary, pending->State.get());
            pending->Outcome = std::exception_ptr();
        } catch (...) {
            pending->Outcome = std::current_exception();
        }
    }
    // Outcome is set by now, and the inner pointer decides: null gives true, a stored exception
    // gives false. The record is kept, so repeated calls give the same answer without waiting.
    return !*pending->Outcome;
}

void BackOfficeSetup::Finish()
{
    if (!WaitUntilReady()) {
        // A false result means that both the record and its exception exist, so the two
        // dereferences hold.
        std::rethrow_exception(*Pending()->Outcome);
    }
}

QList<platform::DeploymentKey> BackOfficeSetup::DeploymentKeys()
{
    // These are the constants the configuring methods read with; a key missing here would be
    // refused as unknown by DeploymentSetup before it could be read.
    return { { UrlKey }, { SecondaryUrlKey } };
}

QString BackOfficeSetup::EmbeddedBackOfficePath()
{
    return brenlow::BackOfficeInstaller::DefaultEmbeddedFilePath();
}

brenlow::BackOfficeUrl BackOfficeSetup::InstallAddress(const QString &url, QIODevice *passwordInput,
                                                       QStringList &warnings)
{
    brenlow::BackOfficeUrl address = brenlow::BackOfficeUrl::Parse(url);
    // Throws on every call, so the code after each check runs only when that check has passed.
    const auto fail = [&address](const QString &message) {
        throw brenlow::BackOfficeError(QString(), message, address.Location());
    };
    if (passwordInput != nullptr) {
        if (address.IsSqlite()) {
            fail(QStringLiteral("an SQLite back office takes no password, so --password-stdin "
                                "has nothing to read"));
        }
        if (!address.Password.isEmpty()) {
            fail(QStringLiteral("the password is given both in the address and on standard "
                                "input; give it on standard input only"));
        }
        // readLine keeps the line ending, so trailing CR and LF characters are cut, but blanks
        // stay part of the password: "ab \r\n" becomes "ab ". A bare line break ends up empty and
        // is refused like missing input.
        QByteArray line = passwordInput->readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            fail(QStringLiteral("--password-stdin reads the password from the first line of "
                                "standard input, and none was there"));
        }
        address.Password = QString::fromUtf8(line);
    } else if (!address.IsSqlite() && !address.Password.isEmpty()) {
        warnings.append(QStringLiteral(
            "the address holds the password, which every user of this computer can read in the "
            "list of processes; give it with --password-stdin, in PGPASSWORD or in ~/.pgpass "
            "instead"));
    }
    return address;
}
