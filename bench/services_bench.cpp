// Two speed goals of the services, without the network:
// - Paste data with 100 field definitions over a 50 KB clipboard text without damaged words:
//   rules compiled, text cleaned, accents removed, rules applied and 100 controls written.
//   Goal: below 50 ms.
// - Ranking 2,000 back-office rows against a position list of 2,000 items: the reply read,
//   the rows ranked and mapped to 2,000 catalogue items. Goal: below 20 ms.

#include "brenlow/result_table.h"
#include "platform/entry.h"
#include "services/external_soap_client.h"
#include "services/field_extraction_service.h"
#include "services/services_texts.h"

#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int FieldCount = 100;
constexpr int TextBytes = 50 * 1024;
constexpr int RankCount = 2000;

void BM_PasteData(benchmark::State &state)
{
    QList<QStringList> rows;
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    for (int field = 0; field < FieldCount; ++field) {
        const QString target = u"Field%1Entry"_s.arg(field);
        // Every fifth row takes a part of its value with a value pattern.
        rows.append({ u"\\bLABEL %1"_s.arg(field, 3, 10, QLatin1Char('0')),
                      field % 5 == 0 ? u"(\\d+)"_s : QString(), target });
        auto *entry = new platform::Entry(&host);
        entry->setObjectName(target);
        layout->addWidget(entry);
    }
    const auto definitions = brenlow::ResultTable::FromText({ ServicesTexts::PatternColumn,
                                                              ServicesTexts::InnerPatternColumn,
                                                              ServicesTexts::TargetColumn },
                                                            rows);
    // Labelled lines spread over filler text with accents, as a scanned document reads.
    QString text;
    int field = 0;
    while (text.size() < TextBytes) {
        text += u"Filler line with àccents, numbers 12 345 and\twords über the rest\r\n"_s;
        if (field < FieldCount) {
            text += u"Label %1: value number %2 of the document\r\n"_s
                        .arg(field, 3, 10, QLatin1Char('0'))
                        .arg(field * 7);
            ++field;
        }
    }
    for (auto _ : state) {
        const auto rules = FieldExtractionService::CompileRules(definitions);
        const QString cleaned = FieldExtractionService::CleanText(text);
        const auto pairs = FieldExtractionService::ApplyRules(
            rules, FieldExtractionService::RemoveAccentsAndMark(cleaned));
        FieldExtractionService::WritePairs(&host, pairs);
        if (pairs.size() != FieldCount) {
            state.SkipWithError("not every field was found");
        }
    }
}
BENCHMARK(BM_PasteData)->Unit(benchmark::kMillisecond);

void BM_RankItems(benchmark::State &state)
{
    QByteArray reply = "<?xml version=\"1.0\"?><E><B><R><Result><Count>2000</Count><List>";
    QList<QStringList> rows;
    QList<RankedCatalogItem> items;
    for (int number = 0; number < RankCount; ++number) {
        reply += "<P><A>" + QByteArray::number(number) + "</A><B/><C/><X>"
            + QByteArray::number(50 + (number % 97) * 0.013, 'f', 4) + "</X><Y>"
            + QByteArray::number(-2 + (number % 89) * 0.021, 'f', 4) + "</Y><L>V"
            + QByteArray::number(number) + " PLACE</L></P>";
        rows.append({ number % 10 == 0 ? u"N"_s : u"Y"_s, u"V%1"_s.arg((number * 7) % RankCount),
                      u"ITEM %1"_s.arg(number) });
        items.append({ u"ITEM %1"_s.arg(RankCount - 1 - number), u"K%1"_s.arg(number) });
    }
    reply += "</List></Result></R></B></E>";
    const auto table = brenlow::ResultTable::FromText({ ServicesTexts::SoapFlagColumn,
                                                        ServicesTexts::SoapVariantColumn,
                                                        ServicesTexts::SoapItemNameColumn },
                                                      rows);
    for (auto _ : state) {
        const auto positions = ExternalSoapClient::ReadPositions(reply);
        const auto ranked = ExternalSoapClient::RankRows(table, positions, 51.5, -0.12, 2);
        const auto result = ExternalSoapClient::ItemsInOrder(ranked, items);
        if (result.size() != RankCount) {
            state.SkipWithError("not every row found its item");
        }
    }
}
BENCHMARK(BM_RankItems)->Unit(benchmark::kMillisecond);

} // namespace
