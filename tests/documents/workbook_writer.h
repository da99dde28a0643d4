#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// Writes ZIP files and .xlsx workbooks byte by byte, for the workbooks that the tests' spreadsheet
// writer does not make: shared texts, cached formula values, cells without references, odd parts
// and lying sizes.
namespace testing_support {

/// One entry of a ZIP file.
struct ZipEntry
{
    ZipEntry(QString name, QByteArray content, bool deflated = true,
             std::optional<quint32> claimedSize = std::nullopt)
        : Name(std::move(name))
        , Content(std::move(content))
        , Deflated(deflated)
        , ClaimedSize(claimedSize)
    {
    }

    QString Name;
    QByteArray Content;
    bool Deflated = true;
    /// The size the entry claims its content expands to, when it should not be the truth.
    std::optional<quint32> ClaimedSize;
};

/// A ZIP file of `entries`, in that order.
QByteArray ZipFile(const QList<ZipEntry> &entries);

/// The parts of a small workbook, by part name, to be changed before ZipFile.
struct Workbook
{
    /// Each sheet's name and the XML inside its sheetData (<row r="1"><c ...></c></row>...).
    QList<std::pair<QString, QString>> Sheets;
    /// The workbook view's activeTab; none writes no workbook view.
    std::optional<int> ActiveTab;
    /// The <si> elements of the shared texts; none writes no such part.
    std::optional<QString> SharedStrings;
    /// The <numFmts> and <cellXfs> elements of the styles; none writes no such part.
    std::optional<QString> Styles;
    bool Date1904 = false;
    /// The relationships' targets from the package's root (/xl/worksheets/sheet1.xml) rather
    /// than from the workbook's folder.
    bool AbsoluteTargets = false;

    /// The workbook's parts: xl/workbook.xml, xl/_rels/workbook.xml.rels, the sheets as
    /// xl/worksheets/sheetN.xml, and the shared texts and styles when given.
    QMap<QString, QByteArray> Parts() const;
    /// The parts as a ZIP file.
    static QByteArray Zip(const QMap<QString, QByteArray> &parts);
    QByteArray Zip() const { return Zip(Parts()); }
};

/// A row of cells for Workbook::Sheets: <row r="`row`"> around `cells`.
QString SheetRow(int row, const QString &cells);
/// A cell of inline text at `reference` (A1).
QString InlineCell(const QString &reference, const QString &text);
/// A number cell at `reference`.
QString NumberCell(const QString &reference, const QString &number);

} // namespace testing_support
