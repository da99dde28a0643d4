#pragma once

#include "soap_clients_texts.h"
#include "soap_xml.h"

#include "brenlow/decimal.h"

#include <QList>
#include <QString>

#include <concepts>
#include <span>
#include <tuple>
#include <type_traits>

// The member kinds of the contracts' records and messages, and how each is written and read:
// a text (QString), a 64-bit whole number (qint64), a 32-bit one (qint32) or an enumeration, a
// boolean, a 128-bit decimal (brenlow::Decimal), another record, or a list of texts or records.
// A record is a plain struct whose static Fields() lists its members in order with their element
// names; the contract's schema (wsdl/) gives the same names and kinds in the same order.
namespace soap_clients {

/// One member of a record or message: its element name and the member.
template<class Owner, class T> struct Field
{
    using Type = T;
    const char *Name;
    T Owner::*Pointer;
};

/// The Field of `member`, named `name`.
template<class Owner, class T> constexpr Field<Owner, T> Member(const char *name, T Owner::*member)
{
    return { name, member };
}

/// A record, a message or a message's body: a class with a static Fields() of Field values.
template<class T>
concept Record = requires
{
    T::Fields();
};

/// The schema's name of an enumeration and the names of its values: value i is named Names[i].
struct EnumInfo
{
    const char *TypeName;
    std::span<const char *const> Names;
};

/// An enumeration of a contract: SoapEnumOf(value), found by argument-dependent lookup, gives its
/// EnumInfo.
template<class E>
concept Enumeration = std::is_enum_v<E> && requires(E value)
{
    {
        SoapEnumOf(value)
        } -> std::same_as<EnumInfo>;
};

/// A message whose one member Body holds its values: the body's members are the children of the
/// operation's element.
template<class M>
concept BodyMessage = Record<M> && requires(M message)
{
    requires Record<std::remove_cvref_t<decltype(message.Body)>>;
};

/// The record whose members are the children of a message's element: its Body, or itself.
template<class M> struct ChildrenOfT
{
    using Type = M;
};
template<BodyMessage M> struct ChildrenOfT<M>
{
    using Type = std::remove_cvref_t<decltype(std::declval<M>().Body)>;
};
template<class M> using ChildrenOf = typename ChildrenOfT<M>::Type;

template<class M> ChildrenOf<M> &ChildrenIn(M &message)
{
    if constexpr (BodyMessage<M>) {
        return message.Body;
    } else {
        return message;
    }
}

template<class M> const ChildrenOf<M> &ChildrenIn(const M &message)
{
    if constexpr (BodyMessage<M>) {
        return message.Body;
    } else {
        return message;
    }
}

/// A list of types, in order.
template<class... T> struct TypeList
{
};

template<class... F> TypeList<typename F::Type...> FieldTypesOf(std::tuple<F...>);
/// The member types of record R, in order.
template<Record R> using FieldTypes = decltype(FieldTypesOf(R::Fields()));

/// The element name of an item of a list of T.
template<class T> constexpr const char *ItemName()
{
    if constexpr (std::is_same_v<T, QString>) {
        return "string";
    } else {
        return T::TypeName;
    }
}

// --- Writing ---------------------------------------------------------------------------------

inline void WriteValue(EnvelopeWriter &out, QByteArrayView name, const QString &value)
{
    out.TextElement(name, value);
}

inline void WriteValue(EnvelopeWriter &out, QByteArrayView name, qint64 value)
{
    out.PlainElement(name, QByteArray::number(value));
}

inline void WriteValue(EnvelopeWriter &out, QByteArrayView name, qint32 value)
{
    out.PlainElement(name, QByteArray::number(value));
}

inline void WriteValue(EnvelopeWriter &out, QByteArrayView name, bool value)
{
    out.PlainElement(name, value ? "true" : "false");
}

inline void WriteValue(EnvelopeWriter &out, QByteArrayView name, const brenlow::Decimal &value)
{
    out.PlainElement(name, value.Text().toLatin1());
}

template<Enumeration E> void WriteValue(EnvelopeWriter &out, QByteArrayView name, E value);
template<Record R> void WriteValue(EnvelopeWriter &out, QByteArrayView name, const R &value);
template<class T> void WriteValue(EnvelopeWriter &out, QByteArrayView name, const QList<T> &items);

template<Enumeration E> void WriteValue(EnvelopeWriter &out, QByteArrayView name, E value)
{
    const EnumInfo info = SoapEnumOf(value);
    const auto index = std::underlying_type_t<E>(value);
    if (index < 0 || std::size_t(index) >= info.Names.size()) {
        throw UnwritableValue(SoapClientsTexts::UnwritableEnumText.arg(QString::fromUtf8(name))
                                  .arg(QString::fromUtf8(info.TypeName))
                                  .arg(qlonglong(index)));
    }
    out.PlainElement(name, info.Names[std::size_t(index)]);
}

/// Writes the members of `record` in order, each as an element of its name.
template<Record R> void WriteMembers(EnvelopeWriter &out, const R &record)
{
    std::apply(
        [&](const auto &...field) { (WriteValue(out, field.Name, record.*field.Pointer), ...); },
        R::Fields());
}

template<Record R> void WriteValue(EnvelopeWriter &out, QByteArrayView name, const R &value)
{
    out.Open(name);
    WriteMembers(out, value);
    out.Close(name);
}

template<class T> void WriteValue(EnvelopeWriter &out, QByteArrayView name, const QList<T> &items)
{
    out.Open(name);
    for (const T &item : items) {
        WriteValue(out, ItemName<T>(), item);
    }
    out.Close(name);
}

// --- Reading ---------------------------------------------------------------------------------

/// The text of `element`; for the number kinds, UnreadableMessage when it is not one.
void ReadValue(const XmlElement &element, QByteArrayView ns, QString &value);
void ReadValue(const XmlElement &element, QByteArrayView ns, qint64 &value);
void ReadValue(const XmlElement &element, QByteArrayView ns, qint32 &value);
void ReadValue(const XmlElement &element, QByteArrayView ns, bool &value);
void ReadValue(const XmlElement &element, QByteArrayView ns, brenlow::Decimal &value);
template<Enumeration E> void ReadValue(const XmlElement &element, QByteArrayView ns, E &value);
template<Record R> void ReadValue(const XmlElement &element, QByteArrayView ns, R &value);
template<class T> void ReadValue(const XmlElement &element, QByteArrayView ns, QList<T> &items);

/// The index of `name` among `names`, or -1.
int IndexOfName(std::span<const char *const> names, QByteArrayView name);
[[noreturn]] void ThrowBadValue(const XmlElement &element, const QString &expectation);
[[noreturn]] void ThrowMissing(const XmlElement &parent, const char *name);

template<Enumeration E> void ReadValue(const XmlElement &element, QByteArrayView, E &value)
{
    const EnumInfo info = SoapEnumOf(value);
    const int index = IndexOfName(info.Names, element.TrimmedBytes());
    if (index < 0) {
        ThrowBadValue(element,
                      SoapClientsTexts::EnumExpectation.arg(QString::fromUtf8(info.TypeName)));
    }
    value = E(index);
}

/// Reads the child of `parent` named `name` after `previous` into `value`, and makes it
/// `previous`; UnreadableMessage naming it when there is none.
template<class T>
void ReadMember(const XmlElement &parent, QByteArrayView ns, XmlElement &previous, const char *name,
                T &value)
{
    const XmlElement child = parent.Child(name, ns, previous);
    if (child.IsNull()) {
        ThrowMissing(parent, name);
    }
    ReadValue(child, ns, value);
    previous = child;
}

/// Reads the members of `record` in order from the children of `element`.
template<Record R> void ReadMembers(const XmlElement &element, QByteArrayView ns, R &record)
{
    XmlElement previous;
    std::apply(
        [&](const auto &...field) {
            (ReadMember(element, ns, previous, field.Name, record.*field.Pointer), ...);
        },
        R::Fields());
}

template<Record R> void ReadValue(const XmlElement &element, QByteArrayView ns, R &value)
{
    ReadMembers(element, ns, value);
}

template<class T> void ReadValue(const XmlElement &element, QByteArrayView ns, QList<T> &items)
{
    items.clear();
    const char *name = ItemName<T>();
    for (XmlElement item = element.Child(name, ns); !item.IsNull();
         item = element.Child(name, ns, item)) {
        T value {};
        ReadValue(item, ns, value);
        items.append(std::move(value));
    }
}

// --- What the schema calls each kind, for the checks of the descriptions --------------------

/// The schema type of a member of C++ type T: "xs:string", "tns:DocumentRecord05",
/// "tns:ArrayOfString" and so on.
template<class T> QString SchemaType()
{
    if constexpr (std::is_same_v<T, QString>) {
        return QStringLiteral("xs:string");
    } else if constexpr (std::is_same_v<T, qint64>) {
        return QStringLiteral("xs:long");
    } else if constexpr (std::is_same_v<T, qint32>) {
        return QStringLiteral("xs:int");
    } else if constexpr (std::is_same_v<T, bool>) {
        return QStringLiteral("xs:boolean");
    } else if constexpr (std::is_same_v<T, brenlow::Decimal>) {
        return QStringLiteral("xs:decimal");
    } else if constexpr (Enumeration<T>) {
        return QStringLiteral("tns:") + QString::fromUtf8(SoapEnumOf(T {}).TypeName);
    } else if constexpr (Record<T>) {
        return QStringLiteral("tns:") + QString::fromUtf8(T::TypeName);
    } else {
        using Item = typename T::value_type;
        if constexpr (std::is_same_v<Item, QString>) {
            return QStringLiteral("tns:ArrayOfString");
        } else {
            return QStringLiteral("tns:ArrayOf") + QString::fromUtf8(Item::TypeName);
        }
    }
}

} // namespace soap_clients
