/*
 * Fetches a record's text from the back office, either directly as a return value or as a
 * coroutine that puts it on the clipboard. Both ways share one request builder and one reader of
 * the result.
 */
#include "record_text_action.h"

#include "lookups_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_request.h"
#include "platform/clipboard.h"
#include "platform/page.h"
#include "widgets/back_office_alert.h"

namespace T = LookupsTexts;

namespace lookups {

namespace {

brenlow::BackOfficeRequest RecordTextRequest(const QString &recordId)
{
    brenlow::BackOfficeRequest request;
    request.OperationName = T::RecordTextOperation;
    request.Parameters.Add(T::RecordIdParam, recordId);
    return request;
}

std::optional<QString> FirstText(const brenlow::ResultTable &table)
{
    // A result without the column counts as no text, just like one without rows; an empty text in
    // the first row is still returned as a text.
    if (table.IsEmpty() || !table.HasColumn(T::RecordTextColumn)) {
        return std::nullopt;
    }
    return table.Text(0, T::RecordTextColumn);
}

} // namespace

std::optional<QString> RecordText(const QString &recordId)
{
    const brenlow::BackOfficeRequest request = RecordTextRequest(recordId);
    return FirstText(brenlow::Run(request.OperationName, request.Parameters));
}

// The id is taken by value because the coroutine may outlive the caller's string.
QCoro::Task<bool> CopyRecordTextAsync(platform::Page *page, QString recordId)
{
    const auto result = co_await widgets::ExecuteOrAlert(
        page, RecordTextRequest(recordId),
        { T::AlertTitle, T::RecordTextFailedMessage, T::AlertDismiss });
    if (!result) {
        co_return false;
    }
    const std::optional<QString> text = FirstText(*result);
    if (!text) {
        co_return false;
    }
    co_await platform::Clipboard::SetTextAsync(*text);
    co_return true;
}

} // namespace lookups
