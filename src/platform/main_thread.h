#pragma once

#include "completion.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <type_traits>

namespace platform {

/// Dispatch to the user-interface thread, for work that background tasks hand back.
class MainThread
{
public:
    MainThread() = delete;

    /// Whether the caller runs on the user-interface thread.
    static bool IsMainThread();

    /// Runs `action` on the user-interface thread: at once when called there, else from its
    /// event loop as soon as it comes round.
    static void BeginInvokeOnMainThread(std::function<void()> action);

    /// Runs `function` on the user-interface thread (at once when called there) and gives its
    /// result, or rethrows what it threw. The awaiting coroutine continues on that thread.
    template<typename Function, typename Result = std::invoke_result_t<Function>>
    static QCoro::Task<Result> InvokeOnMainThreadAsync(Function function)
    {
        Completion<Result> done;
        BeginInvokeOnMainThread([done, function = std::move(function)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>) {
                    function();
                    done.Complete();
                } else {
                    done.Complete(function());
                }
            } catch (...) {
                done.Fail(std::current_exception());
            }
        });
        co_return co_await done;
    }
};

} // namespace platform
