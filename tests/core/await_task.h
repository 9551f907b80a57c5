#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end in a nested event loop and answers its result, rethrowing its
// failure. (QCoro::waitFor never returns when the task throws.)
namespace await_task_detail {

template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error)
{
    try {
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
}

inline QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr &error)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
}

} // namespace await_task_detail

template<typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(await_task_detail::captureVoid(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor(await_task_detail::capture<T>(std::move(task), result, error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}
