#pragma once

#include "remote_folder.h"

#include <QtPlugin>

namespace RemoteFolder {

/// What a listing by the FTP backend gave: the result, or the failure in words.
struct FtpListing
{
    ListingResult Result = ListingResult::Listed;
    /// Empty when the folder was listed (or is no folder); else what ListNames throws.
    QString Failure;
};

/// The FTP client behind the remote folder (libcurl), in a backend plugin of its own
/// (reports/ftp_plugin.cpp), so that the client maps libcurl and what it needs only once the
/// remote folder is reached. Its calls are RemoteFolder's, with the failure given back in words
/// rather than thrown across the module's border; they block and may run on any thread.
class FtpBackend
{
public:
    virtual ~FtpBackend() = default;

    /// RemoteFolder::ListNames.
    virtual FtpListing ListNames(const QUrl &folder, const Account &account, QStringList &names,
                                 const CancelFlag &cancel, QString *resolvedFolder) const = 0;
    /// RemoteFolder::Download; the failure in words, empty when the file was kept.
    virtual QString Download(const QUrl &file, const Account &account, const QString &localPath,
                             const CancelFlag &cancel,
                             const std::function<void(qint64 bytes)> &received) const = 0;
};

} // namespace RemoteFolder

#define BACKDESK_FTP_BACKEND_IID "backdesk.reports.FtpBackend/1"
Q_DECLARE_INTERFACE(RemoteFolder::FtpBackend, BACKDESK_FTP_BACKEND_IID)
