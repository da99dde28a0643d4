// The spreadsheet import as a function from a workbook to rows: what each kind of cell reads as,
// how the active sheet is found, the column rules of the rows, and the files that are refused
// with a message that names them. Workbooks of a real writer are made at test time with
// python3-openpyxl (which writes its texts inline); those it does not make (shared texts as
// spreadsheet programs write them, cached formula values, cells without references, lying sizes)
// with the workbook writer beside this test.
#include "workbook_writer.h"

#include "documents/document_format.h"
#include "documents/spreadsheet_reader.h"
#include "support/files.h"
#include "support/printing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace DocumentImport;
using testing_support::InlineCell;
using testing_support::NumberCell;
using testing_support::SheetRow;
using testing_support::Workbook;

// The cells as texts, an empty cell as an empty text, so that a failure shows them plainly.
QList<QStringList> Texts(const QList<SpreadsheetRow> &rows)
{
    QList<QStringList> texts;
    for (const SpreadsheetRow &row : rows) {
        QStringList cells;
        for (const std::optional<QString> &cell : row) {
            // An empty optional and a present but empty text both come out as an empty string
            // here, so a comparison made through this helper can't tell the two apart.
            cells.append(cell.value_or(QString()));
        }
        texts.append(cells);
    }
    return texts;
}

// The message of the ImportError that reading `path` throws; a test failure when none.
QString Refusal(const QString &path)
{
    // ADD_FAILURE doesn't stop the test, so when the file is read after all, the empty text below
    // goes back to the caller and its checks on the message fail as well. Only ImportError is
    // caught; an exception of another type leaves this function and fails the test by itself.
    try {
        const QList<SpreadsheetRow> rows = ReadSpreadsheetCells(path);
        ADD_FAILURE() << "read " << rows.size() << " rows of " << path.toStdString();
    } catch (const ImportError &error) {
        return error.Message();
    }
    return {};
}

// Wraps raw row XML, as SheetRow builds it, in a workbook with a single sheet. The name "Lines" is
// not arbitrary: the ActiveSheetPartMissing case expects it in its message. Styles, shared texts,
// active tab and date system keep the writer's defaults until a test sets them.
Workbook OneSheet(const QString &sheetData)
{
    Workbook workbook;
    workbook.Sheets = { { u"Lines"_s, sheetData } };
    return workbook;
}

// Base of the tests that need files on disk. GoogleTest builds a new fixture object for each test
// and each parameter, so every one works in its own folder and equal file names in different tests
// don't collide.
class SpreadsheetReaderTest : public ::testing::Test
{
protected:
    // Gives the path back even when writing failed, because EXPECT_TRUE only records the failure.
    // Tests that loop call it again with the same name and count on the new content replacing the
    // old.
    QString Write(const QString &name, const QByteArray &content)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(testing_support::WriteFile(path, content));
        return path;
    }

    // Runs `body` with python3-openpyxl, where `wb` is a new workbook and `ws` its sheet, and
    // saves the workbook as `name`. A machine without python3-openpyxl fails the test with what
    // to install.
    QString WriteWithOpenpyxl(const QString &name, const QString &body)
    {
        const QString path = folder.filePath(name);
        // The body is pasted in at the top level of the script, so its lines must start without
        // indentation. The target path travels as an argument instead of as script text, which
        // spares any quoting of it: after -c, Python hands it over as sys.argv[1].
        const QString script = u"import sys, datetime, openpyxl\n"
                               u"wb = openpyxl.Workbook()\nws = wb.active\n"_s
            + body + u"\nwb.save(sys.argv[1])\n"_s;
        // Debian's own interpreter, which holds Debian's packages, before any other on PATH.
        QString python = QStandardPaths::findExecutable(u"python3"_s, { u"/usr/bin"_s });
        if (python.isEmpty()) {
            python = QStandardPaths::findExecutable(u"python3"_s);
        }
        if (python.isEmpty()) {
            ADD_FAILURE() << "python3 is not installed; scripts/setup installs python3-openpyxl";
            return path;
        }
        QProcess process;
        process.start(python, { u"-c"_s, script, path });
        // waitForFinished also returns false when the process could not start or is still running
        // after 60000 ms, that is one minute. The exit status tells a crash from a normal end, and
        // only then does the exit code mean anything.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            // A missing module is told apart by Python's own error text, so the failure can say
            // what to install; the interpreter's full output follows in both cases.
            const QString error = QString::fromUtf8(process.readAllStandardError());
            ADD_FAILURE() << (error.contains(u"No module named 'openpyxl'"_s)
                                  ? "python3-openpyxl is not installed (scripts/setup installs it)"
                                  : "openpyxl could not write the workbook: ")
                          << error.toStdString();
        }
        return path;
    }

    // Deleted with everything in it when the fixture object is destroyed, so paths returned by the
    // helpers are good only within the test that made them.
    QTemporaryDir folder;
};

// Cell to text -----------------------------------------------------------------------------------

// Styles 1 to 5: a built-in date, a custom date and time, a built-in time, elapsed hours and a
// number with quoted text.
const QString CellStyles =
    uR"(<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd\ hh:mm"/>)"
    uR"(<numFmt numFmtId="165" formatCode="[h]:mm"/><numFmt numFmtId="166" formatCode="&quot;Day&quot;\ 0"/></numFmts>)"
    uR"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="21"/>)"
    uR"(<xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>)"_s;
