/*
 * Builds ZIP archives and small spreadsheet packages in memory, field by field, so that a test
 * decides what the bytes say. Workbook::Parts turns the struct's settings into a map from part
 * name to XML. A caller may alter that map before the static Zip passes it to ZipFile, which
 * compresses the entries, adds their checksums and lays them out. ZipFile fills two buffers side
 * by side, the entries and the directory that lists them, and joins them at the end. The XML
 * fragments are not checked, so odd ones go through as given.
 */
#include "workbook_writer.h"

#include <QtEndian>

#include <array>

namespace testing_support {

namespace {

using namespace Qt::StringLiterals;

// CRC-32 with the lowest bit first, as ZIP wants it. The table holds the result of eight
// single-bit steps for each byte value and is built once, on the first call, so the loop needs one
// lookup per byte. Empty data gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
quint32 Crc32(const QByteArray &data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> values {};
        for (quint32 index = 0; index < 256; ++index) {
            quint32 value = index;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) ? 0xEDB88320U ^ (value >> 1) : value >> 1;
            }
            values[index] = value;
        }
        return values;
    }();
    quint32 crc = 0xFFFFFFFFU;
    for (const char byte : data) {
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

// Keeps the low 16 bits, lowest byte first: 0x12345 is written as 45 23.
void Put16(QByteArray &out, quint32 value)
{
    char bytes[2];
    qToLittleEndian(quint16(value), bytes);
    out.append(bytes, 2);
}

// Lowest byte first: 0x04034b50 becomes 50 4b 03 04, the "PK" that opens an entry.
void Put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// A raw deflate stream: qCompress writes a four-byte length and a zlib stream, whose two-byte
// header and four-byte checksum go.
QByteArray Deflate(const QByteArray &content)
{
    const QByteArray zlib = qCompress(content, 6);
    // Six bytes go in front and four at the end, ten together: a result of 30 bytes leaves the 20
    // from position 6.
    return zlib.mid(6, zlib.size() - 10);
}

const QString MainNamespace = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s;
// Used twice over: as the namespace of the r: prefix, and as the stem of the relationship types,
// to which Parts adds "/worksheet", "/sharedStrings" or "/styles".
const QString RelationshipsNamespace =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;
const QString PackageRelationshipsNamespace =
    u"http://schemas.openxmlformats.org/package/2006/relationships"_s;

} // namespace

