/*
 * Reads and writes text through Qt's clipboard object, so a QGuiApplication must exist; the
 * coroutine bodies await nothing themselves.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

bool Clipboard::HasText()
{
    return !QGuiApplication::clipboard()->text().isEmpty();
}

QCoro::Task<QString> Clipboard::GetTextAsync()
{
    co_return QGuiApplication::clipboard()->text();
}

QCoro::Task<> Clipboard::SetTextAsync(QString text)
{
    QGuiApplication::clipboard()->setText(text);
    co_return;
}

} // namespace platform
