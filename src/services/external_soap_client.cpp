#include "external_soap_client.h"

#include "service_error.h"
#include "service_http.h"
#include "services_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/decimal.h"
#include "platform/deployment.h"
#include "platform/entry.h"
#include "session/session_texts.h"
#include "session/user_context.h"

#include <QHash>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>
#include <pugixml.hpp>

namespace {

using namespace ServicesTexts;

const QStringList SoapSchemes { QStringLiteral("http"), QStringLiteral("https") };

QUrl Address(const platform::Deployment &deployment)
{
    return deployment.Url(SoapAddressSetting, {}, SoapSchemes);
}

int RequestAddend(const platform::Deployment &deployment)
{
    return deployment.Integer(SoapRequestAddendSetting, 0, 0, SoapMaxRequestAddend);
}

int TimeoutMs(const platform::Deployment &deployment)
{
    return deployment.Integer(SoapTimeoutSetting, SoapDefaultTimeoutMs, 1, 600000);
}

int MaxBytes(const platform::Deployment &deployment)
{
    return deployment.Integer(SoapMaxReplyBytesSetting, SoapDefaultMaxReplyBytes, MinReplyBytes,
                              MaxReplyBytes);
}

// The element's name without its namespace prefix.
QString LocalName(const pugi::xml_node &node)
{
    // Servers choose their own prefixes, so "soap:Body" and "s:Body" must both compare as "Body".
    const QString name = QString::fromUtf8(node.name());
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

// Every text below `node`, in document order. The walk keeps its place in the tree itself
// rather than on the call stack, so that no nesting can exhaust the stack.
QString InnerText(const pugi::xml_node &node)
{
    const auto isText = [](const pugi::xml_node &at) {
        return at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata;
    };
    if (isText(node)) {
        return QString::fromUtf8(node.value());
    }
    QByteArray text;
    pugi::xml_node at = node.first_child();
    while (at) {
        if (isText(at)) {
            text += at.value();
        }
        if (at.first_child()) {
            at = at.first_child();
            continue;
        }
        while (at != node && !at.next_sibling()) {
            at = at.parent();
        }
        at = at == node ? pugi::xml_node() : at.next_sibling();
    }
    return QString::fromUtf8(text);
}

// The first reason not to read `document`: elements nested deeper than SoapMaxDepth, or a
// document type (whose entities could multiply a small reply many times over).
std::optional<QString> Refusal(const pugi::xml_document &document)
{
    struct DepthWalker : pugi::xml_tree_walker
    {
        bool TooDeep = false;
        bool Doctype = false;
        bool for_each(pugi::xml_node &node) override
        {
            Doctype = Doctype || node.type() == pugi::node_doctype;
            TooDeep = node.type() == pugi::node_element && depth() >= ServicesTexts::SoapMaxDepth;
            return !TooDeep;
        }
    } walker;
    // pugixml walks the tree without recursion.
    const_cast<pugi::xml_document &>(document).traverse(walker);
    if (walker.TooDeep) {
        return SoapTooDeepText.arg(SoapMaxDepth);
    }
    if (walker.Doctype) {
        return SoapDoctypeText;
    }
    return std::nullopt;
}

// Parses `body` into `document` (keeping a document type as a node, so that Refusal sees it);
// the parser's own failure, or the refusal, when it cannot be read.
std::optional<QString> Load(pugi::xml_document &document, const QByteArray &body)
{
    const pugi::xml_parse_result parsed = document.load_buffer(
        body.constData(), size_t(body.size()), pugi::parse_default | pugi::parse_doctype);
    if (!parsed) {
        return QStringLiteral("it is not XML (%1 at byte %2)")
            .arg(QString::fromUtf8(parsed.description()))
            .arg(qlonglong(parsed.offset));
    }
    return Refusal(document);
}

// A whole number wide enough for two 36-digit decimals added.
__extension__ typedef __int128 Wide;

// A decimal text as a whole number of steps of 10^-Scale, exactly; nothing for a text with more
// whole digits or places than that holds. Two such numbers add without overflow.
struct Exact
{
    static constexpr int Scale = 18;
    Wide Units = 0;

    static std::optional<Exact> Of(const QString &text)
    {
        Exact value;
        bool negative = false;
        bool fraction = false;
        int whole = 0;
        int places = 0;
        for (const QChar character : text) {
            if (character == u'-') {
                negative = true;
            } else if (character == u'.') {
                fraction = true;
            } else if (character.isDigit()) {
                if ((fraction ? ++places : ++whole) > Scale) {
                    return std::nullopt;
                }
                value.Units = value.Units * 10 + character.digitValue();
            }
        }
        for (; places < Scale; ++places) {
            value.Units *= 10;
        }
        if (negative) {
            value.Units = -value.Units;
        }
        return value;
    }

    // The text with `places` digits after the mark; the digits below them must be zero.
    QString Text(int places) const
    {
        Wide magnitude = Units < 0 ? -Units : Units;
        for (int dropped = Scale; dropped > places; --dropped) {
            magnitude /= 10;
        }
        QString digits;
        do {
            digits.prepend(QChar(u'0' + int(magnitude % 10)));
            magnitude /= 10;
        } while (magnitude > 0);
        while (digits.size() <= places) {
            digits.prepend(u'0');
        }
        if (places > 0) {
            digits.insert(digits.size() - places, u'.');
        }
        return Units < 0 ? u'-' + digits : digits;
    }
};

// |a - b|, exactly.
Wide Gap(const Exact &a, const Exact &b)
{
    const Wide difference = a.Units - b.Units;
    return difference < 0 ? -difference : difference;
}

[[noreturn]] void Unreadable(const QString &replyName, const QString &why)
{
    throw ServiceError(SoapReplyText.arg(replyName, why));
}

// The fault's text when the envelope's body holds a SOAP Fault.
std::optional<QString> FaultOf(const pugi::xml_document &document)
{
    for (const pugi::xml_node &part : document.document_element().children()) {
        if (LocalName(part) != u"Body") {
            continue;
        }
        for (const pugi::xml_node &entry : part.children()) {
            if (LocalName(entry) == u"Fault") {
                for (const pugi::xml_node &field : entry.children()) {
                    // SOAP 1.1 faultstring, or SOAP 1.2 Reason.
                    if (LocalName(field) == u"faultstring" || LocalName(field) == u"Reason") {
                        return InnerText(field).trimmed();
                    }
                }
                return SoapNoFaultText;
            }
        }
    }
    return std::nullopt;
}

pugi::xml_document Parse(const QByteArray &body, const QString &replyName)
{
    pugi::xml_document document;
    if (const std::optional<QString> problem = Load(document, body)) {
        Unreadable(replyName, *problem);
    }
    if (const auto fault = FaultOf(document)) {
        throw ServiceError(SoapFaultText.arg(*fault));
    }
    return document;
}

// The document element's descendant `depth` levels down along first children; the path, for
// the failure, names each step.
pugi::xml_node Descend(const pugi::xml_document &document, int depth, const QString &replyName)
{
    // Names are not checked on the way, just that a first child exists and is an element. With
    // depth 3 a reply Envelope/Body/R/S yields S; an empty Body fails with "Envelope/Body has no
    // child element".
    pugi::xml_node node = document.document_element();
    QString path = LocalName(node);
    for (int level = 0; level < depth; ++level) {
        // The default parsing of pugixml drops comments and whitespace-only text, so indentation
        // does not count as a first child.
        node = node.first_child();
        if (node.type() != pugi::node_element) {
            Unreadable(replyName, QStringLiteral("%1 has no child element").arg(path));
        }
        path += u'/' + LocalName(node);
    }
    return node;
}

// Counts from 0 over child nodes of any type and returns a null node when there are too few, which
// callers test for.
pugi::xml_node ChildAt(const pugi::xml_node &node, int index)
{
    int at = 0;
    for (const pugi::xml_node &child : node.children()) {
        if (at++ == index) {
            return child;
        }
    }
    return {};
}

QString StatusText(const service_http::Reply &reply)
{
    return QString(QString::number(reply.Status) + u' ' + QString::fromUtf8(reply.ReasonPhrase))
        .trimmed();
}

} // namespace

// Hour times day of the month, both in UTC, plus the addend: 14:30 on the 5th with addend 3 gives
// 14 * 5 + 3 = 73. In the first hour of a day the product is 0 and the addend alone is left.
int ExternalSoapClient::ComputeTimeValue(const QDateTime &utc, int addend)
{
    const QDateTime at = utc.toUTC();
    return at.time().hour() * at.date().day() + addend;
}

// The text is returned untrimmed; SendRequestBAsync sends it back as read, apart from the
// escaping.
QString ExternalSoapClient::ReadFirstReply(const QByteArray &body)
{
    const pugi::xml_document document = Parse(body, SoapFirstReplyName);
    return InnerText(Descend(document, 3, SoapFirstReplyName));
}

QList<ExternalSoapClient::Position> ExternalSoapClient::ReadPositions(const QByteArray &body)
{
    const pugi::xml_document document = Parse(body, SoapSecondReplyName);
    const pugi::xml_node result = Descend(document, 3, SoapSecondReplyName);
    const pugi::xml_node list = ChildAt(result, 1);
    if (list.type() != pugi::node_element) {
        Unreadable(SoapSecondReplyName,
                   QStringLiteral("%1 has no second child element").arg(LocalName(result)));
    }
    QList<Position> positions;
    int number = 0;
    for (const pugi::xml_node &item : list.children()) {
        ++number;
        if (item.type() != pugi::node_element) {
            Unreadable(SoapSecondReplyName,
                       QStringLiteral("entry %1 of the list is not an element").arg(number));
        }
        Position position;
        const pugi::xml_node first = ChildAt(item, 3);
        const pugi::xml_node second = ChildAt(item, 4);
        const pugi::xml_node label = ChildAt(item, 5);
        if (!first || !second || !label) {
            Unreadable(SoapSecondReplyName,
                       QStringLiteral("item %1 has fewer than six children").arg(number));
        }
        position.FirstText = InnerText(first).trimmed();
        position.SecondText = InnerText(second).trimmed();
        position.Identifier = InnerText(label);
        const auto firstValue = brenlow::Decimal::TryParse(position.FirstText);
        const auto secondValue = brenlow::Decimal::TryParse(position.SecondText);
        if (!firstValue || !secondValue || !Exact::Of(firstValue->Text())
            || !Exact::Of(secondValue->Text())) {
            Unreadable(SoapSecondReplyName,
                       QStringLiteral("item %1's values (\"%2\", \"%3\") are not two numbers")
                           .arg(number)
                           .arg(position.FirstText, position.SecondText));
        }
        position.First = firstValue->ToDouble();
        position.Second = secondValue->ToDouble();
        position.Places = std::max(firstValue->Places(), secondValue->Places());
        positions.append(std::move(position));
    }
    return positions;
}

brenlow::ResultTable ExternalSoapClient::RankRows(const brenlow::ResultTable &rows,
                                                  const QList<Position> &positions,
                                                  const brenlow::Decimal &first,
                                                  const brenlow::Decimal &second, int places)
{
    // Distances are computed in decimal, as the texts give them: in binary, 0.1 + 0.2 and 0.3
    // differ, and equal distances would not keep their table order.
    const Exact from = Exact::Of(first.Text()).value_or(Exact {});
    const Exact to = Exact::Of(second.Text()).value_or(Exact {});
    // The first position of each identifier; positions without JoinText are never matched.
    QHash<QString, const Position *> byIdentifier;
    byIdentifier.reserve(positions.size());
    for (const Position &position : positions) {
        const qsizetype join = position.Identifier.indexOf(JoinText);
        if (join >= 0) {
            const QString identifier = position.Identifier.left(join);
            if (!byIdentifier.contains(identifier)) {
                byIdentifier.insert(identifier, &position);
            }
        }
    }

    const int rowCount = rows.RowCount();
    const int columnCount = rows.ColumnCount();
    struct Ranked
    {
        int Row = 0;
        QString Position;
        QString Distance;
        Wide Value = 0;
        bool Measured = false;
    };
    QList<Ranked> ranked(rowCount);
    const int flagColumn = rows.ColumnIndex(SoapFlagColumn);
    const int variantColumn = rows.ColumnIndex(SoapVariantColumn);
    for (int row = 0; row < rowCount; ++row) {
        Ranked &entry = ranked[row];
        entry.Row = row;
        entry.Distance = NoDistanceText;
        if (flagColumn < 0 || rows.Text(row, flagColumn) != SessionTexts::FlagYes
            || variantColumn < 0) {
            continue;
        }
        const Position *found = byIdentifier.value(rows.Text(row, variantColumn));
        if (!found) {
            continue;
        }
        entry.Position = found->FirstText + ListMarkText + found->SecondText;
        const Exact firstValue = Exact::Of(found->FirstText).value_or(Exact {});
        const Exact secondValue = Exact::Of(found->SecondText).value_or(Exact {});
        entry.Value = Gap(firstValue, from) + Gap(secondValue, to);
        entry.Distance = Exact { entry.Value }.Text(
            std::max({ places, found->Places, first.Places(), second.Places() }));
        entry.Measured = true;
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.Measured != b.Measured) {
            return a.Measured;
        }
        return a.Measured && a.Value < b.Value;
    });

    QStringList columns = rows.ColumnNames();
    columns << PositionColumn << DistanceColumn;
    QList<QVariant> cells;
    cells.reserve(qsizetype(rowCount) * (columnCount + 2));
    for (const Ranked &entry : ranked) {
        for (int column = 0; column < columnCount; ++column) {
            cells.append(rows.Value(entry.Row, column));
        }
        cells.append(entry.Position);
        cells.append(entry.Distance);
    }
    return brenlow::ResultTable::FromCells(std::move(columns), std::move(cells));
}

