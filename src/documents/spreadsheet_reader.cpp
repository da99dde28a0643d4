#include "spreadsheet_reader.h"

#include "document_format.h"
#include "documents_texts.h"

#include "services/zip_backend.h"
#include "services/zip_backend_loader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <vector>

namespace DocumentImport {

namespace {

namespace T = DocumentsTexts;

using namespace Qt::StringLiterals;

// The parts whose size grows with the workbook's structure rather than its data (the workbook,
// its relationships, its styles) are read whole into a tree and may hold this much each; the
// sheet and the shared texts are read with a pull reader that counts as it goes.
constexpr qint64 MaxStructureBytes = 16LL * 1024 * 1024;
constexpr int SheetColumns = 4;
constexpr int LastColumnNumber = 16384;

const QString WorkbookPart = u"xl/workbook.xml"_s;
const QString WorkbookRelationshipsPart = u"xl/_rels/workbook.xml.rels"_s;
// The relationships of the workbook resolve against its folder.
const QString WorkbookFolder = u"xl/"_s;
const QString DefaultSharedStringsPart = u"xl/sharedStrings.xml"_s;
const QString DefaultStylesPart = u"xl/styles.xml"_s;
// The relationship types end the same in the transitional and the strict vocabulary.
const QString WorksheetType = u"/worksheet"_s;
const QString SharedStringsType = u"/sharedStrings"_s;
const QString StylesType = u"/styles"_s;
const QString OpenDocumentMimePart = u"mimetype"_s;

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A1-style name of a cell.
QString CellName(int row, int column)
{
    QString letters;
    for (int rest = column; rest > 0; rest = (rest - 1) / 26) {
        letters.prepend(QChar(u'A' + (rest - 1) % 26));
    }
    return letters + QString::number(row);
}

// The column of an A1-style reference (B12 is 2), or 0 when it is no cell reference.
int ReferenceColumn(QStringView reference)
{
    int column = 0;
    qsizetype index = 0;
    for (; index < reference.size() && reference[index].isLetter(); ++index) {
        const char16_t letter = reference[index].toUpper().unicode();
        if (letter < u'A' || letter > u'Z') {
            return 0;
        }
        column = column * 26 + (letter - u'A' + 1);
        if (column > LastColumnNumber) {
            return 0;
        }
    }
    if (index == 0 || index == reference.size()) {
        return 0;
    }
    for (; index < reference.size(); ++index) {
        if (!reference[index].isDigit()) {
            return 0;
        }
    }
    return column;
}

// The part a relationship's target names, from the workbook's folder: an absolute target starts
// at the package's root. Only ever compared with the package's entry names, never a file path;
// empty when it climbs above the root.
QString ResolveTarget(const QString &target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    const QString joined = decoded.startsWith(u'/') ? decoded.mid(1) : WorkbookFolder + decoded;
    QStringList segments;
    for (const QString &segment : joined.split(u'/')) {
        if (segment.isEmpty() || segment == u".") {
            continue;
        }
        if (segment == u"..") {
            if (segments.isEmpty()) {
                return {};
            }
            segments.removeLast();
            continue;
        }
        segments.append(segment);
    }
    return segments.join(u'/');
}

// The name of an element or attribute without its namespace prefix: the parts are matched by
// local names, so that a writer's own prefixes and the strict vocabulary read alike.
const char *LocalName(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool IsNamed(const pugi::xml_node &node, const char *localName)
{
    return std::strcmp(LocalName(node.name()), localName) == 0;
}

pugi::xml_node Child(const pugi::xml_node &node, const char *localName)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && IsNamed(child, localName)) {
            return child;
        }
    }
    return {};
}

