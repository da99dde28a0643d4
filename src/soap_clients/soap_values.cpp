#include "soap_values.h"

#include <limits>

namespace soap_clients {

using namespace SoapClientsTexts;

void ThrowBadValue(const XmlElement &element, const QString &expectation)
{
    QString shown = element.Text();
    if (shown.size() > 64) {
        shown = shown.left(64) + QStringLiteral("…");
    }
    throw UnreadableMessage(BadValueText.arg(element.Path(), shown, expectation));
}

void ThrowMissing(const XmlElement &parent, const char *name)
{
    const QString path = parent.Path();
    throw UnreadableMessage(MissingMemberText.arg(
        path.isEmpty() ? QString::fromUtf8(name) : path + u'/' + QString::fromUtf8(name)));
}

int IndexOfName(std::span<const char *const> names, QByteArrayView name)
{
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (name == QByteArrayView(names[index])) {
            return int(index);
        }
    }
    return -1;
}

void ReadValue(const XmlElement &element, QByteArrayView, QString &value)
{
    value = element.Text();
}

namespace {

// The schema's whole numbers: an optional sign and digits, nothing else, within the type.
template<class Number>
void ReadWhole(const XmlElement &element, Number &value, const QString &expectation)
{
    bool read = false;
    const QByteArray text = element.TrimmedBytes();
    if constexpr (sizeof(Number) == sizeof(qint64)) {
        value = text.toLongLong(&read, 10);
    } else {
        value = text.toInt(&read, 10);
    }
    if (!read || text.contains(' ')) {
        ThrowBadValue(element, expectation);
    }
}

} // namespace

void ReadValue(const XmlElement &element, QByteArrayView, qint64 &value)
{
    ReadWhole(element, value, Int64Expectation);
}

void ReadValue(const XmlElement &element, QByteArrayView, qint32 &value)
{
    ReadWhole(element, value, Int32Expectation);
}

void ReadValue(const XmlElement &element, QByteArrayView, bool &value)
{
    const QByteArray text = element.TrimmedBytes();
    if (text == "true" || text == "1") {
        value = true;
    } else if (text == "false" || text == "0") {
        value = false;
    } else {
        ThrowBadValue(element, BooleanExpectation);
    }
}

void ReadValue(const XmlElement &element, QByteArrayView, brenlow::Decimal &value)
{
    const auto read = brenlow::Decimal::TryParse(QString::fromLatin1(element.TrimmedBytes()));
    if (!read) {
        ThrowBadValue(element, DecimalExpectation);
    }
    value = *read;
}

} // namespace soap_clients