QByteArray ZipFile(const QList<ZipEntry> &entries)
{
    QByteArray out;
    QByteArray directory;
    // 2026-01-01 00:00 in the format's own date and time fields.
    const quint32 date = ((2026 - 1980) << 9) | (1 << 5) | 1;
    for (const ZipEntry &entry : entries) {
        const QByteArray name = entry.Name.toUtf8();
        const QByteArray data = entry.Deflated ? Deflate(entry.Content) : entry.Content;
        // Taken over the content before compression, and not affected by ClaimedSize: an entry
        // with a false size still carries the right checksum and the right compressed size.
        const quint32 crc = Crc32(entry.Content);
        const quint32 size = entry.ClaimedSize.value_or(quint32(entry.Content.size()));
        // Read before the header is appended, so it is where this entry's header starts; the first
        // entry gets 0.
        const quint32 offset = quint32(out.size());
        // The entry's header and its directory record hold these fields in the same order. Writing
        // both from one place keeps them equal, a claimed size included.
        const auto common = [&](QByteArray &header) {
            Put16(header, 20);
            Put16(header, 0x0800); // names in UTF-8
            Put16(header, entry.Deflated ? 8 : 0);
            Put16(header, 0);
            Put16(header, date);
            Put32(header, crc);
            Put32(header, quint32(data.size()));
            Put32(header, size);
            Put16(header, quint32(name.size()));
            Put16(header, 0);
        };
        Put32(out, 0x04034b50);
        common(out);
        out += name;
        out += data;

        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        common(directory);
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, offset);
        directory += name;
    }
    // Must be read before the directory is appended, since the end record gives the position where
    // the directory starts.
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, quint32(entries.size()));
    Put16(out, quint32(entries.size()));
    Put32(out, quint32(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

QMap<QString, QByteArray> Workbook::Parts() const
{
    QMap<QString, QByteArray> parts;
    const QString prefix = AbsoluteTargets ? u"/xl/"_s : QString();
    QString sheets;
    QString relationships;
    for (qsizetype index = 0; index < Sheets.size(); ++index) {
        const QString number = QString::number(index + 1);
        // The sheet at index 0 gets number 1, which ties together sheetId 1, rId1 and sheet1.xml.
        // Both values go into one arg call, which replaces in a single pass, so a sheet name
        // containing "%2" stays as it is.
        sheets += u"<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>"_s.arg(
            Sheets[index].first.toHtmlEscaped(), number);
        relationships +=
            u"<Relationship Id=\"rId%1\" Type=\"%2/worksheet\" "
            u"Target=\"%3worksheets/sheet%1.xml\"/>"_s.arg(number, RelationshipsNamespace, prefix);
        parts.insert(
            u"xl/worksheets/sheet%1.xml"_s.arg(number),
            (u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             u"<worksheet xmlns=\"%1\" xmlns:r=\"%2\"><sheetData>%3</sheetData>"
             u"</worksheet>"_s.arg(MainNamespace, RelationshipsNamespace, Sheets[index].second))
                .toUtf8());
    }
    // Tests whether a value is set, not whether it has text. The id rIdS cannot clash with the
    // sheets' ids, which end in a number.
    if (SharedStrings) {
        relationships += u"<Relationship Id=\"rIdS\" Type=\"%1/sharedStrings\" "
                         u"Target=\"%2sharedStrings.xml\"/>"_s.arg(RelationshipsNamespace, prefix);
        parts.insert(u"xl/sharedStrings.xml"_s,
                     u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst xmlns=\"%1\">%2</sst>"_s
                         .arg(MainNamespace, *SharedStrings)
                         .toUtf8());
    }
    if (Styles) {
        relationships += u"<Relationship Id=\"rIdT\" Type=\"%1/styles\" "
                         u"Target=\"%2styles.xml\"/>"_s.arg(RelationshipsNamespace, prefix);
        parts.insert(u"xl/styles.xml"_s,
                     u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     u"<styleSheet xmlns=\"%1\">%2</styleSheet>"_s.arg(MainNamespace, *Styles)
                         .toUtf8());
    }
    // The index is written as given, without a check against the number of sheets.
    const QString view = ActiveTab
        ? u"<bookViews><workbookView activeTab=\"%1\"/></bookViews>"_s.arg(*ActiveTab)
        : QString();
    parts.insert(u"xl/workbook.xml"_s,
                 u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 u"<workbook xmlns=\"%1\" xmlns:r=\"%2\"><workbookPr%3/>%4<sheets>%5</sheets>"
                 u"</workbook>"_s
                     .arg(MainNamespace, RelationshipsNamespace,
                          Date1904 ? u" date1904=\"1\""_s : QString(), view, sheets)
                     .toUtf8());
    // Comes after the optional parts because they too append to the relationships.
    parts.insert(u"xl/_rels/workbook.xml.rels"_s,
                 u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 u"<Relationships xmlns=\"%1\">%2</Relationships>"_s
                     .arg(PackageRelationshipsNamespace, relationships)
                     .toUtf8());
    parts.insert(u"[Content_Types].xml"_s,
                 QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
                                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                   "content-types\"/>"));
    return parts;
}

QByteArray Workbook::Zip(const QMap<QString, QByteArray> &parts)
{
    QList<ZipEntry> entries;
    // A QMap runs in key order, so the entries do too: "[Content_Types].xml" comes before the
    // "xl/" parts, and sheet10.xml before sheet2.xml.
    for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
        entries.append({ part.key(), part.value() });
    }
    return ZipFile(entries);
}

QString SheetRow(int row, const QString &cells)
{
    // The cells go in last, so a "%1" in their text is not taken for a placeholder.
    return u"<row r=\"%1\">%2</row>"_s.arg(row).arg(cells);
}

QString InlineCell(const QString &reference, const QString &text)
{
    // The text is escaped, so "a<b" is stored as "a&lt;b"; the reference is written as it is.
    return u"<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>"_s.arg(reference,
                                                                       text.toHtmlEscaped());
}

QString NumberCell(const QString &reference, const QString &number)
{
    // The number is text, so a spelling such as 1E3 reaches the file unchanged. A cell without a t
    // attribute is numeric in this format.
    return u"<c r=\"%1\"><v>%2</v></c>"_s.arg(reference, number);
}

} // namespace testing_support
