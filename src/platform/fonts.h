#pragma once

#include "error.h"

#include <QString>

namespace platform {

/// A font file could not be loaded, or an alias is not registered.
class FontError : public Error
{
public:
    using Error::Error;
};

/// Application fonts registered under aliases, as the styles refer to them.
class Fonts
{
public:
    Fonts() = delete;

    /// Loads the font file at `path` (a resource path such as ":/fonts/x.ttf" or a file) and
    /// registers its family under `alias`; returns the family. Throws FontError naming the file
    /// when it cannot be loaded. Registering an alias again replaces it.
    static QString Register(const QString &alias, const QString &path);

    /// The family registered under `alias`, for a QFont or a style sheet's font-family.
    /// Throws FontError when the alias is unknown.
    static QString Family(const QString &alias);

    /// Whether `alias` is registered.
    static bool Contains(const QString &alias);
};

} // namespace platform
