/*
 * Builds SOAP envelopes as one growing UTF-8 buffer, and reads them back through light handles
 * onto a parsed pugixml tree. On the writing side the constructor emits everything up to the open
 * Body, the element calls append to it in order, and Finish closes the envelope and gives the
 * buffer away. On the reading side XmlDocument owns the bytes and the tree, BodyContent checks the
 * envelope and hands out the first element of its Body, and callers walk on from there with Child
 * and Text. An XmlElement holds a bare node pointer, so the document has to outlive it. Refusals
 * are thrown as UnwritableValue while writing and as UnreadableMessage while reading.
 */
#include "soap_xml.h"

#include "soap_clients_texts.h"

#include <QStringList>

#include <cstring>
#include <pugixml.hpp>

namespace soap_clients {

using namespace SoapClientsTexts;

namespace {

// Written into envelopes and compared byte for byte when reading, so the trailing slash of the
// first and its absence in the second both matter.
constexpr QByteArrayView Soap11Namespace = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr QByteArrayView Soap12Namespace = "http://www.w3.org/2003/05/soap-envelope";

// Gives the typeless pointer of an XmlElement its pugixml handle back, which keeps pugixml out of
// the header. A null pointer becomes a null handle, whose name, parent and children are empty.
pugi::xml_node Node(void *node)
{
    return pugi::xml_node(static_cast<pugi::xml_node_struct *>(node));
}

// "s:Body" has its colon at 1 and yields "Body"; a name without a colon is returned whole. The
// view points into the document's own bytes and ends with them.
QByteArrayView LocalNameOf(const pugi::xml_node &node)
{
    const QByteArrayView name(node.name());
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

// Whether a UTF-16 unit at `index` of `text` starts a character that XML 1.0 cannot carry; a
// surrogate pair is a character of its own and fine.
bool IsForbidden(QStringView text, qsizetype index)
{
    const char16_t unit = text[index].unicode();
    if (unit < 0x20) {
        return unit != u'\t' && unit != u'\n' && unit != u'\r';
    }
    if (unit == 0xFFFE || unit == 0xFFFF) {
        return true;
    }
    // Each half of a pair looks at its neighbour. For D83D DE00, index 0 passes because a low half
    // follows, and index 1 because a high half precedes; either one alone is refused, as is a high
    // half at the end of the text.
    if (QChar::isHighSurrogate(unit)) {
        return index + 1 >= text.size() || !QChar::isLowSurrogate(text[index + 1].unicode());
    }
    return QChar::isLowSurrogate(unit)
        && (index == 0 || !QChar::isHighSurrogate(text[index - 1].unicode()));
}

} // namespace

QString VersionName(SoapVersion version)
{
    return version == SoapVersion::Soap11 ? QStringLiteral("SOAP 1.1") : QStringLiteral("SOAP 1.2");
}

QByteArrayView EnvelopeNamespace(SoapVersion version)
{
    return version == SoapVersion::Soap11 ? Soap11Namespace : Soap12Namespace;
}

// --- Writing ---------------------------------------------------------------------------------

EnvelopeWriter::EnvelopeWriter(SoapVersion version, qsizetype expectedBytes)
    : version(version)
{
    // The extra bytes are room for the markup around the texts. Too small an estimate costs a
    // reallocation, not correctness.
    out.reserve(expectedBytes + 512);
    // The envelope takes the prefix s, which leaves the default namespace free for the contract's
    // elements. Fault relies on this prefix too, both in its tags and in its code values.
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"";
    out += EnvelopeNamespace(version);
    out += "\"><s:Body>";
}

// The namespace is declared as the default, so elements written by Open until the matching Close
// belong to it without a prefix. Both arguments go out unescaped and must already be fit for
// markup.
void EnvelopeWriter::OpenOperation(QByteArrayView name, QByteArrayView contractNamespace)
{
    out += '<';
    out += name;
    out += " xmlns=\"";
    out += contractNamespace;
    out += "\">";
}

void EnvelopeWriter::Open(QByteArrayView name)
{
    out += '<';
    out += name;
    out += '>';
}

void EnvelopeWriter::Close(QByteArrayView name)
{
    out += "</";
    out += name;
    out += '>';
}

// The start tag is already in the buffer when Escaped refuses a character, so after an
// UnwritableValue the envelope is incomplete and should be dropped.
void EnvelopeWriter::TextElement(QByteArrayView name, QStringView text)
{
    Open(name);
    Escaped(text, name);
    Close(name);
}

void EnvelopeWriter::PlainElement(QByteArrayView name, QByteArrayView text)
{
    Open(name);
    out += text;
    Close(name);
}

// One pass counts the bytes and checks every character, the second writes them into a buffer of
// that size: a text of many megabytes is held once more, as UTF-8, and never a third time.
void EnvelopeWriter::Escaped(QStringView text, QByteArrayView name)
{
    qsizetype bytes = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        // Checked in the first pass, before the buffer grows. The second pass can then take every
        // high surrogate to have its partner, and reads the next unit without a bounds check.
        if (IsForbidden(text, index)) {
            throw UnwritableValue(UnwritableCharacterText.arg(QString::fromUtf8(name))
                                      .arg(uint(unit), 4, 16, QChar(u'0')));
        }
        // These sizes must match what the second pass writes for the same unit, or it would run
        // past the buffer or leave stray bytes at its end. For "a&é" the sum is 1 + 5 + 2 = 8.
        if (unit < 0x80) {
            bytes += unit == u'&' || unit == u'\r' ? 5 : unit == u'<' || unit == u'>' ? 4 : 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isSurrogate(unit)) {
            // The high surrogate counts the pair's four bytes.
            bytes += QChar::isHighSurrogate(unit) ? 4 : 0;
        } else {
            bytes += 3;
        }
    }
    const qsizetype start = out.size();
    out.resize(start + bytes);
    // Taken after the resize, which may move the buffer.
    char *at = out.data() + start;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        if (unit < 0x80) {
            switch (unit) {
            case u'&':
                std::memcpy(at, "&amp;", 5);
                at += 5;
                break;
            case u'<':
                std::memcpy(at, "&lt;", 4);
                at += 4;
                break;
            case u'>':
                std::memcpy(at, "&gt;", 4);
                at += 4;
                break;
            case u'\r':
                // A parser would make a bare carriage return a line feed.
                std::memcpy(at, "&#13;", 5);
                at += 5;
                break;
            default:
                *at++ = char(unit);
            }
        } else if (unit < 0x800) {
            *at++ = char(0xC0 | (unit >> 6));
            *at++ = char(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit)) {
            // Consumes both halves of the pair, so the loop goes on behind the low one. D83D DE00
            // becomes U+1F600 and is written as F0 9F 98 80.
            const char32_t code = QChar::surrogateToUcs4(unit, text[++index].unicode());
            *at++ = char(0xF0 | (code >> 18));
            *at++ = char(0x80 | ((code >> 12) & 0x3F));
            *at++ = char(0x80 | ((code >> 6) & 0x3F));
            *at++ = char(0x80 | (code & 0x3F));
        } else {
            *at++ = char(0xE0 | (unit >> 12));
            *at++ = char(0x80 | ((unit >> 6) & 0x3F));
            *at++ = char(0x80 | (unit & 0x3F));
        }
    }
}

