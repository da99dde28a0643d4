#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

/// A one-shot result that one coroutine awaits and a callback delivers.
///
/// QCoro's signal awaiting never resumes when the sender is destroyed before it emits; dialogs,
/// keychain jobs and file pickers can all die that way (their window closes). A Completion is
/// delivered from whichever happens first (the answer, the sender's destruction, a timeout), the
/// first delivery wins and later ones are ignored, so the awaiting coroutine always resumes.
///
/// The awaiting coroutine is resumed from the event loop of the main thread, never from inside
/// the callback that completes it: a dialog's click handler or an object's destructor is not a
/// safe place to continue arbitrary code. Copies share one state.
template<typename T = void> class Completion
{
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State
    {
        std::mutex mutex;
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
    };

public:
    Completion() = default;

    /// Delivers the result; returns false when the completion was already delivered.
    bool Complete(Stored value = {}) const
    {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(state->mutex);
            if (state->done) {
                return false;
            }
            state->done = true;
            state->value.emplace(std::move(value));
            waiter = std::exchange(state->waiter, {});
        }
        Resume(waiter);
        return true;
    }

    /// Delivers a failure that the awaiting coroutine rethrows; false when already delivered.
    bool Fail(std::exception_ptr error) const
    {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(state->mutex);
            if (state->done) {
                return false;
            }
            state->done = true;
            state->error = std::move(error);
            waiter = std::exchange(state->waiter, {});
        }
        Resume(waiter);
        return true;
    }

    /// Whether a result or failure has been delivered.
    bool IsDone() const
    {
        std::lock_guard lock(state->mutex);
        return state->done;
    }

    auto operator co_await() const noexcept
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;

            bool await_ready() const noexcept
            {
                std::lock_guard lock(state->mutex);
                return state->done;
            }

            bool await_suspend(std::coroutine_handle<> awaiting) noexcept
            {
                std::lock_guard lock(state->mutex);
                if (state->done) {
                    return false;
                }
                state->waiter = awaiting;
                return true;
            }

            T await_resume()
            {
                if (state->error) {
                    std::rethrow_exception(state->error);
                }
                if constexpr (!std::is_void_v<T>) {
                    return std::move(*state->value);
                }
            }
        };
        return Awaiter { state };
    }

private:
    static void Resume(std::coroutine_handle<> waiter)
    {
        if (!waiter) {
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace platform
