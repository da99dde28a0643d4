#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace platform {
class Page;
}

namespace lookups {

/// The back office's text of the record `recordId` (the first row of the record-text
/// operation), or nothing when the record has none. Throws brenlow::BackOfficeError when the
/// back office fails.
std::optional<QString> RecordText(const QString &recordId);

/// Asks the back office for the text of the record `recordId` and puts it on the clipboard.
/// Returns true when the text was put there; false when the record has no text (nothing is
/// said) or when the back office failed, which is told in an alert on `page` (and awaited).
/// Resumes on the caller's thread; a `page` that goes meanwhile gets no alert.
QCoro::Task<bool> CopyRecordTextAsync(platform::Page *page, QString recordId);

} // namespace lookups
