// The import of stamped XML documents as a function from files to rows: what each document
// gives its row, that the rows issue as a variant A document, and the files that are refused
// with a message that names them.
#include "documents/document_import.h"
#include "documents/document_xml.h"
#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace DocumentImport;
namespace F = DocumentFormat;

// Serves both directions: Stamped builds the documents to be imported from these values, and the
// first test builds a variant A document from the imported rows with them.
DocumentXml::DocumentValues Values()
{
    DocumentXml::DocumentValues values;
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
    values.Choice07 = u"0-3.A"_s;
    values.Choice08 = u"G,SALE,001"_s;
    values.Choice10 = u"GBP"_s;
    // Differs from the 0.16 in Context, so a test can tell an amount worked out by the document
    // from a rate taken from the home table.
    values.AddedRate = u"0.18"_s;
    values.DeductedRate = u"0.025"_s;
    return values;
}

// Price and amount are the same figure. The unit decides about the deduction: in the first test
// the row with the default unit adds nothing to the deducted total, the one with another unit
// does.
ImportRow Item(const QString &amount, const QString &unit = F::DefaultUnitKey)
{
    ImportRow row;
    row.UnitPrice = amount;
    row.Amount = amount;
    row.UnitKey = unit;
    return row;
}

// A variant B document of `number` over `items`, stamped by the document service with `id`.
QByteArray Stamped(const QString &number, const QList<ImportRow> &items, const QString &id)
{
    // The builder expects a header at index 0, as in an imported sheet, so the items start at
    // index 1.
    QList<ImportRow> rows { DocumentRows::ImportRowHeader() };
    rows.append(items);
    QList<int> positions;
    // Picks every row but the header: two items give the positions 1 and 2.
    for (int position = 1; position < rows.size(); ++position) {
        positions.append(position);
    }
    QString text = DocumentXml::BuildDocumentB(Values(), number, rows, positions).Text;
    const QString end = u"</bd:Document>"_s;
    // The last closing tag is the root's own, so the stamp becomes the root's last child. Passing
    // all values to one arg call fills them in a single pass, and a percent sign inside `id` could
    // not be taken for a place marker.
    text.insert(text.lastIndexOf(end),
                u"<bd:%1><bd:%2 %3=\"%4\"/></bd:%1>"_s.arg(F::StampElement, F::StampEntryElement,
                                                           F::DocumentIdName, id));
    return u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"_s.toUtf8() + text.toUtf8();
}

DocumentContext Context()
{
    // The last figure has seven decimals and the row shows six, so rounding can be told from
    // cutting: 0.1066667 must give 0.106667, not 0.106666.
    return { u"H87"_s, u"0.16"_s, u"0.1066667"_s };
}

class DocumentImportTest : public ::testing::Test
{
protected:
    // Uses EXPECT because an ASSERT can only stand in a function that returns nothing. A failed
    // write is reported here, and the path is returned all the same.
    QString Write(const QString &name, const QByteArray &content)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(testing_support::WriteFile(path, content));
        return path;
    }
    // GoogleTest builds a new fixture for each test, so each starts with an empty folder, which is
    // removed together with the fixture.
    QTemporaryDir folder;
};

