#include "small_file.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

QString SystemMessage(int error)
{
    return QString::fromStdString(std::error_code(error, std::generic_category()).message()) + u'.';
}

// Closes the descriptor when the read ends, however it ends.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : fd(fd)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int Get() const { return fd; }

private:
    int fd = -1;
};

} // namespace

FileReadError::FileReadError(Reason reason, const QString &path, const QString &detail)
    : Error(QStringLiteral("The file %1 could not be read: %2")
                .arg(QDir::toNativeSeparators(path), detail))
    , reason(reason)
    , path(path)
    , detail(detail)
{
}

QByteArray ReadSmallFile(const QString &path, qint64 maxBytes)
{
    using Reason = FileReadError::Reason;
    maxBytes = std::clamp<qint64>(maxBytes, 0, std::numeric_limits<qint64>::max() - 1);
    if (path.isEmpty()) {
        throw FileReadError(Reason::NotFound, path, QStringLiteral("no file is named."));
    }
    if (path.contains(QChar(0))) {
        throw FileReadError(Reason::NotFound, path,
                            QStringLiteral("its name holds a NUL character."));
    }
    // Opened without blocking, so that a pipe with no writer cannot hang the read; what the
    // descriptor is gets checked on the descriptor itself, so the path cannot change in between.
    const QByteArray name = QFile::encodeName(path);
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            throw FileReadError(Reason::NotFound, path, QStringLiteral("it does not exist."));
        }
        throw FileReadError(Reason::Unreadable, path, SystemMessage(error));
    }
    struct stat status
    {
    };
    if (::fstat(file.Get(), &status) != 0) {
        throw FileReadError(Reason::Unreadable, path, SystemMessage(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        throw FileReadError(Reason::NotRegularFile, path, QStringLiteral("it is a folder."));
    }
    if (!S_ISREG(status.st_mode)) {
        throw FileReadError(Reason::NotRegularFile, path,
                            QStringLiteral("it is not a regular file (a device, a pipe or a "
                                           "socket)."));
    }
    const QString tooLarge =
        QStringLiteral("it is larger than %1 bytes.").arg(QString::number(maxBytes));
    if (status.st_size > maxBytes) {
        throw FileReadError(Reason::TooLarge, path, tooLarge);
    }

    // The size from fstat is a hint only (files of /proc say 0, a file may grow): read until the
    // end, but never more than one byte past the limit.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(status.st_size));
    char buffer[16384];
    for (;;) {
        const qint64 wanted = std::min<qint64>(sizeof buffer, maxBytes + 1 - bytes.size());
        const ssize_t got = ::read(file.Get(), buffer, static_cast<size_t>(wanted));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileReadError(Reason::Unreadable, path, SystemMessage(errno));
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<qsizetype>(got));
        if (bytes.size() > maxBytes) {
            throw FileReadError(Reason::TooLarge, path, tooLarge);
        }
    }
    return bytes;
}

} // namespace platform