// Cells point into this list by position, counted from zero: 0 is "plain", 1 is made of the runs
// "ri" and "ch" and has to read as "rich" without the phonetic text "guide", and 2 keeps its two
// spaces on either side.
const QString CellSharedStrings =
    uR"(<si><t>plain</t></si><si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r>)"
    uR"(<rPh sb="0" eb="1"><t>guide</t></rPh></si><si><t xml:space="preserve">  spaced  </t></si>)"_s;

struct CellCase
{
    // Becomes the last part of the test's name through the lambda at the end of the instantiation,
    // so it must be unique in the list and hold only letters, digits and underscores.
    const char *Name;
    // The complete c element as XML, placed in row 1. Each case uses column A, because a row whose
    // column A is empty ends the reading and would give nothing to compare.
    QString Cell;
    // The cell's text; empty when the cell counts as empty.
    QString Text;
};

class CellTextTest : public SpreadsheetReaderTest, public ::testing::WithParamInterface<CellCase>
{
};

// Each case is written to a real file and read back through the public function. All cases get the
// same styles and shared texts, whether their cell uses them or not.
TEST_P(CellTextTest, CellInColumnA_ReadsAsItsText)
{
    Workbook workbook = OneSheet(SheetRow(1, GetParam().Cell));
    // The s attribute of a cell is a position in cellXfs counted from zero, not a format number.
    // So s="1" leads to format 14, s="2" to the custom format 164, and s="0" to the plain general
    // format.
    workbook.Styles = CellStyles;
    workbook.SharedStrings = CellSharedStrings;
    const QList<QStringList> rows =
        Texts(ReadSpreadsheetCells(Write(u"cell.xlsx"_s, workbook.Zip())));
    // A cell that counts as empty leaves column A empty, and that ends the reading before row 1 is
    // taken. The expectation is therefore no row at all, not a row with an empty first cell.
    if (GetParam().Text.isEmpty()) {
        EXPECT_TRUE(rows.isEmpty()) << ::testing::PrintToString(rows);
    } else {
        // ASSERT_EQ leaves the test on a mismatch, which keeps the index below from reaching into
        // an empty list.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0], GetParam().Text);
    }
}

// Date serials count days, with the time as a fraction: 46090 is 2026-03-09, and .604166666664 of
// 24 hours is 14.5 hours, so 14:30:00. Serial 60 is the 29 February 1900 that spreadsheets count
// although it never existed, which puts 59 and 61 on the days around it. 2958466 is one past
// 9999-12-31 and stays a number. Plain digits are used up to 1E+20 and an exponent from 1E+21; on
// the small side 0.0000015 is still written out and 1E-7 is not.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellTextTest,
    ::testing::Values(
        CellCase { "Integer", uR"(<c r="A1"><v>1</v></c>)"_s, u"1"_s },
        CellCase { "Fraction", uR"(<c r="A1"><v>1.5</v></c>)"_s, u"1.5"_s },
        CellCase { "SumOfTenths", uR"(<c r="A1"><v>0.30000000000000004</v></c>)"_s,
                   u"0.30000000000000004"_s },
        CellCase { "LargeWithExponent", uR"(<c r="A1"><v>1E+21</v></c>)"_s, u"1e+21"_s },
        CellCase { "LargestWithoutExponent", uR"(<c r="A1"><v>1E+20</v></c>)"_s,
                   u"100000000000000000000"_s },
        CellCase { "SmallWithExponent", uR"(<c r="A1"><v>1E-7</v></c>)"_s, u"1e-7"_s },
        CellCase { "SmallWithoutExponent", uR"(<c r="A1"><v>0.0000015</v></c>)"_s, u"0.0000015"_s },
        CellCase { "NegativeZero", uR"(<c r="A1"><v>-0</v></c>)"_s, u"0"_s },
        CellCase { "Negative", uR"(<c r="A1" t="n"><v>-2.5</v></c>)"_s, u"-2.5"_s },
        CellCase { "GeneralStyle", uR"(<c r="A1" s="0"><v>46090</v></c>)"_s, u"46090"_s },
        CellCase { "BuiltInDate", uR"(<c r="A1" s="1"><v>46090</v></c>)"_s, u"2026-03-09"_s },
        CellCase { "CustomDateTime", uR"(<c r="A1" s="2"><v>46090.604166666664</v></c>)"_s,
                   u"2026-03-09 14:30:00"_s },
        CellCase { "TimeOfDay", uR"(<c r="A1" s="3"><v>0.75</v></c>)"_s, u"18:00:00"_s },
        CellCase { "ElapsedHoursAreANumber", uR"(<c r="A1" s="4"><v>1.5</v></c>)"_s, u"1.5"_s },
        CellCase { "QuotedTextIsNoDate", uR"(<c r="A1" s="5"><v>3</v></c>)"_s, u"3"_s },
        CellCase { "DayBeforeTheLeapDay", uR"(<c r="A1" s="1"><v>59</v></c>)"_s, u"1900-02-28"_s },
        CellCase { "LeapDayThatNeverWas", uR"(<c r="A1" s="1"><v>60</v></c>)"_s, u"1900-02-29"_s },
        CellCase { "DayAfterTheLeapDay", uR"(<c r="A1" s="1"><v>61</v></c>)"_s, u"1900-03-01"_s },
        CellCase { "DatePastTheLastDay", uR"(<c r="A1" s="1"><v>2958466</v></c>)"_s, u"2958466"_s },
        CellCase { "True", uR"(<c r="A1" t="b"><v>1</v></c>)"_s, u"TRUE"_s },
        CellCase { "False", uR"(<c r="A1" t="b"><v>0</v></c>)"_s, u"FALSE"_s },
        CellCase { "Error", uR"(<c r="A1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)"_s, u"#DIV/0!"_s },
        CellCase { "FormulaCachedNumber", uR"(<c r="A1"><f>1+2</f><v>3</v></c>)"_s, u"3"_s },
        CellCase { "FormulaCachedText", uR"(<c r="A1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c>)"_s,
                   u"ab"_s },
        CellCase { "FormulaWithoutCachedValue", uR"(<c r="A1"><f>1+2</f></c>)"_s, QString() },
        CellCase { "InlineRuns",
                   uR"(<c r="A1" t="inlineStr"><is><r><t>A</t></r><r><t>bc</t></r></is></c>)"_s,
                   u"Abc"_s },
        CellCase { "SharedPlain", uR"(<c r="A1" t="s"><v>0</v></c>)"_s, u"plain"_s },
        CellCase { "SharedRunsWithoutPhoneticGuide", uR"(<c r="A1" t="s"><v>1</v></c>)"_s,
                   u"rich"_s },
        CellCase { "SharedSpacesKept", uR"(<c r="A1" t="s"><v>2</v></c>)"_s, u"  spaced  "_s },
        CellCase { "EmptyTextIsEmpty", uR"(<c r="A1" t="str"><f>""</f><v></v></c>)"_s, QString() },
        CellCase { "IsoDateCell", uR"(<c r="A1" t="d"><v>2026-03-09T14:30:00</v></c>)"_s,
                   u"2026-03-09 14:30:00"_s }),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(CellTextRules, NumberFormatCodes_ShowADateOnlyWithDayMonthYearOrTimeOutsideQuotes)
{
    // The letters d, m, y, h and s count only where they would be shown as a date. The d of [Red],
    // the quoted "Days" and "m", and the d after a backslash don't count, while the language tag
    // in [$-409]d-mmm doesn't hide the day that follows it. mm:ss alone is a time, but after [h]
    // it belongs to an elapsed duration, which stays a number.
    const std::pair<QString, bool> codes[] = {
        { u"yyyy-mm-dd"_s, true },   { u"[$-409]d-mmm"_s, true },
        { u"mm:ss"_s, true },        { u"General"_s, false },
        { u"0.00"_s, false },        { u"[Red]#,##0.00"_s, false },
        { u"\"Days\" 0"_s, false },  { u"0\\d"_s, false },
        { u"[h]:mm:ss"_s, false },   { u"0.00;[Red]-0.00;\"m\""_s, false },
        { u"_(* #,##0_)"_s, false },
    };
    for (const auto &[code, isDate] : codes) {
        // The code is added to the failure text because the loop would otherwise not show which
        // entry failed.
        EXPECT_EQ(IsDateFormatCode(code), isDate) << code.toStdString();
    }
}

