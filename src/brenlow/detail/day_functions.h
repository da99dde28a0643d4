#pragma once

// Inside brenlow only: the date functions that operations and the demo may call on both engines,
// and on PostgreSQL the split of a JSON list of keys that SQLite has built in.

#include <QString>

class QSqlDatabase;

namespace brenlow::detail {

/// `bo_move_day(stamp, days)`: the stamp with the date it starts with (`yyyy-MM-dd`) moved by
/// `days` days and whatever follows the date kept as it is. NULL, a text that does not start with
/// a date, and a date of 1900 or before (the back office's "not set", 1900-01-01) are returned
/// as they are.
QString MoveDay(const QString &stamp, int days);

/// Registers the functions on an open SQLite connection; returns false when SQLite refused.
bool RegisterSqliteDayFunctions(QSqlDatabase &database);

/// The same functions for PostgreSQL, and json_each(text) as SQLite has it, as SQL that creates
/// them (or replaces them with the current version); run when a back office is installed or brought
/// up to date.
QString PostgreSqlDayFunctions();

} // namespace brenlow::detail
