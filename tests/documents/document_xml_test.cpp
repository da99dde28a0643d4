// The electronic document's two variants built from plain values: their structure parsed back,
// the totals summed from the written texts, the rounding, the culture, what stops a build, and
// variant B against a schema of our own (checked by xmllint, a reader that is not ours).
#include "documents/document_xml.h"
#include "support/files.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using namespace Qt::StringLiterals;
using namespace DocumentXml;
namespace F = DocumentFormat;

// A complete set from which both variants can be built. Tests change one field of their own copy,
// so a failed build can be traced to that field.
DocumentValues Values()
{
    DocumentValues values;
    // Dates go in using the record format, with a blank between day and time; the document writes
    // them with a T, as "2026-03-09T14:30:05".
    values.IssueDate = u"2026-03-09 14:30:05"_s;
    values.DueDate = u"2026-03-31 00:00:00"_s;
    values.IssuerName = u"Northwind Trading Ltd"_s;
    values.IssuerTaxId = u"GB-284 5519 03"_s;
    values.IssuerPlace = u"BS1 4DJ"_s;
    values.IssuerRegime = u"R01"_s;
    values.CustomerName = u"AUSTIN MOTORS LIMITED"_s;
    values.CustomerTaxId = u"GB-771 2093 48"_s;
    values.CustomerAddress = u"Unit 4, Dock Road"_s;
    values.CustomerMail = u"accounts@austin-motors.example"_s;
    values.CustomerRegime = u"R02"_s;
    values.Choice01 = u"04"_s;
    values.Choice02 = u"N"_s;
    values.Choice04 = u"H87"_s;
    values.Choice05 = u"S"_s;
    values.Choice06 = u"01"_s;
    // Written without its punctuation: "0-3.A" appears in both variants as "03A".
    values.Choice07 = u"0-3.A"_s;
    // Variant A cuts this at the commas and uses the first two fields, "G" and "SALE", in its
    // single item. Variant B takes the code set of each row instead.
    values.Choice08 = u"G,SALE,001"_s;
    values.Choice10 = u"GBP"_s;
    // Rates are fractions kept as text, so 0.18 stands for 18 per cent. Variant B multiplies by
    // them and variant A divides by them.
    values.AddedRate = u"0.18"_s;
    values.DeductedRate = u"0.025"_s;
    return values;
}

// A row of variant A. The levies are optional: an empty added or deducted leaves that kind, rate
// and total unset, which the builder takes as no levy of that sort. The row rates, 0.16 and 0.10,
// differ on purpose from those in Values(), so a test can tell which one was used.
ImportedDocumentRow Document(const QString &number, const QString &applied,
                             const QString &added = {}, const QString &deducted = {})
{
    ImportedDocumentRow row;
    row.DocumentId = u"ID-"_s + number;
    row.Series = u"S"_s;
    row.Number = number;
    row.DocumentCode = u"01"_s;
    row.SourceTotal = u"100.00"_s;
    row.AppliedAmount = applied;
    row.ZeroAmount = u"0.00"_s;
    if (!added.isEmpty()) {
        row.AddedKind = u"002"_s;
        row.AddedRate = u"0.160000"_s;
        row.AddedTotal = added;
    }
    if (!deducted.isEmpty()) {
        row.DeductedKind = u"001"_s;
        row.DeductedRate = u"0.100000"_s;
        row.DeductedTotal = deducted;
    }
    return row;
}

// A row of variant B with quantity 1, so price and amount are the same text. The amount is set
// directly because the builder reads it and does not work it out. Code set and item text keep the
// row's defaults, and only the code before the separator of the unit line reaches the document.
ImportRow Item(const QString &amount, const QString &unit = u"H87 - Piece"_s)
{
    ImportRow row;
    row.Quantity = u"1"_s;
    row.UnitPrice = amount;
    row.Amount = amount;
    row.UnitKey = unit;
    return row;
}

