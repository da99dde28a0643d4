/*
 * Does decimal arithmetic on strings of decimal digits instead of binary floating point, so 0.1 +
 * 0.2 gives exactly 0.3. A Decimal holds canonical text, which Canonical makes from input and Join
 * makes from results. The operators turn that text into Parts with Split, work on sign, digits and
 * scale, pass the result through Limit and write it back with Join. The magnitude helpers need
 * digits without leading zeros and zero as "0", so steps that may produce leading zeros strip them
 * again. Zeros at the end of a fraction are kept, except by division.
 */
#include "decimal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace brenlow {

namespace {

// ASCII digits only: QChar::isDigit() would also accept digits of other scripts, which Split could
// not narrow to a char.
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
    // Anything left over, such as a blank, an exponent or a second mark, refuses the whole text,
    // and so does a text without digits. ".5" passes and becomes "0.5".
    if (i != text.size() || (whole.isEmpty() && fraction.isEmpty())) {
        return {};
    }
    // One digit stays, so "007.50" becomes "7.50" and "000" becomes "0".
    while (whole.size() > 1 && whole.front() == u'0') {
        whole = whole.sliced(1);
    }
    // Zero never carries a sign: "-0.00" becomes "0.00", with its places kept.
    const bool zero = std::all_of(whole.begin(), whole.end(), [](QChar c) { return c == u'0'; })
        && std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; });
    QString result;
    result.reserve(text.size() + 1);
    if (negative && !zero) {
        result.append(u'-');
    }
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

// A decimal as digits: magnitude (most significant first, no leading zeros, "0" for zero)
// times 10^-scale, with a sign. The arithmetic works on these decimal digit strings: the
// values of a document have a few dozen digits, where schoolbook steps cost nothing.
struct Parts
{
    bool Negative = false;
    std::string Digits = "0";
    // The count of digits after the mark. It may exceed the length of Digits: 0.05 is Digits "5"
    // with Scale 2.
    int Scale = 0;
};

void StripLeadingZeros(std::string &digits)
{
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits = "0";
    } else if (first > 0) {
        digits.erase(0, first);
    }
}

// Expects canonical text and does no checking of its own. "-12.50" becomes Negative, Digits
// "1250", Scale 2.
Parts Split(const QString &text)
{
    Parts parts;
    QStringView rest(text);
    if (rest.startsWith(u'-')) {
        parts.Negative = true;
        rest = rest.sliced(1);
    }
    std::string digits;
    digits.reserve(std::size_t(rest.size()));
    for (const QChar c : rest) {
        if (c == u'.') {
            parts.Scale = int(rest.size() - rest.indexOf(u'.') - 1);
        } else {
            digits.push_back(char(c.unicode()));
        }
    }
    StripLeadingZeros(digits);
    parts.Digits = std::move(digits);
    return parts;
}

// Returns -1, 0 or 1. Without leading zeros the longer string is the larger number, and at equal
// length the order of the characters is the order of the numbers; a stray leading zero would break
// both this and the subtraction that relies on it.
int CompareMagnitude(const std::string &a, const std::string &b)
{
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string AddMagnitude(const std::string &a, const std::string &b)
{
    std::string sum;
    sum.reserve(std::max(a.size(), b.size()) + 1);
    int carry = 0;
    // Runs on while a carry is left, so 99 + 1 gets its third digit.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int digit = carry;
        if (i < a.size()) {
            digit += a[a.size() - 1 - i] - '0';
        }
        if (i < b.size()) {
            digit += b[b.size() - 1 - i] - '0';
        }
        sum.push_back(char('0' + digit % 10));
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    StripLeadingZeros(sum);
    return sum;
}

// a - b for a >= b.
std::string SubtractMagnitude(const std::string &a, const std::string &b)
{
    std::string difference = a;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t at = a.size() - 1 - i;
        // Lies between -10 and 9, so borrowing a single ten always brings it back to one digit. A
        // borrow left after the first digit would be lost, hence the condition a >= b.
        int digit = (a[at] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = digit < 0 ? 1 : 0;
        difference[at] = char('0' + digit + borrow * 10);
    }
    StripLeadingZeros(difference);
    return difference;
}

std::string MultiplyMagnitude(const std::string &a, const std::string &b)
{
    // A product has at most as many digits as both factors together. Cells collect plain sums
    // first and carries are settled afterwards: 12 * 34 gives 0, 3, 10, 8, then 0, 4, 0, 8, which
    // is 408.
    std::vector<int> product(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            product[i + j + 1] += (a[i] - '0') * (b[j] - '0');
        }
    }
    for (std::size_t k = product.size() - 1; k > 0; --k) {
        product[k - 1] += product[k] / 10;
        product[k] %= 10;
    }
    std::string digits;
    digits.reserve(product.size());
    for (const int digit : product) {
        digits.push_back(char('0' + digit));
    }
    StripLeadingZeros(digits);
    return digits;
}