bool ExternalSoapClient::IsMatchingItem(const RankedCatalogItem &item,
                                        const brenlow::ResultTable &rows, int row)
{
    return item.Text == rows.Text(row, SoapItemNameColumn);
}

// Follows the order of the rows, not of the items. Items that no row names are left out, rows
// without an item are skipped, and two rows with the same name give the item twice. When several
// items share a text, the first one stands for it.
QList<RankedCatalogItem> ExternalSoapClient::ItemsInOrder(const brenlow::ResultTable &ranked,
                                                          const QList<RankedCatalogItem> &items)
{
    QHash<QString, const RankedCatalogItem *> byText;
    byText.reserve(items.size());
    for (const RankedCatalogItem &item : items) {
        if (!byText.contains(item.Text)) {
            byText.insert(item.Text, &item);
        }
    }
    QList<RankedCatalogItem> result;
    if (!ranked.HasColumn(SoapItemNameColumn)) {
        return result;
    }
    const int nameColumn = ranked.ColumnIndex(SoapItemNameColumn);
    for (int row = 0; row < ranked.RowCount(); ++row) {
        if (const RankedCatalogItem *item = byText.value(ranked.Text(row, nameColumn))) {
            result.append(*item);
        }
    }
    return result;
}

// Returns the whole match followed by the captured groups, or an empty list when the pattern does
// not match. JoinText is removed first, so it may stand anywhere in the entry.
QCoro::Task<QStringList> ExternalSoapClient::MatchAsync(QString text)
{
    static const QRegularExpression pair(PairPattern);
    text.remove(JoinText);
    co_return pair.match(text).capturedTexts();
}