// The positions of all data rows in a list of the given length, leaving out the header at 0: a
// count of 3 gives 1 and 2, while 0 or 1 gives an empty list.
QList<int> After(qsizetype count)
{
    QList<int> positions;
    for (int position = 1; position < count; ++position) {
        positions.append(position);
    }
    return positions;
}

// Puts a blank header row in front, since the builders take positions in a list whose row 0 is the
// header. After this the first data row is at position 1.
template<class Row> QList<Row> WithHeader(QList<Row> rows)
{
    rows.prepend(Row {});
    return rows;
}

// The document parsed back; a failure of the test when it is not well-formed.
struct Parsed
{
    pugi::xml_document document;
    // A pugixml node is only a handle into the document above, so a Parsed object has to outlive
    // every node taken from it.
    pugi::xml_node root;

    explicit Parsed(const QString &text)
    {
        // The converted std::string is gone at the end of this statement; load_string parses a
        // copy of its own, so the tree does not depend on it.
        const pugi::xml_parse_result result = document.load_string(text.toStdString().c_str());
        EXPECT_TRUE(result) << result.description() << "\n" << text.toStdString();
        root = document.document_element();
    }

    // pugixml does not resolve namespaces, so elements are found by their name as written, prefix
    // included, such as "bd:Items".
    static QString Name(const QString &prefix, const QString &name) { return prefix + u':' + name; }
    // The first direct child with the main prefix. A missing child gives a null node, and asking
    // that for children or attributes gives null or empty again, so a chain of calls ends in a
    // failed comparison and not in a crash.
    pugi::xml_node Main(pugi::xml_node parent, const QString &name) const
    {
        return parent.child(Name(F::MainPrefix, name).toStdString().c_str());
    }
    pugi::xml_node Extension(pugi::xml_node parent, const QString &name) const
    {
        return parent.child(Name(F::ExtensionPrefix, name).toStdString().c_str());
    }
};

// Names in the order they are written. Namespace declarations are listed too, because pugixml sees
// them as ordinary attributes.
QStringList AttributeNames(const pugi::xml_node &element)
{
    QStringList names;
    for (const pugi::xml_attribute &attribute : element.attributes()) {
        names.append(QString::fromUtf8(attribute.name()));
    }
    return names;
}

// Values in the same order as AttributeNames gives the names, so a moved attribute fails a
// comparison even when its value is right.
QStringList AttributeValues(const pugi::xml_node &element)
{
    QStringList values;
    for (const pugi::xml_attribute &attribute : element.attributes()) {
        values.append(QString::fromUtf8(attribute.value()));
    }
    return values;
}

// Gives an empty text for an attribute that is not there as well as for an empty one.
QString Attribute(const pugi::xml_node &element, const QString &name)
{
    return QString::fromUtf8(element.attribute(name.toStdString().c_str()).value());
}

QStringList ChildNames(const pugi::xml_node &element)
{
    QStringList names;
    for (const pugi::xml_node &child : element.children()) {
        names.append(QString::fromUtf8(child.name()));
    }
    return names;
}