// The whole part of a / b for b > 0: long division, one digit of `a` at a time.
std::string DivideMagnitude(const std::string &a, const std::string &b)
{
    std::string quotient;
    std::string remainder = "0";
    for (const char next : a) {
        remainder = remainder == "0" ? std::string(1, next) : remainder + next;
        StripLeadingZeros(remainder);
        int digit = 0;
        // Ends only for b > 0. The remainder is below b before the next digit joins it, so at most
        // nine subtractions fit and the count is one digit. For 100 / 7 the counts are 0, 1 and 4,
        // which gives 14.
        while (CompareMagnitude(remainder, b) >= 0) {
            remainder = SubtractMagnitude(remainder, b);
            ++digit;
        }
        quotient.push_back(char('0' + digit));
    }
    StripLeadingZeros(quotient);
    return quotient;
}

// Drops digits after `places` and rounds half away from zero on the first one dropped.
Parts RoundParts(Parts parts, int places)
{
    // Nothing to drop: the number is padded to `places`, and the strip turns a padded zero back
    // into "0".
    if (parts.Scale <= places) {
        parts.Digits.append(std::size_t(places - parts.Scale), '0');
        StripLeadingZeros(parts.Digits);
        parts.Scale = places;
        return parts;
    }
    const std::size_t dropped = std::size_t(parts.Scale - places);
    std::string digits = parts.Digits;
    // Leaves at least one digit in front of the dropped ones. 0.05 to one place is "5", padded to
    // "05"; the dropped 5 rounds the remaining "0" up to "1", which is 0.1.
    if (digits.size() < dropped + 1) {
        digits.insert(0, dropped + 1 - digits.size(), '0');
    }
    const bool up = digits[digits.size() - dropped] >= '5';
    digits.resize(digits.size() - dropped);
    if (up) {
        digits = AddMagnitude(digits, "1");
    }
    StripLeadingZeros(digits);
    parts.Digits = std::move(digits);
    parts.Scale = places;
    return parts;
}

// Keeps 28 significant digits, taking them off the fraction.
Parts Limit(Parts parts)
{
    const int digits = int(parts.Digits.size());
    // Zero or negative for numbers below 0.1 and the like: 0.001 has one digit and Scale 3, so -2.
    // Subtracting it below then allows more than 28 places, because zeros right after the mark are
    // not significant.
    const int whole = digits - parts.Scale;
    if (whole > Decimal::SignificantDigits) {
        throw std::overflow_error("a decimal number of more than "
                                  + std::to_string(Decimal::SignificantDigits)
                                  + " digits before the mark");
    }
    if (digits > Decimal::SignificantDigits && parts.Digits != "0") {
        parts = RoundParts(std::move(parts), std::max(0, Decimal::SignificantDigits - whole));
        // Rounding up may add a digit before the mark (9.99... to 10.0...).
        if (int(parts.Digits.size()) - parts.Scale > Decimal::SignificantDigits) {
            throw std::overflow_error("a decimal number of more than "
                                      + std::to_string(Decimal::SignificantDigits)
                                      + " digits before the mark");
        }
    }
    return parts;
}

QString Join(const Parts &parts)
{
    std::string digits = parts.Digits;
    // Gives the mark a digit on its left: "5" with Scale 2 is padded to "005" and becomes "0.05".
    if (digits.size() <= std::size_t(parts.Scale)) {
        digits.insert(0, std::size_t(parts.Scale) + 1 - digits.size(), '0');
    }
    if (parts.Scale > 0) {
        digits.insert(digits.size() - std::size_t(parts.Scale), 1, '.');
    }
    // Rounding or subtracting can leave a zero marked Negative; the sign is dropped here, so
    // results stay canonical.
    const bool zero = parts.Digits == "0";
    return QString::fromLatin1((parts.Negative && !zero ? "-" : "") + digits);
}

// Both magnitudes at the larger scale of the two.
void Align(Parts &a, Parts &b)
{
    const int scale = std::max(a.Scale, b.Scale);
    for (Parts *parts : { &a, &b }) {
        // A zero stays "0", since appended zeros would give it leading ones and mislead
        // CompareMagnitude.
        if (parts->Digits != "0") {
            parts->Digits.append(std::size_t(scale - parts->Scale), '0');
        }
        parts->Scale = scale;
    }
}

