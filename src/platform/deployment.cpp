/*
 * Turns an INI file into checked settings and reads typed values out of them. Load parses the
 * bytes line by line into a hash of "Section/Key" texts, and records beside it where each key and
 * section was written. RefuseUnknownKeys compares those records with the caller's list of known
 * keys and reports what does not match in one error. The typed getters look up the stored text
 * through Find and convert it only when asked, so a malformed number or address is noticed at the
 * getter call, not in Load. Failures are thrown as DeploymentError with texts that name the file
 * but leave out the value.
 */
#include "deployment.h"

#include "small_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// For messages only: the stored path keeps Qt's forward slashes.
QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// `reason` ends the sentence, so callers pass it with its own full stop. Being noreturn, it lets
// Load carry on after a check without a return of its own.
[[noreturn]] void Unreadable(const QString &path, const QString &reason)
{
    throw DeploymentError(
        QStringLiteral("The deployment file %1 could not be read: %2").arg(Native(path), reason));
}

// Strips the quotes of a quoted value and resolves its escapes; false on a broken quote.
bool Unquote(QStringView quoted, QString &value)
{
    // The caller has already seen the opening quote; only the closing one is checked here. The
    // size test refuses a lone `"`, which would otherwise count as both quotes. After a false
    // return `value` may hold part of the text and must not be used.
    if (quoted.size() < 2 || !quoted.endsWith(u'"')) {
        return false;
    }
    value.clear();
    const QStringView inner = quoted.mid(1, quoted.size() - 2);
    for (qsizetype index = 0; index < inner.size(); ++index) {
        const QChar c = inner[index];
        // A bare quote inside ends the value too early: `"a"b"` is refused, `"a\"b"` gives a"b.
        if (c == u'"') {
            return false;
        }
        if (c != u'\\') {
            value.append(c);
            continue;
        }
        // Steps onto the escaped character. In `"abc\"` the last quote belongs to the escape, so
        // the inner text ends on the backslash and the value counts as unclosed.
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
        // Other escapes are refused rather than kept as written: `"C:\dir"` fails at `\d` and has
        // to be written `"C:\\dir"`.
        default:
            return false;
        }
    }
    return true;
}

// "Realtime" of "Realtime/FirstHost"; empty for a key above every section.
QString SectionOf(const QString &name)
{
    const qsizetype slash = name.indexOf(u'/');
    return slash < 0 ? QString() : name.left(slash);
}

// "FirstHost" of "Realtime/FirstHost".
QString KeyPartOf(const QString &name)
{
    // Without a slash indexOf gives -1, so mid(0) returns the whole name.
    return name.mid(name.indexOf(u'/') + 1);
}

// The number of a member of a numbered family ("...Arg12" of "...Arg" is 12), written without
// a sign or leading zeros; 0 when `key` is not a member.
qulonglong MemberNumber(const QString &key, const QString &family, Qt::CaseSensitivity cs)
{
    // The name must be longer than the family, which also guarantees that `digits` has a first
    // character to look at below.
    if (key.size() <= family.size() || !key.startsWith(family, cs)) {
        return 0;
    }
    const QStringView digits = QStringView(key).mid(family.size());
    // Refuses "Arg0" as well as "Arg01", so a number has just one spelling and 0 is free to mean
    // "not a member".
    if (digits.front() == u'0') {
        return 0;
    }
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
    }
    // A number too large for 64 bits fails the conversion and counts as no member.
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok);
    return ok ? number : 0;
}

// For a family the second name drops its section: "Desktop/DesktopProgramArg1, DesktopProgramArg2,
// ...". KeyPartOf can then take the section off the front of the whole text, as the hint for a
// section's keys does.
QString Spelling(const DeploymentKey &known)
{
    return known.Numbered
        ? known.Name + QStringLiteral("1, ") + KeyPartOf(known.Name) + QStringLiteral("2, ...")
        : known.Name;
}