QCoro::Task<QByteArray> ExternalSoapClient::PostAsync(QByteArray action, QString envelope)
{
    const platform::Deployment &deployment = platform::Deployment::Instance();
    const QUrl address = Address(deployment);
    const int timeoutMs = TimeoutMs(deployment);
    const int maxBytes = MaxBytes(deployment);
    if (address.isEmpty()) {
        throw ServiceError(SoapNoAddressText);
    }
    QNetworkRequest request(address);
    request.setRawHeader(SoapActionHeaderName, action);
    request.setHeader(QNetworkRequest::ContentTypeHeader, SoapMediaType);
    const service_http::Reply reply = co_await service_http::SendAsync(
        request, envelope.toUtf8(), timeoutMs, maxBytes,
        { SoapTimeoutText, SoapUnreachableText, SoapTooLargeText });
    if (!service_http::IsSuccess(reply.Status)) {
        QString fault = SoapNoFaultText;
        pugi::xml_document document;
        const QByteArray &body = reply.Body;
        // A body that is no XML at all says nothing; one that is refused says why.
        if (document.load_buffer(body.constData(), size_t(body.size()))) {
            const std::optional<QString> problem = Load(document, body);
            fault = problem ? SoapFaultUnreadableText.arg(*problem)
                            : FaultOf(document).value_or(SoapNoFaultText);
        }
        throw ServiceError(SoapStatusText.arg(StatusText(reply), fault));
    }
    co_return reply.Body;
}