// One build checked from the root down. The first row has both levies and the second has none, so
// filled and empty levy blocks appear in the same document.
TEST(DocumentXmlTest, VariantA_WritesTheRootThePartiesAndTheExtensionInOrder)
{
    const QList<ImportedDocumentRow> rows = WithHeader<ImportedDocumentRow>(
        { Document(u"7"_s, u"100.00"_s, u"16.00"_s, u"10.00"_s), Document(u"8"_s, u"50.25"_s) });
    // After() selects both data rows, at positions 1 and 2; the blank header at 0 is not to be
    // written.
    const BuiltDocument built = BuildDocumentA(Values(), u"1001"_s, rows, After(rows.size()));
    EXPECT_FALSE(built.Text.startsWith(u"<?xml"_s));
    Parsed parsed(built.Text);
    const pugi::xml_node root = parsed.root;
    EXPECT_EQ(QString::fromUtf8(root.name()), u"bd:Document"_s);
    EXPECT_EQ(AttributeNames(root),
              QStringList({ u"xmlns:bd"_s, u"xmlns:xsi"_s, u"xsi:schemaLocation"_s, F::VersionName,
                            F::SeriesName, F::NumberName, F::DateName, F::ExportNoteName,
                            F::KindName, F::DocumentTypeName, F::CurrencyModeName, F::PlaceName,
                            F::SubtotalName, F::TotalName }));
    // mid(3) skips the two namespace declarations and the schema location. The subtotal and the
    // total of the root are a fixed constant here; the real sums are in the extension.
    EXPECT_EQ(AttributeValues(root).mid(3),
              QStringList({ F::FormatVersion, F::Series, u"1001"_s, u"2026-03-09T14:30:05"_s,
                            F::ExportNote, F::TaxKind, u"01"_s, F::CurrencyMode, u"BS1 4DJ"_s,
                            F::K1, F::K1 }));
    EXPECT_EQ(ChildNames(root),
              QStringList({ u"bd:References"_s, u"bd:Issuer"_s, u"bd:Customer"_s, u"bd:Items"_s,
                            u"bd:Extension"_s }));
    const pugi::xml_node references = parsed.Main(root, F::ReferencesElement);
    EXPECT_EQ(ChildNames(references), QStringList({ u"bd:Reference"_s, u"bd:Reference"_s }));
    EXPECT_EQ(Attribute(references.last_child(), F::DocumentIdName), u"ID-8"_s);
    EXPECT_EQ(AttributeValues(parsed.Main(root, F::CustomerElement)),
              QStringList({ u"GB-771 2093 48"_s, u"AUSTIN MOTORS LIMITED"_s, u"R02"_s,
                            u"Unit 4, Dock Road"_s, u"GBP"_s }));
    // Variant A writes a single fixed item whatever the rows hold: the code set and the unit come
    // from the document's values, the rest from constants.
    EXPECT_EQ(AttributeValues(parsed.Main(parsed.Main(root, F::ItemsElement), F::ItemElement)),
              QStringList({ u"G"_s, F::K2, u"SALE"_s, F::LevyText, F::K1, F::K1, u"H87"_s }));

    // The extension's namespace is declared on its body, once.
    const pugi::xml_node body =
        parsed.Extension(parsed.Main(root, F::ExtensionElement), F::BodyElement);
    EXPECT_EQ(Attribute(body, u"xmlns:bs"_s), F::ExtensionNamespace);
    // Counts in the raw text, since a second declaration deeper in the tree would not show on the
    // body's own attributes.
    EXPECT_EQ(built.Text.count(u"xmlns:bs="_s), 1);
    const pugi::xml_node totals = parsed.Extension(body, F::TotalsElement);
    // Deducted, added, amounts, grand: 150.25 + 16.00 - 10.00.
    EXPECT_EQ(AttributeValues(totals),
              QStringList({ u"10.00"_s, u"16.00"_s, u"150.25"_s, u"156.25"_s }));
    const pugi::xml_node record = parsed.Extension(body, F::RecordElement);
    // The numbers at the end are each row's series and number joined, then separated by commas:
    // "S" with "7" and "S" with "8" give "S7,S8". The amount is the grand total from above.
    EXPECT_EQ(AttributeValues(record),
              QStringList({ u"2026-03-31T00:00:00"_s, u"03A"_s, F::PaymentMethod, F::K2,
                            F::SettlementPurpose, u"accounts@austin-motors.example"_s, u"156.25"_s,
                            u"S7,S8"_s }));
    const pugi::xml_node entry = parsed.Extension(record, F::EntryElement);
    EXPECT_EQ(AttributeNames(entry),
              QStringList({ F::DocumentIdName, u"Series"_s, u"Number"_s, u"DocumentCode"_s,
                            u"AppliedAmount"_s, u"SourceTotal"_s, u"ZeroAmount"_s,
                            u"Choice04Code"_s, u"FixedMark2"_s, u"FixedMark1"_s }));
    const pugi::xml_node levies = parsed.Extension(entry, F::EntryLeviesElement);
    // Deducted levies are written before added ones, here and in the summary.
    EXPECT_EQ(ChildNames(levies), QStringList({ u"bs:Withheld"_s, u"bs:Charged"_s }));
    // The base is the amount divided by the rate.
    EXPECT_EQ(AttributeValues(parsed.Extension(parsed.Extension(levies, u"Charged"_s),
                                               F::EntryAddedLevyElement)),
              QStringList({ u"002"_s, u"0.160000"_s, u"16.00"_s, F::LevyFactor, u"100.00"_s }));
    EXPECT_TRUE(entry.next_sibling().first_child().empty()) << "the second has no levies";
    const pugi::xml_node summary = parsed.Extension(record, F::SummaryElement);
    EXPECT_EQ(ChildNames(summary), QStringList({ u"bs:WithheldTotals"_s, u"bs:ChargedTotals"_s }));
    // The summary divides by the rate from Values() and not by the row's: 16.00 / 0.18 =
    // 88.888..., written 88.89, whereas the entry above has 16.00 / 0.16 = 100.00.
    EXPECT_EQ(AttributeValues(parsed.Extension(parsed.Extension(summary, u"ChargedTotals"_s),
                                               F::SummaryAddedEntryElement)),
              QStringList({ u"S"_s, u"16.00"_s, F::LevyFactor, u"0.180000"_s, u"88.89"_s }));
    // The sum of the applied amounts alone, 100.00 + 50.25, before any levy is added or taken off.
    EXPECT_EQ(built.AmountsTotal, u"150.25"_s);
    EXPECT_EQ(built.CustomerName, u"AUSTIN MOTORS LIMITED"_s);
    EXPECT_EQ(built.IssueDate, u"2026-03-09T14:30:05"_s);
}