// Goes straight into the Body, without OpenOperation: no default namespace is then in force, and
// the unprefixed faultcode and faultstring of SOAP 1.1 stay in no namespace, as that version wants
// them.
void EnvelopeWriter::Fault(bool senderFault, QStringView text)
{
    if (version == SoapVersion::Soap11) {
        out += "<s:Fault><faultcode>";
        out += senderFault ? "s:Client" : "s:Server";
        out += "</faultcode>";
        TextElement("faultstring", text);
        out += "</s:Fault>";
        return;
    }
    out += "<s:Fault><s:Code><s:Value>";
    out += senderFault ? "s:Sender" : "s:Receiver";
    out += "</s:Value></s:Code><s:Reason><s:Text xml:lang=\"en\">";
    // Escaped is called directly because Open cannot write the xml:lang attribute; the name passed
    // here serves the error text.
    Escaped(text, "s:Text");
    out += "</s:Text></s:Reason></s:Fault>";
}

// Moves the buffer out, so this is the writer's last call.
QByteArray EnvelopeWriter::Finish()
{
    out += "</s:Body></s:Envelope>";
    return std::move(out);
}

// --- Reading ---------------------------------------------------------------------------------

QByteArrayView XmlElement::LocalName() const
{
    return node ? LocalNameOf(Node(node)) : QByteArrayView();
}

QByteArray XmlElement::Namespace() const
{
    if (!node) {
        return {};
    }
    const QByteArrayView name(Node(node).name());
    const qsizetype colon = name.indexOf(':');
    // The attribute to look for: "xmlns:s" for a name such as "s:Body", plain "xmlns" for a name
    // without a prefix.
    const QByteArray declaration =
        colon < 0 ? QByteArray("xmlns") : "xmlns:" + name.first(colon).toByteArray();
    // The nearest declaration of the prefix, on the element or above it. Elements are nested no
    // deeper than XmlDocument::MaxDepth, so the walk is short.
    for (pugi::xml_node at = Node(node); at && at.type() == pugi::node_element; at = at.parent()) {
        // An empty xmlns="" also ends the walk, and so puts the element in no namespace even when
        // an ancestor declares a default one.
        if (const pugi::xml_attribute found = at.attribute(declaration.constData())) {
            return QByteArray(found.value());
        }
    }
    return {};
}

