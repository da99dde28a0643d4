#pragma once

#include "platform/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

// The XML of SOAP envelopes, written and read without a document model of the whole message on
// the writing side and with pugixml (no document types, no entities, no recursion) on the
// reading side.
namespace soap_clients {

/// The two SOAP versions the clients speak.
enum class SoapVersion { Soap11, Soap12 };

/// "SOAP 1.1" or "SOAP 1.2".
QString VersionName(SoapVersion version);
/// The namespace of the version's envelope.
QByteArrayView EnvelopeNamespace(SoapVersion version);

/// A value that XML cannot carry or the contract does not define (a text with a control
/// character, an enumeration value without a name). The text names the member; it is said before
/// anything is sent.
class UnwritableValue : public platform::Error
{
public:
    using Error::Error;
};

/// A message that cannot be read; the text says what is wrong with it, in words, and names the
/// element.
class UnreadableMessage : public platform::Error
{
public:
    using Error::Error;
};

/// Writes one envelope: the declaration, the envelope and its body around what is written, and no
/// header (no addressing). Elements of the contract are written in the namespace given to
/// OpenOperation, as its default namespace.
class EnvelopeWriter
{
public:
    /// `expectedBytes` is reserved at once: the size of the texts that go in, roughly.
    EnvelopeWriter(SoapVersion version, qsizetype expectedBytes = 0);

    /// `<name xmlns="contractNamespace">`: the operation's (or its answer's) element.
    void OpenOperation(QByteArrayView name, QByteArrayView contractNamespace);
    void Open(QByteArrayView name);
    void Close(QByteArrayView name);
    /// `<name>text</name>`, the text escaped; UnwritableValue when it holds a character that XML
    /// 1.0 cannot carry.
    void TextElement(QByteArrayView name, QStringView text);
    /// `<name>text</name>` for a text that needs no escaping (numbers, names).
    void PlainElement(QByteArrayView name, QByteArrayView text);
    /// A fault of the writer's version in place of an operation's answer.
    void Fault(bool senderFault, QStringView text);

    /// The envelope, closed.
    QByteArray Finish();

private:
    void Escaped(QStringView text, QByteArrayView name);

    SoapVersion version;
    QByteArray out;
};

class XmlDocument;

/// An element of a parsed message; null when a search found nothing. Valid while its document
/// lives.
class XmlElement
{
public:
    XmlElement() = default;

    bool IsNull() const { return node == nullptr; }
    /// The name without its prefix.
    QByteArrayView LocalName() const;
    /// The namespace its prefix (or the default namespace) stands for where it is.
    QByteArray Namespace() const;
    /// Whether its local name and namespace are these.
    bool Is(QByteArrayView localName, QByteArrayView ns) const;

    /// The first child element, or null.
    XmlElement FirstChild() const;
    /// The next sibling element, or null.
    XmlElement Next() const;
    /// The first child element named `localName` in `ns`, or null.
    XmlElement Child(QByteArrayView localName, QByteArrayView ns) const;
    /// The first such child after `after` (from the first child when `after` is null), or null.
    XmlElement Child(QByteArrayView localName, QByteArrayView ns, XmlElement after) const;
    /// Its text; UnreadableMessage when it holds elements.
    QString Text() const;
    /// Its text as the UTF-8 bytes of the message, without blanks around it; UnreadableMessage
    /// when it holds elements.
    QByteArray TrimmedBytes() const;
    /// The local names from below the envelope's Body (or from the root, outside an envelope)
    /// down to this element, joined by '/'.
    QString Path() const;

private:
    friend class XmlDocument;
    explicit XmlElement(void *node)
        : node(node)
    {
    }
    // A pugi::xml_node_struct, which pugixml's own handle wraps.
    void *node = nullptr;
};

/// A parsed message: the bytes it was read from (parsed in place) and the elements in them.
class XmlDocument
{
public:
    /// Parses `bytes` (taking them over) and refuses, with UnreadableMessage, what is no XML, what
    /// declares a document type (whose entities could multiply a small message many times over,
    /// or read local files) and what nests elements deeper than MaxDepth.
    explicit XmlDocument(QByteArray bytes);
    ~XmlDocument();
    XmlDocument(XmlDocument &&) noexcept;
    XmlDocument &operator=(XmlDocument &&) noexcept;

    /// The deepest nesting of elements taken.
    static constexpr int MaxDepth = 256;

    /// The document element.
    XmlElement Root() const;

    /// The first element of the body of a SOAP envelope of `version`. UnreadableMessage when the
    /// document is not such an envelope or its body is empty.
    XmlElement BodyContent(SoapVersion version) const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> parsed;
};

/// What a fault says: its code (with its subcodes, joined by '/') and its text.
struct FaultText
{
    QString Code;
    QString Text;
};

/// The code and text of a Fault element of `version`.
FaultText ReadFault(const XmlElement &fault, SoapVersion version);

/// Whether `element` is the Fault of an envelope of `version`.
bool IsFault(const XmlElement &element, SoapVersion version);

} // namespace soap_clients