QString Attribute(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

bool IsTrue(const QString &value)
{
    return value == u"1" || value == u"true";
}

// The package of one workbook, open for reading: every part read counts against one budget, so
// that a package whose parts expand past it is refused before the part that would pass it is
// read, and a part that holds more than it claims is refused after the claim.
class Package
{
public:
    explicit Package(const QString &path)
        : path(path)
    {
        // Both texts in one arg: a file name may hold a % sign itself.
        QString failure;
        const ZipBackend *zip = ZipBackendPlugin().Load<ZipBackend>(&failure);
        if (!zip) {
            throw ImportError(T::WorkbookZipUnavailableMessage.arg(Shown(path), failure));
        }
        ZipOpening opening = zip->Open(path, true);
        if (!opening.Archive) {
            throw ImportError(
                (opening.NotZip ? T::WorkbookNotZipMessage : T::WorkbookOpenFailedMessage)
                    .arg(Shown(path), opening.Problem));
        }
        archive = std::move(opening.Archive);
    }
    Q_DISABLE_COPY_MOVE(Package)

    // The index of the part, or -1. Part names compare without case, as the package format
    // has them.
    qint64 Locate(const QString &name) const
    {
        // A deleted entry has no name; a target that resolves to none names no part.
        if (name.isEmpty()) {
            return -1;
        }
        const qint64 index = archive->Locate(name);
        if (index >= 0) {
            return index;
        }
        const QStringList names = archive->Names();
        for (qsizetype other = 0; other < names.size(); ++other) {
            if (names[other].compare(name, Qt::CaseInsensitive) == 0) {
                return other;
            }
        }
        return -1;
    }

    bool Has(const QString &name) const { return Locate(name) >= 0; }

    // The whole part `name`, which may expand to at most `bound` bytes; none when the package
    // holds no such part.
    std::optional<QByteArray> Read(const QString &name, qint64 bound)
    {
        const qint64 index = Locate(name);
        if (index < 0) {
            return std::nullopt;
        }
        const qint64 left = MaxWorkbookBytes - used;
        ZipEntryRead read = archive->Read(index, std::min(bound, left));
        switch (read.Result) {
        case ZipEntryRead::Outcome::Read:
            used += read.Content.size();
            return read.Content;
        case ZipEntryRead::Outcome::TooLarge:
            if (bound < left && read.ClaimedSize > quint64(bound)) {
                throw ImportError(T::WorkbookPartTooLargeMessage.arg(
                    Shown(path), name, QString::number(read.ClaimedSize), QString::number(bound)));
            }
            throw ImportError(T::WorkbookTooLargeMessage.arg(
                Shown(path), QString::number(MaxWorkbookBytes / (1024 * 1024)), name,
                QString::number(read.ClaimedSize)));
        case ZipEntryRead::Outcome::Unreadable:
        case ZipEntryRead::Outcome::Damaged:
            break;
        }
        throw ImportError(T::WorkbookDamagedMessage.arg(Shown(path), name, read.Problem));
    }

    // The part `name`, which the workbook cannot be read without.
    QByteArray Require(const QString &name, qint64 bound)
    {
        std::optional<QByteArray> content = Read(name, bound);
        if (!content) {
            throw ImportError(T::WorkbookMissingPartMessage.arg(Shown(path), name));
        }
        return *content;
    }

    // A structure part as a tree. A part that declares a document type is refused: no writer of
    // workbooks declares one, and its entities are never expanded.
    pugi::xml_document Parse(const QByteArray &content, const QString &name) const
    {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(
            content.constData(), size_t(content.size()), pugi::parse_default | pugi::parse_doctype);
        if (!result) {
            throw ImportError(T::WorkbookBadXmlMessage.arg(Shown(path), name,
                                                           QString::fromUtf8(result.description()),
                                                           QString::number(result.offset)));
        }
        for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
            if (node.type() == pugi::node_doctype) {
                throw ImportError(T::WorkbookDoctypeMessage.arg(Shown(path), name));
            }
        }
        return document;
    }

    const QString &Path() const { return path; }

private:
    QString path;
    std::unique_ptr<ZipArchive> archive;
    qint64 used = 0;
};

