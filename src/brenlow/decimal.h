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

    friend bool operator==(const Decimal &, const Decimal &) = default;

private:
    QString text = QStringLiteral("0");
};

} // namespace brenlow
