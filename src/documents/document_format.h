#pragma once

#include <QString>

// The electronic document's format: its namespaces, element and attribute names and fixed
// texts. The builders write these names, the import reads documents back by them and the local
// document services of the tests answer with them, so each name is written here once.
namespace DocumentFormat {

/// The one-character texts of the format: K1 stands in for a missing amount or code (and is the
/// number that asks the back office to reserve a new one), K2 for a count of one.
inline const QString K1 = QStringLiteral("0");
inline const QString K2 = QStringLiteral("1");
inline const QString FormatVersion = QStringLiteral("4.0");
/// The series of every document; the back office keeps it joined with the document's number.
inline const QString Series = QStringLiteral("BDA");
inline const QString ExportNote = QStringLiteral("Issued with Backdesk");
inline const QString TaxKind = QStringLiteral("TAX");
inline const QString PaymentMethod = QStringLiteral("PUE");
inline const QString CurrencyMode = QStringLiteral("01");
inline const QString LevyFactor = QStringLiteral("Rate");
inline const QString LevyText = QStringLiteral("Levy");
/// The unit of the items that carry the deducted levy too.
inline const QString DeductedUnit = QStringLiteral("E48");
inline const QString ExtensionVersion = QStringLiteral("2.0");
inline const QString SettlementPurpose = QStringLiteral("Settlement");
/// Taken out of the payment means' code: "01-A.B" is written "01AB".
inline const QString PaymentMeansDash = QStringLiteral("-");
inline const QString PaymentMeansDot = QStringLiteral(".");
/// What the reserving request sends as the kind of a variant A document, and as the outcome's
/// of a variant A single form.
inline const QString TaxKindMark = QStringLiteral("A");
/// The placeholder of the reservation's third and fourth values.
inline const QString ReservedText = QStringLiteral("NEW");

inline const QString MainNamespace = QStringLiteral("urn:backdesk:document:4");
inline const QString MainPrefix = QStringLiteral("bd");
inline const QString ExtensionNamespace = QStringLiteral("urn:backdesk:document:settlement:2");
inline const QString ExtensionPrefix = QStringLiteral("bs");
inline const QString SchemaInstanceNamespace =
    QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString SchemaInstancePrefix = QStringLiteral("xsi");
inline const QString SchemaLocationName = QStringLiteral("schemaLocation");
inline const QString SchemaLocationA =
    QStringLiteral("urn:backdesk:document:4 document-4.xsd urn:backdesk:document:settlement:2 "
                   "settlement-2.xsd");
inline const QString SchemaLocationB = QStringLiteral("urn:backdesk:document:4 document-4.xsd");

/// Date-times as the documents write them, and amounts and rates (culture-invariant, `.` as the
/// mark, rounded half away from zero).
inline const QString DateFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");
inline const QString AmountFormat = QStringLiteral("0.00");
inline constexpr int AmountPlaces = 2;
inline const QString RateFormat = QStringLiteral("0.000000");
inline constexpr int RatePlaces = 6;
/// The zero from which variant B's totals start.
inline const QString ZeroText = QStringLiteral("0.0");

/// The three replacements applied to a variant A document's text, in this order: the body of
/// the extension declares its namespace itself (in single quotes, which the second does not
/// find), the root's declaration of it goes, and an empty summary is written with its end tag.
/// Each search text holds `<` or `"`, which an escaped attribute value never does, so no data is
/// touched.
inline const QString PatchFind1 = QStringLiteral("<bs:Body ");
inline const QString PatchReplace1 =
    QStringLiteral("<bs:Body xmlns:bs='") + ExtensionNamespace + QStringLiteral("' ");
inline const QString PatchFind2 =
    QStringLiteral(" xmlns:bs=\"") + ExtensionNamespace + QStringLiteral("\"");
inline const QString PatchFind3 = QStringLiteral("<bs:Summary/>");
inline const QString PatchReplace3 = QStringLiteral("<bs:Summary></bs:Summary>");

// Elements of the main namespace.
inline const QString RootElement = QStringLiteral("Document");
inline const QString ReferencesElement = QStringLiteral("References");
inline const QString ReferenceElement = QStringLiteral("Reference");
inline const QString IssuerElement = QStringLiteral("Issuer");
inline const QString CustomerElement = QStringLiteral("Customer");
inline const QString ItemsElement = QStringLiteral("Items");
inline const QString ItemElement = QStringLiteral("Item");
inline const QString ExtensionElement = QStringLiteral("Extension");
inline const QString LeviesElement = QStringLiteral("Levies");
inline const QString AddedGroupElement = QStringLiteral("AddedLevies");
inline const QString AddedLevyElement = QStringLiteral("AddedLevy");
inline const QString DeductedGroupElement = QStringLiteral("DeductedLevies");
inline const QString DeductedLevyElement = QStringLiteral("DeductedLevy");
/// The document service's stamp, which it appends to a document it accepted as the root's last
/// child; the stamp's first child carries the document id.
inline const QString StampElement = QStringLiteral("Stamp");
inline const QString StampEntryElement = QStringLiteral("Stamped");

// Elements of the extension namespace (variant A).
inline const QString BodyElement = QStringLiteral("Body");
inline const QString TotalsElement = QStringLiteral("Totals");
/// The record element is named with the levy text.
inline const QString RecordElement = LevyText;
inline const QString EntryElement = QStringLiteral("Payment");
inline const QString EntryLeviesElement = QStringLiteral("EntryLevies");
inline const QString EntryDeductedGroupElement = QStringLiteral("Withheld");
inline const QString EntryDeductedLevyElement = QStringLiteral("WithheldLevy");
inline const QString EntryAddedGroupElement = QStringLiteral("Charged");
inline const QString EntryAddedLevyElement = QStringLiteral("ChargedLevy");
inline const QString SummaryElement = QStringLiteral("Summary");
inline const QString SummaryDeductedGroupElement = QStringLiteral("WithheldTotals");
inline const QString SummaryDeductedEntryElement = QStringLiteral("WithheldTotal");
inline const QString SummaryAddedGroupElement = QStringLiteral("ChargedTotals");
inline const QString SummaryAddedEntryElement = QStringLiteral("ChargedTotal");

// Attributes. The document-id attribute is the title of the first column of the imported
// documents; the document entry's attributes 2 to 10 carry the names of the imported document
// row's properties.
inline const QString DocumentIdName = QStringLiteral("documentId");
inline const QString VersionName = QStringLiteral("version");
inline const QString SeriesName = QStringLiteral("Series");
inline const QString NumberName = QStringLiteral("Number");
inline const QString DocumentCodeName = QStringLiteral("DocumentCode");
inline const QString AppliedAmountName = QStringLiteral("AppliedAmount");
inline const QString SourceTotalName = QStringLiteral("SourceTotal");
inline const QString ZeroAmountName = QStringLiteral("ZeroAmount");
inline const QString Choice04CodeName = QStringLiteral("Choice04Code");
inline const QString FixedMark2Name = QStringLiteral("FixedMark2");
inline const QString FixedMark1Name = QStringLiteral("FixedMark1");
inline const QString DateName = QStringLiteral("issuedAt");
inline const QString ExportNoteName = QStringLiteral("exportNote");
inline const QString KindName = QStringLiteral("kind");
inline const QString DocumentTypeName = QStringLiteral("documentType");
inline const QString CurrencyModeName = QStringLiteral("currencyMode");
inline const QString PlaceName = QStringLiteral("place");
inline const QString SubtotalName = QStringLiteral("subtotal");
inline const QString TotalName = QStringLiteral("total");
inline const QString PaymentMeansName = QStringLiteral("paymentMeans");
inline const QString PaymentKindName = QStringLiteral("paymentKind");
inline const QString IssueModeName = QStringLiteral("issueMode");
inline const QString ReferenceKindName = QStringLiteral("relation");
inline const QString TaxIdName = QStringLiteral("taxId");
inline const QString NameName = QStringLiteral("name");
inline const QString RegimeName = QStringLiteral("regime");
inline const QString AddressName = QStringLiteral("address");
inline const QString CurrencyName = QStringLiteral("currency");
inline const QString ItemKindName = QStringLiteral("kind");
inline const QString QuantityName = QStringLiteral("quantity");
inline const QString GroupName = QStringLiteral("group");
inline const QString ItemTextName = QStringLiteral("description");
inline const QString UnitPriceName = QStringLiteral("unitPrice");
inline const QString AmountName = QStringLiteral("amount");
inline const QString UnitName = QStringLiteral("unit");
inline const QString ItemFlagName = QStringLiteral("flag");
inline const QString LineName = QStringLiteral("line");
inline const QString BaseName = QStringLiteral("base");
inline const QString LevyKindName = QStringLiteral("levy");
inline const QString FactorName = QStringLiteral("factor");
inline const QString RateName = QStringLiteral("rate");
inline const QString DeductedTotalName = QStringLiteral("withheldTotal");
inline const QString AddedTotalName = QStringLiteral("chargedTotal");
inline const QString AmountsTotalName = QStringLiteral("amountsTotal");
inline const QString GrandTotalName = QStringLiteral("grandTotal");
inline const QString DueDateName = QStringLiteral("dueAt");
inline const QString MailName = QStringLiteral("mail");
inline const QString NumbersName = QStringLiteral("numbers");
inline const QString MethodName = QStringLiteral("method");
inline const QString CountName = QStringLiteral("count");
inline const QString PurposeName = QStringLiteral("purpose");
/// Between the series-and-number pairs of the record's numbers.
inline const QString NumbersSeparator = QStringLiteral(",");

} // namespace DocumentFormat
