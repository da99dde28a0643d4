#include "sql_statements.h"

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

int LineOf(QStringView sql, qsizetype position)
{
    return int(sql.first(position).count(u'\n')) + 1;
}

// Accumulates one statement; whitespace left by removed comments is trimmed at the end.
struct StatementBuilder
{
    QString text;
    QStringList names;

    void Finish(std::vector<SqlStatement> &out)
    {
        QString trimmed = text.trimmed();
        if (!trimmed.isEmpty()) {
            out.push_back(SqlStatement { std::move(trimmed), std::move(names) });
        }
        text.clear();
        names = QStringList();
    }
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

std::vector<SqlStatement> SplitSqlStatements(QStringView sql)
{
    std::vector<SqlStatement> statements;
    StatementBuilder current;
    current.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside a literal closes and reopens it, which this loop copes with.
            const qsizetype close = sql.indexOf(c, i + 1);
            if (close < 0) {
                throw SqlSyntaxError("unterminated "
                                     + std::string(c == u'\'' ? "string" : "quoted name")
                                     + " starting on line " + std::to_string(LineOf(sql, i)));
            }
            current.text.append(sql.sliced(i, close - i + 1));
            i = close + 1;
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i + 2);
            current.text.append(u'\n');
            i = end < 0 ? n : end + 1;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            if (end < 0) {
                throw SqlSyntaxError("unterminated comment starting on line "
                                     + std::to_string(LineOf(sql, i)));
            }
            // A space keeps the tokens on either side apart: "SELECT/**/1".
            current.text.append(u' ');
            i = end + 2;
        } else if (c == u';') {
            current.Finish(statements);
            ++i;
        } else if (c == u':' && next == u':') {
            current.text.append(u"::");
            i += 2;
        } else if (c == u':' && IsNameStart(next)) {
            qsizetype end = i + 2;
            while (end < n && IsNamePart(sql[end])) {
                ++end;
            }
            current.names.append(sql.sliced(i + 1, end - i - 1).toString());
            current.text.append(u'?');
            i = end;
        } else {
            current.text.append(c);
            ++i;
        }
    }
    current.Finish(statements);
    return statements;
}

} // namespace brenlow
