#pragma once

#include "platform/deployment.h"
#include "platform/error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

// The remote folder of the files calendar, reached over FTP (or FTP over TLS) through libcurl.
// Every call here blocks: the view runs them on a worker thread.
namespace RemoteFolder {

/// A request to the remote folder failed. The text says what failed in words a person can act on
/// and names the address without its account; it never holds the password.
class Failure : public platform::Error
{
public:
    using Error::Error;
};

/// The remote folder's root address and the account used for listing and downloading, read from
/// the deployment settings (`RemoteFiles/Address`, `RemoteFiles/User`, `RemoteFiles/Password`).
struct Account
{
    /// `ftp://host[:port]/path/` or `ftps://...`; empty when the deployment names no folder.
    QUrl Root;
    QString User;
    QString Password;
    /// The certificate authorities to trust for ftps:// (`RemoteFiles/CaFile`, PEM); the
    /// system's when empty.
    QString CaFile;
    /// How many folders one search lists at most (`RemoteFiles/MaxListings`), and how many rows
    /// it gives at most (`RemoteFiles/MaxRows`); the search stops there and says so.
    int MaxListings = DefaultMaxListings;
    int MaxRows = DefaultMaxRows;
    static constexpr int DefaultMaxListings = 2000;
    static constexpr int DefaultMaxRows = 5000;
    static constexpr int MostListingsSetting = 1000000;
    static constexpr int MostRowsSetting = 1000000;

    bool IsConfigured() const { return Root.isValid() && !Root.isEmpty(); }

    /// The settings of `deployment`. Throws platform::DeploymentError when the address is not an
    /// ftp or ftps address, or carries an account of its own (which would be shown with it).
    static Account FromDeployment(const platform::Deployment &deployment);
    /// The keys FromDeployment reads.
    static QList<platform::DeploymentKey> DeploymentKeys();
};

/// Set to true to stop a running request at its next progress report.
using CancelFlag = std::shared_ptr<std::atomic_bool>;

/// What a listing of one folder gave.
enum class ListingResult {
    Listed,
    /// The address is not a folder that can be entered (a file, or a folder without rights).
    NotAFolder,
};

/// Lists the names in the folder at `folder` (NLST in active mode, passive over TLS; a fresh
/// connection). Puts the
/// names, one per line of the reply, into `names`, and, when `resolvedFolder` is given, the
/// folder as the server resolved it (its reply to PWD; empty when it gave none). Throws Failure
/// when the server cannot be reached, refuses the login or breaks off, or when `cancel` is set.
ListingResult ListNames(const QUrl &folder, const Account &account, QStringList &names,
                        const CancelFlag &cancel = {}, QString *resolvedFolder = nullptr);

/// Downloads the file at `file` into `localPath` through a temporary file in the same folder that
/// replaces `localPath` only once the whole file has arrived, and only when it is as large as the
/// server gives the file (so that nothing else, such as a folder's listing, is kept in its
/// place); the folder is made when missing.
/// Throws Failure when the transfer fails or is cancelled (no file is left behind then) and when
/// the local file cannot be written. `received`, when set, is told the bytes received so far
/// after each block, on the calling thread.
void Download(const QUrl &file, const Account &account, const QString &localPath,
              const CancelFlag &cancel = {},
              const std::function<void(qint64 bytes)> &received = {});

/// The address of the entry `name` inside the folder at `folder`, the name percent-encoded
/// whole; `asFolder` ends it with a slash.
QUrl Child(const QUrl &folder, const QString &name, bool asFolder);

/// The address as people see it: without account, without a trailing slash.
inline QString DisplayText(const QUrl &address)
{
    return address.adjusted(QUrl::RemoveUserInfo | QUrl::StripTrailingSlash)
        .toDisplayString(QUrl::PreferLocalFile);
}

/// Whether `name`, as one line of a listing, can stand for an entry of the folder: not empty, not
/// `.` or `..`, and without a slash, a backslash or a control character.
bool IsUsableName(const QString &name);

} // namespace RemoteFolder
