#include "day_functions.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <cstring>
#include <sqlite3.h>

namespace brenlow::detail {

namespace {

constexpr qsizetype DateLength = 10; // yyyy-MM-dd
constexpr int LastUnsetYear = 1900;

void SqliteMoveDay(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const int size = sqlite3_value_bytes(arguments[0]);
    const QString moved = MoveDay(QString::fromUtf8(text, size), sqlite3_value_int(arguments[1]));
    const QByteArray utf8 = moved.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

QString MoveDay(const QString &stamp, int days)
{
    if (stamp.size() < DateLength) {
        return stamp;
    }
    const QDate date = QDate::fromString(stamp.left(DateLength), Qt::ISODate);
    if (!date.isValid() || date.year() <= LastUnsetYear) {
        return stamp;
    }
    return date.addDays(days).toString(Qt::ISODate) + stamp.mid(DateLength);
}

bool RegisterSqliteDayFunctions(QSqlDatabase &database)
{
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) {
        return false;
    }
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.data());
    if (connection == nullptr) {
        return false;
    }
    return sqlite3_create_function_v2(connection, "bo_move_day", 2,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SqliteMoveDay,
                                      nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

QString PostgreSqlDayFunctions()
{
    // The same rules as MoveDay(): only a text that starts with a date after 1900 moves.
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION bo_move_day(stamp TEXT, days INTEGER) RETURNS TEXT\n"
        "LANGUAGE SQL IMMUTABLE AS $$\n"
        "SELECT CASE\n"
        "  WHEN stamp ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}' AND substr(stamp, 1, 4) > '1900'\n"
        "  THEN to_char(to_date(substr(stamp, 1, 10), 'YYYY-MM-DD') + days, 'YYYY-MM-DD')\n"
        "       || substr(stamp, 11)\n"
        "  ELSE stamp\n"
        "END\n"
        "$$;\n"
        // Timestamp columns move as timestamps: PostgreSQL does not turn a text back into one.
        "CREATE OR REPLACE FUNCTION bo_move_day(stamp TIMESTAMP, days INTEGER) RETURNS TIMESTAMP\n"
        "LANGUAGE SQL IMMUTABLE AS $$\n"
        "SELECT CASE WHEN stamp >= TIMESTAMP '1901-01-01 00:00:00'\n"
        "            THEN stamp + days * INTERVAL '1 day' ELSE stamp END\n"
        "$$;\n"
        // SQLite's json_each(text) for the operations that take a list of keys as one JSON
        // array: the same name and `value` column, so one statement splits the list on both
        // engines. PostgreSQL's own json_each takes json, so a text picks this one.
        "CREATE OR REPLACE FUNCTION json_each(list TEXT) RETURNS TABLE (value TEXT)\n"
        "LANGUAGE SQL IMMUTABLE AS $$\n"
        "SELECT jsonb_array_elements_text(CAST(list AS JSONB))\n"
        "$$");
}

} // namespace brenlow::detail
