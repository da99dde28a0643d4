/*
 * Collects the named values of a request in the order they are added. Each typed Add() wraps its
 * value and hands it to Append(), which checks the name before the list grows; Find() serves that
 * check as well as callers who look a value up.
 */
#include "back_office_request.h"

#include "brenlow/sql_statements.h"

#include <stdexcept>

namespace brenlow {

BackOfficeParameters &BackOfficeParameters::Append(const QString &name, BackOfficeValue value)
{
    if (!IsValidParameterName(name)) {
        throw std::invalid_argument("'" + name.toStdString()
                                    + "' is not a parameter name (letters, digits and _, "
                                      "without the leading ':')");
    }
    // Names compare case-sensitively, so `code` and `Code` can stand side by side. Both checks
    // come before the push, so a refused name leaves the list unchanged.
    if (Find(name) != nullptr) {
        throw std::invalid_argument("the parameter '" + name.toStdString()
                                    + "' is already in the request");
    }
    parameters.push_back(Parameter { name, std::move(value) });
    return *this;
}

BackOfficeParameters &BackOfficeParameters::Add(const QString &name, const QString &value)
{
    return Append(name, BackOfficeValue(std::in_place_type<QString>, value));
}

BackOfficeParameters &BackOfficeParameters::Add(const QString &name, const char *utf8Text)
{
    return Append(name, BackOfficeValue(std::in_place_type<QString>, QString::fromUtf8(utf8Text)));
}

BackOfficeParameters &BackOfficeParameters::Add(const QString &name, qint32 value)
{
    return Append(name, BackOfficeValue(std::in_place_type<qint32>, value));
}

BackOfficeParameters &BackOfficeParameters::Add(const QString &name, const Decimal &value)
{
    return Append(name, BackOfficeValue(std::in_place_type<Decimal>, value));
}

BackOfficeParameters &BackOfficeParameters::Add(const QString &name, const QByteArray &value)
{
    return Append(name, BackOfficeValue(std::in_place_type<QByteArray>, value));
}

// Searches from the front. The pointer leads into the vector, so a later Add() or Clear() can
// leave it dangling.
const BackOfficeValue *BackOfficeParameters::Find(QStringView name) const
{
    for (const Parameter &parameter : parameters) {
        if (parameter.Name == name) {
            return &parameter.Value;
        }
    }
    return nullptr;
}

} // namespace brenlow