// Levy totals are written as 0.00 when there are none, while the blocks for entries and summary
// stay in place with no children.
TEST(DocumentXmlTest, VariantA_WithoutLevies_HasEmptyEntriesAndAnEmptySummary)
{
    const QList<ImportedDocumentRow> rows =
        WithHeader<ImportedDocumentRow>({ Document(u"1"_s, u"12.50"_s) });
    const BuiltDocument built = BuildDocumentA(Values(), u"9"_s, rows, After(rows.size()));
    Parsed parsed(built.Text);
    const pugi::xml_node body =
        parsed.Extension(parsed.Main(parsed.root, F::ExtensionElement), F::BodyElement);
    EXPECT_EQ(AttributeValues(parsed.Extension(body, F::TotalsElement)),
              QStringList({ u"0.00"_s, u"0.00"_s, u"12.50"_s, u"12.50"_s }));
    const pugi::xml_node record = parsed.Extension(body, F::RecordElement);
    EXPECT_TRUE(parsed.Extension(record, F::EntryElement).first_child().empty());
    EXPECT_TRUE(parsed.Extension(record, F::SummaryElement).first_child().empty());
    EXPECT_TRUE(built.Text.contains(F::PatchReplace3));

    // No row at all: the reference block is there, empty.
    const BuiltDocument none = BuildDocumentA(Values(), u"9"_s, rows, {});
    Parsed empty(none.Text);
    EXPECT_TRUE(empty.Main(empty.root, F::ReferencesElement));
    EXPECT_TRUE(empty.Main(empty.root, F::ReferencesElement).first_child().empty());
}

// Twelve documents are built at once, and the numbers attribute must stop after the tenth.
TEST(DocumentXmlTest, VariantA_NamesOnlyTheFirstTenDocuments)
{
    QList<ImportedDocumentRow> documents;
    for (int number = 1; number <= 12; ++number) {
        documents.append(Document(QString::number(number), u"1.00"_s));
    }
    const QList<ImportedDocumentRow> rows = WithHeader(documents);
    Parsed parsed(BuildDocumentA(Values(), u"9"_s, rows, After(rows.size())).Text);
    const pugi::xml_node record = parsed.Extension(
        parsed.Extension(parsed.Main(parsed.root, F::ExtensionElement), F::BodyElement),
        F::RecordElement);
    EXPECT_EQ(Attribute(record, F::NumbersName), u"S1,S2,S3,S4,S5,S6,S7,S8,S9,S10"_s);
    // In a list-form document of the eleventh row the numbers are empty.
    Parsed eleventh(BuildDocumentA(Values(), u"9"_s, rows, { 11 }).Text);
    const pugi::xml_node single = eleventh.Extension(
        eleventh.Extension(eleventh.Main(eleventh.root, F::ExtensionElement), F::BodyElement),
        F::RecordElement);
    EXPECT_EQ(Attribute(single, F::NumbersName), QString());
}

