#include "deployment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace platform {

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void Unreadable(const QString &path, const QString &reason)
{
    throw DeploymentError(
        QStringLiteral("The deployment file %1 could not be read: %2").arg(Native(path), reason));
}

// Strips the quotes of a quoted value and resolves its escapes; false on a broken quote.
bool Unquote(QStringView quoted, QString &value)
{
    if (quoted.size() < 2 || !quoted.endsWith(u'"')) {
        return false;
    }
    value.clear();
    const QStringView inner = quoted.mid(1, quoted.size() - 2);
    for (qsizetype index = 0; index < inner.size(); ++index) {
        const QChar c = inner[index];
        if (c == u'"') {
            return false;
        }
        if (c != u'\\') {
            value.append(c);
            continue;
        }
        if (++index == inner.size()) {
            return false;
        }
        switch (inner[index].unicode()) {
        case u'"':
            value.append(u'"');
            break;
        case u'\\':
            value.append(u'\\');
            break;
        case u'n':
            value.append(u'\n');
            break;
        case u't':
            value.append(u'\t');
            break;
        default:
            return false;
        }
    }
    return true;
}

Deployment &InstanceStorage()
{
    static Deployment instance;
    return instance;
}

} // namespace

QString Deployment::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/deployment.ini");
}

Deployment Deployment::Load(const QString &path)
{
    Deployment deployment;
    deployment.filePath = QFileInfo(path).absoluteFilePath();

    const QFileInfo info(path);
    if (!info.exists()) {
        return deployment;
    }
    if (info.isDir()) {
        Unreadable(path, QStringLiteral("it is a folder."));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Unreadable(path, file.errorString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Unreadable(path, file.errorString());
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        Unreadable(path, QStringLiteral("it is not UTF-8 text."));
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }

    QString section;
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString line = lines[index].trimmed();
        const qsizetype lineNumber = index + 1;
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            const QString name =
                line.endsWith(u']') ? line.mid(1, line.size() - 2).trimmed() : QString();
            if (name.isEmpty()) {
                Unreadable(
                    path, QStringLiteral("line %1 is not a valid [section] line.").arg(lineNumber));
            }
            section = name;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        const QString name = equals < 0 ? QString() : line.left(equals).trimmed();
        if (name.isEmpty()) {
            Unreadable(path,
                       QStringLiteral("line %1 is neither a [section] nor a key = value "
                                      "line.")
                           .arg(lineNumber));
        }
        const QString key = section.isEmpty() ? name : section + u'/' + name;
        QString value = line.mid(equals + 1).trimmed();
        if (const QString written = value; written.startsWith(u'"') && !Unquote(written, value)) {
            Unreadable(path,
                       QStringLiteral("the quoted value of '%1' on line %2 is not closed "
                                      "properly.")
                           .arg(key)
                           .arg(lineNumber));
        }
        if (deployment.values.contains(key)) {
            Unreadable(
                path,
                QStringLiteral("'%1' is set twice (again on line %2).").arg(key).arg(lineNumber));
        }
        deployment.values.insert(key, value);
    }
    return deployment;
}

const Deployment &Deployment::Instance()
{
    return InstanceStorage();
}

void Deployment::SetInstance(Deployment deployment)
{
    InstanceStorage() = std::move(deployment);
}

const QString *Deployment::Find(const QString &key) const
{
    const auto found = values.constFind(key);
    return found == values.cend() ? nullptr : &found.value();
}

void Deployment::Malformed(const QString &key, const QString &expectation) const
{
    throw DeploymentError(QStringLiteral("The deployment setting '%1' in %2 must be %3.")
                              .arg(key, Native(filePath), expectation));
}

QString Deployment::Text(const QString &key, const QString &defaultValue) const
{
    const QString *value = Find(key);
    return value ? *value : defaultValue;
}

int Deployment::Integer(const QString &key, int defaultValue, int min, int max) const
{
    const QString *value = Find(key);
    if (!value || value->isEmpty()) {
        return defaultValue;
    }
    bool ok = false;
    const qlonglong number = value->toLongLong(&ok);
    if (!ok || number < min || number > max) {
        const bool bounded =
            min != std::numeric_limits<int>::min() || max != std::numeric_limits<int>::max();
        Malformed(key,
                  bounded ? QStringLiteral("a whole number from %1 to %2").arg(min).arg(max)
                          : QStringLiteral("a whole number"));
    }
    return static_cast<int>(number);
}

bool Deployment::Boolean(const QString &key, bool defaultValue) const
{
    const QString *value = Find(key);
    if (!value || value->isEmpty()) {
        return defaultValue;
    }
    const QString word = value->toLower();
    if (word == u"true" || word == u"yes" || word == u"on" || word == u"1") {
        return true;
    }
    if (word == u"false" || word == u"no" || word == u"off" || word == u"0") {
        return false;
    }
    Malformed(key, QStringLiteral("true or false (yes/no, on/off, 1/0)"));
}

QUrl Deployment::Url(const QString &key, const QUrl &defaultValue,
                     const QStringList &allowedSchemes) const
{
    const QString *value = Find(key);
    if (!value || value->isEmpty()) {
        return defaultValue;
    }
    const QUrl url(*value, QUrl::StrictMode);
    const bool schemeAllowed = allowedSchemes.contains(url.scheme(), Qt::CaseInsensitive);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !schemeAllowed) {
        Malformed(key,
                  QStringLiteral("an absolute address starting with %1://")
                      .arg(allowedSchemes.join(QStringLiteral(":// or "))));
    }
    return url;
}

QByteArray Deployment::Base64(const QString &key, const QByteArray &defaultValue) const
{
    const QString *value = Find(key);
    if (!value || value->isEmpty()) {
        return defaultValue;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(value->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns characters outside Latin-1 into '?', which the decoder rejects.
    if (!decoded) {
        Malformed(key, QStringLiteral("Base64 text"));
    }
    return *decoded;
}

QString Deployment::Path(const QString &key, const QString &defaultValue) const
{
    const QString *value = Find(key);
    if (!value || value->isEmpty()) {
        return defaultValue;
    }
    QString path = *value;
    if (path == u"~" || path.startsWith(QStringLiteral("~/"))) {
        path = QDir::homePath() + path.mid(1);
    }
    if (path.contains(QChar(0))) {
        Malformed(key, QStringLiteral("a file or folder path"));
    }
    const QDir base = filePath.isEmpty() ? QDir::current() : QFileInfo(filePath).absoluteDir();
    return QDir::cleanPath(base.absoluteFilePath(path));
}

} // namespace platform