// Starts a new exchange: the three values that request B repeats are set before the first await,
// so they are in place when the reply arrives.
QCoro::Task<QString> ExternalSoapClient::SendRequestAAsync()
{
    addend = RequestAddend(platform::Deployment::Instance());
    // One reading gives both the hour and the day, so a request at midnight cannot mix them.
    TimeValue = ComputeTimeValue(UtcClock(), addend);
    Counter = 0;
    const QString envelope = EnvelopeA1 + QString::number(TimeValue) + EnvelopeMid
        + QString::number(addend) + EnvelopeA3;
    const QByteArray body = co_await PostAsync(SoapActionA, envelope);
    co_return ReadFirstReply(body);
}

// Sends request A first when no reply text of it is held. As long as FirstReplyText is filled,
// further calls reuse it with the stored TimeValue and addend, so B repeats the numbers that A was
// sent with even if the hour has changed since.
QCoro::Task<QByteArray> ExternalSoapClient::SendRequestBAsync()
{
    if (FirstReplyText.isEmpty()) {
        FirstReplyText = co_await SendRequestAAsync();
    }
    // The first reply's text is data inside the second envelope, never markup.
    const QString envelope = EnvelopeB1 + QString::number(Counter) + EnvelopeB2
        + QString::number(TimeValue) + EnvelopeMid + QString::number(addend) + EnvelopeB3
        + FirstReplyText.toHtmlEscaped() + EnvelopeB4;
    co_return co_await PostAsync(SoapActionB, envelope);
}

