/*
 * Keeps a decimal number as canonical text, so its digits and its number of places survive
 * exactly. Text from outside and text built by FromDouble() or FromScaled() all passes through
 * Canonical(), which accepts or refuses it. The constructor turns a refusal into an exception,
 * TryParse() into an empty optional.
 */
#include "decimal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace brenlow {

namespace {

// ASCII digits only; QChar::isDigit() would also let through digits of other scripts.
bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Returns the canonical form of `text`, or a null string when it is not a plain decimal.
QString Canonical(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    QStringView whole = text.sliced(wholeStart, i - wholeStart);
    QStringView fraction;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        fraction = text.sliced(fractionStart, i - fractionStart);
        // "5." is more likely a typing slip than a number; a fraction needs digits.
        if (fraction.isEmpty()) {
            return {};
        }
    }
    // Anything left over is refused, such as the "e5" of "1e5" or a blank; so are "" and a lone
    // sign, which hold no digit.
    if (i != text.size() || (whole.isEmpty() && fraction.isEmpty())) {
        return {};
    }
    // Leading zeros go but trailing ones stay, as they carry the places: "-007.50" becomes
    // "-7.50".
    while (whole.size() > 1 && whole.front() == u'0') {
        whole = whole.sliced(1);
    }
    // A zero loses its minus sign, so "-0.00" and "0.00" end as the same text.
    const bool zero = std::all_of(whole.begin(), whole.end(), [](QChar c) { return c == u'0'; })
        && std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; });
    QString result;
    result.reserve(text.size() + 1);
    if (negative && !zero) {
        result.append(u'-');
    }
    // Text such as ".5" has no whole part and becomes "0.5".
    if (whole.isEmpty()) {
        result.append(u'0');
    } else {
        result.append(whole);
    }
    if (!fraction.isEmpty()) {
        result.append(u'.');
        result.append(fraction);
    }
    return result;
}

} // namespace

Decimal::Decimal(QStringView value)
    : text(Canonical(value))
{
    // Null can only mean refusal, since accepted text holds at least one digit.
    if (text.isNull()) {
        throw std::invalid_argument("'" + value.toString().toStdString()
                                    + "' is not a decimal number (expected digits with '.' as "
                                      "the decimal mark, such as 12.50)");
    }
}

std::optional<Decimal> Decimal::TryParse(QStringView value)
{
    QString canonical = Canonical(value);
    if (canonical.isNull()) {
        return std::nullopt;
    }
    // Fills the text directly, so the input is checked once and nothing is thrown for bad input.
    Decimal result;
    result.text = std::move(canonical);
    return result;
}

// Rounds the binary value, not the digits typed in the source: 2.675 at 2 places gives "2.67", as
// the nearest double lies just below 2.675.
Decimal Decimal::FromDouble(double value, int places)
{
    if (!std::isfinite(value)) {
        throw std::invalid_argument("a decimal number needs a finite value");
    }
    if (places < 0 || places > 17) {
        throw std::invalid_argument("a decimal number takes 0 to 17 places, not "
                                    + std::to_string(places));
    }
    // 'f' formatting never uses the locale, so the mark is always '.'.
    return Decimal(QString::number(value, 'f', places));
}

// Reads `units` as a count of the smallest place: 1250 at 2 places is "12.50".
Decimal Decimal::FromScaled(qint64 units, int places)
{
    if (places < 0 || places > 18) {
        throw std::invalid_argument("a decimal number takes 0 to 18 places, not "
                                    + std::to_string(places));
    }
    // The magnitude as unsigned so that the smallest qint64 has one too.
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    QString digits = QString::number(magnitude);
    // Pads so that a digit stands before the mark: -5 at 2 places goes from "5" to "005", then
    // "0.05", then "-0.05". The sign must come last, or it would count as a digit here.
    if (digits.size() <= places) {
        digits.prepend(QString(places - digits.size() + 1, u'0'));
    }
    if (places > 0) {
        digits.insert(digits.size() - places, u'.');
    }
    if (units < 0) {
        digits.prepend(u'-');
    }
    return Decimal(digits);
}

int Decimal::Places() const
{
    // For "12.50" the mark is at 2 and the size is 5, which leaves 2 places.
    const qsizetype mark = text.indexOf(u'.');
    return mark < 0 ? 0 : int(text.size() - mark - 1);
}

double Decimal::ToDouble() const
{
    return text.toDouble();
}

} // namespace brenlow
