#pragma once

#include "error.h"

#include <QByteArray>
#include <QString>

namespace platform {

/// A file that ReadSmallFile would not or could not read. The text names the file and says why.
class FileReadError : public Error
{
public:
    enum class Reason {
        /// Nothing is at the path (or a folder on the way is missing).
        NotFound,
        /// The path names a folder, a device, a pipe or a socket.
        NotRegularFile,
        /// The file holds more than the bytes the caller accepts.
        TooLarge,
        /// The file is there but cannot be opened or read (permissions, input/output error).
        Unreadable,
    };

    /// `detail` says why in words, e.g. "it is a folder."; the text becomes
    /// "The file <path> could not be read: <detail>".
    FileReadError(Reason reason, const QString &path, const QString &detail);

    Reason Why() const { return reason; }
    /// The file, as the caller named it.
    QString Path() const { return path; }
    /// Why, in words, without the file's name.
    QString Detail() const { return detail; }

private:
    Reason reason;
    QString path;
    QString detail;
};

/// Reads the whole of the regular file at `path` (a symbolic link to one is followed) when it
/// holds at most `maxBytes` bytes. Throws FileReadError otherwise: nothing at the path, not a
/// regular file (a folder, a device such as /dev/zero, a pipe, which would never end or would
/// block), larger than `maxBytes`, or not readable. Never blocks on a pipe and never reads more
/// than `maxBytes + 1` bytes, even from a file that grows while it is read.
QByteArray ReadSmallFile(const QString &path, qint64 maxBytes);

} // namespace platform