TEST(DocumentXmlTest, VariantB_WritesItemsLeviesAndTotalsFromTheWrittenTexts)
{
    // 10.05 x 0.18 = 1.809 -> 1.81 twice: the added total is 3.62, not 3.618 rounded.
    const QList<ImportRow> rows = WithHeader<ImportRow>(
        { Item(u"10.05"_s), Item(u"10.05"_s, u" E48 - Service unit"_s), Item(u"-2.5"_s) });
    DocumentValues values = Values();
    values.Detail = u"REF-1"_s;
    const BuiltDocument built = BuildDocumentB(values, u"1002"_s, rows, After(rows.size()));
    Parsed parsed(built.Text);
    const pugi::xml_node root = parsed.root;
    // The last two values are subtotal and total: 10.05 + 10.05 - 2.5 = 17.60, and 17.60 + 3.17 -
    // 0.25 = 20.52.
    EXPECT_EQ(AttributeValues(root).mid(3),
              QStringList({ F::FormatVersion, F::Series, u"1002"_s, u"2026-03-09T14:30:05"_s,
                            u"03A"_s, F::ExportNote, F::PaymentMethod, u"01"_s, F::CurrencyMode,
                            u"N"_s, u"BS1 4DJ"_s, u"17.60"_s, u"20.52"_s }));
    EXPECT_EQ(ChildNames(root),
              QStringList({ u"bd:References"_s, u"bd:Issuer"_s, u"bd:Customer"_s, u"bd:Items"_s,
                            u"bd:Levies"_s }));
    const pugi::xml_node items = parsed.Main(root, F::ItemsElement);
    const pugi::xml_node first = items.first_child();
    // Here all three fields of the code set are written, "G", "SALE" and "001", and they come from
    // the row, as does the item's text.
    EXPECT_EQ(AttributeValues(first),
              QStringList({ u"G"_s, F::K2, u"1"_s, u"SALE"_s, u"001"_s, F::DefaultItemText,
                            u"10.05"_s, u"10.05"_s, u"H87"_s }));
    EXPECT_EQ(ChildNames(parsed.Main(first, F::LeviesElement)),
              QStringList({ u"bd:AddedLevies"_s }));
    const pugi::xml_node second = first.next_sibling();
    EXPECT_EQ(Attribute(second, F::UnitName), F::DeductedUnit);
    EXPECT_EQ(ChildNames(parsed.Main(second, F::LeviesElement)),
              QStringList({ u"bd:AddedLevies"_s, u"bd:DeductedLevies"_s }));
    // 10.05 x 0.025 = 0.25125 -> 0.25; -2.5 x 0.18 = -0.45.
    const pugi::xml_node summary = parsed.Main(root, F::LeviesElement);
    // The deducted total comes first. The added total is the sum of the rounded item levies: 1.81
    // + 1.81 - 0.45 = 3.17.
    EXPECT_EQ(AttributeValues(summary), QStringList({ u"0.25"_s, u"3.17"_s }));
    EXPECT_EQ(AttributeValues(
                  parsed.Main(parsed.Main(summary, F::AddedGroupElement), F::AddedLevyElement)),
              QStringList({ u"17.60"_s, u"S"_s, F::LevyFactor, u"0.180000"_s, u"3.17"_s }));
    EXPECT_EQ(AttributeValues(parsed.Main(parsed.Main(summary, F::DeductedGroupElement),
                                          F::DeductedLevyElement)),
              QStringList({ u"S"_s, u"0.25"_s }));

    // Without the detail there is no reference block; without a deducted item the summary's
    // deducted levy is still there, at zero.
    values.Detail.clear();
    // Only the first item is selected, so the E48 row in the same list adds nothing: the levies
    // are 0.00 deducted and 1.81 added.
    Parsed plain(BuildDocumentB(values, u"1"_s, rows, { 1 }).Text);
    EXPECT_FALSE(plain.Main(plain.root, F::ReferencesElement));
    EXPECT_EQ(AttributeValues(plain.Main(plain.root, F::LeviesElement)),
              QStringList({ u"0.00"_s, u"1.81"_s }));
}

