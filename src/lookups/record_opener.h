#pragma once

#include <QString>

namespace platform {
class Window;
}

namespace lookups {

/// Opens a new window with a record form on the record `recordNumber` of the form `formCode`,
/// through the screen registry: the form searches the number itself once it has loaded. Returns
/// the new window, or null when the record form is not registered (or made no page) or there is
/// no application to open a window in.
platform::Window *OpenRecordForm(const QString &formCode, const QString &recordNumber);

} // namespace lookups
