#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <memory>

/// What reading one entry of a ZIP archive gave.
struct ZipEntryRead
{
    enum class Outcome {
        Read,
        /// The archive gives no size for the entry, or the entry cannot be opened.
        Unreadable,
        /// The entry claims more bytes than the bound; nothing of it was read.
        TooLarge,
        /// The entry's content is not what the archive says it is.
        Damaged,
    };

    Outcome Result = Outcome::Read;
    /// The whole content (Read).
    QByteArray Content;
    /// The entry's name and the size it claims (TooLarge, Damaged).
    QString Name;
    quint64 ClaimedSize = 0;
    /// What went wrong, in the library's words or ours (Unreadable, Damaged).
    QString Problem;
};

/// One ZIP archive opened by the ZIP backend for one operation. Close writes the changes to a
/// new file that replaces the old one only once it is whole; going away without Close discards
/// them. Used by one thread at a time.
class ZipArchive
{
public:
    virtual ~ZipArchive() = default;

    /// The entries' names by index; a deleted entry's name is empty. Names are UTF-8.
    virtual QStringList Names() const = 0;
    /// The index of the entry named exactly `name`, or -1.
    virtual qint64 Locate(const QString &name) const = 0;
    /// The whole content of entry `index` when it claims at most `bound` bytes. The size is
    /// checked before anything is read and the content is read in blocks, so that an entry
    /// that lies about its size costs no more than the bound.
    virtual ZipEntryRead Read(qint64 index, qint64 bound) const = 0;
    /// Adds an entry named `name`, or replaces the content of entry `index`, with `content`,
    /// which must live until Close. False when it cannot (ErrorText says why).
    virtual bool Add(const QString &name, const QByteArray &content) = 0;
    virtual bool Replace(qint64 index, const QByteArray &content) = 0;
    /// Deletes entry `index`; false when it cannot.
    virtual bool Delete(qint64 index) = 0;
    /// Writes the changes; false when they cannot be written (ErrorText says why), and the file
    /// is then as it was. The library removes an archive that it leaves without entries.
    virtual bool Close() = 0;
    /// The library's words for the last failure.
    virtual QString ErrorText() const = 0;
};

/// What opening an archive gave: the archive, or whether the file is no ZIP archive and what
/// else went wrong.
struct ZipOpening
{
    std::unique_ptr<ZipArchive> Archive;
    bool NotZip = false;
    QString Problem;
};

/// The ZIP library behind the archive store (libzip), in a backend plugin of its own
/// (services/zip_plugin.cpp), so that the client maps libzip only once the archive is used.
class ZipBackend
{
public:
    virtual ~ZipBackend() = default;

    /// Opens the existing archive at `path`, for reading only or for changes.
    virtual ZipOpening Open(const QString &path, bool readOnly) const = 0;
};

#define BACKDESK_ZIP_BACKEND_IID "backdesk.services.ZipBackend/1"
Q_DECLARE_INTERFACE(ZipBackend, BACKDESK_ZIP_BACKEND_IID)
