// The ZIP library behind the archive store, built as a backend plugin of its own: only this
// module links libzip, and the archive store loads it when it first opens its archive.
#include "zip_backend.h"

#include <QFile>
#include <QObject>

#include <zip.h>

namespace {

// What the ZIP library says about an error code of zip_open.
QString OpenErrorText(int code)
{
    // A failed zip_open leaves no archive to ask, so the text comes from a temporary error object.
    // It is copied into the QString before zip_error_fini releases the object's own string.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

class LibZipArchive : public ZipArchive
{
public:
    // Takes ownership of the handle: from here on either Close or the destructor ends it.
    explicit LibZipArchive(zip_t *archive)
        : archive(archive)
    {
    }
    ~LibZipArchive() override
    {
        // Null after a successful Close, which has already freed the handle; discarding it again
        // would free it twice.
        if (archive) {
            zip_discard(archive);
        }
    }
    LibZipArchive(const LibZipArchive &) = delete;
    LibZipArchive &operator=(const LibZipArchive &) = delete;

    QStringList Names() const override
    {
        QStringList names;
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        names.reserve(count);
        for (zip_int64_t index = 0; index < count; ++index) {
            const char *name = zip_get_name(archive, zip_uint64_t(index), 0);
            // A deleted entry has no name, but its empty string keeps each list position equal to
            // the archive index.
            names.append(name ? QString::fromUtf8(name) : QString());
        }
        return names;
    }

    qint64 Locate(const QString &name) const override
    {
        return zip_name_locate(archive, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    }

    ZipEntryRead Read(qint64 index, qint64 bound) const override
    {
        ZipEntryRead read;
        zip_stat_t stat;
        // An index of -1, as Locate gives for an unknown name, turns into a huge unsigned number
        // that libzip rejects, so it ends as Unreadable.
        if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0
            || !(stat.valid & ZIP_STAT_SIZE)) {
            read.Result = ZipEntryRead::Outcome::Unreadable;
            read.Problem = ErrorText();
            return read;
        }
        read.Name = QString::fromUtf8(stat.valid & ZIP_STAT_NAME ? stat.name : "");
        read.ClaimedSize = stat.size;
        if (stat.size > zip_uint64_t(bound)) {
            read.Result = ZipEntryRead::Outcome::TooLarge;
            return read;
        }
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(index), 0);
        if (!file) {
            read.Result = ZipEntryRead::Outcome::Unreadable;
            read.Problem = ErrorText();
            return read;
        }
        QByteArray content;
        content.reserve(qsizetype(stat.size));
        constexpr zip_uint64_t BlockBytes = 64 * 1024;
        char block[BlockBytes];
        for (;;) {
            // An entry claiming 100000 bytes arrives as 65536, then 34464, then a count of 0 with
            // the sizes equal. A negative count is a read failure, such as a checksum mismatch.
            const zip_int64_t count = zip_fread(file, block, BlockBytes);
            if (count < 0) {
                read.Problem = QString::fromUtf8(zip_file_strerror(file));
                break;
            }
            if (count == 0) {
                if (zip_uint64_t(content.size()) != stat.size) {
                    read.Problem = QStringLiteral("it holds less than the size it claims");
                }
                break;
            }
            // Checked before appending, so the content never grows past the claimed size, which is
            // already within the bound.
            if (zip_uint64_t(content.size()) + zip_uint64_t(count) > stat.size) {
                read.Problem = QStringLiteral("it holds more than the size it claims");
                break;
            }
            content.append(block, qsizetype(count));
        }
        // The file handle owns its error text, so closing it has to wait until the loop has copied
        // that text.
        zip_fclose(file);
        if (!read.Problem.isEmpty()) {
            read.Result = ZipEntryRead::Outcome::Damaged;
            return read;
        }
        read.Content = content;
        return read;
    }

    bool Add(const QString &name, const QByteArray &content) override
    {
        zip_source_t *source = Source(content);
        if (!source) {
            return false;
        }
        // On success the archive owns the source; on failure it is still ours to free. A name that
        // already exists is refused, as no overwrite flag is passed.
        if (zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    }

    bool Replace(qint64 index, const QByteArray &content) override
    {
        zip_source_t *source = Source(content);
        if (!source) {
            return false;
        }
        if (zip_file_replace(archive, zip_uint64_t(index), source, 0) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    }

    bool Delete(qint64 index) override { return zip_delete(archive, zip_uint64_t(index)) == 0; }

    bool Close() override
    {
        // The library writes a new file beside the old one and renames it over the old one only
        // when the whole archive is written.
        if (zip_close(archive) != 0) {
            // A failed zip_close leaves the handle open, so ErrorText can still read the reason
            // and the destructor discards the changes.
            return false;
        }
        // The handle is gone now. Only ErrorText and the destructor check for null, so no other
        // method may be called after this.
        archive = nullptr;
        return true;
    }

    QString ErrorText() const override
    {
        return archive ? QString::fromUtf8(zip_strerror(archive)) : QString();
    }

private:
    zip_source_t *Source(const QByteArray &content) const
    {
        // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees
        // it, and reads it only when zip_close writes the archive.
        return zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
    }

    zip_t *archive = nullptr;
};

class ZipPlugin : public QObject, public ZipBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BACKDESK_ZIP_BACKEND_IID)
    Q_INTERFACES(ZipBackend)

public:
    ZipOpening Open(const QString &path, bool readOnly) const override
    {
        ZipOpening opening;
        int code = 0;
        zip_t *archive =
            zip_open(QFile::encodeName(path).constData(), readOnly ? ZIP_RDONLY : 0, &code);
        if (!archive) {
            // A damaged archive structure counts as no ZIP too; other failures, such as a missing
            // file, leave NotZip false and are told through Problem alone.
            opening.NotZip = code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS;
            opening.Problem = OpenErrorText(code);
            return opening;
        }
        opening.Archive = std::make_unique<LibZipArchive>(archive);
        return opening;
    }
};

} // namespace

#include "zip_plugin.moc"
