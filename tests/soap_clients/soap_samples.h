#pragma once

#include "brenlow/decimal.h"
#include "soap_clients/soap_values.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <limits>
#include <tuple>

// Values of every member kind for the tests of the contracts, and the check of envelopes against
// the contracts' schemas by xmllint, a reader that is not the clients'.
namespace soap_testing {

template<class T> struct IsList : std::false_type
{
};
template<class T> struct IsList<QList<T>> : std::true_type
{
};
template<class T> struct IsTuple : std::false_type
{
};
template<class... T> struct IsTuple<std::tuple<T...>> : std::true_type
{
};

/// A value of T that differs with `seed` and stresses what XML makes of it: markup characters,
/// a carriage return, characters outside the basic plane, blanks at both ends; the extremes of
/// the whole numbers; decimals beyond a double's precision; both booleans; every enumeration
/// value; records filled member by member; lists of two.
template<class T> T Sample(int seed)
{
    if constexpr (std::is_same_v<T, QString>) {
        return QStringLiteral("  text %1 <&> \"quoted\" 'single' ]]> \r\n\ttab é ✓ 𝄞 ").arg(seed);
    } else if constexpr (std::is_same_v<T, qint64>) {
        return seed % 2 ? std::numeric_limits<qint64>::min() + seed
                        : std::numeric_limits<qint64>::max() - seed;
    } else if constexpr (std::is_same_v<T, qint32>) {
        return seed % 2 ? std::numeric_limits<qint32>::min() + seed
                        : std::numeric_limits<qint32>::max() - seed;
    } else if constexpr (std::is_same_v<T, bool>) {
        return seed % 2 == 0;
    } else if constexpr (std::is_same_v<T, brenlow::Decimal>) {
        // Beyond a double's 17 digits, within the 24 that xmllint's decimal holds.
        return seed % 2 ? brenlow::Decimal(u"-12345678901234.567890123")
                        : brenlow::Decimal(QStringLiteral("0.%1000000000000001").arg(seed));
    } else if constexpr (std::is_enum_v<T>) {
        return T(seed % 3);
    } else if constexpr (IsTuple<T>::value) {
        return [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            return T { Sample<std::tuple_element_t<I, T>>(seed * 7 + int(I) + 1)... };
        }
        (std::make_index_sequence<std::tuple_size_v<T>>());
    } else if constexpr (IsList<T>::value) {
        using Item = typename T::value_type;
        return T { Sample<Item>(seed), Sample<Item>(seed + 1) };
    } else {
        T record {};
        int index = 0;
        std::apply(
            [&](const auto &...field) {
                ((record.*field.Pointer =
                      Sample<typename std::remove_cvref_t<decltype(field)>::Type>(seed * 7
                                                                                  + ++index)),
                 ...);
            },
            T::Fields());
        return record;
    }
}

/// A message of type M with its values (or its body's) filled from `seed`.
template<class M> M SampleMessage(int seed)
{
    M message;
    soap_clients::ChildrenIn(message) = Sample<soap_clients::ChildrenOf<M>>(seed);
    return message;
}

/// Validates envelopes with `xmllint --nonet --schema` against the local SOAP envelope schema of
/// their version and the schema of a contract (src/soap_clients/wsdl/).
class SchemaCheck
{
public:
    /// The messages of xmllint when `envelope` does not validate; empty when it does.
    QString Problems(soap_clients::SoapVersion version, const QString &contractSchema,
                     const QByteArray &envelope)
    {
        const QString envelopeSchema = version == soap_clients::SoapVersion::Soap11
            ? QStringLiteral("soap11-envelope.xsd")
            : QStringLiteral("soap12-envelope.xsd");
        const QString key = envelopeSchema + u'|' + contractSchema;
        if (!drivers.contains(key)) {
            const QString driver =
                folder.filePath(QStringLiteral("driver-%1.xsd").arg(drivers.size()));
            QFile file(driver);
            file.open(QIODevice::WriteOnly);
            file.write(
                "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:import namespace=\""
                + soap_clients::EnvelopeNamespace(version).toByteArray() + "\" schemaLocation=\""
                + QDir(QStringLiteral(BACKDESK_SOAP_SCHEMA_DIR)).filePath(envelopeSchema).toUtf8()
                + "\"/><xs:import namespace=\"" + Namespace(contractSchema) + "\" schemaLocation=\""
                + QDir(QStringLiteral(BACKDESK_SOAP_WSDL_DIR)).filePath(contractSchema).toUtf8()
                + "\"/></xs:schema>");
            drivers.insert(key, driver);
        }
        const QString document = folder.filePath(QStringLiteral("envelope.xml"));
        QFile file(document);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(envelope);
        file.close();
        QProcess xmllint;
        xmllint.setProcessChannelMode(QProcess::MergedChannels);
        xmllint.start(QStringLiteral("xmllint"),
                      { QStringLiteral("--nonet"), QStringLiteral("--noout"),
                        QStringLiteral("--schema"), drivers.value(key), document });
        if (!xmllint.waitForFinished(60000)) {
            return QStringLiteral("xmllint did not end");
        }
        const QString output = QString::fromUtf8(xmllint.readAll());
        return xmllint.exitCode() == 0 ? QString() : output;
    }

private:
    static QByteArray Namespace(const QString &contractSchema)
    {
        if (contractSchema.startsWith(u"document_service")) {
            return SoapClientsTexts::DocumentServiceNamespace;
        }
        if (contractSchema.startsWith(u"session_service")) {
            return SoapClientsTexts::SessionServiceNamespace;
        }
        if (contractSchema.startsWith(u"file_request_service")) {
            return SoapClientsTexts::FileRequestServiceNamespace;
        }
        return SoapClientsTexts::DocumentProcessingServiceNamespace;
    }

    QTemporaryDir folder;
    QHash<QString, QString> drivers;
};

} // namespace soap_testing
