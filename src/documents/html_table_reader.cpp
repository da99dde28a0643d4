// The import of an HTML table: the text of its marked cells read as lines, and the lines that
// stand where an item stands turned into rows.

#include "html_table_reader.h"

#include "documents_texts.h"

#include <QDate>
#include <QDir>
#include <QTime>

#include <array>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace DocumentImport {

namespace {

namespace T = DocumentsTexts;

// What a page may make the reader write out while it tests the cells' markup, against a page
// whose unmarked cells are nested so deep that each repeats the markup of all inside it.
constexpr qint64 MaxMarkupBytes = 8 * MaxHtmlBytes;

struct DocumentFree
{
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
struct ContextFree
{
    void operator()(xmlXPathContext *context) const { xmlXPathFreeContext(context); }
};
struct ObjectFree
{
    void operator()(xmlXPathObject *object) const { xmlXPathFreeObject(object); }
};
struct BufferFree
{
    void operator()(xmlBuffer *buffer) const { xmlBufferFree(buffer); }
};
struct OutputClose
{
    void operator()(xmlOutputBuffer *output) const { xmlOutputBufferClose(output); }
};

// Where the markup of a cell is written, kept between cells so that testing one costs no
// allocation.
int AppendMarkup(void *markup, const char *bytes, int length)
{
    static_cast<std::string *>(markup)->append(bytes, std::size_t(length));
    return length;
}

bool IsInside(const xmlNode *node, const xmlNode *ancestor)
{
    for (const xmlNode *up = node->parent; up; up = up->parent) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

// The fields of `text` written in `format`, whose fields are all of fixed width (yyyy, MM, dd,
// HH, mm, ss): a digit for each letter of a field, the format's own character elsewhere. None
// when `text` has another shape. Read by hand: most lines are no date, and a date parser costs
// many times more, even to say no.
struct Fields
{
    int Year = 0, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};
std::optional<Fields> ReadFields(QStringView text, QStringView format, Fields fields = {})
{
    if (text.size() != format.size()) {
        return std::nullopt;
    }
    for (qsizetype at = 0; at < text.size();) {
        const QChar letter = format[at];
        if (!letter.isLetter()) {
            if (text[at] != letter) {
                return std::nullopt;
            }
            ++at;
            continue;
        }
        int value = 0;
        for (; at < text.size() && format[at] == letter; ++at) {
            const char16_t digit = text[at].unicode();
            if (digit < u'0' || digit > u'9') {
                return std::nullopt;
            }
            value = value * 10 + (digit - u'0');
        }
        switch (letter.unicode()) {
        case u'y':
            fields.Year = value;
            break;
        case u'M':
            fields.Month = value;
            break;
        case u'd':
            fields.Day = value;
            break;
        case u'H':
            fields.Hour = value;
            break;
        case u'm':
            fields.Minute = value;
            break;
        case u's':
            fields.Second = value;
            break;
        default:
            return std::nullopt;
        }
    }
    return fields;
}

// Whether `line` may be a price: its first character besides blanks and the removed ones starts
// a number. Most lines are none, and a number's parse costs far more than this.
bool MayBePrice(QStringView line)
{
    for (const QChar character : line) {
        if (character == HtmlPriceRemoved1 || character == HtmlPriceRemoved2
            || character.isSpace()) {
            continue;
        }
        return character.isDigit() || character == u'.' || character == u'-' || character == u'+';
    }
    return false;
}

bool IsDateTime(QStringView text);

} // namespace

QList<HtmlDateTimeFormat> HtmlDateTimeFormats()
{
    using namespace Qt::StringLiterals;
    return {
        { u"ISO date and time"_s, u"yyyy-MM-dd"_s, u"HH:mm:ss"_s, u' ' },
        { u"ISO date and time with T"_s, u"yyyy-MM-dd"_s, u"HH:mm:ss"_s, u'T' },
        { u"ISO date and minutes"_s, u"yyyy-MM-dd"_s, u"HH:mm"_s, u' ' },
        { u"ISO date"_s, u"yyyy-MM-dd"_s, {}, {} },
        { u"day/month/year and time"_s, u"dd/MM/yyyy"_s, u"HH:mm:ss"_s, u' ' },
        { u"day/month/year and minutes"_s, u"dd/MM/yyyy"_s, u"HH:mm"_s, u' ' },
        { u"day/month/year"_s, u"dd/MM/yyyy"_s, {}, {} },
        { u"day.month.year and minutes"_s, u"dd.MM.yyyy"_s, u"HH:mm"_s, u' ' },
        { u"day.month.year"_s, u"dd.MM.yyyy"_s, {}, {} },
    };
}

bool IsHtmlDateTime(const QString &text)
{
    return IsDateTime(text);
}

namespace {

bool IsDateTime(QStringView text)
{
    static const QList<HtmlDateTimeFormat> formats = HtmlDateTimeFormats();
    const QStringView trimmed = text.trimmed();
    // The date and the time are read apart, as plain values: a time that the local zone skips
    // when its clocks go forward is still a time someone wrote.
    for (const HtmlDateTimeFormat &format : formats) {
        const QStringView rest = trimmed.mid(qMin(format.Date.size(), trimmed.size()));
        std::optional<Fields> fields = ReadFields(trimmed.left(format.Date.size()), format.Date);
        if (fields && !format.Time.isEmpty()) {
            fields = rest.startsWith(format.Separator)
                ? ReadFields(rest.mid(1), format.Time, *fields)
                : std::nullopt;
        } else if (fields && !rest.isEmpty()) {
            fields.reset();
        }
        if (fields && QDate::isValid(fields->Year, fields->Month, fields->Day)
            && QTime::isValid(fields->Hour, fields->Minute, fields->Second)) {
            return true;
        }
    }
    return false;
}

// The text of the marked cells of `html`, each followed by the separator.
QString MarkedText(const QByteArray &html, const QString &file)
{
    if (html.trimmed().isEmpty()) {
        return {};
    }
    xmlInitParser();
    // Nothing is fetched and no declared entity is expanded: the page is read as it stands, with
    // the encoding it declares, and HTML's own entities only.
    const int options =
        HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT;
    const std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlReadMemory(html.constData(), int(html.size()), nullptr, nullptr, options));
    if (!document) {
        throw ImportError(T::ImportNotHtmlMessage.arg(file));
    }
    const std::unique_ptr<xmlXPathContext, ContextFree> context(xmlXPathNewContext(document.get()));
    const QByteArray path = HtmlCellPath.toUtf8();
    const std::unique_ptr<xmlXPathObject, ObjectFree> found(
        context ? xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(path.constData()),
                                         context.get())
                : nullptr);
    if (!found) {
        throw ImportError(T::ImportNotHtmlMessage.arg(file));
    }
    const xmlNodeSet *cells = found->nodesetval;
    const int count = cells ? cells->nodeNr : 0;