// Each case is a document of one item, so the added total is that item's levy after rounding. The
// amounts are chosen to end exactly on a half or to carry across many digits.
TEST(DocumentXmlTest, Rounding_IsHalfAwayFromZeroOnDecimals)
{
    struct Case
    {
        QString Amount;
        QString Rate;
        QString Levy;
    };
    // 0.5 x 0.01 = 0.005 -> 0.01; a double would see 1.005 x 1 as 1.00499...
    for (const Case &c :
         { Case { u"0.5"_s, u"0.01"_s, u"0.01"_s }, Case { u"-0.5"_s, u"0.01"_s, u"-0.01"_s },
           Case { u"1.005"_s, u"1"_s, u"1.01"_s }, Case { u"2.675"_s, u"1"_s, u"2.68"_s },
           Case { u"99999999.99"_s, u"0.16"_s, u"16000000.00"_s } }) {
        DocumentValues values = Values();
        values.AddedRate = c.Rate;
        const QList<ImportRow> rows = WithHeader<ImportRow>({ Item(c.Amount) });
        Parsed parsed(BuildDocumentB(values, u"1"_s, rows, { 1 }).Text);
        EXPECT_EQ(Attribute(parsed.Main(parsed.root, F::LeviesElement), F::AddedTotalName), c.Levy)
            << c.Amount.toStdString() << " x " << c.Rate.toStdString();
    }
}

// Shows that the sums are made on decimals and on rounded levies. Adding 0.10 as a double 500
// times would drift, and a levy taken once on the total would be 50.00 x 0.18 = 9.00 and not the
// 10.00 expected.
TEST(DocumentXmlTest, ManyRows_AddUpExactly)
{
    QList<ImportRow> items;
    for (int row = 0; row < 500; ++row) {
        items.append(Item(u"0.10"_s));
    }
    const QList<ImportRow> rows = WithHeader(items);
    const BuiltDocument built = BuildDocumentB(Values(), u"1"_s, rows, After(rows.size()));
    // 500 x 0.10 = 50.00 exactly; each levy 0.018 -> 0.02, so 10.00.
    EXPECT_EQ(built.AmountsTotal, u"50.00"_s);
    Parsed parsed(built.Text);
    EXPECT_EQ(Attribute(parsed.Main(parsed.root, F::LeviesElement), F::AddedTotalName), u"10.00"_s);
}

// The locale of the process while it lives; the previous one after, even when the test fails.
class LocaleGuard
{
public:
    // The member below is initialised before this body runs, and a default QLocale takes on the
    // current default locale, so the old one is stored before the new one is set.
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(previous); }
    // A copy would restore the locale a second time, at the end of its own life, so copying is
    // ruled out.
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    QLocale previous;
};

