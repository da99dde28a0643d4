// The one-file import without its screen: which reader a file's extension picks, the looked-up
// texts as the match's one parameter, and the match of the rows against the catalogue's table.
#include "documents/documents_texts.h"
#include "documents/one_file_import.h"
#include "support/files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace DocumentImport;
namespace T = DocumentsTexts;

ImportRow Looked(const QString &text)
{
    ImportRow row;
    row.LookupText = text;
    return row;
}

TEST(OneFileImportTest, TheExtension_PicksTheReaderWithoutCase)
{
    QTemporaryDir folder;
    const QByteArray page = "<table><tr><td class=\"item\">Oak pallet</td><td>x</td></tr>"
                            "<tr><td class=\"item\">x</td><td class=\"item\">x</td>"
                            "<td class=\"item\">x</td><td class=\"item\">12.00</td></tr></table>";
    for (const QString &name : { u"lines.html"_s, u"LINES.HTML"_s, u"lines.Htm"_s }) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(testing_support::WriteFile(path, page));
        const QList<ImportRow> rows = ReadOneFileRows(path);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        EXPECT_EQ(rows.at(0).LookupText, u"Oak pallet"_s);
    }
    // The others are refused by what they are, even when they hold an HTML table; a workbook goes
    // to the spreadsheet reader, which refuses what is no workbook.
    const std::vector<std::pair<QString, QString>> refused {
        { u"lines.xls"_s, u".xls"_s },         { u"lines.ODS"_s, u".ods"_s },
        { u"lines.txt"_s, u"neither"_s },      { u"lines"_s, u"neither"_s },
        { u"lines.html.bak"_s, u"neither"_s }, { u"lines.XLSX"_s, u"lines.XLSX"_s },
    };
    for (const auto &[name, words] : refused) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(testing_support::WriteFile(path, page));
        try {
            ReadOneFileRows(path);
            ADD_FAILURE() << "read " << name.toStdString();
        } catch (const ImportError &error) {
            EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(path)))
                << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(words)) << error.Message().toStdString();
        }
    }
}

TEST(OneFileImportTest, LookupList_IsOneJsonArrayOfTheTextsAsTheyStand)
{
    const QStringList texts { u"Looked up as"_s, u"Say \"when\", 50% off_"_s,
                              u"a\\b'); DROP TABLE bo_import_item; --"_s, u"Crème\r\n\t"_s,
                              QString() };
    QList<ImportRow> rows;
    for (const QString &text : texts) {
        rows.append(Looked(text));
    }
    const QJsonDocument parsed = QJsonDocument::fromJson(LookupList(rows).toUtf8());
    ASSERT_TRUE(parsed.isArray());
    EXPECT_EQ(parsed.array().toVariantList(), QVariant(texts).toList());
}

TEST(OneFileImportTest, Match_TakesTheLastRowOfAKeyAndTurnsTheOthersRed)
{
    const brenlow::ResultTable matches = brenlow::ResultTable::FromText(
        { T::MatchLookupColumn, T::MatchCodeColumn, T::MatchValueColumn },
        { { u"Oak pallet 1200/800"_s, u"PAL-1"_s, u"1.00"_s },
          { u"Stretch film"_s, u"FLM-1"_s, u"2.00"_s },
          { u"Stretch\u00ADfilm\r\n"_s, u"FLM-2"_s, u"3.00"_s },
          { u"Stretch film"_s, u"FLM-3"_s, u"4.00"_s } });
    QList<ImportRow> rows { DocumentRows::ImportRowHeader(),
                            Looked(u"Oak pallet 1200-800"_s),
                            Looked(u"Stretch film"_s),
                            Looked(u"Stretch\tfilm"_s),
                            Looked(u"Crate"_s),
                            Looked(u"Oak pallet 1200/800"_s) };
    MatchRows(rows, matches);
    const std::vector<std::tuple<QString, QString, QColor>> expected {
        { u"PAL-1"_s, u"1.00"_s, QColor() },
        // The last of two rows of one name; a blank counts, the soft hyphen, the tab and the
        // line end do not.
        { u"FLM-3"_s, u"4.00"_s, QColor() },
        { u"FLM-2"_s, u"3.00"_s, QColor() },
        { QString(), DocumentFormat::K1, DocumentRows::UnmatchedBackground },
        { u"PAL-1"_s, u"1.00"_s, QColor() },
    };
    ASSERT_EQ(rows.size(), qsizetype(expected.size()) + 1);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const ImportRow &row = rows.at(qsizetype(index) + 1);
        const auto &[code, value, colour] = expected[index];
        EXPECT_EQ(row.MatchedCode, code) << index;
        EXPECT_EQ(row.MatchedValue, value) << index;
        EXPECT_EQ(row.BackgroundColor, colour) << index;
    }
    EXPECT_EQ(rows.at(0).BackgroundColor, QColor(70, 70, 70));
    EXPECT_EQ(rows.at(0).TextColor, QColor(Qt::white));
    EXPECT_EQ(rows.at(0).LookupText, DocumentRows::ImportRowTitles().at(5));
}

} // namespace