// What the workbook part and its relationships say: the date system, the active sheet's part
// and the parts of the shared texts and the styles.
struct WorkbookParts
{
    bool Date1904 = false;
    QString SheetPart;
    QString SharedStringsPart = DefaultSharedStringsPart;
    QString StylesPart = DefaultStylesPart;
};

struct Relationship
{
    QString Type;
    QString Target;
    bool External = false;
};

WorkbookParts ReadWorkbook(Package &package)
{
    const QString &path = package.Path();
    WorkbookParts parts;
    const pugi::xml_document workbookDocument =
        package.Parse(package.Require(WorkbookPart, MaxStructureBytes), WorkbookPart);
    const pugi::xml_node workbook = workbookDocument.document_element();
    if (!IsNamed(workbook, "workbook")) {
        throw ImportError(T::WorkbookMissingPartMessage.arg(Shown(path), WorkbookPart));
    }
    parts.Date1904 = IsTrue(Attribute(Child(workbook, "workbookPr"), "date1904"));

    struct Sheet
    {
        QString Name;
        QString RelationshipId;
    };
    std::vector<Sheet> sheets;
    for (pugi::xml_node sheet = Child(workbook, "sheets").first_child(); sheet;
         sheet = sheet.next_sibling()) {
        if (sheet.type() != pugi::node_element || !IsNamed(sheet, "sheet")) {
            continue;
        }
        Sheet entry { Attribute(sheet, "name"), {} };
        // The relationship id is the one prefixed attribute named id (r:id).
        for (pugi::xml_attribute attribute = sheet.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            if (std::strchr(attribute.name(), ':')
                && std::strcmp(LocalName(attribute.name()), "id") == 0) {
                entry.RelationshipId = QString::fromUtf8(attribute.value());
            }
        }
        sheets.push_back(entry);
    }
    if (sheets.empty()) {
        throw ImportError(T::WorkbookNoSheetMessage.arg(Shown(path)));
    }
    bool tabOk = false;
    const QString tabText =
        Attribute(Child(Child(workbook, "bookViews"), "workbookView"), "activeTab");
    const qlonglong activeTab = tabText.isEmpty() ? 0 : tabText.toLongLong(&tabOk);
    if ((!tabText.isEmpty() && !tabOk) || activeTab < 0 || activeTab >= qlonglong(sheets.size())) {
        throw ImportError(
            T::WorkbookActiveTabMessage.arg(Shown(path), tabText, QString::number(sheets.size())));
    }
    const Sheet &active = sheets[size_t(activeTab)];

    QHash<QString, Relationship> relationships;
    const pugi::xml_document relationshipsDocument = package.Parse(
        package.Require(WorkbookRelationshipsPart, MaxStructureBytes), WorkbookRelationshipsPart);
    for (pugi::xml_node node = relationshipsDocument.document_element().first_child(); node;
         node = node.next_sibling()) {
        if (node.type() != pugi::node_element || !IsNamed(node, "Relationship")) {
            continue;
        }
        const Relationship relationship { Attribute(node, "Type"), Attribute(node, "Target"),
                                          Attribute(node, "TargetMode") == u"External" };
        relationships.insert(Attribute(node, "Id"), relationship);
        if (!relationship.External && relationship.Type.endsWith(SharedStringsType)) {
            parts.SharedStringsPart = ResolveTarget(relationship.Target);
        } else if (!relationship.External && relationship.Type.endsWith(StylesType)) {
            parts.StylesPart = ResolveTarget(relationship.Target);
        }
    }

    const auto refuseSheet = [&](const QString &reason) {
        return ImportError(T::WorkbookActiveSheetMessage.arg(Shown(path), active.Name, reason));
    };
    const auto found = relationships.constFind(active.RelationshipId);
    if (active.RelationshipId.isEmpty() || found == relationships.cend()) {
        throw refuseSheet(T::WorkbookNoRelationshipWords);
    }
    if (found->External) {
        throw refuseSheet(T::WorkbookExternalSheetWords);
    }
    if (!found->Type.endsWith(WorksheetType)) {
        throw refuseSheet(T::WorkbookNotWorksheetWords);
    }
    parts.SheetPart = ResolveTarget(found->Target);
    if (parts.SheetPart.isEmpty() || !package.Has(parts.SheetPart)) {
        throw refuseSheet(T::WorkbookPartMissingWords.arg(found->Target));
    }
    return parts;
}

