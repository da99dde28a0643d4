// The FTP client of the remote folder, built as a backend plugin of its own: only this module
// links libcurl (and with it Kerberos, LDAP, RTMP, SSH and GnuTLS), and the remote files
// calendar loads it the first time it reaches the remote folder.
#include "ftp_backend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>

#include <curl/curl.h>
#include <mutex>

namespace RemoteFolder {

namespace {

// A listing reply larger than this is refused rather than held in memory.
constexpr qsizetype MaxListingBytes = 16 * 1024 * 1024;
constexpr long ConnectTimeoutSeconds = 10;
// How long the server may take to open the data connection back to us (active mode).
constexpr long AcceptTimeoutMs = 10000;
// A transfer slower than one byte a second for this long has stalled.
constexpr long StallSeconds = 30;

void InitialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Handle
{
    CURL *curl = curl_easy_init();
    ~Handle() { curl_easy_cleanup(curl); }
    Handle() = default;
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
};

struct Transfer
{
    const CancelFlag *cancel = nullptr;
    // The folder the server says it is in (its reply to PWD), once it has said it.
    QString workingFolder;
    QByteArray listing;
    bool listingTooLarge = false;
    QSaveFile *file = nullptr;
    bool fileFailed = false;
    const std::function<void(qint64)> *received = nullptr;
    qint64 receivedBytes = 0;
};

size_t WriteListing(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    if (transfer->listing.size() + qsizetype(bytes) > MaxListingBytes) {
        transfer->listingTooLarge = true;
        return 0;
    }
    transfer->listing.append(data, qsizetype(bytes));
    return bytes;
}

size_t WriteFile(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    if (transfer->file->write(data, qint64(bytes)) != qint64(bytes)) {
        transfer->fileFailed = true;
        return 0;
    }
    transfer->receivedBytes += qint64(bytes);
    if (transfer->received && *transfer->received) {
        (*transfer->received)(transfer->receivedBytes);
    }
    return bytes;
}

// The server's replies come here line by line; the reply to PWD names the folder the listing is
// of, as the server resolved it (links followed).
size_t ReadReply(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
    if (line.startsWith("257 ")) {
        // 257 "<path>" with each quote inside the path doubled.
        const qsizetype open = line.indexOf('"');
        QByteArray path;
        for (qsizetype at = open + 1; open >= 0 && at < line.size(); ++at) {
            if (line[at] == '"') {
                if (at + 1 < line.size() && line[at + 1] == '"') {
                    path += '"';
                    ++at;
                    continue;
                }
                transfer->workingFolder = QString::fromUtf8(path);
                break;
            }
            path += line[at];
        }
    }
    return bytes;
}

int Progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *transfer = static_cast<Transfer *>(user);
    return transfer->cancel && *transfer->cancel && (*transfer->cancel)->load() ? 1 : 0;
}

// The options every request shares: the account, active mode, binary transfer, no reuse of the
// connection, time limits, and only FTP and FTP over TLS as protocols.
void Prepare(CURL *curl, const QByteArray &url, const Account &account, Transfer &transfer,
             char *errorText)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    if (!account.User.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, account.User.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, account.Password.toUtf8().constData());
    }
    if (!account.CaFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(account.CaFile).constData());
    }
    // Active mode, except over TLS: libcurl 7.87 and 7.88 (Debian 12's) never finish an active
    // data connection over TLS, so ftps:// uses passive mode.
    if (!url.startsWith("ftps:")) {
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    }
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, AcceptTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
}

// The words for a failed request to `address`.
[[noreturn]] void Fail(CURLcode code, const QUrl &address, const Account &account,
                       const char *errorText)
{
    const QString where = DisplayText(address);
    const QString server = address.host()
        + (address.port() > 0 ? QStringLiteral(":%1").arg(address.port()) : QString());
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        throw Failure(QStringLiteral("The remote folder's server %1 cannot be reached. Check the "
                                     "address and that the server is running.")
                          .arg(server));
    case CURLE_LOGIN_DENIED:
        throw Failure(QStringLiteral("The remote folder's server %1 refused the login of %2. "
                                     "Check the user name and password.")
                          .arg(server,
                               account.User.isEmpty() ? QStringLiteral("the anonymous user")
                                                      : QStringLiteral("user ") + account.User));
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        throw Failure(
            QStringLiteral("The remote folder's server %1 did not answer in time (at %2).")
                .arg(server, where));
    case CURLE_ABORTED_BY_CALLBACK:
        throw Failure(QStringLiteral("The transfer of %1 was cancelled.").arg(where));
    default:
        break;
    }
    const QString detail = errorText && *errorText ? QString::fromUtf8(errorText).trimmed()
                                                   : QString::fromUtf8(curl_easy_strerror(code));
    throw Failure(QStringLiteral("The transfer of %1 failed: %2").arg(where, detail));
}