TEST_F(DocumentImportTest, StampedDocuments_GiveOneRowEachBehindTheHeader_AndIssueAsVariantA)
{
    const QString plain =
        Write(u"plain.xml"_s, Stamped(u"1001"_s, { Item(u"100.00"_s) }, u"D-1"_s));
    const QString deducted = Write(
        u"deducted.xml"_s,
        Stamped(u"1002"_s, { Item(u"10.05"_s), Item(u"40"_s, u"E48 - Service unit"_s) }, u"D-2"_s));
    // The result has one row more than there are paths: the header first, then the documents in
    // the order given.
    const QList<ImportedDocumentRow> rows = ReadStampedDocuments({ plain, deducted }, Context());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0), DocumentRows::ImportedDocumentHeader());
    EXPECT_EQ(rows.at(0).DocumentId, F::DocumentIdName);

    const ImportedDocumentRow &first = rows.at(1);
    EXPECT_EQ(first.DocumentId, u"D-1"_s);
    EXPECT_EQ(first.Series, F::Series);
    EXPECT_EQ(first.Number, u"1001"_s);
    EXPECT_EQ(first.DocumentCode, F::PaymentMethod);
    EXPECT_EQ(first.FixedMark1, F::K2);
    EXPECT_EQ(first.FixedMark2, F::K2);
    EXPECT_EQ(first.SourceTotal, u"100.00"_s);
    EXPECT_EQ(first.AppliedAmount, u"100.00"_s);
    EXPECT_EQ(first.ZeroAmount, u"0.00"_s);
    EXPECT_EQ(first.Choice04Code, u"H87"_s);
    EXPECT_EQ(first.AddedKind, u"S"_s);
    // Worked out when the document was built, 100.00 at 0.18, and read back from it. The rate
    // checked next comes from the context instead, so total and rate in one row need not agree.
    EXPECT_EQ(first.AddedTotal, u"18.00"_s);
    // The rates are the home table's, in the rate format.
    EXPECT_EQ(first.AddedRate, u"0.160000"_s);
    EXPECT_EQ(first.DeductedTotal, u"0.00"_s);
    EXPECT_EQ(first.DeductedRate, u"0.106667"_s);
    EXPECT_EQ(first.DeductedKind, u"S"_s);
    // A default QColor is invalid, meaning that the import gives the row no colour.
    EXPECT_FALSE(first.BackgroundColor.isValid());

    const ImportedDocumentRow &second = rows.at(2);
    // 10.05 and 40 together.
    EXPECT_EQ(second.SourceTotal, u"50.05"_s);
    // Just the 40.00 of the second item bears the deduction: 40.00 at 0.025 is 1.00. Taken on the
    // whole 50.05 it would be 1.25.
    EXPECT_EQ(second.DeductedTotal, u"1.00"_s);

    // The builders take the rows as the import wrote them.
    const auto built = DocumentXml::BuildDocumentA(Values(), u"7"_s, rows, { 1, 2 });
    // 100.00 and 50.05. The positions 1 and 2 again pass over the header.
    EXPECT_EQ(built.AmountsTotal, u"150.05"_s);
}