TEST(CellTextRules, DateSerials_CountFromTheirSystemsFirstDay)
{
    // The second argument chooses the 1904 system. There the count starts at zero, so serial 1 is
    // already 2 January 1904, and serial 0 has no whole day and reads as a bare time. In the 1900
    // system serial 1 is the first day itself.
    EXPECT_EQ(DateCellText(1, false), u"1900-01-01"_s);
    EXPECT_EQ(DateCellText(0, true), u"00:00:00"_s);
    EXPECT_EQ(DateCellText(1, true), u"1904-01-02"_s);
    // The fraction is a hundred-millionth of a day, under one millisecond, short of midnight.
    // Rounding carries it into day 2958466, for which there is no date, so the result has to be
    // empty although the whole part, 2958465, is still valid.
    EXPECT_EQ(DateCellText(2958465.99999999, false), std::nullopt) << "rounds past 9999-12-31";
    EXPECT_EQ(DateCellText(2958465, false), u"9999-12-31"_s);
    EXPECT_EQ(DateCellText(-1, false), std::nullopt);
}

// The active sheet and the cells' places ---------------------------------------------------------

TEST_F(SpreadsheetReaderTest, ActiveSheet_IsTheOneTheWorkbookViewNamesThroughItsRelationship)
{
    Workbook workbook;
    workbook.Sheets = { { u"Notes"_s, SheetRow(1, InlineCell(u"A1"_s, u"first"_s)) },
                        { u"Lines 2026"_s, SheetRow(1, InlineCell(u"A1"_s, u"second"_s)) },
                        { u"Other"_s, SheetRow(1, InlineCell(u"A1"_s, u"third"_s)) } };
    // Both ways of writing a relationship target, relative to the workbook part and absolute from
    // the package root, must lead to the same sheet.
    for (const bool absolute : { false, true }) {
        workbook.AbsoluteTargets = absolute;
        workbook.ActiveTab = 1;
        // The rows are four columns wide however few cells the sheet holds, hence the three empty
        // texts after "second".
        EXPECT_EQ(Texts(ReadSpreadsheetCells(Write(u"active.xlsx"_s, workbook.Zip()))),
                  (QList<QStringList> { { u"second"_s, {}, {}, {} } }))
            << "absolute targets: " << absolute;
        workbook.ActiveTab.reset();
        EXPECT_EQ(Texts(ReadSpreadsheetCells(Write(u"first.xlsx"_s, workbook.Zip())))[0][0],
                  u"first"_s)
            << "without a workbook view the first sheet is active";
    }
}

