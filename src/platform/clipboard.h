#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace platform {

/// The system clipboard's text.
class Clipboard
{
public:
    Clipboard() = delete;

    /// Whether the clipboard holds text.
    static bool HasText();
    /// The clipboard's text, or an empty text.
    static QCoro::Task<QString> GetTextAsync();
    /// Puts `text` on the clipboard.
    static QCoro::Task<> SetTextAsync(QString text);
};

} // namespace platform