TEST_F(DocumentImportTest, LevySummary_EitherOrderAndEitherGroupAlone)
{
    // Written by hand so that the levy summary between head and tail can take shapes that
    // BuildDocumentB is not asked for here.
    const QByteArray head = "<bd:Document xmlns:bd=\"urn:backdesk:document:4\" Series=\"S\" "
                            "Number=\"4\" kind=\"PUE\" subtotal=\"10.00\">";
    const QByteArray tail = "<bd:Stamp><bd:Stamped documentId=\"X\"/></bd:Stamp></bd:Document>";
    struct Case
    {
        const char *name;
        QByteArray summary;
        QString addedKind, addedTotal, deductedKind, deductedTotal;
    };
    // The first case puts the deducted group and its total ahead of the added ones, so a reader
    // that goes by position instead of by name would swap them. A missing group, or no summary at
    // all, must leave its fields empty and is no error.
    const QList<Case> cases {
        { "deducted first",
          "<bd:Levies withheldTotal=\"1.00\" chargedTotal=\"2.00\"><bd:DeductedLevies>"
          "<bd:DeductedLevy levy=\"W\"/></bd:DeductedLevies><bd:AddedLevies><bd:AddedLevy "
          "levy=\"C\"/></bd:AddedLevies></bd:Levies>",
          u"C"_s, u"2.00"_s, u"W"_s, u"1.00"_s },
        { "added alone",
          "<bd:Levies chargedTotal=\"2.00\"><bd:AddedLevies><bd:AddedLevy "
          "levy=\"C\"/></bd:AddedLevies></bd:Levies>",
          u"C"_s,
          u"2.00"_s,
          {},
          {} },
        { "no summary", "", {}, {}, {}, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ImportedDocumentRow row =
            ReadStampedDocument(head + c.summary + tail, u"f.xml"_s, Context());
        EXPECT_EQ(row.AddedKind, c.addedKind);
        EXPECT_EQ(row.AddedTotal, c.addedTotal);
        EXPECT_EQ(row.DeductedKind, c.deductedKind);
        EXPECT_EQ(row.DeductedTotal, c.deductedTotal);
        // The context offers both rates each time, but a row takes a rate only together with the
        // total it belongs to.
        EXPECT_EQ(row.AddedRate.isEmpty(), c.addedTotal.isEmpty());
        EXPECT_EQ(row.DeductedRate.isEmpty(), c.deductedTotal.isEmpty());
    }
}

TEST_F(DocumentImportTest, BadDocuments_AreRefusedWithTheFileAndWhy)
{
    // This document reads without error, and most bad ones below are made from it by a single
    // change, so that change alone explains the refusal.
    const QByteArray good = Stamped(u"1"_s, { Item(u"1.00"_s) }, u"D-1"_s);
    QByteArray unstamped = good;
    // Takes out just the attribute: the stamp element is still there, and without an id it must
    // count as no stamp.
    unstamped.replace("documentId=\"D-1\"", "");
    QByteArray foreign = good;
    foreign.replace("urn:backdesk:document:4", "urn:other:document");
    // The summary's added group emptied (the summary is the last of the groups written).
    const qsizetype groupAt = good.lastIndexOf("<bd:AddedLevies>");
    // The search starts at the group's opening tag, so it finds that group's own end. The 17 is
    // the length of "</bd:AddedLevies>", which puts the index just behind it.
    const qsizetype groupEnd = good.indexOf("</bd:AddedLevies>", groupAt) + 17;
    const QByteArray emptyGroup = good.left(groupAt) + "<bd:AddedLevies/>" + good.mid(groupEnd);
    struct Case
    {
        const char *name;
        QByteArray content;
        QString says;
    };
    const QList<Case> cases {
        { "not stamped", unstamped, u"no stamp"_s },
        { "wrong namespace", foreign, u"not an electronic document"_s },
        { "broken", good.left(good.size() / 2), u"not an XML document"_s },
        { "not XML at all", "PK\x03\x04 zip", u"not an XML document"_s },
        { "a group without its levy", emptyGroup, u"lacks the levy of its added group"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(u"bad.xml"_s, c.content);
        // A good file goes first, so the message has to name the second one: naming the first
        // path, or none, fails the check.
        const QString first = Write(u"first.xml"_s, good);
        try {
            ReadStampedDocuments({ first, path }, Context());
            ADD_FAILURE() << "read";
        } catch (const ImportError &error) {
            EXPECT_TRUE(error.Message().contains(c.says)) << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(path)))
                << error.Message().toStdString();
        }
    }

    // The home table without a rate: the documents cannot carry one.
    DocumentContext noRate = Context();
    // The same document is read without trouble when the rate is there, so the missing rate is the
    // sole reason to refuse it.
    noRate.AddedRate.reset();
    EXPECT_THROW(ReadStampedDocument(good, u"f.xml"_s, noRate), ImportError);
    // Missing, a folder and a file past the bound are refused before anything is parsed.
    EXPECT_THROW(ReadStampedDocuments({ folder.filePath(u"none.xml"_s) }, Context()), ImportError);
    EXPECT_THROW(ReadStampedDocuments({ folder.path() }, Context()), ImportError);
    // One byte over the bound. Blanks are no XML document either, so the test looks for "at most"
    // in the message to be sure that the size was the reason.
    const QString large = Write(u"large.xml"_s, QByteArray(MaxXmlBytes + 1, ' '));
    try {
        ReadStampedDocuments({ large }, Context());
        ADD_FAILURE() << "read";
    } catch (const ImportError &error) {
        EXPECT_TRUE(error.Message().contains(u"at most"_s)) << error.Message().toStdString();
    }
}

TEST_F(DocumentImportTest, DeclaredEntities_AreNeverExpanded)
{
    // Expanded, b would be ten times the ten letters of a, 100 in all, and each further level
    // would multiply that by ten again. The reference must stay in the value as the three
    // characters written, with the rest of the document read as usual.
    const QByteArray xml =
        "<?xml version=\"1.0\"?><!DOCTYPE bd:Document [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><bd:Document xmlns:bd=\"urn:backdesk:document:4\" "
        "Series=\"&b;\" Number=\"1\" kind=\"PUE\" subtotal=\"1.00\"><bd:Stamp><bd:Stamped "
        "documentId=\"X\"/></bd:Stamp></bd:Document>";
    const ImportedDocumentRow row = ReadStampedDocument(xml, u"f.xml"_s, Context());
    EXPECT_EQ(row.Series, u"&b;"_s);
    EXPECT_EQ(row.DocumentId, u"X"_s);
}

} // namespace