TEST_F(SpreadsheetReaderTest, CellsAndRowsWithoutReference_FollowThePreviousOne)
{
    // Row 1 has no references and fills A and B. In row 2 the reference C2 skips B, the next cell
    // follows into D, and the 5 lands in E, outside the four columns, so it is dropped. The row
    // after r="5" would be row 6, but the gap at rows 3 and 4 has already ended the reading.
    const QString sheet =
        uR"(<row><c t="inlineStr"><is><t>a</t></is></c><c><v>2</v></c></row>)"
        uR"(<row><c t="inlineStr"><is><t>b</t></is></c><c r="C2"><v>3</v></c><c><v>4</v></c>)"
        uR"(<c><v>5</v></c></row>)"
        uR"(<row r="5"><c r="A5"><v>6</v></c></row><row><c><v>7</v></c></row>)"_s;
    const QList<QStringList> expected {
        { u"a"_s, u"2"_s, {}, {} },
        { u"b"_s, {}, u"3"_s, u"4"_s },
    };
    EXPECT_EQ(Texts(ReadSpreadsheetCells(Write(u"refs.xlsx"_s, OneSheet(sheet).Zip()))), expected)
        << "row 3 is missing, so reading stops there";
}

TEST_F(SpreadsheetReaderTest, WorkbookOf1904DateSystem_CountsDatesFrom1904)
{
    // The two systems lie 1462 days apart: 44628 + 1462 = 46090, the serial that stands for this
    // same day in the 1900 system. Style 1 makes the number a date; without it the cell would read
    // as 44628.
    Workbook workbook = OneSheet(SheetRow(1, uR"(<c r="A1" s="1"><v>44628</v></c>)"_s));
    workbook.Styles = CellStyles;
    workbook.Date1904 = true;
    EXPECT_EQ(Texts(ReadSpreadsheetCells(Write(u"1904.xlsx"_s, workbook.Zip())))[0][0],
              u"2026-03-09"_s);
}

TEST_F(SpreadsheetReaderTest, PrefixedElements_ReadAsTheDefaultNamespace)
{
    // The remaining parts come from the writer and only the sheet is replaced by hand. Its
    // elements carry the prefix x, bound to the spreadsheet namespace, so a reader that compared
    // the names with their prefix would find no rows.
    QMap<QString, QByteArray> parts = OneSheet({}).Parts();
    parts[u"xl/worksheets/sheet1.xml"_s] =
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>Bolt</x:t></x:is>"
        "</x:c><x:c r=\"D1\"><x:v>4</x:v></x:c></x:row></x:sheetData></x:worksheet>";
    EXPECT_EQ(Texts(ReadSpreadsheetCells(Write(u"prefixed.xlsx"_s, Workbook::Zip(parts)))),
              (QList<QStringList> { { u"Bolt"_s, {}, {}, u"4"_s } }));
}

// Workbooks of a real writer -------------------------------------------------------------------

struct WriterCase
{
    const char *Name;
    // Python statements run with wb and ws already defined; the workbook is saved after them.
    QString Script;
    // The rows expected back, each four texts wide, with an empty text for an empty cell.
    QList<QStringList> Cells;
};

class OpenpyxlWorkbookTest : public SpreadsheetReaderTest,
                             public ::testing::WithParamInterface<WriterCase>
{
};

TEST_P(OpenpyxlWorkbookTest, Workbook_ReadsAsTheWriterWroteIt)
{
    const QString path = WriteWithOpenpyxl(u"openpyxl.xlsx"_s, GetParam().Script);
    EXPECT_EQ(Texts(ReadSpreadsheetCells(path)), GetParam().Cells);
}

