#include "archive_store.h"

#include "services_texts.h"
#include "zip_backend.h"
#include "zip_backend_loader.h"

#include "platform/clock.h"
#include "platform/deployment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>
#include <mutex>
#include <optional>

using namespace ServicesTexts;

namespace {

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

const QRegularExpression &EntrySuffix()
{
    static const QRegularExpression pattern(EntrySuffixPattern);
    return pattern;
}

// The ZIP library, loaded the first time an operation opens the archive.
const ZipBackend &Zip()
{
    return ZipBackendPlugin().Require<ZipBackend, ArchiveError>(ArchiveUnavailableMessage);
}

// The archive opened over its file for one operation. Closing writes the changes (to a new file
// that replaces the old one); going out of scope without Close discards them.
class OpenArchive
{
public:
    OpenArchive(const QString &path, bool readOnly)
        : path(path)
    {
        ZipOpening opening = Zip().Open(path, readOnly);
        if (!opening.Archive) {
            if (opening.NotZip) {
                throw ArchiveError(ArchiveNotZipMessage.arg(Shown(path)));
            }
            throw ArchiveError(ArchiveOpenFailedMessage.arg(Shown(path), opening.Problem));
        }
        archive = std::move(opening.Archive);
    }
    Q_DISABLE_COPY_MOVE(OpenArchive)

    // The entries' names by index; a deleted entry's name is empty.
    QStringList Names() const { return archive->Names(); }

    // The index of the entry named `name`, or -1.
    qint64 Locate(const QString &name) const { return archive->Locate(name); }

    // The whole content of entry `index`, which may hold at most `bound` bytes (the deployment
    // setting `setting`). The size the archive claims is checked before anything is read, and
    // the content is read in blocks, so that a lying size costs no more than the bound.
    QByteArray Read(qint64 index, qint64 bound, const QString &setting) const
    {
        ZipEntryRead read = archive->Read(index, bound);
        switch (read.Result) {
        case ZipEntryRead::Outcome::Read:
            break;
        case ZipEntryRead::Outcome::Unreadable:
            throw ArchiveError(ArchiveOpenFailedMessage.arg(Shown(path), read.Problem));
        case ZipEntryRead::Outcome::TooLarge:
            throw ArchiveError(ArchiveEntryTooLargeMessage.arg(Shown(path), read.Name)
                                   .arg(qulonglong(read.ClaimedSize))
                                   .arg(bound)
                                   .arg(setting));
        case ZipEntryRead::Outcome::Damaged:
            throw ArchiveError(ArchiveDamagedMessage.arg(Shown(path), read.Name, read.Problem));
        }
        return read.Content;
    }

    // `content` must live until Close.
    void Add(const QString &name, const QByteArray &content) const
    {
        if (!archive->Add(name, content)) {
            throw ArchiveError(ArchiveWriteFailedMessage.arg(Shown(path), archive->ErrorText()));
        }
    }

    void Replace(qint64 index, const QByteArray &content) const
    {
        if (!archive->Replace(index, content)) {
            throw ArchiveError(ArchiveWriteFailedMessage.arg(Shown(path), archive->ErrorText()));
        }
    }

    // Whether entry `index` went.
    bool Delete(qint64 index) const { return archive->Delete(index); }

    // Writes the changes. The library writes a new file beside the old one and renames it over
    // the old one only when the whole archive is written.
    void Close()
    {
        if (!archive->Close()) {
            throw ArchiveError(ArchiveWriteFailedMessage.arg(Shown(path), archive->ErrorText()));
        }
    }

private:
    QString path;
    std::unique_ptr<ZipArchive> archive;
};

// A record entry's name without its tick count; empty for a name that is no record's.
QString RecordKeyOf(const QString &name)
{
    if (name.isEmpty() || name == IndexEntryName) {
        return {};
    }
    const QRegularExpressionMatch match = EntrySuffix().match(name);
    if (!match.hasMatch()) {
        return {};
    }
    return name.left(match.capturedStart());
}

// The entries' record keys by index; empty for the index and for entries that are no records.
QStringList RecordKeys(const OpenArchive &archive)
{
    QStringList keys = archive.Names();
    for (QString &name : keys) {
        name = RecordKeyOf(name);
    }
    return keys;
}

QByteArray JsonText(const QStringList &texts)
{
    return QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact);
}

// `content` as a JSON array of texts; nothing when it is anything else.
std::optional<QStringList> TextList(const QByteArray &content)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    QStringList texts;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString()) {
            return std::nullopt;
        }
        texts.append(value.toString());
    }
    return texts;
}

// The index of the first record whose key passes `test`, or -1.
template<class Test> qint64 FirstRecord(const QStringList &keys, Test test)
{
    for (qsizetype index = 0; index < keys.size(); ++index) {
        if (!keys[index].isEmpty() && test(keys[index])) {
            return qint64(index);
        }
    }
    return -1;
}

