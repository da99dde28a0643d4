#include "remote_folder.h"

#include "ftp_backend.h"

#include "platform/backend_plugin.h"

namespace RemoteFolder {

namespace {

const QString AddressKey = QStringLiteral("RemoteFiles/Address");
const QString UserKey = QStringLiteral("RemoteFiles/User");
const QString PasswordKey = QStringLiteral("RemoteFiles/Password");
const QString CaFileKey = QStringLiteral("RemoteFiles/CaFile");
const QString MaxListingsKey = QStringLiteral("RemoteFiles/MaxListings");
const QString MaxRowsKey = QStringLiteral("RemoteFiles/MaxRows");

// The FTP client, loaded the first time the remote folder is reached.
const FtpBackend &Ftp()
{
    static const platform::BackendPlugin plugin(QStringLiteral(BACKDESK_FTP_PLUGIN_FILE),
                                                QStringLiteral("BACKDESK_FTP_PLUGIN"),
                                                QStringLiteral("FTP support"));
    return plugin.Require<FtpBackend, Failure>(
        QStringLiteral("The remote folder cannot be reached: the client's FTP support could not "
                       "be loaded (%1). Reinstalling the client puts it back."));
}

} // namespace

Account Account::FromDeployment(const platform::Deployment &deployment)
{
    Account account;
    account.Root =
        deployment.Url(AddressKey, {}, { QStringLiteral("ftp"), QStringLiteral("ftps") });
    if (!account.Root.isEmpty() && (!account.Root.userInfo().isEmpty())) {
        throw platform::DeploymentError(
            QStringLiteral("%1: the address carries an account; give it in %2 and %3 instead, so "
                           "that it is never shown with the address.")
                .arg(AddressKey, UserKey, PasswordKey));
    }
    if (!account.Root.isEmpty() && !account.Root.path().endsWith(QLatin1Char('/'))) {
        account.Root.setPath(account.Root.path() + QLatin1Char('/'));
    }
    account.User = deployment.Text(UserKey);
    account.Password = deployment.Text(PasswordKey);
    account.CaFile = deployment.Path(CaFileKey);
    account.MaxListings =
        deployment.Integer(MaxListingsKey, DefaultMaxListings, 1, MostListingsSetting);
    account.MaxRows = deployment.Integer(MaxRowsKey, DefaultMaxRows, 1, MostRowsSetting);
    return account;
}

QList<platform::DeploymentKey> Account::DeploymentKeys()
{
    return { { AddressKey }, { UserKey },        { PasswordKey },
             { CaFileKey },  { MaxListingsKey }, { MaxRowsKey } };
}

ListingResult ListNames(const QUrl &folder, const Account &account, QStringList &names,
                        const CancelFlag &cancel, QString *resolvedFolder)
{
    const FtpListing listing = Ftp().ListNames(folder, account, names, cancel, resolvedFolder);
    if (!listing.Failure.isEmpty()) {
        throw Failure(listing.Failure);
    }
    return listing.Result;
}

void Download(const QUrl &file, const Account &account, const QString &localPath,
              const CancelFlag &cancel, const std::function<void(qint64 bytes)> &received)
{
    const QString failure = Ftp().Download(file, account, localPath, cancel, received);
    if (!failure.isEmpty()) {
        throw Failure(failure);
    }
}

QUrl Child(const QUrl &folder, const QString &name, bool asFolder)
{
    // The name is percent-encoded whole, `;` and every other delimiter included: libcurl reads
    // ";type=" in an FTP path as a transfer mode, so a name holding it would re-address the
    // request (a file named "x;type=d" would list its folder instead).
    QByteArray path = folder.path(QUrl::FullyEncoded).toUtf8();
    if (!path.endsWith('/')) {
        path += '/';
    }
    path += QUrl::toPercentEncoding(name);
    if (asFolder) {
        path += '/';
    }
    QUrl child = folder;
    child.setPath(QString::fromLatin1(path), QUrl::StrictMode);
    return child;
}

bool IsUsableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    // Names also become local file names, where a backslash separates folders on Windows, and
    // parts of FTP commands, which a line break would end.
    for (const QChar character : name) {
        if (character == QLatin1Char('/') || character == QLatin1Char('\\')
            || character.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

} // namespace RemoteFolder