// One cell of columns A to D as the sheet writes it, before its shared text or its style is
// looked up.
struct RawCell
{
    QString Type;
    QString Value;
    std::optional<QString> InlineText;
    bool HasValue = false;
    bool HasStyle = false;
    int Style = 0;
};

using RawRow = std::array<std::optional<RawCell>, SheetColumns>;

// The text of a shared text or an inline text: its plain text, or its runs' texts in order,
// without the phonetic guides that some writers add.
QString ReadRichText(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t") {
                    text += xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

// A streamed part's reader, positioned on its root element. Refuses a document type as the
// tree parse does; QXmlStreamReader resolves no external entity, and the document type is
// refused before any entity it declares could be used.
class PartStream
{
public:
    PartStream(const Package &package, const QByteArray &content, const QString &name)
        : package(package)
        , xml(content)
        , name(name)
    {
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                throw ImportError(T::WorkbookDoctypeMessage.arg(Shown(package.Path()), name));
            }
            if (token == QXmlStreamReader::StartElement) {
                return;
            }
        }
        Check();
        throw ImportError(T::WorkbookBadXmlMessage.arg(Shown(package.Path()), name,
                                                       u"no root element"_s, u"0"_s));
    }

    QXmlStreamReader &Xml() { return xml; }

    // Refuses the part when the reader met something that is not well-formed.
    void Check() const
    {
        if (xml.hasError()) {
            throw ImportError(T::WorkbookBadXmlMessage.arg(Shown(package.Path()), name,
                                                           xml.errorString(),
                                                           QString::number(xml.characterOffset())));
        }
    }

private:
    const Package &package;
    QXmlStreamReader xml;
    QString name;
};

// Rows 1 to 499 of the sheet, columns A to D, as written; every cell counts towards the
// sheet's bound, also those right of column D. Reading stops at the first row past 499: rows
// come in order.
std::vector<RawRow> ReadSheet(Package &package, const QString &part)
{
    const QString &path = package.Path();
    PartStream stream(package, package.Require(part, MaxWorkbookBytes), part);
    QXmlStreamReader &xml = stream.Xml();
    if (xml.name() != u"worksheet") {
        throw ImportError(
            T::WorkbookActiveSheetMessage.arg(Shown(path), part, T::WorkbookNotWorksheetWords));
    }
    std::vector<RawRow> rows(MaxSpreadsheetRows);
    qint64 cells = 0;
    bool done = false;
    while (!done && xml.readNextStartElement()) {
        if (xml.name() != u"sheetData") {
            xml.skipCurrentElement();
            continue;
        }
        int rowNumber = 0;
        while (!done && xml.readNextStartElement()) {
            if (xml.name() != u"row") {
                xml.skipCurrentElement();
                continue;
            }
            // A row or a cell without its reference follows the one before it.
            const QXmlStreamAttributes rowAttributes = xml.attributes();
            const QStringView rowReference = rowAttributes.value(QLatin1StringView("r"));
            if (rowReference.isEmpty()) {
                ++rowNumber;
            } else {
                bool ok = false;
                rowNumber = rowReference.toInt(&ok);
                if (!ok || rowNumber < 1) {
                    throw ImportError(
                        T::WorkbookBadReferenceMessage.arg(Shown(path), rowReference.toString()));
                }
            }
            if (rowNumber > MaxSpreadsheetRows) {
                done = true;
                break;
            }
            RawRow &row = rows[size_t(rowNumber - 1)];
            int column = 0;
            while (xml.readNextStartElement()) {
                if (xml.name() != u"c") {
                    xml.skipCurrentElement();
                    continue;
                }
                if (++cells > MaxSheetCells) {
                    throw ImportError(T::WorkbookTooManyCellsMessage.arg(
                        Shown(path), QString::number(MaxSheetCells)));
                }
                const QXmlStreamAttributes attributes = xml.attributes();
                const QStringView reference = attributes.value(QLatin1StringView("r"));
                if (reference.isEmpty()) {
                    ++column;
                } else {
                    column = ReferenceColumn(reference);
                    if (column == 0) {
                        throw ImportError(
                            T::WorkbookBadReferenceMessage.arg(Shown(path), reference.toString()));
                    }
                }
                if (column > SheetColumns) {
                    xml.skipCurrentElement();
                    continue;
                }
                RawCell cell;
                cell.Type = attributes.value(QLatin1StringView("t")).toString();
                const QStringView style = attributes.value(QLatin1StringView("s"));
                cell.HasStyle = !style.isEmpty();
                cell.Style = style.toInt();
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"v") {
                        cell.Value = xml.readElementText();
                        cell.HasValue = true;
                    } else if (xml.name() == u"is") {
                        cell.InlineText = ReadRichText(xml);
                    } else {
                        // The formula itself: its last computed value is the <v> beside it.
                        xml.skipCurrentElement();
                    }
                }
                row[size_t(column - 1)] = cell;
            }
        }
        // Nothing after the cells is read.
        done = true;
    }
    // Stopping early leaves the reader without an error; a part broken before that is refused.
    stream.Check();
    return rows;
}

