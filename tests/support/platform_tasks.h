#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

/// Runs a coroutine from a test and keeps its outcome, so the test can drive the UI while the
/// coroutine waits and then check what it returned (wait with WaitUntil(run.Done())).
namespace testing_support {

template<typename T> class Started
{
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    struct State
    {
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
    };

public:
    /// Whether the coroutine has ended (returned or thrown).
    bool Done() const { return state->done; }
    /// What it returned; valid once Done() and it did not throw.
    const Stored &Value() const { return *state->value; }
    /// What it threw, or null.
    std::exception_ptr Error() const { return state->error; }
    /// The text of what it threw, or an empty text.
    QString ErrorText() const
    {
        if (!state->error) {
            return {};
        }
        try {
            std::rethrow_exception(state->error);
        } catch (const std::exception &exception) {
            return QString::fromUtf8(exception.what());
        } catch (...) {
            return QStringLiteral("(not a std::exception)");
        }
    }

    template<typename U> friend Started<U> Start(QCoro::Task<U> task);

private:
    static QCoro::Task<> Run(std::shared_ptr<State> state, QCoro::Task<T> task)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                state->value = true;
            } else {
                state->value = co_await task;
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};

/// Starts watching `task` (already running, as QCoro tasks start at once).
template<typename U> Started<U> Start(QCoro::Task<U> task)
{
    Started<U> started;
    Started<U>::Run(started.state, std::move(task));
    return started;
}

} // namespace testing_support