// Built empty on first use. Instance() hands out a reference to this same object, so SetInstance
// replaces the contents behind references already taken, and does so without a lock.
Deployment &InstanceStorage()
{
    static Deployment instance;
    return instance;
}

} // namespace

QString Deployment::DefaultPath()
{
    // The organisation's folder, as QSettings uses it; not AppConfigLocation, which would add the
    // application's name as a second folder.
    const QString organisation = QCoreApplication::organizationName();
    // The organisation name is read at each call, so it must be set on the application first.
    // While it is empty, cleanPath folds the double slash and the file is looked for directly in
    // the configuration folder.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + u'/' + organisation + QStringLiteral("/deployment.ini"));
}

namespace {

// A section or key name as a message shows it: a control character (a NUL byte, which would end
// the text on the terminal, among them) written as an escape, so that every name is whole and
// visible.
QString Escaped(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar character : name) {
        if (character == QChar(0)) {
            shown += QStringLiteral("\\0");
        } else if (character.category() == QChar::Other_Control
                   || character.category() == QChar::Other_Format
                   || character.category() == QChar::Separator_Line
                   || character.category() == QChar::Separator_Paragraph) {
            shown += QStringLiteral("\\u%1").arg(character.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            shown += character;
        }
    }
    return shown;
}

} // namespace

Deployment Deployment::Load(const QString &path, MissingFile missing)
{
    Deployment deployment;
    // Set before reading, so settings returned for an absent file still know their path, and
    // Path() resolves against that folder. Being absolute, it no longer depends on the current
    // folder.
    deployment.filePath = QFileInfo(path).absoluteFilePath();

    QByteArray bytes;
    try {
        bytes = ReadSmallFile(path, MaxFileBytes);
    } catch (const FileReadError &error) {
        // Only an absent file may give defaults. A file that exists but cannot be read is an error
        // in either mode, so its settings are not silently dropped.
        if (error.Why() == FileReadError::Reason::NotFound
            && missing == MissingFile::GivesDefaults) {
            return deployment;
        }
        Unreadable(path, error.Detail());
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Assigning to a QString runs the conversion; hasError() can tell something only after that.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        Unreadable(path, QStringLiteral("it is not UTF-8 text."));
    }
    // A byte order mark left in place would become part of the first line, and a `[Section]` there
    // would no longer start with a bracket.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }

    QString section;
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // Trimming also removes the carriage return of a CRLF line end. Comments are recognised
        // only at the start of a line: `Key = a ; b` has the value `a ; b`.
        const QString line = lines[index].trimmed();
        const qsizetype lineNumber = index + 1;
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // `[ Realtime ]` gives "Realtime"; `[]` and an unclosed `[Realtime` both give an empty
            // name and are refused.
            const QString name =
                line.endsWith(u']') ? line.mid(1, line.size() - 2).trimmed() : QString();
            if (name.isEmpty()) {
                Unreadable(
                    path, QStringLiteral("line %1 is not a valid [section] line.").arg(lineNumber));
            }
            section = name;
            // A section may be opened again further down and its keys then add to it; messages
            // keep the line where it first appeared.
            if (!deployment.sectionLines.contains(section)) {
                deployment.sectionLines.insert(section, static_cast<int>(lineNumber));
            }
            continue;
        }
        // Only the first equals sign separates, so a value may hold more of them, as Base64
        // padding or an address's query does.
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
        // Unquote clears `value` before it reads the quoted text, so it has to read from the
        // separate copy `written`.
        if (const QString written = value; written.startsWith(u'"') && !Unquote(written, value)) {
            Unreadable(path,
                       QStringLiteral("the quoted value of '%1' on line %2 is not closed "
                                      "properly.")
                           .arg(Escaped(key))
                           .arg(lineNumber));
        }
        // Checked on the joined name, so a repeat is also found when the section was closed and
        // opened again in between.
        if (deployment.values.contains(key)) {
            Unreadable(path,
                       QStringLiteral("'%1' is set twice (again on line %2).")
                           .arg(Escaped(key))
                           .arg(lineNumber));
        }
        deployment.values.insert(key, value);
        // The section is stored apart because it cannot always be got back from the key: `[A/B]`
        // with `C` is stored as "A/B/C", whose part before the first slash is only "A".
        deployment.keyOrigins.insert(key, { section, static_cast<int>(lineNumber) });
    }
    return deployment;
}