// openpyxl stores formulas without computing them, so '=1+2' has no cached value and reads as
// empty. 46083 turns into 2026-03-02 only through its number format. In EmptyRowInTheMiddle, B3 is
// filled but A3 is not, so the reading ends there and A5 is not reached. Merging keeps the value
// of the top left cell alone: the 9 in C1 is gone, and the emptied A3 ends the reading before
// "after".
INSTANTIATE_TEST_SUITE_P(
    Writers, OpenpyxlWorkbookTest,
    ::testing::Values(
        WriterCase { "InlineTextsAndNumbers",
                     u"ws.title = 'Price list'\n"
                     u"ws.append(['Bolt M6', 0.25, None, 'Steel bolt'])\n"
                     u"ws.append(['Nut', None, 3, None])\n"
                     u"ws.append(['Washer', '=1+2', None, 'no cached value'])"_s,
                     { { u"Bolt M6"_s, u"0.25"_s, {}, u"Steel bolt"_s },
                       { u"Nut"_s, {}, u"3"_s, {} },
                       { u"Washer"_s, {}, {}, u"no cached value"_s } } },
        WriterCase { "ActiveSheetNotTheFirst",
                     u"ws.title = 'Notes'\nws['A1'] = 'first'\n"
                     u"wb.create_sheet('Lines')['A1'] = 'second'\n"
                     u"wb.create_sheet('More')['A1'] = 'third'\n"
                     u"wb.active = 1"_s,
                     { { u"second"_s, {}, {}, {} } } },
        WriterCase { "DatesBooleansAndErrors",
                     u"ws.append([datetime.date(2026, 3, 9), datetime.datetime(2026, 3, 9, 14, 30),"
                     u" True, '#DIV/0!'])\n"
                     u"ws.append([False, datetime.time(18, 0), 46083, '#N/A'])\n"
                     u"ws['C2'].number_format = 'mm-dd-yy'"_s,
                     { { u"2026-03-09"_s, u"2026-03-09 14:30:00"_s, u"TRUE"_s, u"#DIV/0!"_s },
                       { u"FALSE"_s, u"18:00:00"_s, u"2026-03-02"_s, u"#N/A"_s } } },
        WriterCase { "EmptyRowInTheMiddle",
                     u"ws['A1'] = 'one'\nws['A2'] = 'two'\nws['B3'] = 'only B'\n"
                     u"ws['A5'] = 'five'"_s,
                     { { u"one"_s, {}, {}, {} }, { u"two"_s, {}, {}, {} } } },
        WriterCase { "MergedCells",
                     u"ws['A1'] = 'Bolt'\nws['B1'] = 2.5\nws['C1'] = 9\nws.merge_cells('B1:C1')\n"
                     u"ws['A2'] = 'Tall'\nws['A3'] = 'hidden'\nws.merge_cells('A2:A3')\n"
                     u"ws['A4'] = 'after'"_s,
                     { { u"Bolt"_s, u"2.5"_s, {}, {} }, { u"Tall"_s, {}, {}, {} } } },
        WriterCase { "FirstRowEmpty", u"ws['A2'] = 'two'"_s, {} }),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(SpreadsheetReaderTest, SixHundredRows_GiveRowsOneTo499)
{
    // Each row holds its own number in both columns, so the last row read shows exactly where the
    // reading stopped.
    const QString path = WriteWithOpenpyxl(
        u"600.xlsx"_s, u"for i in range(1, 601):\n    ws.append(['L%d' % i, i])"_s);
    const QList<SpreadsheetRow> rows = ReadSpreadsheetCells(path);
    // Has to be an ASSERT: first() and last() below must not be called on an empty list. With L1
    // as the first row and L499 as the last, the bound comes to 499 rows, and the other 101 are
    // dropped without a refusal.
    ASSERT_EQ(rows.size(), MaxSpreadsheetRows);
    EXPECT_EQ(rows.first()[0], u"L1"_s);
    EXPECT_EQ(rows.last()[0], u"L499"_s);
    EXPECT_EQ(rows.last()[1], u"499"_s);
}

// The rows of the import ---------------------------------------------------------------------

TEST_F(SpreadsheetReaderTest, Rows_TakeThePriceOfColumnBElseCElseK1AndTheAmountFromIt)
{
    // One row for each way to a price: row 1 has both B and C and takes the 2.5 of B, row 2 has
    // only C, row 3 has neither. Row 4 shows that a number in column A becomes a lookup text, and
    // that the price keeps every digit while the amount is rounded to two places.
    const QString sheet =
        SheetRow(1,
                 InlineCell(u"A1"_s, u"Bolt"_s) + NumberCell(u"B1"_s, u"2.5"_s)
                     + NumberCell(u"C1"_s, u"9"_s) + InlineCell(u"D1"_s, u"Steel bolt"_s))
        + SheetRow(2, InlineCell(u"A2"_s, u"Nut"_s) + NumberCell(u"C2"_s, u"3"_s))
        + SheetRow(3, InlineCell(u"A3"_s, u"Washer"_s))
        + SheetRow(4,
                   NumberCell(u"A4"_s, u"1001"_s) + NumberCell(u"B4"_s, u"0.30000000000000004"_s));
    // Sets the fields the sheet decides and leaves the others as a new ImportRow has them.
    const auto row = [](const QString &lookup, const QString &price, const QString &amount,
                        const QString &item) {
        ImportRow expected;
        expected.LookupText = lookup;
        expected.UnitPrice = price;
        expected.Amount = amount;
        expected.ItemText = item;
        return expected;
    };
    const QList<ImportRow> expected {
        row(u"Bolt"_s, u"2.5"_s, u"2.50"_s, u"Steel bolt"_s),
        row(u"Nut"_s, u"3"_s, u"3.00"_s, {}),
        row(u"Washer"_s, DocumentFormat::K1, u"0.00"_s, {}),
        row(u"1001"_s, u"0.30000000000000004"_s, u"0.30"_s, {}),
    };
    EXPECT_EQ(ReadSpreadsheetRows(Write(u"rows.xlsx"_s, OneSheet(sheet).Zip())), expected);
}

TEST_F(SpreadsheetReaderTest, PriceThatIsNoNumber_RefusesTheFileNamingRowAndCell)
{
    // The decimal comma in "1,5" is not accepted in place of a point. The boolean stands in C2
    // with B2 left empty, so the price is looked for in C and the message has to name C2, the cell
    // it really came from.
    const std::pair<QString, QString> prices[] = {
        { InlineCell(u"B2"_s, u"two"_s), u"B2"_s },
        { InlineCell(u"B2"_s, u"1,5"_s), u"B2"_s },
        { uR"(<c r="C2" t="b"><v>1</v></c>)"_s, u"C2"_s },
    };
    for (const auto &[cell, name] : prices) {
        // Row 1 has a good price, so the message is right only if the reader counts up to the
        // failing row. A single bad row anywhere refuses the whole file.
        const QString sheet =
            SheetRow(1, InlineCell(u"A1"_s, u"Bolt"_s) + NumberCell(u"B1"_s, u"1"_s))
            + SheetRow(2, InlineCell(u"A2"_s, u"Nut"_s) + cell);
        const QString path = Write(u"price.xlsx"_s, OneSheet(sheet).Zip());
        try {
            ReadSpreadsheetRows(path);
            ADD_FAILURE() << "read " << cell.toStdString();
        } catch (const ImportError &error) {
            EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(path)));
            // The space after the number keeps a message about row 20 or 21 from passing.
            EXPECT_TRUE(error.Message().contains(u"Row 2 "_s)) << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(u"cell " + name)) << error.Message().toStdString();
        }
    }
}

// Files that are refused ---------------------------------------------------------------------

QByteArray Valid()
{
    // Content the reader accepts. Cases that store it under another extension are therefore
    // refused for their name alone.
    return OneSheet(SheetRow(1, InlineCell(u"A1"_s, u"Bolt"_s))).Zip();
}

