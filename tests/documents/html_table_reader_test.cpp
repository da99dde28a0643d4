// The import of an HTML table as a function from a file to rows: the fixtures under html/ and
// pages made here, the line rules with the date formats, and the files that are refused.
#include "documents/document_format.h"
#include "documents/html_table_reader.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace DocumentImport;

// What a test expects of one row: the looked-up text, the unit price and the amount.
struct Item
{
    QString LookupText;
    QString UnitPrice;
    QString Amount;
};

std::vector<Item> Items(const QList<ImportRow> &rows)
{
    std::vector<Item> items;
    for (const ImportRow &row : rows) {
        items.push_back({ row.LookupText, row.UnitPrice, row.Amount });
    }
    return items;
}

void PrintTo(const Item &item, std::ostream *out)
{
    *out << '{' << item.LookupText.toStdString() << " | " << item.UnitPrice.toStdString() << " | "
         << item.Amount.toStdString() << '}';
}

bool operator==(const Item &a, const Item &b)
{
    return a.LookupText == b.LookupText && a.UnitPrice == b.UnitPrice && a.Amount == b.Amount;
}

QString Fixture(const QString &name)
{
    return QDir(QStringLiteral(BACKDESK_SOURCE_DIR "/tests/documents/html")).filePath(name);
}

