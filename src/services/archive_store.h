#pragma once

#include "platform/error.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

/// A failure of the archive store: its folder cannot be made, its file is not a ZIP archive or
/// cannot be read or written, a key is too long for an entry name, or its index is damaged. The
/// text names the file and what went wrong; the file is left as it was.
class ArchiveError : public platform::Error
{
public:
    using platform::Error::Error;
};

/// Small key/value records in one ZIP archive on the device, and an index of texts beside them.
///
/// A record is an entry named by its normalised key (JoinText, then ArchiveKeyChar, replaced by
/// JoinTextSubstitute) followed by the local time of writing as an 18-digit tick count (100 ns
/// steps since 1 January of year 1), holding the UTF-8 JSON array [key, value, kind]. The index
/// is the entry named exactly IndexEntryName, a JSON array of texts in the order appended.
/// Entry names are UTF-8.
///
/// Every operation opens the archive, works and closes it again. A change is written to a new
/// file that then replaces the old one, so that a crash or a full disk never leaves half an
/// archive; an operation that fails leaves the file as it was and throws ArchiveError.
/// An entry is read only when the size it claims is within the deployment's bound (the index's,
/// or a record's), and in blocks, so that a damaged or hostile archive costs at most the bound.
/// Operations may run on any thread, one at a time; a symbolic link at the archive's place is
/// followed, and stays a link.
class ArchiveStore
{
public:
    /// The kinds of records; a record holds the kind's name.
    enum class RecordKind {
        Kind1 = 1,
    };

    /// The process's store, on the file that the deployment's Archive/File names (by default
    /// Archive/records.zip in the user's data folder). It follows the deployment settings, so
    /// that a changed setting is used from the next call on.
    static ArchiveStore &Instance();
    /// The deployment key of the archive file.
    static QList<platform::DeploymentKey> DeploymentKeys();
    /// The archive file that `deployment` names, absolute.
    static QString FilePathOf(const platform::Deployment &deployment);
    /// The largest index and record read, in bytes (Archive/MaxIndexBytes, Archive/MaxRecordBytes).
    static int MaxIndexBytesOf(const platform::Deployment &deployment);
    static int MaxRecordBytesOf(const platform::Deployment &deployment);
    /// Throws platform::DeploymentError when one of the Archive/ settings is malformed.
    static void CheckDeployment(const platform::Deployment &deployment);

    /// A store on the archive at `filePath`; nothing is touched until the first operation.
    explicit ArchiveStore(QString filePath);

    /// The archive file.
    QString FilePath() const { return filePath; }
    void SetFilePath(const QString &path) { filePath = path; }
    /// The largest index and record that the store reads.
    void SetBounds(qint64 index, qint64 record)
    {
        maxIndexBytes = index;
        maxRecordBytes = record;
    }

    /// Makes the archive's folder when it is missing, and an empty archive when no file is there.
    void EnsureArchive() const;

    /// Writes one record of `key` unless the key or the value is empty or a record of the key is
    /// there already (a record whose name without its tick count is the normalised key). Returns
    /// whether it wrote.
    bool WriteRecord(const QString &key, const QString &value, RecordKind kind) const;
    /// Appends `value` to the index, making the index when there is none; an empty value is not
    /// appended (returns false). An index that is not a JSON array of texts is kept as it is and
    /// the append throws.
    bool AppendToIndex(const QString &value) const;
    /// Deletes the records of `key`, and only those: never the records of a longer key that
    /// begins with it, nor the index. An empty key deletes nothing. Returns how many it deleted.
    int DeleteEntries(const QString &key) const;
    /// Looks a record up by `search` (see the algorithm in the .cpp) and returns [key, search
    /// with the record's value put in place of its key, kind], or an empty list when none is
    /// found or the archive cannot be read. Never writes the file; an empty text opens nothing.
    QStringList FindEntries(const QString &search) const;

    /// The normalised form of `key`, which starts the names of its records.
    static QString NormalisedKey(const QString &key);
    /// The tick count of `time` in its local time: milliseconds since 1 January of year 1,
    /// times 10,000.
    static qint64 LocalTicks(const QDateTime &time);
    /// The text form of `kind` in stored records.
    static QString KindText(RecordKind kind);
    /// The longest entry name a ZIP archive holds, in bytes.
    static constexpr qsizetype MaxEntryNameBytes = 0xFFFF;

private:
    // The file the operations work on: the archive file, or the target of a link there.
    QString WorkingPath() const;
    static void EnsureArchiveAt(const QString &filePath);

    QString filePath;
    qint64 maxIndexBytes = 16 * 1024 * 1024;
    qint64 maxRecordBytes = 1024 * 1024;
};