QByteArray WithPart(const QString &name, const QByteArray &content)
{
    // Replaces the part of that name, or adds it when the package has none; everything else stays
    // as in the valid workbook.
    QMap<QString, QByteArray> parts = OneSheet(SheetRow(1, InlineCell(u"A1"_s, u"Bolt"_s))).Parts();
    parts[name] = content;
    return Workbook::Zip(parts);
}

// Entity b would grow to ten times the ten letters of a, and the third entity points at a file of
// the machine. The refusal has to come from the declaration itself, before either is expanded. An
// XML declaration is allowed only at the very start of a document, so this text must come first in
// a part.
const QByteArray EntityDoctype =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\">"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
    "<!ENTITY file SYSTEM \"file:///etc/passwd\">]>\n";

struct RefusedCase
{
    const char *Name;
    QString FileName;
    // A function, so that the content is built when its test runs and not while the list of cases
    // is being registered.
    std::function<QByteArray()> Content;
    // Words the message says, beside the file's name.
    QString Words;
};

class RefusedWorkbookTest : public SpreadsheetReaderTest,
                            public ::testing::WithParamInterface<RefusedCase>
{
};

// The message must name the file as well as the cause; the words alone would also match a refusal
// that leaves the user guessing which file is meant.
TEST_P(RefusedWorkbookTest, File_IsRefusedWithAMessageNamingIt)
{
    const QString path = Write(GetParam().FileName, GetParam().Content());
    const QString message = Refusal(path);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
    EXPECT_TRUE(message.contains(GetParam().Words)) << message.toStdString();
}