// Gathers every problem with its line first and throws once at the end, so one run shows all that
// is reported. Returns quietly when nothing is unknown, as with empty settings.
void Deployment::RefuseUnknownKeys(const QList<DeploymentKey> &known) const
{
    QStringList knownSections;
    for (const DeploymentKey &key : known) {
        if (const QString section = SectionOf(key.Name); !knownSections.contains(section)) {
            knownSections.append(section);
        }
    }
    const auto isKnown = [&](const QString &name) {
        for (const DeploymentKey &key : known) {
            if (!key.Numbered) {
                if (key.Name == name) {
                    return true;
                }
                continue;
            }
            // The client reads a family from 1 up to the first missing number, so a member
            // after a gap would never be read.
            const qulonglong number = MemberNumber(name, key.Name, Qt::CaseSensitive);
            // Looking at the direct predecessor is enough: with 1, 2, 4 and 5 in the file, 4 is
            // refused because 3 is absent. Member 5 passes because 4 is there, but the one refusal
            // already makes the whole call throw.
            if (number == 1
                || (number > 1 && values.contains(key.Name + QString::number(number - 1)))) {
                return true;
            }
        }
        return false;
    };
    // Called only for names that isKnown turned down. It tries a difference in case first, then a
    // family's gap, and falls back to listing the section's keys.
    const auto keyHint = [&](const QString &name) -> QString {
        for (const DeploymentKey &key : known) {
            if (!key.Numbered && key.Name.compare(name, Qt::CaseInsensitive) == 0) {
                return QStringLiteral(", which the client spells '%1'").arg(key.Name);
            }
            if (!key.Numbered) {
                continue;
            }
            const qulonglong number = MemberNumber(name, key.Name, Qt::CaseInsensitive);
            // The family is spelt correctly and the number is valid, so the only reason left for
            // the refusal is a missing predecessor.
            if (number > 0 && name.startsWith(key.Name)) {
                return QStringLiteral(", which the client never reads: it reads %1 up to the "
                                      "first missing number")
                    .arg(Spelling(key));
            }
            // The prefix matched only when case was ignored: `Desktop/desktopprogramarg3` is
            // answered with 'Desktop/DesktopProgramArg3'.
            if (number > 0) {
                return QStringLiteral(", which the client spells '%1%2'")
                    .arg(key.Name, QString::number(number));
            }
        }
        const QString section = SectionOf(name);
        QStringList inSection;
        for (const DeploymentKey &key : known) {
            if (SectionOf(key.Name) == section) {
                inSection.append(KeyPartOf(Spelling(key)));
            }
        }
        return QStringLiteral(" ([%1] holds %2)").arg(Escaped(section), inSection.join(u", "));
    };

    QList<std::pair<int, QString>> unknown;
    QStringList unknownSections;
    for (auto it = sectionLines.cbegin(); it != sectionLines.cend(); ++it) {
        if (knownSections.contains(it.key())) {
            continue;
        }
        // Remembered so that the loop over the keys skips this section's keys; one misspelt
        // section gives one entry, not one for each key in it.
        unknownSections.append(it.key());
        QString hint;
        for (const QString &section : std::as_const(knownSections)) {
            if (section.compare(it.key(), Qt::CaseInsensitive) == 0) {
                hint = QStringLiteral(", which the client spells [%1]").arg(section);
            }
        }
        if (hint.isEmpty()) {
            hint = QStringLiteral(" (the client reads the sections [%1])")
                       .arg(knownSections.join(QStringLiteral("], [")));
        }
        unknown.append({ it.value(),
                         QStringLiteral("section [%1] on line %2%3")
                             .arg(Escaped(it.key()), QString::number(it.value()), hint) });
    }
    for (auto it = keyOrigins.cbegin(); it != keyOrigins.cend(); ++it) {
        const Origin &origin = it.value();
        if (unknownSections.contains(origin.section) || isKnown(it.key())) {
            continue;
        }
        const QString where =
            QStringLiteral("'%1' on line %2").arg(Escaped(it.key())).arg(origin.line);
        unknown.append({ origin.line,
                         origin.section.isEmpty()
                             ? where + QStringLiteral(", outside every [section]")
                             : where + keyHint(it.key()) });
    }
    if (unknown.isEmpty()) {
        return;
    }
    // The hashes give their entries in no fixed order; sorting the pairs by line number makes the
    // message follow the file.
    std::sort(unknown.begin(), unknown.end());
    QStringList items;
    for (const auto &item : std::as_const(unknown)) {
        items.append(item.second);
    }
    throw DeploymentError(QStringLiteral("The deployment file %1 holds settings that the client "
                                         "does not know: %2. Sections and keys are "
                                         "case-sensitive.")
                              .arg(Native(filePath), items.join(QStringLiteral("; "))));
}

