#include "sql_statements.h"

#include <QStringDecoder>

#include <algorithm>
#include <string>

namespace brenlow {

namespace {

bool IsNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool IsNamePart(QChar c)
{
    const char16_t u = c.unicode();
    return IsNameStart(c) || (u >= '0' && u <= '9');
}

// Both engines let a word (a name, a keyword, a number) go on with these; a quote or a `$` right
// after one belongs to that word and does not open E'...' or $tag$.
bool IsWordPart(QChar c)
{
    return IsNamePart(c) || c == u'$' || c.unicode() >= 0x80;
}

// The tag of a dollar quote: PostgreSQL's identifier characters, without `$`.
bool IsTagStart(QChar c)
{
    return IsNameStart(c) || c.unicode() >= 0x80;
}

bool IsTagPart(QChar c)
{
    return IsNamePart(c) || c.unicode() >= 0x80;
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

void AppendUtf8(QByteArray &bytes, char32_t code)
{
    if (code < 0x80) {
        bytes += char(code);
    } else if (code < 0x800) {
        bytes += char(0xC0 | (code >> 6));
        bytes += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += char(0xE0 | (code >> 12));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
        bytes += char(0x80 | (code & 0x3F));
    } else {
        bytes += char(0xF0 | (code >> 18));
        bytes += char(0x80 | ((code >> 12) & 0x3F));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
        bytes += char(0x80 | (code & 0x3F));
    }
}

int LineOf(QStringView sql, qsizetype position)
{
    return int(sql.first(position).count(u'\n')) + 1;
}

// Accumulates one statement; whitespace left by removed comments is trimmed at the end.
struct StatementBuilder
{
    QString text;
    QStringList names;
    QStringList optional;

    void Finish(std::vector<SqlStatement> &out)
    {
        QString trimmed = text.trimmed();
        if (!trimmed.isEmpty()) {
            out.push_back(
                SqlStatement { std::move(trimmed), std::move(names), std::move(optional) });
        }
        text.clear();
        names = QStringList();
        optional = QStringList();
    }
};

// One pass over the SQL text, as the engine of `dialect` reads it.
class Reader
{
public:
    Reader(QStringView text, SqlDialect sqlDialect)
        : sql(text)
        , dialect(sqlDialect)
        , n(text.size())
    {
        current.text.reserve(n);
    }

    std::vector<SqlStatement> Read()
    {
        // libpq ends the text at a NUL and SQLite ends the statement there.
        if (const qsizetype nul = sql.indexOf(QChar(0)); nul >= 0) {
            Refuse(nul, "a NUL character");
        }
        while (i < n) {
            const QChar c = sql[i];
            const QChar next = i + 1 < n ? sql[i + 1] : QChar();
            const bool afterWord = i > 0 && IsWordPart(sql[i - 1]);
            if (c == u'\'') {
                // A doubled quote inside a literal closes and reopens it, which this copes with.
                CopyQuoted(u'\'', "unterminated string starting");
            } else if (c == u'"') {
                CopyQuoted(u'"', "unterminated quoted name starting");
            } else if ((c == u'E' || c == u'e') && next == u'\'' && !afterWord) {
                ReadEscapeString();
            } else if (const qsizetype tagEnd = c == u'$' && !afterWord ? DollarTagEnd() : -1;
                       tagEnd >= 0) {
                ReadDollarQuoted(tagEnd);
            } else if (dialect == SqlDialect::Sqlite && (c == u'`' || c == u'[')) {
                CopyQuoted(c == u'[' ? u']' : u'`', "unterminated quoted name starting");
            } else if (c == u'-' && next == u'-') {
                SkipLineComment();
            } else if (c == u'/' && next == u'*') {
                SkipBlockComment();
            } else if (c == u';') {
                current.Finish(statements);
                brackets.clear();
                parenDepth = 0;
                ++i;
            } else if (c == u':' && next == u':') {
                current.text.append(u"::");
                i += 2;
            } else if (c == u':' && IsNameStart(next)) {
                ReadColonName();
            } else if (c == u':' && next == u'?' && i + 2 < n && IsNameStart(sql[i + 2])) {
                ReadGuardName();
            } else if (c == u':') {
                AppendLoneColon(next);
                ++i;
            } else if (IsNamePart(c) || c.unicode() >= 0x80) {
                // A whole word at once; an E or a `$` inside one opens nothing.
                qsizetype end = i + 1;
                while (end < n && IsWordPart(sql[end])) {
                    ++end;
                }
                current.text.append(sql.sliced(i, end - i));
                i = end;
            } else {
                if (dialect == SqlDialect::PostgreSql) {
                    TrackNesting(c);
                }
                current.text.append(c);
                ++i;
            }
        }
        current.Finish(statements);
        return std::move(statements);
    }

private:
    struct Bracket
    {
        bool subscript = false; // else an ARRAY[...] constructor or one of its rows
        int parenDepth = 0; // the parentheses open around the bracket
    };

    // "<what> on line <n>", then why the text cannot be read, when that needs saying.
    [[noreturn]] void Refuse(qsizetype position, const std::string &what,
                             const std::string &why = {}) const
    {
        std::string message = what + " on line " + std::to_string(LineOf(sql, position));
        if (!why.empty()) {
            message += " (" + why + ')';
        }
        throw SqlSyntaxError(message);
    }

    void CopyQuoted(QChar close, const char *unterminated)
    {
        const qsizetype end = sql.indexOf(close, i + 1);
        if (end < 0) {
            Refuse(i, unterminated);
        }
        current.text.append(sql.sliced(i, end - i + 1));
        i = end + 1;
    }

    // `value` as a standard literal, which both engines read alike.
    void AppendLiteral(QStringView value)
    {
        // Without standard_conforming_strings PostgreSQL would read a backslash in '...' as an
        // escape; in E'...' a doubled one is a backslash either way.
        const bool escaped = dialect == SqlDialect::PostgreSql && value.contains(u'\\');
        if (escaped) {
            current.text.append(u'E');
        }
        current.text.append(u'\'');
        for (QChar c : value) {
            if (c == u'\'' || (escaped && c == u'\\')) {
                current.text.append(c);
            }
            current.text.append(c);
        }
        current.text.append(u'\'');
    }

    // Where the `$` at `i` that opens a dollar quote ends its tag ($$, $tag$); -1 when it opens
    // none (a `$1`, a lone `$`).
    qsizetype DollarTagEnd() const
    {
        qsizetype j = i + 1;
        if (j < n && IsTagStart(sql[j])) {
            while (++j < n && IsTagPart(sql[j])) { }
        }
        return j < n && sql[j] == u'$' ? j : -1;
    }

    // $tag$...$tag$ from `i`, the tag ending at `j`.
    void ReadDollarQuoted(qsizetype j)
    {
        const QStringView tag = sql.sliced(i, j - i + 1);
        const qsizetype end = sql.indexOf(tag, j + 1);
        if (end < 0) {
            Refuse(i, "unterminated dollar-quoted string starting");
        }
        AppendLiteral(sql.sliced(j + 1, end - j - 1));
        i = end + tag.size();
    }

    // Where a string that closed just before `k` goes on: PostgreSQL joins it with a quote that
    // follows on a later line, with only white space and -- comments between; -1 when none does.
    qsizetype ContinuationQuote(qsizetype k) const
    {
        bool lineBreak = false;
        while (k < n && !lineBreak) {
            const QChar c = sql[k];
            if (c == u' ' || c == u'\t' || c == u'\f') {
                ++k;
            } else if (c == u'\n' || c == u'\r') {
                lineBreak = true;
                ++k;
            } else if (c == u'-' && k + 1 < n && sql[k + 1] == u'-') {
                k = LineEnd(k + 2);
            } else {
                return -1;
            }
        }
        if (!lineBreak) {
            return -1;
        }
        while (k < n) {
            const QChar c = sql[k];
            if (c == u' ' || c == u'\t' || c == u'\f' || c == u'\n' || c == u'\r') {
                ++k;
            } else if (c == u'-' && k + 1 < n && sql[k + 1] == u'-') {
                k = LineEnd(k + 2);
            } else {
                break;
            }
        }
        return k < n && sql[k] == u'\'' ? k : -1;
    }

    // Where PostgreSQL ends a -- comment: at either line-break character.
    qsizetype LineEnd(qsizetype k) const
    {
        while (k < n && sql[k] != u'\n' && sql[k] != u'\r') {
            ++k;
        }
        return k;
    }

    // The character at `j` (both halves of a surrogate pair) as UTF-8; returns the next index.
    qsizetype AppendSourceCharacter(QByteArray &bytes, qsizetype j) const
    {
        char32_t code = sql[j].unicode();
        if (sql[j].isHighSurrogate() && j + 1 < n && sql[j + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(sql[j], sql[j + 1]);
            ++j;
        }
        AppendUtf8(bytes, code);
        return j + 1;
    }

    // \uXXXX or \UXXXXXXXX with `j` on its first digit; moves `j` past the digits.
    char32_t ReadUnicodeEscape(qsizetype &j, int digits, qsizetype start) const
    {
        char32_t code = 0;
        for (int d = 0; d < digits; ++d, ++j) {
            const int value = j < n ? HexValue(sql[j]) : -1;
            if (value < 0) {
                Refuse(start, "an incomplete Unicode escape in the string starting");
            }
            code = code * 16 + char32_t(value);
        }
        return code;
    }

    // E'...' as PostgreSQL reads it: backslash escapes, '' for a quote, and the continuation
    // on a later line, which stays in escape mode.
    void ReadEscapeString()
    {
        const qsizetype start = i;
        const std::string unterminated = "unterminated string starting";
        QByteArray bytes;
        qsizetype j = i + 2;
        for (;;) {
            if (j >= n) {
                Refuse(start, unterminated);
            }
            const QChar c = sql[j];
            if (c == u'\'') {
                if (j + 1 < n && sql[j + 1] == u'\'') {
                    bytes += '\'';
                    j += 2;
                    continue;
                }
                const qsizetype continued = ContinuationQuote(j + 1);
                if (continued < 0) {
                    ++j;
                    break;
                }
                j = continued + 1;
                continue;
            }
            if (c != u'\\') {
                j = AppendSourceCharacter(bytes, j);
                continue;
            }
            if (j + 1 >= n) {
                Refuse(start, unterminated);
            }
            const char16_t e = sql[j + 1].unicode();
            j += 2;
            switch (e) {
            case 'b':
                bytes += '\b';
                break;
            case 'f':
                bytes += '\f';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'x': {
                int value = 0;
                int digits = 0;
                for (; digits < 2 && j < n && HexValue(sql[j]) >= 0; ++digits, ++j) {
                    value = value * 16 + HexValue(sql[j]);
                }
                bytes += digits == 0 ? 'x' : char(value);
                break;
            }
            case 'u':
            case 'U': {
                char32_t code = ReadUnicodeEscape(j, e == 'u' ? 4 : 8, start);
                if (QChar::isHighSurrogate(code) && j + 1 < n && sql[j] == u'\\'
                    && (sql[j + 1] == u'u' || sql[j + 1] == u'U')) {
                    // A character beyond the BMP may come as two escapes, a surrogate pair.
                    j += 2;
                    const char32_t low = ReadUnicodeEscape(j, sql[j - 1] == u'u' ? 4 : 8, start);
                    if (!QChar::isLowSurrogate(low)) {
                        Refuse(start, "an invalid Unicode escape in the string starting");
                    }
                    code = QChar::surrogateToUcs4(char16_t(code), char16_t(low));
                } else if (QChar::isSurrogate(code) || code > 0x10FFFF) {
                    Refuse(start, "an invalid Unicode escape in the string starting");
                }
                AppendUtf8(bytes, code);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    for (int digits = 1; digits < 3 && j < n && sql[j] >= u'0' && sql[j] <= u'7';
                         ++digits, ++j) {
                        value = value * 8 + (sql[j].unicode() - '0');
                    }
                    if (value > 0xFF) {
                        Refuse(start, "an octal escape above \\377 in the string starting");
                    }
                    bytes += char(value);
                } else {
                    // Any other character after a backslash stands for itself.
                    j = AppendSourceCharacter(bytes, j - 1);
                }
            }
        }
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless
                                   | QStringDecoder::Flag::ConvertInitialBom);
        const QString value = decoder(bytes);
        if (decoder.hasError()) {
            Refuse(start, "escapes that make no UTF-8 text in the string starting");
        }
        if (value.contains(QChar(0))) {
            Refuse(start, "a NUL character in the string starting");
        }
        AppendLiteral(value);
        i = j;
    }

    void SkipLineComment()
    {
        qsizetype end = sql.indexOf(u'\n', i + 2);
        if (end < 0) {
            end = n;
        }
        const qsizetype carriageReturn = sql.sliced(i, end - i).indexOf(u'\r');
        if (carriageReturn >= 0
            && !sql.sliced(i + carriageReturn, end - i - carriageReturn).trimmed().isEmpty()) {
            Refuse(i, "text after a lone carriage return in a -- comment",
                   "PostgreSQL ends the comment there, SQLite does not");
        }
        current.text.append(u'\n');
        i = end < n ? end + 1 : n;
    }

    void SkipBlockComment()
    {
        qsizetype j = i + 2;
        for (;; ++j) {
            if (j + 1 >= n) {
                Refuse(i, "unterminated comment starting");
            }
            if (sql[j] == u'*' && sql[j + 1] == u'/') {
                break;
            }
            if (sql[j] == u'/' && sql[j + 1] == u'*') {
                Refuse(j, "a block comment inside a block comment",
                       "PostgreSQL nests them, SQLite does not");
            }
        }
        // A space keeps the tokens on either side apart: "SELECT/**/1".
        current.text.append(u' ');
        i = j + 2;
    }

    // The last character written that is not white space, or a null QChar.
    QChar LastWritten(qsizetype *position = nullptr) const
    {
        qsizetype k = current.text.size();
        while (k > 0 && current.text[k - 1].isSpace()) {
            --k;
        }
        if (position != nullptr) {
            *position = k;
        }
        return k > 0 ? current.text[k - 1] : QChar();
    }

    // A `[` right after an operand subscripts it; elsewhere (after ARRAY, `[`, `,`) it builds
    // an array.
    bool OpensSubscript() const
    {
        qsizetype end = 0;
        const QChar last = LastWritten(&end);
        if (last == u')' || last == u']' || last == u'"' || last == u'?') {
            return true;
        }
        if (last.isNull() || !IsWordPart(last)) {
            return false;
        }
        qsizetype start = end;
        while (start > 0 && IsWordPart(current.text[start - 1])) {
            --start;
        }
        return QStringView(current.text)
                   .sliced(start, end - start)
                   .compare(u"ARRAY", Qt::CaseInsensitive)
            != 0;
    }

    void TrackNesting(QChar c)
    {
        if (c == u'(') {
            ++parenDepth;
        } else if (c == u')') {
            parenDepth = std::max(0, parenDepth - 1);
        } else if (c == u'[') {
            brackets.push_back(Bracket { OpensSubscript(), parenDepth });
        } else if (c == u']' && !brackets.empty()) {
            brackets.pop_back();
        }
    }

    // A `:` that is neither a parameter nor a cast, such as the slice separator of a[1:2].
    void AppendLoneColon(QChar next)
    {
        current.text.append(u':');
        // QtSql's PostgreSQL driver would take ":2" or ":hi" for a named placeholder of its own
        // when it prepares the statement; PostgreSQL reads "1: 2" as "1:2".
        if (dialect == SqlDialect::PostgreSql && IsNamePart(next)) {
            current.text.append(u' ');
        }
    }

    void ReadColonName()
    {
        qsizetype end = i + 2;
        while (end < n && IsNamePart(sql[end])) {
            ++end;
        }
        const QStringView name = sql.sliced(i + 1, end - i - 1);
        if (dialect == SqlDialect::PostgreSql && !brackets.empty() && brackets.back().subscript
            && brackets.back().parenDepth == parenDepth) {
            // The slice separator of a[lo:hi]; the name after it is a column.
            if (LastWritten() == u'[') {
                const std::string text = name.toString().toStdString();
                Refuse(i, "a subscript that starts with ':" + text + "'",
                       "PostgreSQL reads it as a slice; write [(:" + text + ")] for the parameter");
            }
            AppendLoneColon(sql[i + 1]);
            ++i;
            return;
        }
        current.names.append(name.toString());
        current.text.append(u'?');
        i = end;
    }

    // `:?name`: a parameter that also decides whether the statement runs.
    void ReadGuardName()
    {
        qsizetype end = i + 3;
        while (end < n && IsNamePart(sql[end])) {
            ++end;
        }
        const QString name = sql.sliced(i + 2, end - i - 2).toString();
        current.names.append(name);
        if (!current.optional.contains(name)) {
            current.optional.append(name);
        }
        current.text.append(u'?');
        i = end;
    }

    QStringView sql;
    SqlDialect dialect;
    qsizetype n = 0;
    qsizetype i = 0;
    StatementBuilder current;
    std::vector<SqlStatement> statements;
    std::vector<Bracket> brackets;
    int parenDepth = 0;
};

} // namespace

bool IsValidParameterName(QStringView name)
{
    if (name.isEmpty() || !IsNameStart(name.front())) {
        return false;
    }
    for (QChar c : name) {
        if (!IsNamePart(c)) {
            return false;
        }
    }
    return true;
}

std::vector<SqlStatement> SplitSqlStatements(QStringView sql, SqlDialect dialect)
{
    return Reader(sql, dialect).Read();
}

} // namespace brenlow
