#include "fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QResource>

namespace platform {

namespace {

// Fonts are registered and used on the user-interface thread only.
QHash<QString, QString> &Families()
{
    static QHash<QString, QString> families;
    return families;
}

} // namespace

QString Fonts::Register(const QString &alias, const QString &path)
{
    // A font packed uncompressed among the resources is registered over the resource's own
    // bytes: given its path, Qt would read a copy of the whole file onto the heap first, and
    // keep it for the process, at every start.
    const QResource resource(path);
    const int id = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
        ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())))
        : QFontDatabase::addApplicationFont(path);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        throw FontError(QStringLiteral("The font file %1 (alias '%2') could not be loaded.")
                            .arg(QDir::toNativeSeparators(path), alias));
    }
    Families().insert(alias, families.first());
    return families.first();
}

QString Fonts::Family(const QString &alias)
{
    const auto found = Families().constFind(alias);
    if (found == Families().cend()) {
        throw FontError(QStringLiteral("No font is registered under the alias '%1'.").arg(alias));
    }
    return *found;
}

bool Fonts::Contains(const QString &alias)
{
    return Families().contains(alias);
}

} // namespace platform