// Name and content are checked apart. "old.XLS" and "sheet.ods" hold a valid workbook and are
// refused for their extension, in capitals too, while the next two kinds carry an .xlsx name and
// must be recognised by their bytes or entries.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedWorkbookTest,
    ::testing::Values(
        RefusedCase { "OldFormatByExtension", u"old.XLS"_s, [] { return Valid(); },
                      u"reads .xlsx workbooks"_s },
        RefusedCase { "OldFormatOrEncrypted", u"old.xlsx"_s,
                      [] { return QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 and more", 17); },
                      u"(.xls) or one encrypted with a password"_s },
        RefusedCase { "OpenDocument", u"sheet.ods"_s, [] { return Valid(); }, u"(.ods)"_s },
        RefusedCase { "OpenDocumentRenamed", u"sheet.xlsx"_s,
                      [] {
                          return testing_support::ZipFile(
                              { { u"mimetype"_s, "application/vnd.oasis.opendocument.spreadsheet",
                                  false },
                                { u"content.xml"_s, "<office:document-content/>" } });
                      },
                      u"(.ods)"_s },
        RefusedCase { "NotAZip", u"text.xlsx"_s, [] { return QByteArray("Bolt;2.5\nNut;3\n"); },
                      u"no ZIP package"_s },
        RefusedCase { "Empty", u"empty.xlsx"_s, [] { return QByteArray(); }, u"no ZIP package"_s },
        RefusedCase { "Truncated", u"cut.xlsx"_s,
                      [] {
                          // A ZIP package keeps its directory at the end, so the first two thirds
                          // still begin like a package but have lost the list of entries.
                          const QByteArray whole = Valid();
                          return whole.left(whole.size() * 2 / 3);
                      },
                      u"cut short"_s },
        RefusedCase { "ZipNotAWorkbook", u"archive.xlsx"_s,
                      [] {
                          return testing_support::ZipFile({ { u"readme.txt"_s, "hello" } });
                      },
                      u"holds no part xl/workbook.xml"_s },
        RefusedCase { "ActiveSheetPartMissing", u"missing.xlsx"_s,
                      [] {
                          // The workbook part still lists the sheet, so the reader gets as far as
                          // looking for it and can give its name in the message.
                          QMap<QString, QByteArray> parts = OneSheet({}).Parts();
                          parts.remove(u"xl/worksheets/sheet1.xml"_s);
                          return Workbook::Zip(parts);
                      },
                      u"active sheet \"Lines\""_s },
        RefusedCase { "ActiveTabPastTheSheets", u"tab.xlsx"_s,
                      [] {
                          // With one sheet, 0 is the only valid tab. The message repeats the
                          // number as the workbook stores it, counted from zero.
                          Workbook workbook = OneSheet({});
                          workbook.ActiveTab = 3;
                          return workbook.Zip();
                      },
                      u"sheet number 3"_s },
        RefusedCase { "SheetTargetAboveTheRoot", u"climb.xlsx"_s,
                      [] {
                          // The target is resolved from the xl folder, so the first step up
                          // reaches the package root and the other two would leave it. The message
                          // is expected to show the target as it was written. The relationships
                          // are edited through a reference into the map, which must happen before
                          // the package is made.
                          QMap<QString, QByteArray> parts = OneSheet({}).Parts();
                          QByteArray &relationships = parts[u"xl/_rels/workbook.xml.rels"_s];
                          relationships.replace("worksheets/sheet1.xml", "../../../etc/passwd");
                          return Workbook::Zip(parts);
                      },
                      u"no part ../../../etc/passwd"_s },
        RefusedCase { "DoctypeInTheWorkbook", u"doctype.xlsx"_s,
                      [] {
                          // The replaced text must match the writer's first line exactly, since
                          // replace changes nothing when it finds no match; the workbook would
                          // then be read and the case would fail. It is swapped, not preceded,
                          // because a second XML declaration would be an error of its own.
                          QByteArray workbook = OneSheet({}).Parts()[u"xl/workbook.xml"_s];
                          workbook.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
                                           EntityDoctype);
                          return WithPart(u"xl/workbook.xml"_s, workbook);
                      },
                      u"declares a document type"_s },
        RefusedCase { "DoctypeInTheSheet", u"doctype.xlsx"_s,
                      [] {
                          return WithPart(
                              u"xl/worksheets/sheet1.xml"_s,
                              EntityDoctype
                                  + "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is>"
                                    "<t>&b;&file;</t></is></c></row></sheetData></worksheet>");
                      },
                      u"declares a document type"_s },
        RefusedCase { "DoctypeInTheSharedTexts", u"doctype.xlsx"_s,
                      [] {
                          // The cell refers to shared text 0, so the reader needs the shared texts
                          // part and meets the document type there.
                          Workbook workbook =
                              OneSheet(SheetRow(1, uR"(<c r="A1" t="s"><v>0</v></c>)"_s));
                          workbook.SharedStrings = QString();
                          QMap<QString, QByteArray> parts = workbook.Parts();
                          parts[u"xl/sharedStrings.xml"_s] =
                              EntityDoctype + "<sst><si><t>&b;</t></si></sst>";
                          return Workbook::Zip(parts);
                      },
                      u"declares a document type"_s },
        RefusedCase { "EntityWithoutDoctype", u"entity.xlsx"_s,
                      [] {
                          // An entity that nothing declares is an error of the XML itself, so this
                          // file gets a different message from the ones with a document type.
                          return WithPart(u"xl/worksheets/sheet1.xml"_s,
                                          "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\">"
                                          "<is><t>&file;</t></is></c></row></sheetData>"
                                          "</worksheet>");
                      },
                      u"not well-formed XML"_s },
        RefusedCase { "BrokenSheet", u"broken.xlsx"_s,
                      [] {
                          // The c element is still open when the row closes, and the message has
                          // to say in which part of the package that happened.
                          return WithPart(u"xl/worksheets/sheet1.xml"_s,
                                          "<worksheet><sheetData><row r=\"1\"><c><v>1</v>"
                                          "</row></sheetData></worksheet>");
                      },
                      u"xl/worksheets/sheet1.xml of the workbook"_s },
        RefusedCase { "SharedTextNumberPastTheTexts", u"index.xlsx"_s,
                      [] {
                          // One shared text means 0 is the only valid number; 7 must be refused
                          // with the cell named, not read as an empty cell.
                          Workbook workbook =
                              OneSheet(SheetRow(1, uR"(<c r="A1" t="s"><v>7</v></c>)"_s));
                          workbook.SharedStrings = u"<si><t>only</t></si>"_s;
                          return workbook.Zip();
                      },
                      u"Cell A1"_s },
        RefusedCase { "NumberThatIsNoNumber", u"number.xlsx"_s,
                      [] { return OneSheet(SheetRow(1, NumberCell(u"A1"_s, u"1,5"_s))).Zip(); },
                      u"\"1,5\", which is not a number"_s },
        RefusedCase { "ReferenceThatIsNoCell", u"reference.xlsx"_s,
                      [] { return OneSheet(SheetRow(1, NumberCell(u"A-1"_s, u"1"_s))).Zip(); },
                      u"\"A-1\""_s }),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(SpreadsheetReaderTest, SheetCutShortAnywhere_IsReadUpToTheCutOrRefused)
{
    // Every kind of cell, cut after each byte: what is read before the cut or a refusal, and
    // never a crash or a failure of another kind.
    Workbook workbook = OneSheet(
        SheetRow(1, InlineCell(u"A1"_s, u"Bolt"_s) + uR"(<c r="B1" s="1"><v>46090</v></c>)"_s)
        + uR"(<row><c t="s"><v>0</v></c><c t="b"><v>1</v></c><c t="e"><v>#N/A</v></c>)"_s
          uR"(<c t="str"><f>A1</f><v>Bolt</v></c></row>)"_s);
    workbook.Styles = CellStyles;
    workbook.SharedStrings = CellSharedStrings;
    QMap<QString, QByteArray> parts = workbook.Parts();
    // Holds its own value, so the full sheet stays available while the entry in the map is
    // overwritten with shorter and shorter or longer pieces below.
    const QByteArray sheet = parts[u"xl/worksheets/sheet1.xml"_s];
    // Runs from an empty part up to one byte short of the whole, so the complete sheet is not
    // among the inputs.
    for (qsizetype cut = 0; cut < sheet.size(); ++cut) {
        parts[u"xl/worksheets/sheet1.xml"_s] = sheet.left(cut);
        const QString path = Write(u"cut.xlsx"_s, Workbook::Zip(parts));
        try {
            // The sheet has two rows, so a cut may lose rows but must not produce extra ones. Any
            // exception other than ImportError gets past the handler below and fails the test.
            EXPECT_LE(ReadSpreadsheetCells(path).size(), 2);
        } catch (const ImportError &error) {
            EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(path)));
        }
    }
}

TEST_F(SpreadsheetReaderTest, FileNameWithPercentSignsAndAccents_IsReadAndNamedAsItStands)
{
    // The x is no number, which forces a message that contains the path. If the path were put into
    // a text with QString::arg and further arguments followed in later calls, its own %1 and %2
    // would be taken for placeholders; comparing the start of the message word for word catches
    // that.
    const QByteArray bad = OneSheet(SheetRow(1, NumberCell(u"A1"_s, u"x"_s))).Zip();
    const QString path = Write(u"Preise %1 %2 März.xlsx"_s, bad);
    EXPECT_TRUE(Refusal(path).startsWith(u"Cell A1 of the workbook "_s
                                         + QDir::toNativeSeparators(path) + u" holds"_s));
    // The same path now holds a valid workbook, which shows that the name itself is no reason for
    // a refusal.
    EXPECT_EQ(ReadSpreadsheetCells(Write(u"Preise %1 %2 März.xlsx"_s, Valid())).size(), 1);
}

