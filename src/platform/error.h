#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

/// Base of the failures that platform/ raises. Its text is written for the person who reads the
/// standard failure alert, so it names what failed (a file, a key) and never carries a secret.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }

    /// The failure's text as a QString.
    QString Message() const { return QString::fromUtf8(what()); }
};

/// A modal push or pop that cannot be done (no window, no modal page, a page pushed twice).
class NavigationError : public Error
{
public:
    using Error::Error;
};

} // namespace platform
