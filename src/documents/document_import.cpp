// The import of stamped XML documents: one imported document row per file.

#include "document_import.h"

#include "document_format.h"
#include "document_xml.h"
#include "documents_texts.h"

#include "brenlow/decimal.h"
#include "platform/small_file.h"

#include <QDir>
#include <QFileInfo>

#include <pugixml.hpp>
#include <string>

namespace DocumentImport {

namespace {

namespace F = DocumentFormat;
namespace T = DocumentsTexts;
using brenlow::Decimal;

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

QString Attribute(const pugi::xml_node &node, const QString &name)
{
    // pugixml gives an empty handle for an absent attribute and "" as its value, so a missing
    // attribute and an empty one look alike here; Has tells them apart.
    return QString::fromUtf8(node.attribute(Utf8(name).c_str()).value());
}

bool Has(const pugi::xml_node &node, const QString &name)
{
    return !node.attribute(Utf8(name).c_str()).empty();
}

QString QualifiedName(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.name());
}

QString Main(const QString &name)
{
    // pugixml does not resolve namespaces, so names are compared as written, prefix included:
    // "bd:Levies" matches, the same element under another prefix does not.
    return F::MainPrefix + u':' + name;
}

// A home table rate in the rate format, as the builders write and read it.
QString HomeRate(const std::optional<QString> &text, const QString &words, const QString &file)
{
    if (!text || text->trimmed().isEmpty()) {
        throw ImportError(T::ImportRateMissingMessage.arg(words, file));
    }
    const auto parsed = Decimal::TryParse(text->trimmed());
    if (!parsed) {
        throw ImportError(T::ImportRateNotANumberMessage.arg(words, *text));
    }
    return DocumentXml::FormatRate(parsed->Text());
}

// The kind of the levy that the first child of `group` holds; a group without its levy is not a
// summary the builders can refer to.
QString LevyKind(const pugi::xml_node &group, const QString &words, const QString &file)
{
    // `group` may be a null node: its first_child() is then null too, and the check below turns
    // that into an ImportError, so callers need not test the group.
    const pugi::xml_node levy = group.first_child();
    if (!levy || levy.type() != pugi::node_element || !Has(levy, F::LevyKindName)) {
        throw ImportError(T::ImportLevySummaryMessage.arg(file, words));
    }
    return Attribute(levy, F::LevyKindName);
}

pugi::xml_node SecondChild(const pugi::xml_node &node)
{
    // Yields a null node when there are fewer than two children, which LevyKind then reports.
    return node.first_child().next_sibling();
}

} // namespace

// The checks run in order: well-formed XML, root, stamp; the row is filled after these, and the
// levy summary can still fail. Strings are copied out of the pugixml tree, because its nodes die
// with `document` on return.
ImportedDocumentRow ReadStampedDocument(const QByteArray &xml, const QString &file,
                                        const DocumentContext &context)
{
    pugi::xml_document document;
    // No document type is read, so no entity that one declares is ever expanded.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.constData(), std::size_t(xml.size()),
                             pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_auto);
    if (!parsed) {
        throw ImportError(T::ImportNotXmlMessage.arg(file, QString::fromUtf8(parsed.description()))
                              .arg(qlonglong(parsed.offset)));
    }
    // The root is the document's last child.
    const pugi::xml_node root = document.last_child();
    const QString declared = Attribute(root, QStringLiteral("xmlns:") + F::MainPrefix);
    if (root.type() != pugi::node_element || QualifiedName(root) != Main(F::RootElement)
        || declared != F::MainNamespace) {
        throw ImportError(T::ImportWrongRootMessage.arg(file, QualifiedName(root), declared));
    }
    // The stamp is found by position, as the first child of the root's last child. The default
    // parse options drop comments and blank text between elements, so these do not shift it. A
    // missing node gives an empty id and so the error below.
    const pugi::xml_node stamp = root.last_child().first_child();
    const QString documentId = Attribute(stamp, F::DocumentIdName).trimmed();
    if (documentId.isEmpty()) {
        throw ImportError(T::ImportNotStampedMessage.arg(file));
    }

    ImportedDocumentRow row;
    row.DocumentId = documentId;
    row.Series = Attribute(root, F::SeriesName);
    row.Number = Attribute(root, F::NumberName);
    row.DocumentCode = Attribute(root, F::KindName);
    row.FixedMark1 = F::K2;
    row.FixedMark2 = F::K2;
    row.SourceTotal = Attribute(root, F::SubtotalName);
    row.AppliedAmount = row.SourceTotal;
    // The format pattern "0.00" is itself the text of a zero amount and is used here as that
    // value.
    row.ZeroAmount = F::AmountFormat;
    row.Choice04Code = context.Choice04Code;

    const QString summaryName = Main(F::LeviesElement);
    const QString deductedGroupName = Main(F::DeductedGroupElement);
    // Visits direct children of the root, so a levy group nested inside an item is not taken.
    // Without a match the row's levy fields keep their initial values; a later match overwrites
    // the fields it carries.
    for (const pugi::xml_node &summary : root.children()) {
        if (QualifiedName(summary) != summaryName) {
            continue;
        }
        // The deducted group may come first or second; the added group is then the other one.
        const bool deductedFirst = QualifiedName(summary.first_child()) == deductedGroupName;
        // The total's attribute decides whether a levy is read, and its home rate is required just
        // then. With the deducted group first, the added one is the second child; with an added
        // group alone, deductedFirst is false and first_child() is the added group.
        if (Has(summary, F::DeductedTotalName)) {
            row.DeductedTotal = Attribute(summary, F::DeductedTotalName);
            row.DeductedRate = HomeRate(context.DeductedRate, T::DeductedRateWords, file);
            row.DeductedKind =
                LevyKind(deductedFirst ? summary.first_child() : SecondChild(summary),
                         T::ImportDeductedWords, file);
        }
        if (Has(summary, F::AddedTotalName)) {
            row.AddedTotal = Attribute(summary, F::AddedTotalName);
            row.AddedRate = HomeRate(context.AddedRate, T::AddedRateWords, file);
            row.AddedKind = LevyKind(deductedFirst ? SecondChild(summary) : summary.first_child(),
                                     T::ImportAddedWords, file);
        }
    }
    return row;
}

QByteArray ReadImportFile(const QString &path, qint64 bound, const QString &tooLarge)
{
    try {
        return platform::ReadSmallFile(path, bound);
    } catch (const platform::FileReadError &error) {
        // Just this reason uses the caller's wording; the size is asked from the file system again
        // for the message. Other reasons keep the reader's own text.
        if (error.Why() == platform::FileReadError::Reason::TooLarge) {
            throw ImportError(tooLarge.arg(QDir::toNativeSeparators(path))
                                  .arg(QFileInfo(path).size())
                                  .arg(bound));
        }
        throw ImportError(error.Message());
    }
}

QList<ImportedDocumentRow> ReadStampedDocuments(const QStringList &paths,
                                                const DocumentContext &context)
{
    QList<ImportedDocumentRow> rows;
    rows.reserve(paths.size() + 1);
    rows.append(DocumentRows::ImportedDocumentHeader());
    for (const QString &path : paths) {
        // The native form is for messages; the file is opened by the path as given.
        const QString file = QDir::toNativeSeparators(path);
        const QByteArray xml = ReadImportFile(path, MaxXmlBytes, T::ImportXmlTooLargeMessage);
        rows.append(ReadStampedDocument(xml, file, context));
    }
    return rows;
}

} // namespace DocumentImport
