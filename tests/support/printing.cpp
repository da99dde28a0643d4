/*
 * Writes a QString as UTF-8 in double quotes, escaping nothing.
 */
#include "printing.h"

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
