#pragma once

#include <QString>

#include <optional>

namespace brenlow {

/// A decimal number as the back office exchanges it: canonical text with `.` as the decimal
/// mark, an optional leading `-`, no exponent and no thousands separators ("-12.50").
/// The text keeps its number of places, so "1.50" and "1.5" are different values here.
class Decimal
{
public:
    /// Zero ("0").
    Decimal() = default;

    /// Parses `text` such as "12.50", "-3", "+0.5" or ".5". Leading zeros of the whole part
    /// and a `+` sign are dropped, so "+007.10" becomes "7.10".
    /// Throws std::invalid_argument naming the text for anything else (a `,` mark, an
    /// exponent, blanks, letters, an empty text).
    explicit Decimal(QStringView text);

    /// Parses like the constructor but returns no value instead of throwing.
    static std::optional<Decimal> TryParse(QStringView text);

    /// Rounds `value` to `places` (0 to 17) digits after the mark: FromDouble(2.5, 2) is
    /// "2.50". Throws std::invalid_argument for NaN, infinities or places out of range.
    static Decimal FromDouble(double value, int places);

    /// Builds the decimal of `units` counted in steps of 10^-places:
    /// FromScaled(-1250, 2) is "-12.50"; FromScaled(7, 0) is "7". Places go from 0 to 18.
    static Decimal FromScaled(qint64 units, int places);

    /// The canonical text, as it is bound to the back office.
    const QString &Text() const { return text; }

    /// The number of digits after the decimal mark.
    int Places() const;

    /// The nearest double; exact only for values a double can hold.
    double ToDouble() const;

    /// The value rounded to `places` (0 to 28) digits after the mark, half away from zero:
    /// "2.345" to 2 places is "2.35", "-2.345" is "-2.35"; "2.5" to 2 places is "2.50".
    Decimal Rounded(int places) const;

    /// -1, 0 or 1 as the value is below, at or above zero.
    int Sign() const;
    /// -1, 0 or 1 as `a` is below, equal to or above `b` by value ("1.50" equals "1.5").
    static int Compare(const Decimal &a, const Decimal &b);

    /// Exact sums, differences and products, and quotients, each kept to 28 significant digits
    /// (rounded half away from zero beyond them). A sum keeps the larger number of places of
    /// its two terms, a product the sum of theirs. Throws std::overflow_error when the whole
    /// part of a result needs more than 28 digits, and std::domain_error for a division by zero.
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    friend Decimal operator/(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }

    /// The number of significant digits that arithmetic keeps.
    static constexpr int SignificantDigits = 28;

    friend bool operator==(const Decimal &, const Decimal &) = default;

private:
    QString text = QStringLiteral("0");
};

} // namespace brenlow
