// The electronic document's two variants, built with pugixml: elements in their namespaces with
// their prefixes, attributes in the order they are appended, totals summed from the texts just
// written, no XML declaration, UTF-8.

#include "document_xml.h"

#include "document_dates.h"
#include "documents_texts.h"

#include "brenlow/decimal.h"

#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace DocumentXml {

namespace {

namespace F = DocumentFormat;
namespace T = DocumentsTexts;
using brenlow::Decimal;

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

QString Read(const pugi::xml_node &element, const QString &name)
{
    return QString::fromUtf8(element.attribute(Utf8(name).c_str()).value());
}

// One document's elements: every element of the main or of the extension namespace, named with
// its prefix.
class Writer
{
public:
    explicit Writer(pugi::xml_document &document)
        : document(document)
    {
    }

    pugi::xml_node Main(pugi::xml_node parent, const QString &name)
    {
        return parent.append_child(Utf8(F::MainPrefix + u':' + name).c_str());
    }
    pugi::xml_node Extension(pugi::xml_node parent, const QString &name)
    {
        return parent.append_child(Utf8(F::ExtensionPrefix + u':' + name).c_str());
    }
    static void Set(pugi::xml_node element, const QString &name, const QString &value)
    {
        element.append_attribute(Utf8(name).c_str()).set_value(Utf8(value).c_str());
    }

private:
    pugi::xml_document &document;
};

QString RequireCode(const std::optional<QString> &code, const QString &caption)
{
    if (!code) {
        throw DocumentBuildError(T::NoSelectionMessage.arg(caption.toLower()));
    }
    return *code;
}

QString RequirePartyCode(const std::optional<QString> &code, const QString &party)
{
    if (!code) {
        throw DocumentBuildError(T::NoPartySelectionMessage.arg(party));
    }
    return *code;
}

QString DocumentDate(const QString &text, const QString &words)
{
    // The same reading as the view's check of its date entries.
    const auto parsed = DocumentDates::Parse(text);
    if (!parsed) {
        throw DocumentBuildError(T::NotADateMessage.arg(words, text));
    }
    return parsed->toString(F::DateFormat);
}

// The decimal of a row's text; its failure names the row (its position in the list) and what
// the text is.
Decimal RowNumber(const QString &text, int position, const QString &words)
{
    const auto parsed = Decimal::TryParse(text.trimmed());
    if (!parsed) {
        throw DocumentBuildError(T::RowNotANumberMessage.arg(position).arg(words, text));
    }
    try {
        return *parsed + Decimal();
    } catch (const std::overflow_error &) {
        throw DocumentBuildError(T::RowTooLargeMessage.arg(position).arg(words, text));
    }
}

Decimal HomeRate(const std::optional<QString> &text, const QString &words)
{
    if (!text || text->trimmed().isEmpty()) {
        throw DocumentBuildError(T::RateMissingMessage.arg(words));
    }
    const auto parsed = Decimal::TryParse(text->trimmed());
    if (!parsed) {
        throw DocumentBuildError(T::RateNotANumberMessage.arg(words, *text));
    }
    try {
        return *parsed + Decimal();
    } catch (const std::overflow_error &) {
        throw DocumentBuildError(T::RateNotANumberMessage.arg(words, *text));
    }
}

// A value read back from the attribute just written; it was written by this builder, so only a
// sum beyond the decimal's digits can fail.
Decimal ReadBack(const pugi::xml_node &element, const QString &name)
{
    return Decimal(Read(element, name));
}

QString Amount(const Decimal &value)
{
    return value.Rounded(F::AmountPlaces).Text();
}

QString Rate(const Decimal &value)
{
    return value.Rounded(F::RatePlaces).Text();
}

QString PaymentMeans(const QString &code)
{
    QString means = code;
    means.remove(F::PaymentMeansDash);
    means.remove(F::PaymentMeansDot);
    return means;
}

QStringList CodeParts(const QString &code, qsizetype needed, const QString &message)
{
    const QStringList parts = code.split(u',');
    if (parts.size() < needed) {
        throw DocumentBuildError(message);
    }
    return parts;
}

void AddRoot(Writer &, pugi::xml_node root, const QString &schemaLocation)
{
    // The root declares the namespaces of its prefixes; the schema location comes first of the
    // attributes.
    Writer::Set(root, QStringLiteral("xmlns:") + F::MainPrefix, F::MainNamespace);
    Writer::Set(root, QStringLiteral("xmlns:") + F::SchemaInstancePrefix,
                F::SchemaInstanceNamespace);
    Writer::Set(root, F::SchemaInstancePrefix + u':' + F::SchemaLocationName, schemaLocation);
}

void AddParties(Writer &out, pugi::xml_node root, const DocumentValues &values)
{
    pugi::xml_node issuer = out.Main(root, F::IssuerElement);
    Writer::Set(issuer, F::TaxIdName, values.IssuerTaxId);
    Writer::Set(issuer, F::NameName, values.IssuerName);
    Writer::Set(issuer, F::RegimeName, RequirePartyCode(values.IssuerRegime, T::IssuerWords));
    pugi::xml_node customer = out.Main(root, F::CustomerElement);
    Writer::Set(customer, F::TaxIdName, values.CustomerTaxId);
    Writer::Set(customer, F::NameName, values.CustomerName);
    Writer::Set(customer, F::RegimeName, RequirePartyCode(values.CustomerRegime, T::CustomerWords));
    Writer::Set(customer, F::AddressName, values.CustomerAddress);
    Writer::Set(customer, F::CurrencyName, RequireCode(values.Choice10, T::Choice10Caption));
}

QString Serialise(const pugi::xml_document &document)
{
    std::ostringstream stream;
    document.save(stream, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(stream.str());
}

BuiltDocument Finish(const pugi::xml_document &document, QString text, const Decimal &amounts)
{
    BuiltDocument built;
    built.Text = std::move(text);
    built.AmountsTotal = Amount(amounts);
    const pugi::xml_node root = document.document_element();
    built.IssueDate = Read(root, F::DateName);
    built.CustomerName =
        Read(root.child(Utf8(F::MainPrefix + u':' + F::CustomerElement).c_str()), F::NameName);
    return built;
}

} // namespace

QString FormatAmount(const QString &text)
{
    return Amount(Decimal(text));
}

QString FormatRate(const QString &text)
{
    return Rate(Decimal(text));
}

BuiltDocument BuildDocumentA(const DocumentValues &values, const QString &number,
                             const QList<ImportedDocumentRow> &documents,
                             const QList<int> &positions)
{
    pugi::xml_document document;
    Writer out(document);
    pugi::xml_node root = out.Main(document, F::RootElement);
    AddRoot(out, root, F::SchemaLocationA);
    // The extension's prefix is declared on the root too; the text's patch moves it to the body.
    Writer::Set(root, QStringLiteral("xmlns:") + F::ExtensionPrefix, F::ExtensionNamespace);
    Writer::Set(root, F::VersionName, F::FormatVersion);
    Writer::Set(root, F::SeriesName, F::Series);
    Writer::Set(root, F::NumberName, number);
    Writer::Set(root, F::DateName, DocumentDate(values.IssueDate, T::IssueDateWords));
    Writer::Set(root, F::ExportNoteName, F::ExportNote);
    Writer::Set(root, F::KindName, F::TaxKind);
    Writer::Set(root, F::DocumentTypeName, RequireCode(values.Choice06, T::Choice06Caption));
    Writer::Set(root, F::CurrencyModeName, F::CurrencyMode);
    Writer::Set(root, F::PlaceName, values.IssuerPlace);
    Writer::Set(root, F::SubtotalName, F::K1);
    Writer::Set(root, F::TotalName, F::K1);

    pugi::xml_node references = out.Main(root, F::ReferencesElement);
    Writer::Set(references, F::ReferenceKindName, RequireCode(values.Choice01, T::Choice01Caption));
    for (const int position : positions) {
        Writer::Set(out.Main(references, F::ReferenceElement), F::DocumentIdName,
                    documents.at(position).DocumentId);
    }
    AddParties(out, root, values);

    const QString codeSet = RequireCode(values.Choice08, T::Choice08Caption);
    const QStringList parts = CodeParts(codeSet, 2, T::CodeSetMessage.arg(codeSet).arg(2));
    pugi::xml_node item = out.Main(out.Main(root, F::ItemsElement), F::ItemElement);
    Writer::Set(item, F::ItemKindName, parts.at(0));
    Writer::Set(item, F::QuantityName, F::K2);
    Writer::Set(item, F::GroupName, parts.at(1));
    Writer::Set(item, F::ItemTextName, F::LevyText);
    Writer::Set(item, F::UnitPriceName, F::K1);
    Writer::Set(item, F::AmountName, F::K1);
    Writer::Set(item, F::UnitName, RequireCode(values.Choice04, T::Choice04Caption));

    pugi::xml_node body = out.Extension(out.Main(root, F::ExtensionElement), F::BodyElement);
    Writer::Set(body, F::VersionName, F::ExtensionVersion);
    pugi::xml_node totals = out.Extension(body, F::TotalsElement);
    pugi::xml_node record = out.Extension(body, F::RecordElement);
    Writer::Set(record, F::DueDateName, DocumentDate(values.DueDate, T::DueDateWords));
    Writer::Set(record, F::PaymentMeansName,
                PaymentMeans(RequireCode(values.Choice07, T::Choice07Caption)));
    Writer::Set(record, F::MethodName, F::PaymentMethod);
    Writer::Set(record, F::CountName, F::K2);
    Writer::Set(record, F::PurposeName, F::SettlementPurpose);
    Writer::Set(record, F::MailName, values.CustomerMail);

    // The amounts total starts from the amount format's zero.
    Decimal amounts(F::AmountFormat);
    Decimal added(F::AmountFormat);
    Decimal deducted(F::AmountFormat);
    QString numbers;
    try {
        for (const int position : positions) {
            const ImportedDocumentRow &row = documents.at(position);
            RowNumber(row.AppliedAmount, position, T::AppliedAmountWords);
            pugi::xml_node entry = out.Extension(record, F::EntryElement);
            Writer::Set(entry, F::DocumentIdName, row.DocumentId);
            Writer::Set(entry, F::SeriesName, row.Series);
            Writer::Set(entry, F::NumberName, row.Number);
            Writer::Set(entry, F::DocumentCodeName, row.DocumentCode);
            Writer::Set(entry, F::AppliedAmountName, row.AppliedAmount);
            Writer::Set(entry, F::SourceTotalName, row.SourceTotal);
            Writer::Set(entry, F::ZeroAmountName, row.ZeroAmount);
            Writer::Set(entry, F::Choice04CodeName, F::DeductedUnit);
            Writer::Set(entry, F::FixedMark2Name, F::K2);
            Writer::Set(entry, F::FixedMark1Name, F::K2);
            amounts +=
                RowNumber(Read(entry, F::AppliedAmountName), position, T::AppliedAmountWords);

            if (!row.DeductedTotal.isEmpty() || !row.AddedTotal.isEmpty()) {
                pugi::xml_node levies = out.Extension(entry, F::EntryLeviesElement);
                const auto addLevy = [&](const QString &group, const QString &name,
                                         const QString &kind, const QString &rateText,
                                         const QString &totalText, const QString &totalWords,
                                         const QString &rateWords) {
                    const Decimal total = RowNumber(totalText, position, totalWords);
                    const Decimal rate = RowNumber(rateText, position, rateWords);
                    if (rate.Sign() == 0) {
                        throw DocumentBuildError(
                            T::RowZeroRateMessage.arg(position).arg(rateWords));
                    }
                    pugi::xml_node levy = out.Extension(out.Extension(levies, group), name);
                    Writer::Set(levy, F::LevyKindName, kind);
                    Writer::Set(levy, F::RateName, rateText);
                    Writer::Set(levy, F::AmountName, totalText);
                    Writer::Set(levy, F::FactorName, F::LevyFactor);
                    const Decimal hundred(u"100");
                    Writer::Set(levy, F::BaseName, Amount((total * hundred) / (hundred * rate)));
                    return levy;
                };
                if (!row.DeductedTotal.isEmpty()) {
                    const pugi::xml_node levy =
                        addLevy(F::EntryDeductedGroupElement, F::EntryDeductedLevyElement,
                                row.DeductedKind, row.DeductedRate, row.DeductedTotal,
                                T::DeductedTotalWords, T::DeductedRateWords);
                    deducted += ReadBack(levy, F::AmountName);
                }
                if (!row.AddedTotal.isEmpty()) {
                    const pugi::xml_node levy = addLevy(
                        F::EntryAddedGroupElement, F::EntryAddedLevyElement, row.AddedKind,
                        row.AddedRate, row.AddedTotal, T::AddedTotalWords, T::AddedRateWords);
                    added += ReadBack(levy, F::AmountName);
                }
            }
            // The record names the first ten documents of the list.
            if (position < 11) {
                numbers += row.Series + row.Number + F::NumbersSeparator;
            }
        }
        while (numbers.startsWith(F::NumbersSeparator)) {
            numbers.remove(0, 1);
        }
        while (numbers.endsWith(F::NumbersSeparator)) {
            numbers.chop(1);
        }

        pugi::xml_node summary = out.Extension(record, F::SummaryElement);
        if (deducted.Sign() > 0) {
            pugi::xml_node entry =
                out.Extension(out.Extension(summary, F::SummaryDeductedGroupElement),
                              F::SummaryDeductedEntryElement);
            Writer::Set(entry, F::LevyKindName, RequireCode(values.Choice05, T::Choice05Caption));
            Writer::Set(entry, F::AmountName, Amount(deducted));
        }
        if (added.Sign() > 0) {
            const Decimal rate = HomeRate(values.AddedRate, T::AddedRateWords);
            if (rate.Sign() == 0) {
                throw DocumentBuildError(T::RateZeroMessage.arg(T::AddedRateWords));
            }
            pugi::xml_node entry = out.Extension(
                out.Extension(summary, F::SummaryAddedGroupElement), F::SummaryAddedEntryElement);
            Writer::Set(entry, F::LevyKindName, RequireCode(values.Choice05, T::Choice05Caption));
            Writer::Set(entry, F::AmountName, Amount(added));
            Writer::Set(entry, F::FactorName, F::LevyFactor);
            Writer::Set(entry, F::RateName, Rate(rate));
            Writer::Set(entry, F::BaseName,
                        Amount(ReadBack(entry, F::AmountName) / ReadBack(entry, F::RateName)));
        }

        const QString grand = Amount(amounts + added - deducted);
        Writer::Set(totals, F::DeductedTotalName, Amount(deducted));
        Writer::Set(totals, F::AddedTotalName, Amount(added));
        Writer::Set(totals, F::AmountsTotalName, Amount(amounts));
        Writer::Set(totals, F::GrandTotalName, grand);
        Writer::Set(record, F::TotalName, grand);
        Writer::Set(record, F::NumbersName, numbers);
    } catch (const std::overflow_error &) {
        throw DocumentBuildError(T::TotalTooLargeMessage);
    }

    QString text = Serialise(document);
    text.replace(F::PatchFind1, F::PatchReplace1);
    text.remove(F::PatchFind2);
    text.replace(F::PatchFind3, F::PatchReplace3);
    return Finish(document, std::move(text), amounts);
}

BuiltDocument BuildDocumentB(const DocumentValues &values, const QString &number,
                             const QList<ImportRow> &rows, const QList<int> &positions)
{
    pugi::xml_document document;
    Writer out(document);
    pugi::xml_node root = out.Main(document, F::RootElement);
    AddRoot(out, root, F::SchemaLocationB);
    Writer::Set(root, F::VersionName, F::FormatVersion);
    Writer::Set(root, F::SeriesName, F::Series);
    Writer::Set(root, F::NumberName, number);
    Writer::Set(root, F::DateName, DocumentDate(values.IssueDate, T::IssueDateWords));
    Writer::Set(root, F::PaymentMeansName,
                PaymentMeans(RequireCode(values.Choice07, T::Choice07Caption)));
    Writer::Set(root, F::ExportNoteName, F::ExportNote);
    Writer::Set(root, F::KindName, F::PaymentMethod);
    Writer::Set(root, F::DocumentTypeName, RequireCode(values.Choice06, T::Choice06Caption));
    Writer::Set(root, F::CurrencyModeName, F::CurrencyMode);
    Writer::Set(root, F::IssueModeName, RequireCode(values.Choice02, T::Choice02Caption));
    Writer::Set(root, F::PlaceName, values.IssuerPlace);

    if (!values.Detail.isEmpty()) {
        pugi::xml_node references = out.Main(root, F::ReferencesElement);
        Writer::Set(references, F::ReferenceKindName,
                    RequireCode(values.Choice01, T::Choice01Caption));
        Writer::Set(out.Main(references, F::ReferenceElement), F::DocumentIdName, values.Detail);
    }
    AddParties(out, root, values);

    const QString kind = RequireCode(values.Choice05, T::Choice05Caption);
    const Decimal addedRate = HomeRate(values.AddedRate, T::AddedRateWords);
    const Decimal deductedRate = HomeRate(values.DeductedRate, T::DeductedRateWords);
    const QString addedRateText = Rate(addedRate);
    const QString deductedRateText = Rate(deductedRate);

    Decimal amounts(F::ZeroText);
    Decimal added(F::ZeroText);
    Decimal deducted(F::ZeroText);
    pugi::xml_node items = out.Main(root, F::ItemsElement);
    const auto addLevy = [&](pugi::xml_node levies, const QString &group, const QString &name,
                             const QString &base, const QString &rate) {
        pugi::xml_node levy = out.Main(out.Main(levies, group), name);
        Writer::Set(levy, F::BaseName, base);
        Writer::Set(levy, F::LevyKindName, kind);
        Writer::Set(levy, F::FactorName, F::LevyFactor);
        Writer::Set(levy, F::RateName, rate);
        Writer::Set(levy, F::AmountName,
                    Amount(ReadBack(levy, F::BaseName) * ReadBack(levy, F::RateName)));
        return levy;
    };
    try {
        for (const int position : positions) {
            const ImportRow &row = rows.at(position);
            const QStringList parts =
                CodeParts(row.CodeSet, 3, T::RowCodeSetMessage.arg(position).arg(row.CodeSet));
            RowNumber(row.Quantity, position, T::QuantityWords);
            RowNumber(row.UnitPrice, position, T::UnitPriceWords);
            // The amount goes into the document as the row holds it, so it must be a plain one.
            if (row.Amount.trimmed() != row.Amount) {
                throw DocumentBuildError(
                    T::RowNotANumberMessage.arg(position).arg(T::AmountWords, row.Amount));
            }
            RowNumber(row.Amount, position, T::AmountWords);
            const QString unit = row.UnitKey.trimmed().section(u' ', 0, 0).trimmed();

            pugi::xml_node item = out.Main(items, F::ItemElement);
            Writer::Set(item, F::ItemKindName, parts.at(0));
            Writer::Set(item, F::ItemFlagName, row.ItemFlag);
            Writer::Set(item, F::QuantityName, row.Quantity);
            Writer::Set(item, F::GroupName, parts.at(1));
            Writer::Set(item, F::LineName, parts.at(2).section(u'-', 0, 0).trimmed());
            Writer::Set(item, F::ItemTextName, row.ItemText);
            Writer::Set(item, F::UnitPriceName, row.UnitPrice);
            Writer::Set(item, F::AmountName, row.Amount);
            Writer::Set(item, F::UnitName, unit);

            pugi::xml_node levies = out.Main(item, F::LeviesElement);
            const pugi::xml_node addedLevy = addLevy(
                levies, F::AddedGroupElement, F::AddedLevyElement, row.Amount, addedRateText);
            amounts += ReadBack(addedLevy, F::BaseName);
            added += ReadBack(addedLevy, F::AmountName);
            if (Read(item, F::UnitName) == F::DeductedUnit) {
                const pugi::xml_node deductedLevy =
                    addLevy(levies, F::DeductedGroupElement, F::DeductedLevyElement, row.Amount,
                            deductedRateText);
                deducted += ReadBack(deductedLevy, F::AmountName);
            }
        }

        Writer::Set(root, F::SubtotalName, Amount(amounts));
        Writer::Set(root, F::TotalName, Amount(amounts + added - deducted));
        pugi::xml_node summary = out.Main(root, F::LeviesElement);
        Writer::Set(summary, F::DeductedTotalName, Amount(deducted));
        Writer::Set(summary, F::AddedTotalName, Amount(added));
        pugi::xml_node addedTotal =
            out.Main(out.Main(summary, F::AddedGroupElement), F::AddedLevyElement);
        Writer::Set(addedTotal, F::BaseName, Amount(amounts));
        Writer::Set(addedTotal, F::LevyKindName, kind);
        Writer::Set(addedTotal, F::FactorName, F::LevyFactor);
        Writer::Set(addedTotal, F::RateName, addedRateText);
        Writer::Set(addedTotal, F::AmountName, Amount(added));
        pugi::xml_node deductedTotal =
            out.Main(out.Main(summary, F::DeductedGroupElement), F::DeductedLevyElement);
        Writer::Set(deductedTotal, F::LevyKindName, kind);
        Writer::Set(deductedTotal, F::AmountName, Amount(deducted));
    } catch (const std::overflow_error &) {
        throw DocumentBuildError(T::TotalTooLargeMessage);
    }
    return Finish(document, Serialise(document), amounts);
}

} // namespace DocumentXml