// An archive with no entries: only the end-of-central-directory record.
QByteArray EmptyArchive()
{
    QByteArray bytes(22, '\0');
    bytes[0] = 'P';
    bytes[1] = 'K';
    bytes[2] = 5;
    bytes[3] = 6;
    return bytes;
}

// One operation on an archive at a time, whichever thread runs it.
std::mutex &Lock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

ArchiveStore &ArchiveStore::Instance()
{
    const platform::Deployment &deployment = platform::Deployment::Instance();
    static ArchiveStore store(FilePathOf(deployment));
    store.SetFilePath(FilePathOf(deployment));
    store.SetBounds(MaxIndexBytesOf(deployment), MaxRecordBytesOf(deployment));
    return store;
}

QList<platform::DeploymentKey> ArchiveStore::DeploymentKeys()
{
    return { { ArchiveFileSetting },
             { ArchiveMaxIndexBytesSetting },
             { ArchiveMaxRecordBytesSetting } };
}

int ArchiveStore::MaxIndexBytesOf(const platform::Deployment &deployment)
{
    return deployment.Integer(ArchiveMaxIndexBytesSetting, ArchiveDefaultMaxIndexBytes,
                              ArchiveMinBoundBytes, ArchiveMaxBoundBytes);
}

int ArchiveStore::MaxRecordBytesOf(const platform::Deployment &deployment)
{
    return deployment.Integer(ArchiveMaxRecordBytesSetting, ArchiveDefaultMaxRecordBytes,
                              ArchiveMinBoundBytes, ArchiveMaxBoundBytes);
}

void ArchiveStore::CheckDeployment(const platform::Deployment &deployment)
{
    FilePathOf(deployment);
    MaxIndexBytesOf(deployment);
    MaxRecordBytesOf(deployment);
}

QString ArchiveStore::WorkingPath() const
{
    // A link at the archive's place stays a link: the archive is written where it points (read
    // once per operation), and the library's new file replaces the target, not the link.
    const QFileInfo file(filePath);
    if (file.isSymLink()) {
        return QDir::cleanPath(file.symLinkTarget());
    }
    return filePath;
}

QString ArchiveStore::FilePathOf(const platform::Deployment &deployment)
{
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return deployment.Path(ArchiveFileSetting,
                           QDir::cleanPath(dataFolder + QLatin1Char('/') + ArchiveDefaultFile));
}

ArchiveStore::ArchiveStore(QString filePath)
    : filePath(std::move(filePath))
{
}

QString ArchiveStore::NormalisedKey(const QString &key)
{
    QString name = key;
    name.replace(JoinText, JoinTextSubstitute);
    name.replace(ArchiveKeyChar, JoinTextSubstitute);
    return name;
}

qint64 ArchiveStore::LocalTicks(const QDateTime &time)
{
    // Milliseconds from 1 January of year 1 to 1 January 1970.
    constexpr qint64 EpochMs = Q_INT64_C(62135596800000);
    const qint64 localMs = time.toMSecsSinceEpoch() + qint64(time.offsetFromUtc()) * 1000;
    return (EpochMs + localMs) * 10000;
}

QString ArchiveStore::KindText(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Kind1:
        return RecordKind1Text;
    }
    return RecordKind1Text;
}

void ArchiveStore::EnsureArchive() const
{
    EnsureArchiveAt(WorkingPath());
}

void ArchiveStore::EnsureArchiveAt(const QString &filePath)
{
    const QFileInfo file(filePath);
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        throw ArchiveError(ArchiveFolderFailedMessage.arg(Shown(folder)));
    }
    if (file.exists() || file.isSymLink()) {
        return;
    }
    QSaveFile empty(filePath);
    if (!empty.open(QIODevice::WriteOnly) || empty.write(EmptyArchive()) != EmptyArchive().size()
        || !empty.commit()) {
        throw ArchiveError(ArchiveWriteFailedMessage.arg(Shown(filePath), empty.errorString()));
    }
}

bool ArchiveStore::WriteRecord(const QString &key, const QString &value, RecordKind kind) const
{
    if (key.isEmpty() || value.isEmpty()) {
        return false;
    }
    const QString normalised = NormalisedKey(key);
    const QString name = normalised
        + QStringLiteral("%1").arg(LocalTicks(platform::Clock::Now()), ArchiveTickDigits, 10,
                                   QLatin1Char('0'));
    if (name.toUtf8().size() > MaxEntryNameBytes) {
        throw ArchiveError(ArchiveKeyTooLongMessage.arg(MaxEntryNameBytes - ArchiveTickDigits));
    }
    const std::lock_guard guard(Lock());
    const QString filePath = WorkingPath();
    EnsureArchiveAt(filePath);
    OpenArchive archive(filePath, false);
    if (RecordKeys(archive).contains(normalised)) {
        return false;
    }
    const QByteArray content = JsonText({ key, value, KindText(kind) });
    archive.Add(name, content);
    archive.Close();
    return true;
}