// The size the server gives for the file at `file` (FTP SIZE), or -1 when it gives none.
curl_off_t RemoteSize(const QUrl &file, const Account &account)
{
    Handle handle;
    Transfer transfer;
    char errorText[CURL_ERROR_SIZE] = {};
    Prepare(handle.curl, file.toEncoded(), account, transfer, errorText);
    curl_easy_setopt(handle.curl, CURLOPT_NOBODY, 1L);
    curl_off_t size = -1;
    if (curl_easy_perform(handle.curl) == CURLE_OK) {
        curl_easy_getinfo(handle.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    }
    return size;
}

ListingResult ListFolder(const QUrl &folder, const Account &account, QStringList &names,
                         const CancelFlag &cancel, QString *resolvedFolder)
{
    InitialiseCurl();
    Handle handle;
    Transfer transfer;
    transfer.cancel = &cancel;
    char errorText[CURL_ERROR_SIZE] = {};
    QUrl address = folder;
    if (!address.path().endsWith(QLatin1Char('/'))) {
        address.setPath(address.path() + QLatin1Char('/'));
    }
    Prepare(handle.curl, address.toEncoded(), account, transfer, errorText);
    curl_easy_setopt(handle.curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEFUNCTION, &WriteListing);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEDATA, &transfer);
    // Asked once the folder is listed, still in it: where a link led, so that a walk knows a
    // folder it has been in already.
    curl_slist *askFolder = nullptr;
    if (resolvedFolder) {
        askFolder = curl_slist_append(nullptr, "PWD");
        curl_easy_setopt(handle.curl, CURLOPT_POSTQUOTE, askFolder);
        curl_easy_setopt(handle.curl, CURLOPT_HEADERFUNCTION, &ReadReply);
        curl_easy_setopt(handle.curl, CURLOPT_HEADERDATA, &transfer);
    }
    const CURLcode code = curl_easy_perform(handle.curl);
    curl_slist_free_all(askFolder);
    if (resolvedFolder) {
        *resolvedFolder = transfer.workingFolder;
    }
    if (transfer.listingTooLarge) {
        throw Failure(QStringLiteral("The listing of %1 is larger than %2 MB.")
                          .arg(DisplayText(folder))
                          .arg(MaxListingBytes / (1024 * 1024)));
    }
    // A name that cannot be entered (a file, a folder without rights) fails at the change of
    // folder that comes before the listing.
    if (code == CURLE_REMOTE_ACCESS_DENIED || code == CURLE_REMOTE_FILE_NOT_FOUND) {
        return ListingResult::NotAFolder;
    }
    if (code != CURLE_OK) {
        Fail(code, folder, account, errorText);
    }
    names.clear();
    for (QByteArray line : transfer.listing.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            names.append(QString::fromUtf8(line));
        }
    }
    return ListingResult::Listed;
}

void DownloadFile(const QUrl &file, const Account &account, const QString &localPath,
                  const CancelFlag &cancel, const std::function<void(qint64 bytes)> &received)
{
    InitialiseCurl();
    const QString folder = QFileInfo(localPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw Failure(
            QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder)));
    }
    QSaveFile target(localPath);
    if (!target.open(QIODevice::WriteOnly)) {
        throw Failure(QStringLiteral("The file %1 cannot be written: %2")
                          .arg(QDir::toNativeSeparators(localPath), target.errorString()));
    }
    Handle handle;
    Transfer transfer;
    transfer.cancel = &cancel;
    transfer.file = &target;
    transfer.received = &received;
    char errorText[CURL_ERROR_SIZE] = {};
    Prepare(handle.curl, file.toEncoded(), account, transfer, errorText);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEFUNCTION, &WriteFile);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEDATA, &transfer);
    const CURLcode code = curl_easy_perform(handle.curl);
    if (transfer.fileFailed) {
        target.cancelWriting();
        throw Failure(QStringLiteral("The file %1 cannot be written: %2")
                          .arg(QDir::toNativeSeparators(localPath), target.errorString()));
    }
    if (code != CURLE_OK) {
        // QSaveFile removes its temporary file; the file at localPath stays as it was.
        target.cancelWriting();
        Fail(code, file, account, errorText);
    }
    // The size the server gave for the file (in its reply to the download); what arrived must
    // be that file, whole.
    curl_off_t announced = -1;
    curl_easy_getinfo(handle.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced < 0) {
        announced = RemoteSize(file, account);
    }
    if (announced < 0 || announced != transfer.receivedBytes) {
        target.cancelWriting();
        throw Failure(
            announced < 0
                ? QStringLiteral("The server did not give the size of %1, so the download cannot "
                                 "be checked; it was not kept.")
                      .arg(DisplayText(file))
                : QStringLiteral("The download of %1 gave %2 bytes, but the server gives the "
                                 "file as %3 bytes; it was not kept.")
                      .arg(DisplayText(file))
                      .arg(transfer.receivedBytes)
                      .arg(qint64(announced)));
    }
    if (!target.commit()) {
        throw Failure(QStringLiteral("The file %1 cannot be written: %2")
                          .arg(QDir::toNativeSeparators(localPath), target.errorString()));
    }
}

class FtpPlugin : public QObject, public FtpBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BACKDESK_FTP_BACKEND_IID)
    Q_INTERFACES(RemoteFolder::FtpBackend)

public:
    FtpListing ListNames(const QUrl &folder, const Account &account, QStringList &names,
                         const CancelFlag &cancel, QString *resolvedFolder) const override
    {
        FtpListing listing;
        try {
            listing.Result = ListFolder(folder, account, names, cancel, resolvedFolder);
        } catch (const Failure &failure) {
            listing.Failure = failure.Message();
        }
        return listing;
    }

    QString Download(const QUrl &file, const Account &account, const QString &localPath,
                     const CancelFlag &cancel,
                     const std::function<void(qint64 bytes)> &received) const override
    {
        try {
            DownloadFile(file, account, localPath, cancel, received);
        } catch (const Failure &failure) {
            return failure.Message();
        }
        return {};
    }
};

} // namespace

} // namespace RemoteFolder

#include "ftp_plugin.moc"
