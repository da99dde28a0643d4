#pragma once

#include <QByteArray>
#include <QHttpServerRequest>

// What the peers over QHttpServer read of a request's header fields.
namespace testing_peers {

/// The value of the header field `name` (any case); empty when there is none, and `found` then
/// false.
inline QByteArray HeaderValue(const QHttpServerRequest &request, const QByteArray &name,
                              bool *found = nullptr)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            if (found) {
                *found = true;
            }
            return value;
        }
    }
    return {};
}

/// `text` without the blanks and the double quotes around it.
inline QByteArray WithoutQuotes(QByteArray text)
{
    text = text.trimmed();
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

} // namespace testing_peers
