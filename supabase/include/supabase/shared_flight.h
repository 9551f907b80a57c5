#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace supabase {

// One operation whose outcome several coroutines wait for: the first caller runs it and
// settles the flight, later callers await the same value or failure instead of repeating it.
// Keep a shared_ptr to the flight in every waiting frame; settle() resumes the waiters in the
// order they arrived, before it returns.
template<typename T>
class SharedFlight {
public:
    bool settled() const { return settled_; }

    void succeed(T value)
    {
        value_.emplace(std::move(value));
        settle();
    }

    void fail(std::exception_ptr error)
    {
        error_ = std::move(error);
        settle();
    }

    // The outcome; call only once settled.
    T result() const
    {
        if (error_)
            std::rethrow_exception(error_);
        return *value_;
    }

    // co_await flight.wait() (as a named local: g++ 12 destroys co_await operand temporaries
    // twice) resumes once the flight is settled.
    struct Awaiter {
        SharedFlight *flight;
        bool await_ready() const noexcept { return flight->settled_; }
        void await_suspend(std::coroutine_handle<> waiting) { flight->waiters_.push_back(waiting); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }

private:
    void settle()
    {
        settled_ = true;
        for (std::coroutine_handle<> waiting : std::exchange(waiters_, {}))
            waiting.resume();
    }

    bool settled_ = false;
    std::optional<T> value_;
    std::exception_ptr error_;
    std::vector<std::coroutine_handle<>> waiters_;
};

} // namespace supabase