    // Which cells are read, from the last to the first: a cell's inner cells follow it in
    // document order, so they are decided before it.
    const QByteArray marker = HtmlCellMarker.toUtf8();
    std::string markup;
    const std::unique_ptr<xmlOutputBuffer, OutputClose> output(
        xmlOutputBufferCreateIO(AppendMarkup, nullptr, &markup, nullptr));
    if (!output) {
        throw std::bad_alloc();
    }
    qint64 markupBytes = 0;
    std::vector<char> read(std::size_t(count), 0);
    for (int index = count - 1; index >= 0; --index) {
        xmlNode *cell = cells->nodeTab[index];
        bool holdsReadCell = false;
        for (int inner = index + 1; inner < count && IsInside(cells->nodeTab[inner], cell);
             ++inner) {
            holdsReadCell = holdsReadCell || read[std::size_t(inner)];
        }
        if (holdsReadCell) {
            continue;
        }
        markup.clear();
        htmlNodeDumpFormatOutput(output.get(), document.get(), cell, nullptr, 0);
        xmlOutputBufferFlush(output.get());
        markupBytes += qint64(markup.size());
        if (markupBytes > MaxMarkupBytes) {
            throw ImportError(T::ImportHtmlTooDeepMessage.arg(file));
        }
        read[std::size_t(index)] = markup.find(marker.constData()) != std::string::npos;
    }

