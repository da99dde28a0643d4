// The import of an HTML table: the text of its marked cells read as lines, and the lines that
// stand where an item stands turned into rows.

#include "html_table_reader.h"

#include "documents_texts.h"

#include "platform/small_file.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <memory>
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

bool IsInside(const xmlNode *node, const xmlNode *ancestor)
{
    for (const xmlNode *up = node->parent; up; up = up->parent) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

QString TextOf(xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return text;
}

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
    static const QList<HtmlDateTimeFormat> formats = HtmlDateTimeFormats();
    const QString trimmed = text.trimmed();
    // The date and the time are read apart, as plain values: a time that the local zone skips
    // when its clocks go forward is still a time someone wrote.
    for (const HtmlDateTimeFormat &format : formats) {
        if (format.Time.isEmpty()) {
            if (QDate::fromString(trimmed, format.Date).isValid()) {
                return true;
            }
            continue;
        }
        const qsizetype cut = trimmed.indexOf(format.Separator);
        if (cut > 0 && QDate::fromString(trimmed.left(cut), format.Date).isValid()
            && QTime::fromString(trimmed.mid(cut + 1), format.Time).isValid()) {
            return true;
        }
    }
    return false;
}

QStringList ReadHtmlTableLines(const QByteArray &html, const QString &file)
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
    const std::unique_ptr<xmlXPathContext, ContextFree> context(
        xmlXPathNewContext(document.get()));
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
    const std::unique_ptr<xmlBuffer, BufferFree> markup(xmlBufferCreate());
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
        xmlBufferEmpty(markup.get());
        const int written = htmlNodeDump(markup.get(), document.get(), cell);
        markupBytes += qMax(written, 0);
        if (markupBytes > MaxMarkupBytes) {
            throw ImportError(T::ImportHtmlTooDeepMessage.arg(file));
        }
        const QByteArrayView dumped(reinterpret_cast<const char *>(xmlBufferContent(markup.get())),
                                    xmlBufferLength(markup.get()));
        read[std::size_t(index)] = dumped.contains(marker);
    }

    QString text;
    for (int index = 0; index < count; ++index) {
        if (read[std::size_t(index)]) {
            text += TextOf(cells->nodeTab[index]);
            text += HtmlCellSeparator;
        }
    }
    if (text.isEmpty()) {
        return {};
    }
    return text.split(u'\n');
}

QList<ImportRow> HtmlLinesToRows(const QStringList &lines)
{
    QList<ImportRow> rows;
    for (qsizetype i = 0; i + 4 < lines.size(); ++i) {
        ImportRow row;
        QString price = lines.at(i + 4);
        price.remove(HtmlPriceRemoved1);
        price.remove(HtmlPriceRemoved2);
        // A price written with blanks or a CR beside it is the number alone, as the document
        // builders write it.
        price = price.trimmed();
        const std::optional<QString> amount = DocumentRows::RowAmount(row.Quantity, price);
        if (!amount) {
            continue;
        }
        if (i > 0 && !IsHtmlDateTime(lines.at(i - 1))) {
            continue;
        }
        if (i == 0) {
            row.LookupText = lines.at(0);
        } else {
            row.LookupText = lines.at(i);
            row.LookupText.remove(HtmlLookupRemoved1);
            row.LookupText.remove(HtmlLookupRemoved2);
        }
        row.UnitPrice = price;
        row.Amount = *amount;
        rows.append(row);
    }
    return rows;
}

QList<ImportRow> ReadHtmlTableRows(const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    QByteArray html;
    try {
        html = platform::ReadSmallFile(path, MaxHtmlBytes);
    } catch (const platform::FileReadError &error) {
        if (error.Why() == platform::FileReadError::Reason::TooLarge) {
            throw ImportError(
                T::ImportHtmlTooLargeMessage.arg(file).arg(QFileInfo(path).size()).arg(MaxHtmlBytes));
        }
        throw ImportError(error.Message());
    }
    return HtmlLinesToRows(ReadHtmlTableLines(html, file));
}

} // namespace DocumentImport