// Packages that would cost more than they are worth ------------------------------------------

TEST_F(SpreadsheetReaderTest, ZipBomb_IsRefusedBeforeItIsExpanded)
{
    // A sheet that expands to more than the whole workbook may: a few hundred kilobytes on disk.
    QByteArray sheet = "<worksheet><sheetData>";
    // A long run of spaces compresses to almost nothing and is allowed between elements, so the
    // sheet is well-formed and its expanded size is the only thing wrong with it.
    sheet += QByteArray(MaxWorkbookBytes + 1024, ' ');
    sheet += "</sheetData></worksheet>";
    const QString path = Write(u"bomb.xlsx"_s, WithPart(u"xl/worksheets/sheet1.xml"_s, sheet));
    // Gives the large buffer back before the reader runs.
    sheet.clear();
    // Makes sure that the file itself is small, under 1 MB; otherwise the test would not show that
    // the expanded size is what gets refused.
    ASSERT_LT(QFileInfo(path).size(), 1024 * 1024);

    QElapsedTimer timer;
    timer.start();
    const QString message = Refusal(path);
    // This is wall-clock time, so the limit of two seconds depends on the machine and its load.
    EXPECT_LT(timer.elapsed(), 2000) << "expanding the sheet takes longer than refusing it";
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
    EXPECT_TRUE(message.contains(u"more than 100 MB"_s)) << message.toStdString();
}

TEST_F(SpreadsheetReaderTest, PartsThatTogetherExpandPastTheBound_AreRefused)
{
    // Each part stays under the bound; the sheet and the shared texts together pass it.
    const QByteArray padding(MaxWorkbookBytes / 2 + 1024, ' ');
    // The cell uses a shared text, so that both padded parts are needed to read the sheet.
    Workbook workbook = OneSheet(SheetRow(1, uR"(<c r="A1" t="s"><v>0</v></c>)"_s));
    workbook.SharedStrings = u"<si><t>Bolt</t></si>"_s;
    QMap<QString, QByteArray> parts = workbook.Parts();
    for (const QString &part : { u"xl/worksheets/sheet1.xml"_s, u"xl/sharedStrings.xml"_s }) {
        QByteArray &content = parts[part];
        // Placed just before the last closing tag, the spaces fall between elements and both parts
        // stay well-formed. Each gets half the bound plus 1024 bytes, so the two together pass it
        // by at least 2048.
        content.insert(content.lastIndexOf("</"), padding);
    }
    const QString path = Write(u"two-halves.xlsx"_s, Workbook::Zip(parts));
    const QString message = Refusal(path);
    EXPECT_TRUE(message.contains(u"more than 100 MB"_s)) << message.toStdString();
    // Naming the shared texts shows that the sheet was counted first and that the sum, not a
    // single part, passed the bound.
    EXPECT_TRUE(message.contains(u"xl/sharedStrings.xml"_s)) << message.toStdString();
}

TEST_F(SpreadsheetReaderTest, EntryThatExpandsPastTheSizeItClaims_IsRefusedAsDamaged)
{
    // The package is put together entry by entry because a plain map of parts has no place for a
    // claimed size. The ordinary sheet is taken out first, or its name would appear twice.
    QMap<QString, QByteArray> parts = OneSheet({}).Parts();
    parts.remove(u"xl/worksheets/sheet1.xml"_s);
    QList<testing_support::ZipEntry> entries;
    for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
        entries.append({ part.key(), part.value() });
    }
    // Claims a kilobyte and expands to 16 MB.
    const QByteArray sheet =
        "<worksheet><sheetData>" + QByteArray(16 * 1024 * 1024, ' ') + "</sheetData></worksheet>";
    // 16 MB is far below the 100 MB the whole workbook may expand to, so that bound can't be the
    // cause; only the difference from the 1024 bytes claimed can.
    entries.append({ u"xl/worksheets/sheet1.xml"_s, sheet, true, 1024 });
    const QString path = Write(u"lying.xlsx"_s, testing_support::ZipFile(entries));
    const QString message = Refusal(path);
    EXPECT_TRUE(message.contains(u"xl/worksheets/sheet1.xml of the workbook"_s))
        << message.toStdString();
    EXPECT_TRUE(message.contains(u"is damaged"_s)) << message.toStdString();
}

TEST_F(SpreadsheetReaderTest, SheetOfMoreThanAMillionCells_IsRefused)
{
    QString cells;
    // Four characters for each "<c/>", reserved in one go so that the text isn't moved again and
    // again while it grows.
    cells.reserve(int(MaxSheetCells + 1) * 4);
    // The comparison includes MaxSheetCells, which makes one cell more than allowed. All of them
    // are empty and nearly all lie beyond column D, so the bound has to count every cell met, not
    // only those that end up in a row. At about 4 MB the sheet stays clear of the size bound.
    for (qint64 index = 0; index <= MaxSheetCells; ++index) {
        cells += u"<c/>";
    }
    const QString path = Write(u"cells.xlsx"_s, OneSheet(SheetRow(1, cells)).Zip());
    const QString message = Refusal(path);
    EXPECT_TRUE(message.contains(u"more than 1000000 cells"_s)) << message.toStdString();
}

} // namespace