bool XmlElement::Is(QByteArrayView localName, QByteArrayView ns) const
{
    // The cheap name comparison comes first, so the walk up the ancestors is made just for
    // elements whose local name fits.
    return node && LocalName() == localName && Namespace() == ns;
}

XmlElement XmlElement::FirstChild() const
{
    if (!node) {
        return {};
    }
    for (pugi::xml_node child = Node(node).first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            return XmlElement(child.internal_object());
        }
    }
    return {};
}

XmlElement XmlElement::Next() const
{
    if (!node) {
        return {};
    }
    for (pugi::xml_node sibling = Node(node).next_sibling(); sibling;
         sibling = sibling.next_sibling()) {
        if (sibling.type() == pugi::node_element) {
            return XmlElement(sibling.internal_object());
        }
    }
    return {};
}

XmlElement XmlElement::Child(QByteArrayView localName, QByteArrayView ns) const
{
    return Child(localName, ns, XmlElement());
}

// Siblings that do not match are skipped, but the search does not turn back. ReadMember passes the
// member it read last, so with members A and B and a message holding B before A, A is found and B
// is then reported missing.
XmlElement XmlElement::Child(QByteArrayView localName, QByteArrayView ns, XmlElement after) const
{
    for (XmlElement child = after.IsNull() ? FirstChild() : after.Next(); !child.IsNull();
         child = child.Next()) {
        if (child.Is(localName, ns)) {
            return child;
        }
    }
    return {};
}

QString XmlElement::Text() const
{
    if (!node) {
        return {};
    }
    const pugi::xml_node first = Node(node).first_child();
    // Nearly always one piece of text, taken without a copy in between.
    if (first && !first.next_sibling()
        && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
        return QString::fromUtf8(first.value());
    }
    // Starts as an empty, non-null array, so an element without content gives an empty string,
    // while a null element gives a null one. Pieces are joined: "12", a comment and "34" read as
    // "1234".
    QByteArray text("");
    for (pugi::xml_node part = first; part; part = part.next_sibling()) {
        if (part.type() == pugi::node_element) {
            throw UnreadableMessage(ElementsInTextText.arg(Path()));
        }
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
            text += part.value();
        }
    }
    return QString::fromUtf8(text);
}

QByteArray XmlElement::TrimmedBytes() const
{
    return Text().toUtf8().trimmed();
}

QString XmlElement::Path() const
{
    QStringList names;
    for (pugi::xml_node at = Node(node); at && at.type() == pugi::node_element; at = at.parent()) {
        const pugi::xml_node parent = at.parent();
        // The envelope's own Body ends the path, whatever its prefix or version:
        // Envelope/Body/Order/Item gives "Order/Item". A contract element that happens to be
        // called Body stays in the path, since its parent is not the root Envelope.
        if (LocalNameOf(at) == "Body" && parent.type() == pugi::node_element
            && LocalNameOf(parent) == "Envelope" && parent.parent().type() == pugi::node_document) {
            break;
        }
        names.prepend(QString::fromUtf8(LocalNameOf(at)));
    }
    return names.join(u'/');
}

// The tree points into Bytes, so Bytes is declared first and destroyed last, and must not be
// changed once parsed. Living on the heap, both stay where they are when an XmlDocument is moved,
// and its elements remain valid.
struct XmlDocument::Parsed
{
    QByteArray Bytes;
    pugi::xml_document Document;
};

XmlDocument::XmlDocument(QByteArray bytes)
    : parsed(std::make_unique<Parsed>())
{
    parsed->Bytes = std::move(bytes);
    // In place: the document's texts stay in the message's own bytes. A document type is kept
    // as a node so that it can be refused; it is never read.
    const pugi::xml_parse_result result = parsed->Document.load_buffer_inplace(
        parsed->Bytes.data(), size_t(parsed->Bytes.size()),
        pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!result) {
        throw UnreadableMessage(
            NotXmlText.arg(QString::fromUtf8(result.description())).arg(qlonglong(result.offset)));
    }
    struct Walker : pugi::xml_tree_walker
    {
        bool TooDeep = false;
        bool Doctype = false;
        bool for_each(pugi::xml_node &node) override
        {
            Doctype = Doctype || node.type() == pugi::node_doctype;
            // The document element has depth 0, so 256 nested elements are accepted and the 257th
            // is refused. Returning false stops the walk at the first offence.
            TooDeep = node.type() == pugi::node_element && depth() >= MaxDepth;
            return !TooDeep && !Doctype;
        }
    } walker;
    // pugixml walks the tree without recursion.
    parsed->Document.traverse(walker);
    if (walker.Doctype) {
        throw UnreadableMessage(DoctypeText);
    }
    if (walker.TooDeep) {
        throw UnreadableMessage(TooDeepText.arg(MaxDepth));
    }
}