// Equal signs add the magnitudes; otherwise the smaller is taken from the larger, whose sign wins.
// The result has the larger scale: 1.5 + 0.25 is 150 + 25 at Scale 2, so 1.75.
Parts Sum(Parts a, Parts b)
{
    Align(a, b);
    Parts sum;
    sum.Scale = a.Scale;
    if (a.Negative == b.Negative) {
        sum.Negative = a.Negative;
        sum.Digits = AddMagnitude(a.Digits, b.Digits);
    } else if (CompareMagnitude(a.Digits, b.Digits) >= 0) {
        sum.Negative = a.Negative;
        sum.Digits = SubtractMagnitude(a.Digits, b.Digits);
    } else {
        sum.Negative = b.Negative;
        sum.Digits = SubtractMagnitude(b.Digits, a.Digits);
    }
    return Limit(std::move(sum));
}

} // namespace

// Accepts any number of digits; the limit of 28 is applied to the results of the operators.
Decimal::Decimal(QStringView value)
    : text(Canonical(value))
{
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
    Decimal result;
    result.text = std::move(canonical);
    return result;
}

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

Decimal Decimal::FromScaled(qint64 units, int places)
{
    if (places < 0 || places > 18) {
        throw std::invalid_argument("a decimal number takes 0 to 18 places, not "
                                    + std::to_string(places));
    }
    // The magnitude as unsigned so that the smallest qint64 has one too.
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    QString digits = QString::number(magnitude);
    // Pads for a digit before the mark: 5 units at 2 places become "005", then "0.05". The minus
    // sign comes last so that it counts neither as a digit here nor in placing the mark.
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

// Counts written places, including zeros at the end: 12.50 has 2.
int Decimal::Places() const
{
    const qsizetype mark = text.indexOf(u'.');
    return mark < 0 ? 0 : int(text.size() - mark - 1);
}

double Decimal::ToDouble() const
{
    return text.toDouble();
}

Decimal Decimal::Rounded(int places) const
{
    if (places < 0 || places > SignificantDigits) {
        throw std::invalid_argument("a decimal number is rounded to 0 to 28 places, not "
                                    + std::to_string(places));
    }
    // Rounds -2.5 at 0 places to -3, and fills 2.5 at 2 places to 2.50.
    Decimal result;
    result.text = Join(RoundParts(Split(text), places));
    return result;
}

int Decimal::Sign() const
{
    if (Split(text).Digits == "0") {
        return 0;
    }
    return text.startsWith(u'-') ? -1 : 1;
}

// Compares by value, so 1.5 equals 1.50. Limit rounds to significant digits and cannot turn a
// nonzero difference into zero, but a difference of more than 28 whole digits throws
// std::overflow_error.
int Decimal::Compare(const Decimal &a, const Decimal &b)
{
    return (a - b).Sign();
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    Decimal result;
    result.text = Join(Sum(Split(a.text), Split(b.text)));
    return result;
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    Parts negated = Split(b.text);
    negated.Negative = !negated.Negative;
    Decimal result;
    result.text = Join(Sum(Split(a.text), std::move(negated)));
    return result;
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    const Parts x = Split(a.text);
    const Parts y = Split(b.text);
    Parts product;
    product.Negative = x.Negative != y.Negative;
    product.Digits = MultiplyMagnitude(x.Digits, y.Digits);
    // Scales add up and zeros stay: 1.50 * 2.0 is 150 * 20 at Scale 3, so 3.000.
    product.Scale = x.Scale + y.Scale;
    Decimal result;
    result.text = Join(Limit(std::move(product)));
    return result;
}

Decimal operator/(const Decimal &a, const Decimal &b)
{
    const Parts x = Split(a.text);
    const Parts y = Split(b.text);
    if (y.Digits == "0") {
        throw std::domain_error("a division by zero");
    }
    // Enough digits of the quotient that one rounding to 28 significant digits is exact: the
    // digits cut off by the division only decide the rounding through their first one.
    const int shift =
        std::max({ 0, y.Scale - x.Scale,
                   Decimal::SignificantDigits + 2 + int(y.Digits.size()) - int(x.Digits.size()) });
    Parts quotient;
    quotient.Negative = x.Negative != y.Negative;
    quotient.Digits = DivideMagnitude(x.Digits + std::string(std::size_t(shift), '0'), y.Digits);
    quotient.Scale = x.Scale - y.Scale + shift;
    quotient = Limit(std::move(quotient));
    // An exact quotient keeps no zeros that the division added: 225 / 0.18 is 1250.
    while (quotient.Scale > 0 && quotient.Digits.size() > 1 && quotient.Digits.back() == '0') {
        quotient.Digits.pop_back();
        --quotient.Scale;
    }
    // The loop above leaves the single digit of a zero alone, so its scale is reset here and 0 / 5
    // is "0" without places.
    if (quotient.Digits == "0") {
        quotient.Scale = 0;
    }
    Decimal result;
    result.text = Join(quotient);
    return result;
}

} // namespace brenlow
