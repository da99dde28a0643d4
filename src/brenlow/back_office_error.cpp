/*
 * Composes the what() text of a failed back-office call and keeps the parts it was made from.
 */
#include "back_office_error.h"

namespace brenlow {

namespace {

std::string Compose(const QString &operationName, const QString &message, const QString &location)
{
    QString text = operationName.isEmpty()
        ? QStringLiteral("Back office failed: ")
        : QStringLiteral("Back-office operation '") + operationName + QStringLiteral("' failed: ");
    text += message.trimmed();
    if (!location.isEmpty()) {
        text += QStringLiteral(" [") + location + u']';
    }
    return text.toStdString();
}

} // namespace

// The base class is initialised first, so Compose() reads the three arguments before the members
// move them away; the order matters.
BackOfficeError::BackOfficeError(QString operation, QString text, QString where)
    : std::runtime_error(Compose(operation, text, where))
    , operationName(std::move(operation))
    , message(std::move(text))
    , location(std::move(where))
{
}

} // namespace brenlow