// The shared texts numbered in `wanted`, read up to the highest of them.
QHash<int, QString> ReadSharedStrings(Package &package, const QString &part,
                                      const std::set<int> &wanted)
{
    QHash<int, QString> texts;
    if (wanted.empty()) {
        return texts;
    }
    std::optional<QByteArray> content = package.Read(part, MaxWorkbookBytes);
    if (!content) {
        return texts;
    }
    PartStream stream(package, *content, part);
    QXmlStreamReader &xml = stream.Xml();
    const int last = *wanted.rbegin();
    int index = 0;
    while (index <= last && xml.readNextStartElement()) {
        if (xml.name() != u"si") {
            xml.skipCurrentElement();
            continue;
        }
        if (wanted.count(index)) {
            texts.insert(index, ReadRichText(xml));
        } else {
            xml.skipCurrentElement();
        }
        ++index;
    }
    stream.Check();
    return texts;
}

// Whether a number format id that the format defines without writing its code shows a date
// or a time of day.
bool IsBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

// Which cell styles (their index in cellXfs) show a date.
std::vector<bool> ReadDateStyles(Package &package, const QString &part)
{
    std::vector<bool> dateStyles;
    std::optional<QByteArray> content = package.Read(part, MaxStructureBytes);
    if (!content) {
        return dateStyles;
    }
    const pugi::xml_document document = package.Parse(*content, part);
    const pugi::xml_node styleSheet = document.document_element();
    QHash<int, bool> customDates;
    for (pugi::xml_node format = Child(styleSheet, "numFmts").first_child(); format;
         format = format.next_sibling()) {
        if (format.type() == pugi::node_element && IsNamed(format, "numFmt")) {
            customDates.insert(format.attribute("numFmtId").as_int(-1),
                               IsDateFormatCode(Attribute(format, "formatCode")));
        }
    }
    for (pugi::xml_node style = Child(styleSheet, "cellXfs").first_child(); style;
         style = style.next_sibling()) {
        if (style.type() != pugi::node_element || !IsNamed(style, "xf")) {
            continue;
        }
        const int id = style.attribute("numFmtId").as_int(0);
        const auto custom = customDates.constFind(id);
        dateStyles.push_back(custom != customDates.cend() ? *custom : IsBuiltInDateFormat(id));
    }
    return dateStyles;
}

