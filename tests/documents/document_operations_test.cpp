// The document issue view's back-office operations as the view calls them, on both engines: the
// record list (the forms), a form's document record with its compound party columns, and the
// match of imported rows against the import catalogue.
#include "brenlow/back_office_call.h"
#include "documents/catalogue_lines.h"
#include "documents/documents_texts.h"
#include "documents/one_file_import.h"
#include "session/document_choice_lists.h"
#include "support/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
namespace T = DocumentsTexts;

// The base fixture supplies the back office and its engine as the test parameter, so every TEST_P
// below runs once for each engine and has to give the same result on all of them.
class DocumentOperationsTest : public testing_support::BackOfficeEngineTest
{
protected:
    // Runs the record operation for one form code, passed as a named parameter. The table may have
    // no rows, so callers check RowCount() before they read row 0.
    static brenlow::ResultTable Record(const QString &formCode)
    {
        return brenlow::Run(T::RecordOperation,
                            brenlow::BackOfficeParameters().Add(T::RecordKeyParam, formCode));
    }
};

TEST_P(DocumentOperationsTest, RecordList_IsTheFormsWithTheirCodesAndTitles)
{
    const brenlow::ResultTable forms = brenlow::Run(T::OptionListOperation);
    QStringList codes;
    for (int row = 0; row < forms.RowCount(); ++row) {
        codes.append(forms.Text(row, T::OptionCodeColumn));
    }
    // Only the presence of these four codes is required here, so further forms in the list would
    // not fail the test; the first place is pinned separately below.
    for (const QString &code : { u"A"_s, u"B"_s, u"C"_s, u"D"_s }) {
        EXPECT_TRUE(codes.contains(code)) << code.toStdString();
    }
    EXPECT_EQ(forms.Text(0, T::OptionCodeColumn), u"A"_s);
    EXPECT_EQ(forms.Text(0, T::OptionTextColumn), u"Order"_s);
}

TEST_P(DocumentOperationsTest, Record_GivesThePartiesAndTheDefaultTextsOfItsForm)
{
    const brenlow::ResultTable order = Record(u"A"_s);
    // ASSERT and not EXPECT, because everything below reads row 0 and has no meaning without it.
    ASSERT_EQ(order.RowCount(), 1);
    // Multi-line texts come back with their line ends, on both engines.
    const CatalogueLines::PartyFields issuer = CatalogueLines::SplitPartyColumn(
        order.Text(0, T::IssuerColumn), { T::IssuerHeading, false });
    EXPECT_EQ(issuer.Name, u"Northwind Trading Ltd"_s);
    EXPECT_EQ(issuer.TaxId, u"GB-284 5519 03"_s);
    const CatalogueLines::PartyFields customer = CatalogueLines::SplitPartyColumn(
        order.Text(0, T::CustomerColumn), { T::CustomerHeading, true });
    // "AUSTIN" contains the letters of the tax id's marker, so this name comes out whole only if
    // the marker is matched at the start of a line.
    EXPECT_EQ(customer.Name, u"AUSTIN MOTORS LIMITED"_s);
    EXPECT_EQ(customer.TaxId, u"GB-771 2093 48"_s);
    EXPECT_EQ(customer.Address, u"Unit 4, Dock Road, Liverpool L20 8EF"_s);
    EXPECT_EQ(order.Text(0, T::IssuerAddressColumn), u"12 Quay Street, Bristol BS1 4DJ"_s);
    EXPECT_EQ(order.Text(0, T::CustomerEmailColumn), u"accounts@austin-motors.example"_s);

    // The order's defaults are in its catalogues; the delivery's are in none.
    const auto listHolds = [](const QStringList &lines, const QString &text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString &line) { return line.contains(text); });
    };
    EXPECT_TRUE(listHolds(DocumentChoiceList02::Lines(), order.Text(0, T::IssueModeColumn)));
    EXPECT_TRUE(listHolds(DocumentChoiceList10::Lines(), order.Text(0, T::CurrencyColumn)));
    EXPECT_TRUE(listHolds(DocumentChoiceList09::Lines(), order.Text(0, T::CustomerRegimeColumn)));
    const brenlow::ResultTable delivery = Record(u"C"_s);
    ASSERT_EQ(delivery.RowCount(), 1);
    // Pairs each list with the column whose default it would offer, the same three pairs as for
    // the order above.
    for (const auto &[lines, column] :
         { std::pair { DocumentChoiceList02::Lines(), T::IssueModeColumn },
           std::pair { DocumentChoiceList10::Lines(), T::CurrencyColumn },
           std::pair { DocumentChoiceList09::Lines(), T::CustomerRegimeColumn } }) {
        const QString text = delivery.Text(0, column);
        // Together with the next check: the delivery does have a default, and it is one that the
        // list does not know.
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(listHolds(lines, text)) << text.toStdString();
    }

    // The payment's issuer has no tax id, and its customer's address no marker.
    const brenlow::ResultTable payment = Record(u"B"_s);
    ASSERT_EQ(payment.RowCount(), 1);
    EXPECT_EQ(CatalogueLines::SplitPartyColumn(payment.Text(0, T::IssuerColumn), {}).TaxId,
              QString());
    const CatalogueLines::PartyFields cafe = CatalogueLines::SplitPartyColumn(
        payment.Text(0, T::CustomerColumn), { T::CustomerHeading, true });
    // The accented letters must come back unchanged from both engines, not just the line ends.
    EXPECT_EQ(cafe.Name, u"Café Lumière SARL"_s);
    EXPECT_EQ(cafe.Address, QString());
}