// Builds both variants under the locale the test starts with, then again under German rules, where
// 12.50 would be shown as 12,50. The texts must be identical, because the document's format does
// not follow the user's settings.
TEST(DocumentXmlTest, CommaDecimalLocale_WritesTheSameDocument)
{
    const QList<ImportRow> rows = WithHeader<ImportRow>({ Item(u"12.50"_s) });
    const QList<ImportedDocumentRow> documents =
        WithHeader<ImportedDocumentRow>({ Document(u"1"_s, u"12.50"_s, u"2.00"_s) });
    const QString b = BuildDocumentB(Values(), u"1"_s, rows, { 1 }).Text;
    const QString a = BuildDocumentA(Values(), u"1"_s, documents, { 1 }).Text;
    // Has to come after the two reference builds; from here to the end of the test the default
    // locale is the German one.
    LocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(BuildDocumentB(Values(), u"1"_s, rows, { 1 }).Text, b);
    EXPECT_EQ(BuildDocumentA(Values(), u"1"_s, documents, { 1 }).Text, a);
    EXPECT_TRUE(b.contains(u"\"12.50\""_s));
    EXPECT_FALSE(b.contains(u"12,50"_s));
}

// The name contains an element of the extension, an opening tag of the main part, an ampersand and
// quotes. It must come back from the parser character for character, which needs it escaped on
// writing and left alone by any later step on the finished text.
TEST(DocumentXmlTest, TextsThatLookLikeMarkup_StayData)
{
    DocumentValues values = Values();
    values.CustomerName = u"<bs:Summary/> & \"Sons\" <bd:Extension>"_s;
    const QList<ImportedDocumentRow> rows =
        WithHeader<ImportedDocumentRow>({ Document(u"1"_s, u"1.00"_s) });
    const BuiltDocument built = BuildDocumentA(values, u"1"_s, rows, { 1 });
    Parsed parsed(built.Text);
    EXPECT_EQ(Attribute(parsed.Main(parsed.root, F::CustomerElement), F::NameName),
              values.CustomerName);
}

// One way to make a valid build fail. The spoil function gets the values and both kinds of row by
// reference and changes one thing, so a single signature serves both variants.
struct FailureCase
{
    const char *name;
    // 'A' builds variant A; any other character builds variant B.
    char variant;
    std::function<void(DocumentValues &, ImportRow &, ImportedDocumentRow &)> spoil;
    // A fragment of the expected message, not the whole, so the wording around it can change.
    const char *said;
};

class DocumentXmlFailureTest : public ::testing::TestWithParam<FailureCase>
{
};

// Starts from input that builds, spoils it, and expects a DocumentBuildError whose message names
// the cause. An error of another type is not caught here, and gtest reports it as a failure.
TEST_P(DocumentXmlFailureTest, StopsTheBuildSayingWhy)
{
    DocumentValues values = Values();
    ImportRow item = Item(u"10.00"_s);
    // Both levies are filled in so that the row's two rates are read at all; the cases that spoil
    // a rate depend on it.
    ImportedDocumentRow document = Document(u"1"_s, u"10.00"_s, u"1.60"_s, u"1.00"_s);
    GetParam().spoil(values, item, document);
    try {
        if (GetParam().variant == 'A') {
            BuildDocumentA(values, u"1"_s, WithHeader<ImportedDocumentRow>({ document }), { 1 });
        } else {
            BuildDocumentB(values, u"1"_s, WithHeader<ImportRow>({ item }), { 1 });
        }
        // Reached only when the build did not throw, which means the spoiled value went through.
        ADD_FAILURE() << "built";
    } catch (const DocumentBuildError &error) {
        EXPECT_TRUE(error.Message().contains(QString::fromUtf8(GetParam().said)))
            << error.Message().toStdString();
    }
}

