#pragma once

#include <QString>

#include <ostream>

/// Prints a QString in GoogleTest's failure messages as readable quoted text instead of its
/// bytes. It stands in the global namespace, beside QString, so that GoogleTest finds it.
void PrintTo(const QString &text, std::ostream *out);