QByteArray FixtureBytes(const QString &name)
{
    QFile file(Fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

const std::vector<Item> PlainItems {
    { u"Oak pallet 1200/800"_s, u"1250.00"_s, u"1250.00"_s },
    { u"Stretch film & core"_s, u"18.40"_s, u"18.40"_s },
    { u"Café crème <jar>"_s, u"3.5"_s, u"3.50"_s },
};

struct PageCase
{
    const char *Name;
    // A fixture, or the bytes of a page made for the case.
    QString File;
    std::function<QByteArray()> Page;
    std::vector<Item> Expected;
};

void PrintTo(const PageCase &page, std::ostream *out)
{
    *out << page.Name;
}

class HtmlPageTest : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(HtmlPageTest, GivesTheItemsOfItsMarkedCells)
{
    const PageCase &page = GetParam();
    QString path = page.File.isEmpty() ? QString() : Fixture(page.File);
    QTemporaryDir folder;
    if (page.Page) {
        path = folder.filePath(u"page.html"_s);
        ASSERT_TRUE(testing_support::WriteFile(path, page.Page()));
    }
    EXPECT_EQ(Items(ReadHtmlTableRows(path)), page.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlPageTest,
    ::testing::Values(
        // Entities, a price with a sign and a thousands separator, a line whose date does not
        // exist, and unmarked cells that are not read.
        PageCase { "plain", u"plain.html"_s, {}, PlainItems },
        // The same page with CR LF line ends between its tags.
        PageCase { "crlf",
                   {},
                   [] { return FixtureBytes(u"plain.html"_s).replace("\n", "\r\n"); },
                   PlainItems },
        // A page that declares another encoding is read in it.
        PageCase { "windows-1252",
                   u"windows-1252.html"_s,
                   {},
                   { { u"Crème brûlée € jar"_s, u"2.25"_s, u"2.25"_s } } },
        // A marked cell that holds a table is not read itself: only the cells inside are, once.
        PageCase { "nested",
                   u"nested.html"_s,
                   {},
                   { { u"Oak pallet 1200/800"_s, u"1250.00"_s, u"1250.00"_s },
                     { u"Pallet label roll"_s, u"3.20"_s, u"3.20"_s } } },
        PageCase { "no-table", u"no-table.html"_s, {}, {} },
        // Entities that the page declares are neither expanded nor fetched.
        PageCase { "declared-entity",
                   u"declared-entity.html"_s,
                   {},
                   { { u"&boom;&remote;"_s, u"1.00"_s, u"1.00"_s } } },
        PageCase { "empty", {}, [] { return QByteArray(); }, {} },
        PageCase {
            "not-html", {}, [] { return QByteArray("\x00\x01\x02 binary \xff\xfe", 14); }, {} }),
    [](const auto &info) {
        std::string name = info.param.Name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(HtmlTableReaderTest, OneHundredThousandLines_GiveEveryItem)
{
    // A header and 16,665 items of six cells each: 99,996 lines and the one after the last cell.
    constexpr int ItemCount = 16665;
    QByteArray page = "<html><body><table>"
                      "<tr><td class=\"item\">Delivered</td><td class=\"item\">Item</td>"
                      "<td class=\"item\">Quantity</td><td class=\"item\">Unit</td>"
                      "<td class=\"item\">Note</td><td class=\"item\">Price</td></tr>\n";
    for (int item = 1; item <= ItemCount; ++item) {
        page += QStringLiteral("<tr><td class=\"item\">2026-03-02 09:%1</td>"
                               "<td class=\"item\">Item %2</td><td class=\"item\">1</td>"
                               "<td class=\"item\">H87</td><td class=\"item\">DL-%2</td>"
                               "<td class=\"item\">%3.25</td></tr>\n")
                    .arg(item % 60, 2, 10, QLatin1Char('0'))
                    .arg(item)
                    .arg(item % 1000)
                    .toUtf8();
    }
    page += "</table></body></html>";
    EXPECT_EQ(ReadHtmlTableLines(page, u"big.html"_s).size(), 6 * (ItemCount + 1) + 1);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"big.html"_s);
    ASSERT_TRUE(testing_support::WriteFile(path, page));
    const QList<ImportRow> rows = ReadHtmlTableRows(path);
    ASSERT_EQ(rows.size(), ItemCount);
    EXPECT_EQ(rows.last().LookupText, u"Item 16665"_s);
    EXPECT_EQ(rows.last().Amount, u"665.25"_s);
}

TEST(HtmlTableReaderTest, LineRules_KeepLineZeroAndCleanTheOthers)
{
    // Line 0 needs no date before it and keeps its text as it stands; any later item line loses
    // its CR, and a price its sign, separators and blanks.
    const QStringList lines { u"First\r"_s, u"x"_s, u"x"_s, u"x"_s, u"$2,000"_s, u"2026-03-02"_s,
                              u"Two\r"_s,   u"x"_s, u"x"_s, u"x"_s, u" 1.5\r"_s };
    const std::vector<Item> expected { { u"First\r"_s, u"2000"_s, u"2000.00"_s },
                                       { u"Two"_s, u"1.5"_s, u"1.50"_s } };
    EXPECT_EQ(Items(HtmlLinesToRows(lines)), expected);
    // Without the fourth line on, or with a price that is no number or no finite amount, no row.
    EXPECT_TRUE(HtmlLinesToRows({ u"A"_s, u"x"_s, u"x"_s, u"1"_s }).isEmpty());
    EXPECT_TRUE(HtmlLinesToRows({ u"A"_s, u"x"_s, u"x"_s, u"x"_s, u"12,50 EUR"_s }).isEmpty());
    EXPECT_TRUE(HtmlLinesToRows({ u"A"_s, u"x"_s, u"x"_s, u"x"_s, u"1e400"_s }).isEmpty());
}

TEST(HtmlTableReaderTest, DateLines_AreReadInTheNamedFormats)
{
    const std::vector<std::pair<QString, bool>> cases {
        { u"2026-03-02 09:15:30"_s, true },
        { u"2026-03-02T09:15:30"_s, true },
        { u"2026-03-02 09:15"_s, true },
        { u" 2026-03-02 "_s, true },
        { u"02/03/2026 09:15:30"_s, true },
        { u"02/03/2026 09:15"_s, true },
        { u"02/03/2026"_s, true },
        { u"02.03.2026 09:15"_s, true },
        { u"02.03.2026"_s, true },
        { u"2028-02-29 23:55"_s, true },
        // A time that a zone skips when its clocks go forward is still a time.
        { u"2026-03-29 02:30:00"_s, true },
        { u"2026-02-29"_s, false },
        { u"2026-03-02 25:00"_s, false },
        { u"2026-03-02 09:15 extra"_s, false },
        { u"12.50"_s, false },
        { u"2026"_s, false },
        { u"Oak pallet"_s, false },
        { QString(), false },
    };
    for (const auto &[text, isDate] : cases) {
        EXPECT_EQ(IsHtmlDateTime(text), isDate) << text.toStdString();
    }
    // Every named format reads the date of its own example.
    for (const HtmlDateTimeFormat &format : HtmlDateTimeFormats()) {
        const QDate day(2026, 3, 2);
        QString text = day.toString(format.Date);
        if (!format.Time.isEmpty()) {
            text += format.Separator + QTime(9, 15, 30).toString(format.Time);
        }
        EXPECT_TRUE(IsHtmlDateTime(text)) << format.Name.toStdString();
    }
}

TEST(HtmlTableReaderTest, FilesThatCannotBeRead_AreRefusedWithTheFileAndWhy)
{
    QTemporaryDir folder;
    const QString large = folder.filePath(u"large.html"_s);
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(MaxHtmlBytes + 1));
    }
    for (const QString &path : { large, folder.filePath(u"none.html"_s), folder.path() }) {
        try {
            ReadHtmlTableRows(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const ImportError &error) {
            EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(path)))
                << error.Message().toStdString();
        }
    }
    try {
        ReadHtmlTableRows(large);
    } catch (const ImportError &error) {
        EXPECT_TRUE(error.Message().contains(QString::number(MaxHtmlBytes)))
            << error.Message().toStdString();
    }
}

} // namespace