QCoro::Task<QList<RankedCatalogItem>> ExternalSoapClient::LoadItemsAsync()
{
    QList<RankedCatalogItem> result;
    if (!Form || !Form->Page) {
        co_return result;
    }
    const auto *entry = Form->Page->findChild<platform::Entry *>(PositionEntryName);
    const QString entered = entry ? entry->text() : QString();
    if (entered.isEmpty()) {
        co_return result;
    }
    const QStringList groups = co_await MatchAsync(entered);
    const auto first = groups.size() > 2 ? brenlow::Decimal::TryParse(groups[1]) : std::nullopt;
    const auto second = groups.size() > 2 ? brenlow::Decimal::TryParse(groups[2]) : std::nullopt;
    if (!first || !second || !Exact::Of(first->Text()) || !Exact::Of(second->Text())) {
        throw ServiceError(SoapBadPairText.arg(PositionEntryName, entered));
    }
    const QList<Position> positions = ReadPositions(co_await SendRequestBAsync());

    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    const QString userCode = user.RowCount() > 0 && user.HasColumn(SessionTexts::UserCodeColumn)
        ? user.Text(0, SessionTexts::UserCodeColumn)
        : QString();
    const brenlow::ResultTable rows = co_await brenlow::RunAsync(
        SoapCatalogOperation, brenlow::BackOfficeParameters().Add(SoapUserCodeParam, userCode));
    const brenlow::ResultTable ranked =
        RankRows(rows, positions, *first, *second, std::max(first->Places(), second->Places()));
    if (!Form || !Form->CatalogItems) {
        co_return result;
    }
    co_return ItemsInOrder(ranked, Form->CatalogItems());
}

QList<platform::DeploymentKey> ExternalSoapClient::DeploymentKeys()
{
    return { { SoapAddressSetting },
             { SoapRequestAddendSetting },
             { SoapTimeoutSetting },
             { SoapMaxReplyBytesSetting } };
}

void ExternalSoapClient::CheckDeployment(const platform::Deployment &deployment)
{
    Address(deployment);
    RequestAddend(deployment);
    TimeoutMs(deployment);
    MaxBytes(deployment);
}