// Defined here, where Parsed is complete, because the unique_ptr needs that to delete it. A
// moved-from document has no Parsed and must not be asked for elements.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument &&) noexcept = default;
XmlDocument &XmlDocument::operator=(XmlDocument &&) noexcept = default;

XmlElement XmlDocument::Root() const
{
    const pugi::xml_node root = parsed->Document.document_element();
    return root ? XmlElement(root.internal_object()) : XmlElement();
}

XmlElement XmlDocument::BodyContent(SoapVersion version) const
{
    const XmlElement envelope = Root();
    const QByteArrayView ns = EnvelopeNamespace(version);
    if (!envelope.Is("Envelope", ns)) {
        // An envelope of the other SOAP version gets an added hint naming that version, as the
        // bare mismatch of namespaces is hard to read.
        const QString other =
            envelope.Is("Envelope",
                        EnvelopeNamespace(version == SoapVersion::Soap11 ? SoapVersion::Soap12
                                                                         : SoapVersion::Soap11))
            ? OtherVersionText.arg(VersionName(
                version == SoapVersion::Soap11 ? SoapVersion::Soap12 : SoapVersion::Soap11))
            : QString();
        // One arg call fills in all three at once, so a percent sign in the peer's namespace or
        // name is not taken for a place marker.
        throw UnreadableMessage(NotAnEnvelopeText.arg(VersionName(version),
                                                      QString::fromUtf8(envelope.LocalName()),
                                                      QString::fromUtf8(envelope.Namespace()))
                                + other);
    }
    const XmlElement body = envelope.Child("Body", ns);
    if (body.IsNull()) {
        throw UnreadableMessage(NoBodyText.arg(VersionName(version)));
    }
    const XmlElement content = body.FirstChild();
    if (content.IsNull()) {
        throw UnreadableMessage(EmptyBodyText);
    }
    return content;
}

bool IsFault(const XmlElement &element, SoapVersion version)
{
    return element.Is("Fault", EnvelopeNamespace(version));
}

FaultText ReadFault(const XmlElement &fault, SoapVersion version)
{
    // What a peer writes into a fault is shown to people: it is cut to a length an alert holds.
    const auto bounded = [](QString text) {
        text = text.trimmed();
        if (text.size() > MaxFaultCharacters) {
            text = text.left(MaxFaultCharacters) + QStringLiteral("…");
        }
        return text;
    };
    // "s:Client" becomes "Client". Without a colon indexOf gives -1, and mid(0) keeps the whole
    // text.
    const auto local = [](const QString &qualified) {
        return qualified.mid(qualified.indexOf(u':') + 1);
    };
    FaultText read;
    if (version == SoapVersion::Soap11) {
        // The fault's own fields are in no namespace.
        for (XmlElement field = fault.FirstChild(); !field.IsNull(); field = field.Next()) {
            // Matched by local name alone; other fields, such as detail, are passed over, and a
            // repeated field replaces the earlier one.
            if (field.LocalName() == "faultcode") {
                read.Code = local(bounded(field.Text()));
            } else if (field.LocalName() == "faultstring") {
                read.Text = bounded(field.Text());
            }
        }
    } else {
        const QByteArrayView ns = EnvelopeNamespace(version);
        QStringList codes;
        // Each Subcode sits inside the code before it, so the loop descends and collects from
        // general to specific: Sender with a subcode Limit reads "Sender/Limit". A level without a
        // Value adds nothing.
        for (XmlElement code = fault.Child("Code", ns); !code.IsNull();
             code = code.Child("Subcode", ns)) {
            const XmlElement value = code.Child("Value", ns);
            if (!value.IsNull()) {
                codes.append(local(bounded(value.Text())));
            }
        }
        read.Code = codes.join(u'/');
        const XmlElement reason = fault.Child("Reason", ns);
        const XmlElement text = reason.IsNull() ? XmlElement() : reason.Child("Text", ns);
        // Without a Reason or Text the element is null and its text empty, which leads to the
        // stock text below. Of several Text elements the first is taken, whatever its language.
        read.Text = bounded(text.Text());
    }
    if (read.Text.isEmpty()) {
        read.Text = NoFaultTextText;
    }
    return read;
}

} // namespace soap_clients