const Deployment &Deployment::Instance()
{
    return InstanceStorage();
}

void Deployment::SetInstance(Deployment deployment)
{
    InstanceStorage() = std::move(deployment);
}

// Null means absent, which is different from a pointer to an empty text. The pointer leads into
// `values` and holds only while that hash is unchanged.
const QString *Deployment::Find(const QString &key) const
{
    const auto found = values.constFind(key);
    return found == values.cend() ? nullptr : &found.value();
}

// `expectation` completes "must be ...". Being noreturn, it lets a getter such as Boolean end with
// this call.
void Deployment::Malformed(const QString &key, const QString &expectation) const
{
    throw DeploymentError(QStringLiteral("The deployment setting '%1' in %2 must be %3.")
                              .arg(key, Native(filePath), expectation));
}

QString Deployment::Text(const QString &key, const QString &defaultValue) const
{
    const QString *value = Find(key);
    // `Key =` and `Key = ""` both give an empty text here, not the default.
    return value ? *value : defaultValue;
}

int Deployment::Integer(const QString &key, int defaultValue, int min, int max) const
{
    const QString *value = Find(key);
    if (!value || value->isEmpty()) {
        return defaultValue;
    }
    bool ok = false;
    // Parsed as 64 bits so that 3000000000 is read whole and then fails the range check; the cast
    // to int below therefore cannot lose anything. The default is returned without a range check.
    const qlonglong number = value->toLongLong(&ok);
    if (!ok || number < min || number > max) {
        // The range is named only when the caller narrowed it; the full int limits would tell the
        // reader little.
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
    // Strict mode makes a badly written address invalid instead of letting QUrl repair it. The
    // default is returned without these checks.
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
    // By default the decoder skips invalid characters, so a typing error would quietly give other
    // bytes; with this option it fails.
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
    // `~` and `~/x` become the home folder and `x` inside it. `~name` is not expanded and counts
    // as a relative path.
    if (path == u"~" || path.startsWith(QStringLiteral("~/"))) {
        path = QDir::homePath() + path.mid(1);
    }
    if (path.contains(QChar(0))) {
        Malformed(key, QStringLiteral("a file or folder path"));
    }
    // Settings that did not come from Load have no file path and use the current folder. With the
    // file in /etc/app, `../certs` gives /etc/certs, while an absolute path ignores the base. The
    // default is returned as passed, without being resolved.
    const QDir base = filePath.isEmpty() ? QDir::current() : QFileInfo(filePath).absoluteDir();
    return QDir::cleanPath(base.absoluteFilePath(path));
}

} // namespace platform