// A number as the file writes it (culture-invariant, an optional sign, an exponent).
std::optional<double> ParseNumber(QStringView text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    double value = 0;
    const auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || rest != end || begin == end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A date cell (t="d") writes its value as an ISO 8601 date or date-time.
std::optional<QString> IsoDateCellText(const QString &value)
{
    const QString text = value.trimmed();
    if (text.size() <= 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? std::optional(date.toString(u"yyyy-MM-dd")) : std::nullopt;
    }
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
    if (!dateTime.isValid()) {
        return std::nullopt;
    }
    return dateTime.time() == QTime(0, 0) ? dateTime.toString(u"yyyy-MM-dd")
                                          : dateTime.toString(u"yyyy-MM-dd HH:mm:ss");
}

// Turns the raw cells of the sheet into texts, with the shared texts and the date styles that
// they name.
class CellTexts
{
public:
    CellTexts(const QString &path, bool date1904, QHash<int, QString> sharedTexts,
              std::vector<bool> dateStyles)
        : path(path)
        , date1904(date1904)
        , sharedTexts(std::move(sharedTexts))
        , dateStyles(std::move(dateStyles))
    {
    }

    // The cell's text; none when it is empty.
    std::optional<QString> Text(const std::optional<RawCell> &raw, int row, int column) const
    {
        if (!raw) {
            return std::nullopt;
        }
        const RawCell &cell = *raw;
        QString text;
        if (cell.Type == u"inlineStr") {
            text = cell.InlineText.value_or(cell.Value);
        } else if (!cell.HasValue || cell.Value.isEmpty()) {
            // A formula that was never computed: some writers write an empty value for it.
            return std::nullopt;
        } else if (cell.Type == u"s") {
            bool ok = false;
            const auto found = sharedTexts.constFind(cell.Value.trimmed().toInt(&ok));
            if (!ok || found == sharedTexts.cend()) {
                throw Refused(cell, row, column, T::WorkbookStringIndexWords);
            }
            text = *found;
        } else if (cell.Type == u"b") {
            const QString value = cell.Value.trimmed();
            if (IsTrue(value)) {
                text = u"TRUE"_s;
            } else if (value == u"0" || value == u"false") {
                text = u"FALSE"_s;
            } else {
                throw Refused(cell, row, column, T::WorkbookBooleanWords);
            }
        } else if (cell.Type == u"d") {
            const std::optional<QString> date = IsoDateCellText(cell.Value);
            if (!date) {
                throw Refused(cell, row, column, T::WorkbookDateWords);
            }
            text = *date;
        } else if (cell.Type.isEmpty() || cell.Type == u"n") {
            const std::optional<double> number = ParseNumber(cell.Value);
            if (!number) {
                throw Refused(cell, row, column, T::WorkbookNumberWords);
            }
            std::optional<QString> date;
            if (IsDateStyle(cell)) {
                date = DateCellText(*number, date1904);
            }
            text = date ? *date : NumberCellText(*number);
        } else {
            // A formula's text (str) and an error (e) as they stand, and so a type that no
            // writer of the format uses.
            text = cell.Value;
        }
        if (text.isEmpty()) {
            return std::nullopt;
        }
        return text;
    }

private:
    bool IsDateStyle(const RawCell &cell) const
    {
        return cell.Style >= 0 && size_t(cell.Style) < dateStyles.size()
            && dateStyles[size_t(cell.Style)];
    }

    ImportError Refused(const RawCell &cell, int row, int column, const QString &expected) const
    {
        return ImportError(T::WorkbookBadCellMessage.arg(Shown(path), CellName(row, column),
                                                         cell.Value, expected));
    }

    QString path;
    bool date1904 = false;
    QHash<int, QString> sharedTexts;
    std::vector<bool> dateStyles;
};

// A file that is a workbook of a format the reader does not read, by its extension or, for a
// renamed file, by its first bytes: the words for that format, or none.
std::optional<QString> OtherWorkbookFormat(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xls") {
        return T::WorkbookOldFormatWords;
    }
    if (suffix == u"ods") {
        return T::WorkbookOpenDocumentWords;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        static const QByteArray CompoundFileSignature =
            QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
        if (file.read(CompoundFileSignature.size()) == CompoundFileSignature) {
            return T::WorkbookCompoundFileWords;
        }
    }
    return std::nullopt;
}

} // namespace

