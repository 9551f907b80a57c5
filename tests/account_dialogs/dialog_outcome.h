#pragma once

#include <QVariant>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// A dialog's completion, watched from outside: `done` once the task finished.
template<typename T>
struct DialogOutcome {
    bool done = false;
    std::optional<T> value;
};

template<typename T>
std::shared_ptr<DialogOutcome<T>> watch(QCoro::Task<std::optional<T>> task)
{
    auto outcome = std::make_shared<DialogOutcome<T>>();
    [](QCoro::Task<std::optional<T>> running, std::shared_ptr<DialogOutcome<T>> into) -> QCoro::Task<> {
        into->value = co_await std::move(running);
        into->done = true;
    }(std::move(task), outcome);
    return outcome;
}

inline std::shared_ptr<DialogOutcome<bool>> watch(QCoro::Task<QVariant> task)
{
    auto outcome = std::make_shared<DialogOutcome<bool>>();
    [](QCoro::Task<QVariant> running, std::shared_ptr<DialogOutcome<bool>> into) -> QCoro::Task<> {
        co_await std::move(running);
        into->value = true;
        into->done = true;
    }(std::move(task), outcome);
    return outcome;
}

inline std::shared_ptr<DialogOutcome<bool>> watch(QCoro::Task<> task)
{
    auto outcome = std::make_shared<DialogOutcome<bool>>();
    [](QCoro::Task<> running, std::shared_ptr<DialogOutcome<bool>> into) -> QCoro::Task<> {
        co_await std::move(running);
        into->value = true;
        into->done = true;
    }(std::move(task), outcome);
    return outcome;
}
