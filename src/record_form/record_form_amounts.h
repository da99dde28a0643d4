#pragma once

#include "brenlow/decimal.h"

#include <QString>

#include <optional>

// Exact arithmetic on the form's amounts, which cross the back office as decimal texts: a sum or
// a difference of two amounts is computed in whole units of their finest place, never through a
// double, so 10.10 + 0.20 is 10.30 and not 10.299999.
namespace RecordFormAmounts {

/// The amount an entry's text stands for: a decimal with `.` as the mark, blanks around it
/// allowed; nothing for any other text.
std::optional<brenlow::Decimal> Read(const QString &text);

/// `a` + `b` and `a` - `b`, with as many places as the finer of the two. Throws
/// std::overflow_error when the result, or an operand, counted in units of that finest place
/// does not fit in 64 bits (about eighteen digits), or takes more than 18 places.
brenlow::Decimal Sum(const brenlow::Decimal &a, const brenlow::Decimal &b);
brenlow::Decimal Difference(const brenlow::Decimal &a, const brenlow::Decimal &b);

/// `value` with exactly `places` places (0 to 18): padded with zeros, or rounded half away from
/// zero (2.345 gives 2.35, -2.345 gives -2.35).
brenlow::Decimal Rounded(const brenlow::Decimal &value, int places);

/// The number of places that an amount format such as "0.00" writes.
int PlacesOf(const QString &format);

} // namespace RecordFormAmounts