// Form D is in the record list but has no record, and the other two codes belong to no form. The
// text with the quote travels as a parameter value, so it is compared as a code and matches
// nothing.
TEST_P(DocumentOperationsTest, Record_OfAFormWithoutOneOrOfNoFormIsNoRow)
{
    EXPECT_EQ(Record(u"D"_s).RowCount(), 0);
    EXPECT_EQ(Record(u"' OR 1=1 --"_s).RowCount(), 0);
    EXPECT_EQ(Record(QString()).RowCount(), 0);
}

// Goes the whole way of an import: the rows' texts become one list parameter, the operation
// returns the matching catalogue items, and MatchRows writes them back into the rows.
TEST_P(DocumentOperationsTest, Match_GivesTheCatalogueItemsOfTheTextsWhateverTheyHold)
{
    // Two items of one name beside the demo's: the client takes the later one.
    BackOffice().RunSql(u"INSERT INTO bo_import_item (item_code, item_name, match_value, "
                        "sort_order) VALUES ('Q-1', 'Say \"when\", 50% off_', '1', 60), "
                        "('Q-2', 'Say \"when\",' || ' 50% off_', '2', 70)"_s);
    // Row 0 holds the column title, as in an imported table, so the texts that follow are rows 1
    // to 7; the checks at the end count on these positions.
    QList<ImportRow> rows;
    for (const QString &text :
         { DocumentRows::ImportRowTitles().at(5), u"Oak pallet 1200/800"_s,
           // With a line end or a soft hyphen, matched as the client compares.
           u"Stretch film & core\r\n"_s, u"Cor\u00ADner board 50 mm"_s, u"Strapping coil 12 mm"_s,
           u"Say \"when\", 50% off_"_s, u"') OR 1=1; --"_s, u"Oak pallet %"_s }) {
        ImportRow row;
        row.LookupText = text;
        rows.append(row);
    }
    // All the texts go in a single call as one encoded list, so the number of rows does not change
    // the number of parameters.
    const brenlow::ResultTable matches = brenlow::Run(
        T::MatchOperation,
        brenlow::BackOfficeParameters().Add(T::MatchListParam, DocumentImport::LookupList(rows)));
    QStringList codes;
    for (int row = 0; row < matches.RowCount(); ++row) {
        codes.append(matches.Text(row, T::MatchCodeColumn));
    }
    // Eight texts give six results: one for each of the four demo items, two for the shared name,
    // and none for the title, the SQL-like text or "Oak pallet %", whose percent sign is compared
    // as a character and not as a wildcard.
    EXPECT_EQ(codes,
              (QStringList { u"PAL-1208"_s, u"FLM-0500"_s, u"CRN-0050"_s, u"STR-1200"_s, u"Q-1"_s,
                             u"Q-2"_s }));
    EXPECT_EQ(matches.Text(0, T::MatchLookupColumn), u"Oak pallet 1200/800"_s);
    EXPECT_EQ(matches.Text(0, T::MatchValueColumn), u"1250.00"_s);

    // Changes the rows in place. Results are applied in the order they arrive, so for row 5 Q-1
    // comes first and Q-2 replaces it; reordering the operation's results would change the winner.
    DocumentImport::MatchRows(rows, matches);
    EXPECT_EQ(rows.at(5).MatchedCode, u"Q-2"_s);
    // A row whose text found no item is marked by its background colour.
    EXPECT_EQ(rows.at(6).BackgroundColor, DocumentRows::UnmatchedBackground);
    EXPECT_EQ(rows.at(7).BackgroundColor, DocumentRows::UnmatchedBackground);
    // A list of the header alone matches nothing.
    EXPECT_EQ(brenlow::Run(
                  T::MatchOperation,
                  brenlow::BackOfficeParameters().Add(T::MatchListParam, u"[\"Looked up as\"]"_s))
                  .RowCount(),
              0);
}

// A TEST_P body runs only when its suite is instantiated; this line gives the fixture its engines.
BACKOFFICE_ENGINE_TEST_SUITE(DocumentOperationsTest);

} // namespace
