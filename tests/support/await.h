#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// Shared by every suite that awaits coroutines.
// Runs the task to completion in a nested event loop and hands back its value or rethrows its
// exception (QCoro::waitFor alone would hang on an exception).

template<typename T>
T await(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (...) {
                error = std::current_exception();
            }
        };
        QCoro::waitFor(run());
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        auto run = [&]() -> QCoro::Task<> {
            try {
                value = co_await std::move(task);
            } catch (...) {
                error = std::current_exception();
            }
        };
        QCoro::waitFor(run());
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}