    // The text is gathered as the parser gives it, UTF-8, and decoded once.
    // A cell's text and its separator are never longer than its markup, so the page's size holds
    // them all; should it not, the buffer doubles rather than grow by each cell.
    const std::unique_ptr<xmlBuffer, BufferFree> content(
        xmlBufferCreateSize(std::size_t(html.size()) + 1));
    if (!content) {
        throw std::bad_alloc();
    }
    xmlBufferSetAllocationScheme(content.get(), XML_BUFFER_ALLOC_DOUBLEIT);
    const char separator = char(HtmlCellSeparator.unicode());
    bool any = false;
    for (int index = 0; index < count; ++index) {
        if (read[std::size_t(index)]) {
            xmlNodeBufGetContent(content.get(), cells->nodeTab[index]);
            xmlBufferAdd(content.get(), reinterpret_cast<const xmlChar *>(&separator), 1);
            any = true;
        }
    }
    if (!any) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(content.get())),
                             xmlBufferLength(content.get()));
}

} // namespace

QStringList ReadHtmlTableLines(const QByteArray &html, const QString &file)
{
    const QString text = MarkedText(html, file);
    return text.isEmpty() ? QStringList() : text.split(HtmlCellSeparator);
}

namespace {

// The rows of the lines that `next` gives in order (it returns false after the last), appended to
// `rows`. A row needs the line before it and the fourth after it, so only the last six lines are
// kept.
template<class Next> QList<ImportRow> LinesToRows(Next next, QList<ImportRow> rows = {})
{
    std::array<QStringView, 6> recent;
    QStringView line;
    for (qsizetype last = 0; next(line); ++last) {
        recent[std::size_t(last % 6)] = line;
        // Line i is tried once line i + 4, its price, is there.
        const qsizetype i = last - 4;
        if (i < 0) {
            continue;
        }
        // The two cheap tests first: most lines fail one of them.
        if (!MayBePrice(line) || (i > 0 && !IsDateTime(recent[std::size_t((i - 1) % 6)]))) {
            continue;
        }
        ImportRow row;
        QString price = line.toString();
        price.remove(HtmlPriceRemoved1);
        price.remove(HtmlPriceRemoved2);
        // A price written with blanks or a CR beside it is the number alone, as the document
        // builders write it.
        price = price.trimmed();
        const std::optional<QString> amount = DocumentRows::RowAmount(row.Quantity, price);
        if (!amount) {
            continue;
        }
        row.LookupText = recent[std::size_t(i % 6)].toString();
        if (i > 0) {
            row.LookupText.remove(HtmlLookupRemoved1);
            row.LookupText.remove(HtmlLookupRemoved2);
        }
        row.UnitPrice = price;
        row.Amount = *amount;
        rows.append(row);
    }
    return rows;
}

} // namespace

QList<ImportRow> HtmlLinesToRows(const QStringList &lines)
{
    auto line = lines.begin();
    return LinesToRows([&](QStringView &next) {
        if (line == lines.end()) {
            return false;
        }
        next = *line++;
        return true;
    });
}

QList<ImportRow> ReadHtmlTableRows(const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    const QByteArray html = ReadImportFile(path, MaxHtmlBytes, T::ImportHtmlTooLargeMessage);
    // The lines are views of the one text: a row copies only what it keeps.
    // Room for the rows is made before the page is parsed: a large block asked for after the
    // parser's many small ones were freed costs a sweep over all of them. An item takes six
    // marked cells of at least 22 bytes each; a row moved when the list grows is copied whole.
    QList<ImportRow> rows;
    rows.reserve(qMin<qsizetype>(html.size() / (6 * 22) + 1, MaxHtmlBytes / 1000));
    const QString text = MarkedText(html, file);
    if (text.isEmpty()) {
        return {};
    }
    qsizetype start = 0;
    return LinesToRows(
        [&](QStringView &next) {
            if (start > text.size()) {
                return false;
            }
            qsizetype end = text.indexOf(HtmlCellSeparator, start);
            if (end < 0) {
                end = text.size();
            }
            next = QStringView(text).mid(start, end - start);
            start = end + 1;
            return true;
        },
        std::move(rows));
}

} // namespace DocumentImport
