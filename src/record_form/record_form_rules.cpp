#include "record_form_rules.h"

#include "record_form_texts.h"

#include "services/services_texts.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using namespace RecordFormTexts;

namespace RecordFormRules {

namespace {

// A number as the back office or a person writes it; 0 when it is none.
double NumberOrZero(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok) {
        value = QLocale().toDouble(trimmed, &ok);
    }
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace

QString CoordinatesText(const QString &entryText)
{
    // What a person types between and inside the two numbers: the list mark or a comma between
    // them, a sign, a blank, the slash of a position written as a path, and the decimal point.
    const QString kept = ListMarkText + KeyJoinChar + ServicesTexts::ArchiveKeyChar + JoinText
        + QStringLiteral(",.");
    QString text;
    text.reserve(entryText.size());
    for (const QChar c : entryText) {
        if ((c >= u'0' && c <= u'9') || kept.contains(c)) {
            text.append(c);
        }
    }
    text.remove(Dropdown1ReplacedText);
    return text;
}

std::optional<GeoPoint> ReadPoint(const QString &entryText)
{
    const QString text = CoordinatesText(entryText);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    static const QRegularExpression pieceMarks(
        QStringLiteral("[,%1]").arg(QRegularExpression::escape(ListMarkText)));
    const QStringList pieces = text.split(pieceMarks);
    return GeoPoint { NumberOrZero(pieces.value(0)), NumberOrZero(pieces.value(1)) };
}

bool IsOutside(const GeoPoint &point, const ServiceArea &area)
{
    if (!(point.Latitude > 0)) {
        return false;
    }
    return point.Latitude > area.LatitudeMax || point.Latitude < area.LatitudeMin
        || point.Longitude < area.LongitudeMin || point.Longitude > area.LongitudeMax;
}

bool ServiceAreaSwitch(bool current, const QString &pickUpText, const QString &dropOffText,
                       const ServiceArea &area)
{
    bool on = current;
    if (const auto pickUp = ReadPoint(pickUpText); pickUp && IsOutside(*pickUp, area)) {
        on = true;
    }
    if (const auto dropOff = ReadPoint(dropOffText); dropOff && IsOutside(*dropOff, area)) {
        on = false;
    }
    return on;
}

QUrl LocationAddress(const QString &prefix, const QString &place, const QString &typed,
                     const QString &suffix)
{
    const QString address = prefix + QString::fromLatin1(QUrl::toPercentEncoding(place))
        + LocationJoinText + QString::fromLatin1(QUrl::toPercentEncoding(typed)) + suffix;
    return QUrl(address, QUrl::StrictMode);
}

QTime ReadTypedTime(const QString &typed)
{
    const QString text = typed.trimmed();
    for (const QString &format : { QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"),
                                   QStringLiteral("H.mm"), QStringLiteral("HHmm") }) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid()) {
            return time;
        }
    }
    return QLocale().toTime(text, QLocale::ShortFormat);
}

double ReadNumberOrZero(const QString &answer)
{
    return NumberOrZero(answer);
}

std::optional<int> ReadHeight(const QString &answer, int min, int max)
{
    const double value = NumberOrZero(answer);
    if (value < min || value > max || value != std::floor(value)) {
        return std::nullopt;
    }
    return int(value);
}

QueryAnswer ClassifyQueryAnswer(const brenlow::ResultTable &answer, const QString &messageColumn,
                                int maxChars)
{
    const int messageAt = answer.ColumnIndex(messageColumn);
    if (answer.IsEmpty()) {
        return { QueryAnswer::Kind::Done, {} };
    }
    if (messageAt >= 0 && !answer.Text(0, messageAt).isEmpty()) {
        return { QueryAnswer::Kind::Message, answer.Text(0, messageAt) };
    }
    // The rows without the message column, which says nothing here; no more of them than
    // could be shown (a row takes at least the two characters of "{}").
    QStringList columns = answer.ColumnNames();
    if (messageAt >= 0) {
        columns.removeAt(messageAt);
    }
    const int candidates = std::min(answer.RowCount(), maxChars / 2 + 1);
    QList<QVariant> cells;
    cells.reserve(qsizetype(candidates) * columns.size());
    for (int row = 0; row < candidates; ++row) {
        for (int column = 0; column < answer.ColumnCount(); ++column) {
            if (column != messageAt) {
                cells.append(answer.Value(row, column));
            }
        }
    }
    const nlohmann::ordered_json json =
        brenlow::ResultTable::FromCells(columns, std::move(cells)).ToJson();
    QString text = QStringLiteral("[");
    int shown = 0;
    for (const auto &row : json) {
        const QString object = QString::fromStdString(row.dump());
        // Whole rows only, so that what is shown stays valid JSON.
        if (text.size() + object.size() + 1 > maxChars) {
            break;
        }
        if (shown > 0) {
            text += u',';
        }
        text += object;
        ++shown;
    }
    if (shown == 0) {
        // Even the first row is longer than the popup shows: its start, marked as cut.
        text = QString::fromStdString(json.at(0).dump()).left(maxChars) + QStringLiteral("...");
    } else {
        text += u']';
    }
    if (shown < answer.RowCount()) {
        text += QStringLiteral("\n\n") + QueryAnswerCutNote.arg(answer.RowCount()).arg(shown);
    }
    return { QueryAnswer::Kind::Table, text };
}

} // namespace RecordFormRules
