#include "back_office_alert.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "platform/page.h"

#include <QPointer>

#include <utility>

namespace widgets {

QCoro::Task<std::optional<brenlow::ResultTable>> ExecuteOrAlert(platform::Page *page,
                                                                brenlow::BackOfficeRequest request,
                                                                FailureAlert alert, RunOn where)
{
    QPointer<platform::Page> guard(page);
    // A coroutine cannot await inside a catch block, so the failure's text is kept and the
    // alert shown after it.
    std::optional<QString> failure;
    try {
        if (where == RunOn::WorkerThread) {
            co_return co_await brenlow::ExecuteAsync(std::move(request));
        }
        co_return request.Execute();
    } catch (const brenlow::BackOfficeError &error) {
        failure = error.Text();
    }
    if (guard) {
        co_await guard->DisplayAlert(alert.title, alert.message.arg(*failure), alert.button);
    }
    co_return std::nullopt;
}

} // namespace widgets
