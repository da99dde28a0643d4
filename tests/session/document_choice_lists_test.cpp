/*
 * Checks the ten choice lists line by line from one table of cases, which gives each list's size
 * and the form of its codes. The same table feeds the parameterized test and the test of the
 * total. The remaining tests pin down single lines that have named constants, and show that two
 * ways of reading a list 08 line come to the same number. The helpers at the top repeat those two
 * ways of reading, so the tests depend on them splitting a line as the readers do.
 */
#include "session/document_choice_lists.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace DocumentChoiceLists;

namespace {

struct ListCase
{
    const char *name;
    // The function and not its list, so that the test can call it twice and compare the addresses
    // of the results.
    const QStringList &(*lines)();
    qsizetype count;
    // What every code of the list looks like.
    QString codePattern;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

// A line split as the document view splits it: every separator becomes U+00AC, then the line
// is split there, keeping empty pieces.
QStringList Pieces(QString line)
{
    // A text that contained the separator itself would give three pieces here, which the check for
    // exactly two catches.
    return line.replace(CatalogueSeparator, QString(QChar(0x00AC))).split(QChar(0x00AC));
}

// The number a list 08 line carries: its last comma field up to the first hyphen, trimmed.
int NumberOf(const QString &line, bool *ok)
{
    // For a line such as "A,ABCD,007 - Text" the last field is "007 - Text", the part before the
    // hyphen trims to "007", and the result is 7. Without a hyphen, left(-1) keeps the whole
    // field, and ok turns false if that is not a number.
    const QString last = line.split(u',').last();
    return last.left(last.indexOf(u'-')).trimmed().toInt(ok);
}

class DocumentChoiceListTest : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(DocumentChoiceListTest, EveryLine_IsACodeTheSeparatorAndAText)
{
    const ListCase &c = GetParam();
    const QStringList &lines = c.lines();
    EXPECT_EQ(lines.size(), c.count);
    EXPECT_EQ(&lines, &c.lines()) << "one list, filled once";
    // The group makes both anchors apply to every alternative. Without it, \d{1,2}|ZZZ would tie
    // the start to the digits only and the end to ZZZ only, and longer codes would match.
    const QRegularExpression code(u"\\A(?:"_s + c.codePattern + u")\\z"_s);
    for (const QString &line : lines) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_GE(line.size(), 8);
        EXPECT_LE(line.size(), 91);
        EXPECT_FALSE(line.contains(QChar(0x00AC)));
        const QStringList pieces = Pieces(line);
        // An ASSERT because both pieces are read below; it ends the test at the first line that
        // does not split in two.
        ASSERT_EQ(pieces.size(), 2);
        EXPECT_TRUE(code.match(pieces[0]).hasMatch());
        EXPECT_FALSE(pieces[1].trimmed().isEmpty());
        EXPECT_EQ(pieces[1], pieces[1].trimmed());
    }
    EXPECT_EQ(QSet<QString>(lines.cbegin(), lines.cend()).size(), lines.size()) << "no line twice";
}

const ListCase listCases[] = {
    { "list01", &DocumentChoiceList01::Lines, 7, u"\\d\\d"_s },
    { "list02", &DocumentChoiceList02::Lines, 2, u"\\d"_s },
    { "list03", &DocumentChoiceList03::Lines, 4, u"[A-Z]{3,4}"_s },
    // Units of measure.
    { "list04", &DocumentChoiceList04::Lines, 4, u"H87|KGM|LTR|HUR"_s },
    // Tax categories.
    { "list05", &DocumentChoiceList05::Lines, 2, u"S|Z"_s },
    { "list06", &DocumentChoiceList06::Lines, 5, u"\\d\\d"_s },
    // Payment means.
    { "list07", &DocumentChoiceList07::Lines, 21, u"\\d{1,2}|ZZZ"_s },
    { "list08", &DocumentChoiceList08::Lines, 12, u"[A-Z],[A-Z]{4},\\d{3}"_s },
    { "list09", &DocumentChoiceList09::Lines, 21, u"R\\d\\d"_s },
    // Currencies.
    { "list10", &DocumentChoiceList10::Lines, 24, u"[A-Z]{3}"_s },
};

INSTANTIATE_TEST_SUITE_P(Catalogues, DocumentChoiceListTest, ::testing::ValuesIn(listCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The counts of the table add up as 7+2+4+4+2+5+21+12+21+24 = 102, so adding a line to a list
// means changing its count and this sum.
TEST(DocumentChoiceLists, AllTogether_Hold102Lines)
{
    qsizetype total = 0;
    for (const ListCase &c : listCases) {
        total += c.lines().size();
    }
    EXPECT_EQ(total, 102);
}

// Positions matter here: index 4 is the last of the five lines of list 06. The filter call matches
// substrings, so it also shows that no other currency line contains FilterLine.
TEST(DocumentChoiceLists, ReusedLines_AreTheNamedConstants)
{
    EXPECT_EQ(DocumentChoiceList06::Lines().at(4), VariantALine);
    EXPECT_EQ(VariantALine.size(), 8);
    EXPECT_EQ(DocumentChoiceList06::Lines().last(), VariantALine);
    EXPECT_EQ(DocumentChoiceList08::Lines().at(0), DefaultRowLine);
    EXPECT_EQ(DocumentChoiceList10::Lines().at(22), FilterLine);
    EXPECT_EQ(DocumentChoiceList10::Lines().filter(FilterLine).size(), 1);
}

TEST(DocumentChoiceLists, List08_GivesBothReadersTheSameNumber)
{
    // NumberOf relies on both: the separator's hyphen ends the number, and a comma in the
    // separator or in the text would make the last comma field start behind the code.
    EXPECT_TRUE(CatalogueSeparator.trimmed().startsWith(u'-'));
    EXPECT_FALSE(CatalogueSeparator.contains(u','));
    for (const QString &line : DocumentChoiceList08::Lines()) {
        SCOPED_TRACE(line.toStdString());
        const QStringList pieces = Pieces(line);
        const QStringList fields = pieces[0].split(u',');
        ASSERT_EQ(fields.size(), 3);
        EXPECT_FALSE(pieces[1].contains(u','));
        bool ok = false;
        const int number = NumberOf(line, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(number, fields[2].toInt());
        // The view's item of a list 08 line: the third field, the separator and the text.
        EXPECT_EQ(fields[2] + CatalogueSeparator + pieces[1], line.split(u',').last());
    }
    // Leading zeros go: a code field 007 is the number 7.
    bool ok = false;
    EXPECT_EQ(QString::number(NumberOf(DocumentChoiceList08::Lines().at(6), &ok)), u"7"_s);
}

} // namespace