QString NumberCellText(double value)
{
    // -0 is written 0: a spreadsheet shows it as 0, a lookup text "-0" would match no code, and
    // as a price it gives the same amount.
    if (value == 0) {
        return u"0"_s;
    }
    // The shortest digits that read back as the same double, and the exponent of the first.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, size_t(written.ptr - buffer));
    const size_t mark = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, mark)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view exponentText = scientific.substr(mark + 1);
    if (!exponentText.empty() && exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // Where the decimal point falls after the digits' first (1.5e+2 has it after the third).
    const int point = exponent + 1;
    const int count = int(digits.size());
    std::string text = value < 0 ? "-" : "";
    if (count <= point && point <= 21) {
        text += digits + std::string(size_t(point - count), '0');
    } else if (0 < point && point <= 21) {
        text += digits.substr(0, size_t(point)) + '.' + digits.substr(size_t(point));
    } else if (-6 < point && point <= 0) {
        text += "0." + std::string(size_t(-point), '0') + digits;
    } else {
        text += digits.substr(0, 1);
        if (count > 1) {
            text += '.' + digits.substr(1);
        }
        text += exponent >= 0 ? "e+" : "e-";
        text += std::to_string(std::abs(exponent));
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::optional<QString> DateCellText(double serial, bool date1904)
{
    constexpr qint64 SecondsPerDay = 24 * 60 * 60;
    // 9999-12-31 in the 1900 system; the 1904 system counts 1,462 days fewer.
    const double lastDay = date1904 ? 2957003 : 2958465;
    if (!std::isfinite(serial) || serial < 0 || serial >= lastDay + 1) {
        return std::nullopt;
    }
    // To the second, as the sheet shows a time; a time that rounds up to midnight is the next
    // day's.
    const qint64 seconds = std::llround(serial * double(SecondsPerDay));
    const qint64 days = seconds / SecondsPerDay;
    const QTime time = QTime(0, 0).addSecs(int(seconds % SecondsPerDay));
    if (days > qint64(lastDay)) {
        return std::nullopt;
    }
    const QString timeText = time.toString(u"HH:mm:ss");
    if (days == 0) {
        return timeText;
    }
    QString dateText;
    if (date1904) {
        dateText = QDate(1904, 1, 1).addDays(days).toString(u"yyyy-MM-dd");
    } else if (days == 60) {
        // The day that spreadsheets count in 1900 though it was no leap year: what the sheet
        // shows, though no calendar has it.
        dateText = u"1900-02-29"_s;
    } else {
        const QDate dayZero = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
        dateText = dayZero.addDays(days).toString(u"yyyy-MM-dd");
    }
    return time == QTime(0, 0) ? dateText : dateText + u' ' + timeText;
}

bool IsDateFormatCode(const QString &code)
{
    for (qsizetype index = 0; index < code.size(); ++index) {
        const QChar c = code[index];
        switch (c.unicode()) {
        case u'"': {
            // Quoted text is shown as it stands.
            const qsizetype close = code.indexOf(u'"', index + 1);
            if (close < 0) {
                return false;
            }
            index = close;
            continue;
        }
        case u'\\':
        case u'_':
        case u'*':
            // An escaped character, the width of one, or a fill character.
            ++index;
            continue;
        case u'[': {
            const qsizetype close = code.indexOf(u']', index + 1);
            if (close < 0) {
                return false;
            }
            const QString inside = code.mid(index + 1, close - index - 1).toLower();
            // Elapsed hours, minutes or seconds: a duration.
            if (!inside.isEmpty()
                && (inside.count(u'h') == inside.size() || inside.count(u'm') == inside.size()
                    || inside.count(u's') == inside.size())) {
                return false;
            }
            // A colour, a condition or a locale.
            index = close;
            continue;
        }
        case u';':
            // The first section, for positive numbers, decides.
            return false;
        default:
            break;
        }
        switch (c.toLower().unicode()) {
        case u'd':
        case u'm':
        case u'y':
        case u'h':
        case u's':
            return true;
        default:
            break;
        }
    }
    return false;
}

QList<SpreadsheetRow> ReadSpreadsheetCells(const QString &path)
{
    if (const std::optional<QString> format = OtherWorkbookFormat(path)) {
        throw ImportError(T::WorkbookOtherFormatMessage.arg(Shown(path), *format));
    }
    // The ZIP library opens an empty file as an empty archive; to the person who imports it is
    // no workbook at all.
    const QFileInfo file(path);
    if (file.exists() && file.size() == 0) {
        throw ImportError(T::WorkbookNotZipMessage.arg(Shown(path), T::WorkbookEmptyFileWords));
    }
    Package package(path);
    if (package.Has(OpenDocumentMimePart) && !package.Has(WorkbookPart)) {
        throw ImportError(
            T::WorkbookOtherFormatMessage.arg(Shown(path), T::WorkbookOpenDocumentWords));
    }
    const WorkbookParts parts = ReadWorkbook(package);
    const std::vector<RawRow> rawRows = ReadSheet(package, parts.SheetPart);

    std::set<int> wantedTexts;
    bool styled = false;
    for (const RawRow &row : rawRows) {
        for (const std::optional<RawCell> &cell : row) {
            if (!cell) {
                continue;
            }
            if (cell->Type == u"s" && cell->HasValue) {
                bool ok = false;
                const int index = cell->Value.trimmed().toInt(&ok);
                if (ok && index >= 0) {
                    wantedTexts.insert(index);
                }
            }
            styled = styled || (cell->HasStyle && (cell->Type.isEmpty() || cell->Type == u"n"));
        }
    }
    const CellTexts texts(path, parts.Date1904,
                          ReadSharedStrings(package, parts.SharedStringsPart, wantedTexts),
                          styled ? ReadDateStyles(package, parts.StylesPart) : std::vector<bool>());

    QList<SpreadsheetRow> rows;
    for (int index = 0; index < int(rawRows.size()); ++index) {
        SpreadsheetRow row;
        for (int column = 0; column < SheetColumns; ++column) {
            row[size_t(column)] =
                texts.Text(rawRows[size_t(index)][size_t(column)], index + 1, column + 1);
            if (column == 0 && !row[0]) {
                return rows;
            }
        }
        rows.append(row);
    }
    return rows;
}

QList<ImportRow> ReadSpreadsheetRows(const QString &path)
{
    const QList<SpreadsheetRow> cells = ReadSpreadsheetCells(path);
    QList<ImportRow> rows;
    rows.reserve(cells.size());
    for (qsizetype index = 0; index < cells.size(); ++index) {
        const SpreadsheetRow &cell = cells[index];
        ImportRow row;
        row.LookupText = *cell[0];
        // The price is column B, else column C, else K1; the amount follows from whichever is
        // used, so that a row without column B can be issued too.
        const int priceColumn = cell[1] ? 2 : cell[2] ? 3 : 0;
        if (priceColumn != 0) {
            row.UnitPrice = *cell[size_t(priceColumn - 1)];
            bool ok = false;
            const double price = row.UnitPrice.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(price)) {
                const int rowNumber = int(index) + 1;
                throw ImportError(
                    T::WorkbookPriceMessage.arg(Shown(path), QString::number(rowNumber),
                                                CellName(rowNumber, priceColumn), row.UnitPrice));
            }
        } else {
            row.UnitPrice = DocumentFormat::K1;
        }
        row.Amount = DocumentRows::RowAmount(row.Quantity, row.UnitPrice).value_or(QString());
        row.ItemText = cell[3].value_or(QString());
        rows.append(row);
    }
    return rows;
}

} // namespace DocumentImport