bool ArchiveStore::AppendToIndex(const QString &value) const
{
    if (value.isEmpty()) {
        return false;
    }
    const std::lock_guard guard(Lock());
    const QString filePath = WorkingPath();
    EnsureArchiveAt(filePath);
    OpenArchive archive(filePath, false);
    const qint64 index = archive.Locate(IndexEntryName);
    QByteArray content;
    if (index < 0) {
        content = JsonText({ value });
        archive.Add(IndexEntryName, content);
    } else {
        std::optional<QStringList> texts =
            TextList(archive.Read(index, maxIndexBytes, ArchiveMaxIndexBytesSetting));
        if (!texts) {
            throw ArchiveError(ArchiveIndexDamagedMessage.arg(Shown(filePath)));
        }
        texts->append(value);
        content = JsonText(*texts);
        archive.Replace(index, content);
    }
    archive.Close();
    return true;
}

int ArchiveStore::DeleteEntries(const QString &key) const
{
    if (key.isEmpty()) {
        return 0;
    }
    const std::lock_guard guard(Lock());
    const QString filePath = WorkingPath();
    EnsureArchiveAt(filePath);
    OpenArchive archive(filePath, false);
    const QString normalised = NormalisedKey(key);
    const QStringList keys = RecordKeys(archive);
    int deleted = 0;
    for (qsizetype index = 0; index < keys.size(); ++index) {
        // A record that cannot be deleted is passed over; the others still go.
        if (keys[index] == normalised && archive.Delete(index)) {
            ++deleted;
        }
    }
    if (deleted == 0) {
        return 0;
    }
    archive.Close();
    // The library removes an archive that it leaves without entries; an empty one takes its
    // place, so that the file is always there.
    EnsureArchiveAt(filePath);
    return deleted;
}

QStringList ArchiveStore::FindEntries(const QString &search) const
{
    // The record is looked for in this order: the first record whose key begins with the
    // normalised search text; when the text holds JoinText, records beginning with its first
    // four, three, then two blank-separated terms joined by JoinTextSubstitute; a record whose
    // key begins the normalised search text; a record whose key begins one of the text's terms
    // of two characters or more, term by term.
    if (search.isEmpty()) {
        return {};
    }
    try {
        const std::lock_guard guard(Lock());
        const QString filePath = WorkingPath();
        if (!QFileInfo(filePath).isFile()) {
            return {};
        }
        OpenArchive archive(filePath, true);
        const QStringList keys = RecordKeys(archive);
        const QString normalised = NormalisedKey(search);
        qint64 found = FirstRecord(
            keys, [&normalised](const QString &key) { return key.startsWith(normalised); });
        if (found < 0 && search.contains(JoinText)) {
            const QStringList terms = search.split(QRegularExpression(QStringLiteral("\\s")));
            QStringList first;
            for (int index = 0; index < 4; ++index) {
                first.append(index < terms.size() ? terms[index] : QString());
            }
            for (int count = 4; found < 0 && count >= 2; --count) {
                const QString prefix = NormalisedKey(first.mid(0, count).join(JoinTextSubstitute));
                found = FirstRecord(
                    keys, [&prefix](const QString &key) { return key.startsWith(prefix); });
            }
        }
        if (found < 0) {
            found = FirstRecord(
                keys, [&normalised](const QString &key) { return normalised.startsWith(key); });
        }
        if (found < 0) {
            const QStringList terms = search.split(QRegularExpression(QStringLiteral("\\s")));
            for (const QString &term : terms) {
                if (term.size() < 2) {
                    continue;
                }
                const QString name = NormalisedKey(term);
                found =
                    FirstRecord(keys, [&name](const QString &key) { return name.startsWith(key); });
                if (found >= 0) {
                    break;
                }
            }
        }
        if (found < 0) {
            return {};
        }
        const std::optional<QStringList> record =
            TextList(archive.Read(found, maxRecordBytes, ArchiveMaxRecordBytesSetting));
        if (!record || record->size() != 3) {
            return {};
        }
        const QString &key = record->at(0);
        const QString &value = record->at(1);
        QString substituted = search;
        substituted.replace(key + JoinText, value + JoinText);
        substituted.replace(key + KeyTailText, value + JoinText);
        return { key, substituted, record->at(2) };
    } catch (const ArchiveError &) {
        // A search finds nothing in an archive that cannot be read.
        return {};
    }
}