// Two cases hold the same value, 1e308, and expect different messages: written with an exponent it
// is not a number, written out in 309 digits it is too large. Zero rates are refused in variant A
// because it divides by them. "Row 1" is the position in the list, which for the user is the first
// data row.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentXmlFailureTest,
    ::testing::Values(
        FailureCase { "no_payment_means", 'B', [](auto &v, auto &, auto &) { v.Choice07.reset(); },
                      "payment means" },
        FailureCase { "no_customer_regime", 'A',
                      [](auto &v, auto &, auto &) { v.CustomerRegime.reset(); }, "customer" },
        FailureCase { "date_not_a_date", 'A',
                      [](auto &v, auto &, auto &) { v.IssueDate = u"09/03/2026"_s; },
                      "date of issue" },
        FailureCase { "due_date_31_february", 'A',
                      [](auto &v, auto &, auto &) { v.DueDate = u"2026-02-31 00:00:00"_s; },
                      "due date" },
        FailureCase { "code_set_of_one_part", 'A',
                      [](auto &v, auto &, auto &) { v.Choice08 = u"G"_s; }, "code set" },
        FailureCase { "row_code_set_of_two_parts", 'B',
                      [](auto &, auto &i, auto &) { i.CodeSet = u"G,SALE"_s; }, "Row 1" },
        FailureCase { "amount_not_a_number", 'B',
                      [](auto &, auto &i, auto &) { i.Amount = u"twelve"_s; }, "amount" },
        FailureCase { "amount_never_set", 'B', [](auto &, auto &i, auto &) { i.Amount.clear(); },
                      "amount" },
        FailureCase { "amount_1e308", 'B', [](auto &, auto &i, auto &) { i.Amount = u"1e308"_s; },
                      "not a number" },
        FailureCase { "amount_of_309_digits", 'B',
                      [](auto &, auto &i, auto &) { i.Amount = u"1"_s + QString(308, u'0'); },
                      "too large" },
        FailureCase { "quantity_not_a_number", 'B',
                      [](auto &, auto &i, auto &) { i.Quantity = u"1,5"_s; }, "quantity" },
        FailureCase { "home_rate_missing", 'B',
                      [](auto &v, auto &, auto &) { v.DeductedRate.reset(); },
                      "deducted levy rate" },
        FailureCase { "home_rate_not_a_number", 'B',
                      [](auto &v, auto &, auto &) { v.AddedRate = u"18%"_s; }, "18%" },
        FailureCase { "home_added_rate_zero_in_a", 'A',
                      [](auto &v, auto &, auto &) { v.AddedRate = u"0"_s; }, "zero" },
        FailureCase { "row_deducted_rate_zero", 'A',
                      [](auto &, auto &, auto &d) { d.DeductedRate = u"0.000000"_s; }, "zero" },
        FailureCase { "row_added_rate_not_a_number", 'A',
                      [](auto &, auto &, auto &d) { d.AddedRate = u"x"_s; }, "added levy rate" },
        FailureCase { "applied_amount_not_a_number", 'A',
                      [](auto &, auto &, auto &d) { d.AppliedAmount = u""_s; }, "applied amount" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentXmlTest, VariantB_MeetsItsSchema)
{
    const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
    // The tool is optional on a developer's machine, so its absence skips the test and does not
    // fail it.
    if (xmllint.isEmpty()) {
        GTEST_SKIP() << "xmllint is not installed (scripts/setup installs libxml2-utils)";
    }
    QTemporaryDir folder;
    DocumentValues values = Values();
    values.Detail = u"REF-1"_s;
    // The detail and the E48 item bring in the reference block and the deducted levies, so the
    // schema is checked against the optional parts too.
    const QList<ImportRow> rows =
        WithHeader<ImportRow>({ Item(u"10.00"_s), Item(u"5.00"_s, u"E48 - Unit"_s) });
    const QString document = folder.filePath(u"document.xml"_s);
    testing_support::WriteFile(
        document, BuildDocumentB(values, u"1"_s, rows, After(rows.size())).Text.toUtf8());
    QProcess check;
    // The arguments go to the program as a list, with no shell in between, so blanks in a path
    // need no quoting. --noout keeps xmllint from printing the document.
    check.start(xmllint,
                { u"--noout"_s, u"--schema"_s,
                  QStringLiteral(BACKDESK_SOURCE_DIR "/tests/documents/document-4.xsd"),
                  document });
    // False when the program did not start or is still running after 60 seconds. The exit code
    // means nothing in either case, hence ASSERT.
    ASSERT_TRUE(check.waitForFinished(60000));
    // xmllint returns 0 only for a well-formed document that meets the schema; otherwise its error
    // output says which element is wrong.
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

} // namespace
