// Reading the compound texts of the document issue view: the catalogue lines, the code set
// lines of the rows' popup, the back office's compound party columns, the one date format, and
// the row classes whose property order the rows table and the builders rely on.
#include "documents/catalogue_lines.h"
#include "documents/document_dates.h"
#include "documents/document_rows.h"
#include "documents/documents_screens.h"
#include "documents/documents_texts.h"
#include "session/document_choice_lists.h"
#include "support/files.h"

#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
namespace T = DocumentsTexts;

// One row of the table for CatalogueLineTest: line and codeSet go into ItemOf, and the three last
// fields are what must come out. The name becomes the ending of the test's name, so it has to be
// unique and made of letters, digits and underscores, or gtest refuses the table.
struct LineCase
{
    const char *name;
    QString line;
    // Changes what the item keeps as its line. When false the whole input is kept; when true only
    // the third comma field and the text are, so "G,SALE,001 - Goods sold" becomes "001 - Goods
    // sold". Code and Text are the same either way.
    bool codeSet;
    QString code;
    QString text;
    QString itemLine;
};

class CatalogueLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(CatalogueLineTest, SplitsIntoCodeTextAndLine)
{
    const LineCase &c = GetParam();
    const CatalogOptionItem item = CatalogueLines::ItemOf(c.line, c.codeSet);
    // QString's comparison treats null and empty as equal, so a row that expects QString() accepts
    // either from ItemOf.
    EXPECT_EQ(item.Code, c.code);
    EXPECT_EQ(item.Text, c.text);
    EXPECT_EQ(item.Line, c.itemLine);
    // Stricter than the comparisons above: the two extra fields must be null, and an empty text
    // would fail here.
    EXPECT_TRUE(item.Extra1.isNull() && item.Extra2.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CatalogueLineTest,
    ::testing::Values(
        LineCase { "plain", u"EUR - Euro"_s, false, u"EUR"_s, u"Euro"_s, u"EUR - Euro"_s },
        // Only the first separator splits code from text; a later one starts a third part.
        LineCase { "two_separators", u"A - B - C"_s, false, u"A"_s, u"B"_s, u"A - B - C"_s },
        LineCase { "no_separator", u"Lonely"_s, false, u"Lonely"_s, QString(), u"Lonely"_s },
        LineCase { "separator_first", u" - Text"_s, false, QString(), u"Text"_s, u" - Text"_s },
        LineCase { "separator_last", u"Code - "_s, false, u"Code"_s, QString(), u"Code - "_s },
        // A hyphen without its blanks is part of the text.
        LineCase { "hyphen_in_text", u"1 - Self-employed"_s, false, u"1"_s, u"Self-employed"_s,
                   u"1 - Self-employed"_s },
        // Code set lines keep their numbered field as their line: what the popup shows.
        LineCase { "code_set", u"G,SALE,001 - Goods sold"_s, true, u"G,SALE,001"_s, u"Goods sold"_s,
                   u"001 - Goods sold"_s },
        LineCase { "code_set_short", u"G,SALE - Goods"_s, true, u"G,SALE"_s, u"Goods"_s,
                   u" - Goods"_s }),
    [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

// Runs the splitter over the real lists, not samples. An entry added to a list without the " - "
// separator, with a second one, or with nothing on one side of it fails here, and the message
// names the line.
TEST(CatalogueLines, EveryLandedLineSplitsIntoACodeAndAText)
{
    const QList<QStringList> lists {
        DocumentChoiceList01::Lines(), DocumentChoiceList02::Lines(), DocumentChoiceList03::Lines(),
        DocumentChoiceList04::Lines(), DocumentChoiceList05::Lines(), DocumentChoiceList06::Lines(),
        DocumentChoiceList07::Lines(), DocumentChoiceList08::Lines(), DocumentChoiceList09::Lines(),
        DocumentChoiceList10::Lines(),
    };
    for (const QStringList &lines : lists) {
        for (const QString &line : lines) {
            const QStringList parts = CatalogueLines::SplitLine(line);
            // Three parts would mean a second separator inside the text: as "A - B - C" shows, the
            // picker would then show "B" and lose the rest.
            EXPECT_EQ(parts.size(), 2) << line.toStdString();
            // value() gives an empty string for an index that is not there, so a line that split
            // into one part is reported by this check too and does not stop the loop with an index
            // error.
            EXPECT_FALSE(parts.value(0).isEmpty() || parts.value(1).isEmpty())
                << line.toStdString();
        }
    }
    // The popup's display of a code set line is the line its picker item shows.
    for (const QString &line : DocumentChoiceList08::Lines()) {
        EXPECT_EQ(CatalogueLines::CodeSetEntryOf(line).Display,
                  CatalogueLines::ItemOf(line, true).Line);
    }
}

// Follows one line through all the fields of an entry: "G,SALE,001" is cut at its commas, the
// second field is the Detail, and the third serves twice, as written in Display and as a plain
// number in Number.
TEST(CatalogueLines, CodeSetEntry_TakesTheGroupAndTheNumberWithoutLeadingZeros)
{
    const CatalogueLines::CodeSetEntry entry =
        CatalogueLines::CodeSetEntryOf(u"G,SALE,001 - Goods sold"_s);
    EXPECT_EQ(entry.Display, u"001 - Goods sold"_s);
    // The untouched input stays in the entry beside its display form, so the full line can be
    // recovered from the entry alone.
    EXPECT_EQ(entry.Line, u"G,SALE,001 - Goods sold"_s);
    EXPECT_EQ(entry.Detail, u"SALE"_s);
    EXPECT_EQ(entry.Number, u"1"_s);
    // Zeros go from the front only: "012" gives "12".
    EXPECT_EQ(CatalogueLines::CodeSetEntryOf(u"O,OTHR,012 - Other income"_s).Number, u"12"_s);
    // A last field that does not start with a whole number gives no number rather than a 0.
    EXPECT_EQ(CatalogueLines::CodeSetEntryOf(u"X,Y,abc - Text"_s).Number, QString());
}

// One row of the table for PartyColumnTest. The column and the customer flag are the input; the
// three last fields are what the split must find, with QString() for a field that has no line of
// its own.
struct PartyCase
{
    const char *name;
    QString column;
    // Chooses both the heading to remove and whether an address is looked for. The same "Address
    // for deliveries:" line is read when this is true and ignored when it is false.
    bool customer;
    QString nameField;
    QString taxId;
    QString address;
};

class PartyColumnTest : public ::testing::TestWithParam<PartyCase>
{
};

// Each row is a whole column as one text. The split cuts it into lines, takes the heading out, and
// matches each line by the marker it begins with, so the order of the lines does not matter; when
// two lines have the same marker the later one stays.
TEST_P(PartyColumnTest, TakesEachFieldFromTheLineThatStartsWithItsMarker)
{
    const PartyCase &c = GetParam();
    // The braces fill the description of the column: first the heading text, then the customer
    // flag. Both must come from the same side, since the heading is removed by its exact text.
    const CatalogueLines::PartyFields fields = CatalogueLines::SplitPartyColumn(
        c.column, { c.customer ? T::CustomerHeading : T::IssuerHeading, c.customer });
    EXPECT_EQ(fields.Name, c.nameField);
    EXPECT_EQ(fields.TaxId, c.taxId);
    EXPECT_EQ(fields.Address, c.address);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, PartyColumnTest,
    ::testing::Values(
        PartyCase { "full_lf", u"ISSUER DATA:\nName: Acme Ltd\nTIN GB-1"_s, false, u"Acme Ltd"_s,
                    u"GB-1"_s, QString() },
        // The replaced pair: CR LF ends a line as LF does, and leaves no CR behind.
        PartyCase {
            "full_crlf",
            u"CUSTOMER DATA:\r\nName: Beta\r\nTIN DE-2\r\nAddress for deliveries: 1 Road\r\n"_s,
            true, u"Beta"_s, u"DE-2"_s, u"1 Road"_s },
        PartyCase { "split_character", u"Name: Beta\u00ACTIN DE-2"_s, true, u"Beta"_s, u"DE-2"_s,
                    QString() },
        PartyCase { "missing_tin", u"ISSUER DATA:\nName: Acme Ltd"_s, false, u"Acme Ltd"_s,
                    QString(), QString() },
        PartyCase { "address_without_marker", u"Name: Beta\nTIN X\n8 rue des Lilas"_s, true,
                    u"Beta"_s, u"X"_s, QString() },
        // The issuer has no address line: one there is read by nobody.
        PartyCase { "issuer_ignores_address", u"Name: A\nAddress for deliveries: 1 Road"_s, false,
                    u"A"_s, QString(), QString() },
        // A name that holds the tax id's marker inside a word stays a name, before or after it.
        PartyCase { "marker_inside_name", u"TIN GB-7\nName: AUSTIN MOTORS"_s, true,
                    u"AUSTIN MOTORS"_s, u"GB-7"_s, QString() },
        PartyCase { "later_line_wins", u"TIN FIRST\nName: A\nTIN SECOND"_s, false, u"A"_s,
                    u"SECOND"_s, QString() },
        PartyCase { "separators_at_both_ends", u"\u00AC\n\r\nName: A\n\u00ACTIN B\u00AC\n"_s, false,
                    u"A"_s, u"B"_s, QString() },
        PartyCase { "only_separators", u"\u00AC\u00AC\n\r\n\u00AC"_s, true, QString(), QString(),
                    QString() },
        PartyCase { "empty", QString(), true, QString(), QString(), QString() },
        PartyCase { "blanks_trimmed", u"  Name:   Wide Name  \n\tTIN   9  "_s, false,
                    u"Wide Name"_s, u"9"_s, QString() },
        // The heading goes wherever it stands; a marker in another case is no marker.
        PartyCase { "heading_and_case", u"Name: A ISSUER DATA:\ntin 5"_s, false, u"A"_s, QString(),
                    QString() }),
    [](const ::testing::TestParamInfo<PartyCase> &info) { return std::string(info.param.name); });

// Guards against a length limit on a line or on the column. The tax id stands after the long name,
// so finding it proves that reading went on past the name.
TEST(PartyColumn, AHundredKilobyteColumnIsReadWhole)
{
    QString column = u"Name: "_s + QString(100 * 1024, u'x') + u"\nTIN 42"_s;
    // The empty braces describe a column with no heading to take out and no customer address,
    // which is enough for a text that has neither.
    const CatalogueLines::PartyFields fields = CatalogueLines::SplitPartyColumn(column, {});
    // The exact size, 102400, also shows that the marker "Name:" and the blank after it are not
    // counted into the name.
    EXPECT_EQ(fields.Name.size(), 100 * 1024);
    EXPECT_EQ(fields.TaxId, u"42"_s);
}

// One row of the table for DocumentDateTest: a text, and whether Parse must accept it. The wrong
// ones vary the calendar, the clock and the layout separately, so a parser that is lenient in one
// of them fails a row of its own.
struct DateCase
{
    const char *name;
    QString text;
    bool valid;
};

class DocumentDateTest : public ::testing::TestWithParam<DateCase>
{
};

// Checks both directions at once: an accepted text must also come back from Format as it was
// written, so nothing is lost or shifted between reading and writing.
TEST_P(DocumentDateTest, AcceptsOnlyTheRecordFormat)
{
    const DateCase &c = GetParam();
    const auto parsed = DocumentDates::Parse(c.text);
    EXPECT_EQ(parsed.has_value(), c.valid);
    // A failed EXPECT does not end the test, so the optional has to be tested before it is
    // dereferenced.
    if (parsed) {
        // Blanks around the date are accepted but not written again, hence the trimmed text on the
        // right.
        EXPECT_EQ(DocumentDates::Format(*parsed), c.text.trimmed());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DocumentDateTest,
    ::testing::Values(DateCase { "record_format", u"2027-02-28 13:45:07"_s, true },
                      DateCase { "leap_day", u"2028-02-29 23:55:00"_s, true },
                      DateCase { "blanks_around", u"  2027-01-01 00:00:00 "_s, true },
                      DateCase { "no_31_february", u"2027-02-31 10:00:00"_s, false },
                      DateCase { "dotted_day_first", u"31.02.2027"_s, false },
                      DateCase { "month_13", u"2027-13-01 10:00:00"_s, false },
                      DateCase { "day_only", u"2027-12-01"_s, false },
                      DateCase { "empty", QString(), false },
                      DateCase { "letters", u"2027-ab-01 10:00:00"_s, false },
                      DateCase { "hour_25", u"2027-01-01 25:00:00"_s, false },
                      DateCase { "t_separator", u"2027-01-01T10:00:00"_s, false }),
    [](const ::testing::TestParamInfo<DateCase> &info) { return std::string(info.param.name); });

// Links the calendar picker's output to the parser: whatever CalendarText writes has to pass
// Parse. The one-digit month, day, hour, minute and second show that each is padded to two digits.
TEST(DocumentDates, ACalendarDayWithTheTimeOfDayIsAcceptedByTheCheck)
{
    const QString text = DocumentDates::CalendarText(QDate(2027, 3, 1), QTime(9, 5, 3));
    EXPECT_EQ(text, u"2027-03-01 09:05:03"_s);
    // The optional is compared with the date directly; an empty one is unequal to any date, so no
    // separate check is needed.
    EXPECT_EQ(DocumentDates::Parse(text), QDateTime(QDate(2027, 3, 1), QTime(9, 5, 3)));
}

TEST(DocumentRows, PropertiesComeInTheOrderTheTableAndTheBuildersRead)
{
    // Lists a class's properties in the order they are declared. Starting at propertyOffset()
    // leaves out those inherited from a base class, so index 0 is the first property of the row
    // class itself.
    const auto names = [](const QMetaObject &meta) {
        QStringList list;
        for (int index = meta.propertyOffset(); index < meta.propertyCount(); ++index) {
            list.append(QString::fromLatin1(meta.property(index).name()));
        }
        return list;
    };
    // Positions matter, not just names: LookupText is at 5 and Amount at 9, and the two colours
    // come last, after the values. Moving a property shifts all those behind it for code that
    // reads by index.
    EXPECT_EQ(names(ImportRow::staticMetaObject),
              (QStringList { u"Quantity"_s, u"CodeSet"_s, u"ItemFlag"_s, u"ItemText"_s,
                             u"MatchedCode"_s, u"LookupText"_s, u"UnitPrice"_s, u"MatchedValue"_s,
                             u"UnitKey"_s, u"Amount"_s, u"BackgroundColor"_s, u"TextColor"_s }));
    // Choice04Code, at index 9, is the last property with a column title; the levy fields and the
    // colours after it have none. A new property placed before it would therefore need a title as
    // well.
    EXPECT_EQ(names(ImportedDocumentRow::staticMetaObject),
              (QStringList { u"DocumentId"_s, u"Series"_s, u"Number"_s, u"DocumentCode"_s,
                             u"FixedMark1"_s, u"FixedMark2"_s, u"SourceTotal"_s, u"AppliedAmount"_s,
                             u"ZeroAmount"_s, u"Choice04Code"_s, u"AddedKind"_s, u"AddedRate"_s,
                             u"AddedTotal"_s, u"DeductedKind"_s, u"DeductedRate"_s,
                             u"DeductedTotal"_s, u"BackgroundColor"_s, u"TextColor"_s }));
}

// Covers a fresh row, which has to be usable by a builder before anyone has edited it, and then
// the two header rows, which hold column titles where other rows hold values.
TEST(DocumentRows, AnImportRowStartsWithTheDefaultsThatItsDocumentNeeds)
{
    const ImportRow row;
    EXPECT_EQ(row.Quantity, DocumentFormat::K2);
    EXPECT_EQ(row.ItemFlag, DocumentFormat::K2);
    EXPECT_EQ(row.UnitPrice, DocumentFormat::K1);
    EXPECT_EQ(row.MatchedValue, DocumentFormat::K1);
    // Null, not merely empty: these fields count as never set until an import or a match fills
    // them.
    EXPECT_TRUE(row.MatchedCode.isNull() && row.LookupText.isNull() && row.Amount.isNull());
    // An invalid QColor means that the row has no colour of its own.
    EXPECT_FALSE(row.BackgroundColor.isValid() || row.TextColor.isValid());
    // A variant B item takes three comma fields from the code set, and a unit code from the key.
    EXPECT_EQ(CatalogueLines::CommaFields(CatalogueLines::SplitLine(row.CodeSet).first()).size(),
              3);
    // contains() on a string list compares whole entries, so the defaults must be complete lines,
    // code and text together, as the lists write them. Rewording such a line in list 08 or 04
    // means changing the row's default too.
    EXPECT_TRUE(DocumentChoiceList08::Lines().contains(row.CodeSet));
    EXPECT_TRUE(DocumentChoiceList04::Lines().contains(row.UnitKey));

    const ImportRow header = DocumentRows::ImportRowHeader();
    // First and last are compared because they are the ends of the titled range: if a title is
    // added or dropped without its field, the last one no longer lands in Amount.
    EXPECT_EQ(header.Quantity, DocumentRows::ImportRowTitles().first());
    EXPECT_EQ(header.Amount, DocumentRows::ImportRowTitles().last());
    EXPECT_EQ(header.BackgroundColor, QColor(70, 70, 70));
    EXPECT_EQ(header.TextColor, QColor(Qt::white));
    EXPECT_EQ(DocumentRows::ImportedDocumentHeader().DocumentId, DocumentFormat::DocumentIdName);
    EXPECT_EQ(DocumentRows::ImportedDocumentHeader().Choice04Code,
              DocumentRows::ImportedDocumentTitles().last());
}

// The result is an optional text with two decimals: 3 x 2.5 = 7.5 is written "7.50". Nothing is
// returned when either text is not a number or the product cannot be held.
TEST(DocumentRows, AmountIsQuantityTimesPriceOrNothing)
{
    EXPECT_EQ(DocumentRows::RowAmount(u"3"_s, u"2.5"_s), u"7.50"_s);
    // A price of zero is a real amount and must stay distinct from having none.
    EXPECT_EQ(DocumentRows::RowAmount(u"1"_s, u"0"_s), u"0.00"_s);
    EXPECT_EQ(DocumentRows::RowAmount(u"2"_s, u"n/a"_s), std::nullopt);
    EXPECT_EQ(DocumentRows::RowAmount(QString(), u"1"_s), std::nullopt);
    // Both factors are valid alone, but their product, about 2.1e317, is beyond the largest
    // double, about 1.8e308; it must give nothing and not an infinite amount.
    EXPECT_EQ(DocumentRows::RowAmount(u"2147483647"_s, u"1e308"_s), std::nullopt);
}

TEST(DocumentSettings, TheAttachmentBoundIsAPositiveWholeNumber)
{
    QTemporaryDir folder;
    // Writes a deployment that holds just this setting and runs the start-up check on it, so the
    // outcome depends on the value alone.
    const auto check = [&](const QByteArray &value) {
        CheckDocumentsDeployment(testing_support::WriteDeployment(
            folder.path(), "[Documents]\nMaxAttachmentBytes = " + value + "\n"));
    };
    EXPECT_NO_THROW(check("1048576"));
    // Zero, a negative number, a word, and a whole number too large for 32 bits, whose limit is
    // 2147483647. Each must stop the check with a DeploymentError.
    for (const QByteArray &wrong :
         { QByteArray("0"), QByteArray("-5"), QByteArray("lots"), QByteArray("99999999999") }) {
        EXPECT_THROW(check(wrong), platform::DeploymentError) << wrong.toStdString();
    }
    EXPECT_TRUE(DocumentsDeploymentKeys().first().Name == T::MaxAttachmentBytesSetting);
}

} // namespace
