#include "back_office_url.h"

#include "brenlow/back_office_error.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace brenlow {

namespace {

[[noreturn]] void Fail(const QString &message)
{
    throw BackOfficeError(QString(), message, QString());
}

// libpq reads its options as `key=value` separated by blanks; a value of a few safe characters
// keeps one option from spilling into the next.
bool IsSafeOption(const QString &key, const QString &value)
{
    static const QRegularExpression keyPattern(QStringLiteral("^[a-z_]+$"));
    static const QRegularExpression valuePattern(QStringLiteral("^[A-Za-z0-9_./:+-]+$"));
    return keyPattern.match(key).hasMatch() && valuePattern.match(value).hasMatch();
}

// What a message may repeat of a PostgreSQL address: the parts that hold no secret, put together
// anew. The address's own text is never repeated, since a password may sit anywhere in a
// malformed one.
QString Shown(const BackOfficeUrl &address, const QString &path)
{
    QString shown = QStringLiteral("postgresql://");
    if (!address.User.isEmpty()) {
        shown += address.User + u'@';
    }
    return shown + address.Host + u':' + QString::number(address.Port) + path;
}

BackOfficeUrl ParsePostgres(const QString &text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        Fail(QStringLiteral("the PostgreSQL address is not valid; expected "
                            "postgresql://user@host:port/database"));
    }
    BackOfficeUrl result;
    result.EngineKind = BackOfficeUrl::Engine::PostgreSql;
    result.Host = url.host();
    result.Port = url.port(5432);
    result.User = url.userName(QUrl::FullyDecoded);
    result.Password = url.password(QUrl::FullyDecoded);
    const QString path = url.path(QUrl::FullyDecoded);
    result.Database = path.mid(1);
    if (result.Database.contains(u'/')) {
        Fail(QStringLiteral("the PostgreSQL address %1 names more than one database")
                 .arg(Shown(result, path)));
    }
    if (result.Database.isEmpty()) {
        result.Database = result.User.isEmpty() ? QStringLiteral("postgres") : result.User;
    }
    const QString shown = Shown(result, u'/' + result.Database);
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == u"connect_timeout") {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            if (!ok || seconds < 1) {
                Fail(QStringLiteral("connect_timeout in %1 must be a whole number of seconds, at "
                                    "least 1")
                         .arg(shown));
            }
            // A longer wait would only hold the request that waits for a server that is gone.
            result.ConnectTimeoutSeconds =
                std::min(seconds, BackOfficeUrl::MaxConnectTimeoutSeconds);
        } else if (key == u"password") {
            // libpq takes the password as an option too; it is kept with the password, so that
            // it is bound as one and never joins the options.
            result.Password = value;
        } else if (IsSafeOption(key, value)) {
            result.Options.append(key + u'=' + value);
        } else {
            Fail(QStringLiteral("the option '%1' in %2 is not valid").arg(key, shown));
        }
    }
    return result;
}

// The length of the scheme that begins `text` (a letter, then letters, digits, '+', '.' or '-',
// up to a ':'), or 0 when it begins with none. Read by hand rather than by a regular expression:
// every start parses its address, and the first regular expression of a process costs it the
// pattern compiler.
qsizetype SchemeLength(const QString &text)
{
    const auto isLetter = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    if (text.isEmpty() || !isLetter(text.at(0).unicode())) {
        return 0;
    }
    for (qsizetype at = 1; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c == u':') {
            return at;
        }
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'.' && c != u'-') {
            return 0;
        }
    }
    return 0;
}

} // namespace

BackOfficeUrl BackOfficeUrl::Parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        Fail(QStringLiteral("no back-office address is given"));
    }
    const qsizetype schemeLength = SchemeLength(trimmed);
    const bool hasScheme = schemeLength > 0;
    const QString schemeName = trimmed.left(schemeLength).toLower();
    // "C:/folder/file.sqlite" is a path on Windows, not an address of the scheme "c".
    const bool driveLetter = schemeName.size() == 1 && trimmed.size() > 2
        && (trimmed.at(2) == u'/' || trimmed.at(2) == u'\\');
    if (schemeName == u"postgresql" || schemeName == u"postgres") {
        return ParsePostgres(trimmed);
    }
    BackOfficeUrl result;
    if (schemeName == u"sqlite") {
        const QUrl url(trimmed, QUrl::TolerantMode);
        result.FilePath = url.path(QUrl::FullyDecoded);
        if (!url.isValid() || result.FilePath.isEmpty()) {
            Fail(QStringLiteral("the SQLite address is not valid or names no file; expected "
                                "sqlite:///absolute/path/file.sqlite"));
        }
        if (!(url.host().isEmpty() || url.host() == u"localhost")) {
            Fail(QStringLiteral("the SQLite address names the host '%1', but an SQLite back "
                                "office is a local file; expected "
                                "sqlite:///absolute/path/file.sqlite")
                     .arg(url.host()));
        }
    } else if ((hasScheme && !driveLetter) || trimmed.contains(QStringLiteral("://"))) {
        // A relative file name whose first part holds a colon reads as an address; "./" before
        // it keeps it a file name.
        Fail(QStringLiteral("the back-office address has the unsupported scheme '%1'; use "
                            "sqlite:// or postgresql://")
                 .arg(schemeName));
    } else if (trimmed.startsWith(QStringLiteral("//"))) {
        Fail(QStringLiteral("the back-office address has no scheme; use sqlite:// or "
                            "postgresql://"));
    } else {
        result.FilePath = trimmed;
    }
    result.FilePath = QDir::cleanPath(result.FilePath);
    return result;
}

QString BackOfficeUrl::Location() const
{
    if (IsSqlite()) {
        return QStringLiteral("SQLite ") + QDir::toNativeSeparators(FilePath);
    }
    QString where = QStringLiteral("PostgreSQL ");
    if (!User.isEmpty()) {
        where += User + u'@';
    }
    where += Host + u':' + QString::number(Port) + u'/' + Database;
    return where;
}

QString BackOfficeUrl::DriverName() const
{
    return IsSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

} // namespace brenlow
