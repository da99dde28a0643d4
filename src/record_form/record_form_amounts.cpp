/*
 * Turns decimal texts into signed 64-bit counts of their smallest place, does the arithmetic on
 * those integers and builds a decimal again from count and places. Sums, differences and rounding
 * all go through ScaledOf, which throws rather than lose a digit.
 */
#include "record_form_amounts.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace RecordFormAmounts {

namespace {

// 10^18 is the largest power of ten that a qint64 holds, so PowerOfTen relies on this bound and
// checks nothing itself.
constexpr int MaxPlaces = 18;

// The amount as whole units of 10^-places.
struct Scaled
{
    qint64 units = 0;
    int places = 0;
};

[[noreturn]] void TooLarge()
{
    throw std::overflow_error("the amount has too many digits to be counted exactly");
}

qint64 PowerOfTen(int exponent)
{
    qint64 power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// Reads the digits without the point, then appends zeros up to `places`: 1.5 at 3 places becomes
// 1500. A fraction longer than `places` throws instead of being cut.
Scaled ScaledOf(const brenlow::Decimal &value, int places)
{
    const QString &text = value.Text();
    const bool negative = text.startsWith(u'-');
    const QStringView digits = QStringView(text).sliced(negative ? 1 : 0);
    const qsizetype mark = digits.indexOf(u'.');
    const QStringView whole = mark < 0 ? digits : digits.first(mark);
    const QStringView fraction = mark < 0 ? QStringView() : digits.sliced(mark + 1);
    if (places > MaxPlaces || fraction.size() > places) {
        TooLarge();
    }
    qint64 units = 0;
    const auto append = [&units](QChar digit) {
        if (__builtin_mul_overflow(units, qint64(10), &units)
            || __builtin_add_overflow(units, qint64(digit.unicode() - u'0'), &units)) {
            TooLarge();
        }
    };
    for (const QChar digit : whole) {
        append(digit);
    }
    for (const QChar digit : fraction) {
        append(digit);
    }
    for (qsizetype i = fraction.size(); i < places; ++i) {
        append(u'0');
    }
    // Units were built up from zero without a sign, so negating them cannot overflow.
    return { negative ? -units : units, places };
}

// `a` and `b` in units of the finer one's places, combined by `step` (one of the overflow
// builtins).
template<typename Step>
brenlow::Decimal Combined(const brenlow::Decimal &a, const brenlow::Decimal &b, Step step)
{
    const int places = std::max(a.Places(), b.Places());
    qint64 units = 0;
    // The builtins return true on overflow. For 1.5 and 0.25 the step gets 150 and 25.
    if (step(ScaledOf(a, places).units, ScaledOf(b, places).units, &units)) {
        TooLarge();
    }
    return brenlow::Decimal::FromScaled(units, places);
}

} // namespace

std::optional<brenlow::Decimal> Read(const QString &text)
{
    return brenlow::Decimal::TryParse(QStringView(text).trimmed());
}

brenlow::Decimal Sum(const brenlow::Decimal &a, const brenlow::Decimal &b)
{
    return Combined(a, b, [](qint64 x, qint64 y, qint64 *result) {
        return __builtin_add_overflow(x, y, result);
    });
}

brenlow::Decimal Difference(const brenlow::Decimal &a, const brenlow::Decimal &b)
{
    return Combined(a, b, [](qint64 x, qint64 y, qint64 *result) {
        return __builtin_sub_overflow(x, y, result);
    });
}

brenlow::Decimal Rounded(const brenlow::Decimal &value, int places)
{
    if (places < 0 || places > MaxPlaces) {
        throw std::invalid_argument("an amount takes 0 to 18 places");
    }
    // Padding can overflow too: 10 at 18 places would need 10^19 units, so it throws.
    if (value.Places() <= places) {
        return brenlow::Decimal::FromScaled(ScaledOf(value, places).units, places);
    }
    // Must come before PowerOfTen, since it rejects a value with more than 18 places.
    const Scaled exact = ScaledOf(value, value.Places());
    const qint64 divisor = PowerOfTen(value.Places() - places);
    // Rounding the magnitude treats both signs alike; a negative remainder would never reach the
    // half. 7.25 to one place: 725 / 10 is 72, remainder 5, so 73.
    const qint64 magnitude = exact.units < 0 ? -exact.units : exact.units;
    qint64 rounded = magnitude / divisor;
    if (magnitude % divisor >= (divisor + 1) / 2) {
        ++rounded;
    }
    return brenlow::Decimal::FromScaled(exact.units < 0 ? -rounded : rounded, places);
}

int PlacesOf(const QString &format)
{
    // Everything after the first point counts: "0.00" gives 4 - 1 - 1 = 2.
    const qsizetype mark = format.indexOf(u'.');
    return mark < 0 ? 0 : int(format.size() - mark - 1);
}

} // namespace RecordFormAmounts
