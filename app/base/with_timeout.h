#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// The time limit of withTimeout passed before the task finished.
class TimeoutException : public std::runtime_error {
public:
    explicit TimeoutException(std::chrono::milliseconds limit)
        : std::runtime_error(("TimeoutException after " + QString::number(limit.count()) + " ms").toStdString()),
          limit_(limit)
    {
    }

    std::chrono::milliseconds limit() const { return limit_; }

private:
    std::chrono::milliseconds limit_;
};

namespace async_detail {

template<typename T>
struct RaceValue {
    std::optional<T> value;
};

template<>
struct RaceValue<void> {};

// Shared by the waiting caller, the task's runner and the timer. The first to settle wins;
// whatever arrives later is dropped. The runner keeps this alive until the task ends, so a
// late answer always finds it.
template<typename T>
struct Race : RaceValue<T> {
    std::exception_ptr error;
    bool settled = false;
    bool timedOut = false;
    std::coroutine_handle<> waiter;
    QTimer *timer = nullptr;

    Race(const Race &) = delete;
    Race &operator=(const Race &) = delete;
    Race() = default;

    ~Race()
    {
        // Possibly running inside the timer's own timeout signal.
        if (timer)
            timer->deleteLater();
    }

    void settle(bool byTimer)
    {
        if (settled)
            return;
        settled = true;
        timedOut = byTimer;
        timer->stop();
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

// Holds a plain pointer on purpose: g++ 12 destroys a temporary in a co_await operand twice
// (GCC PR 99576), which would drop a shared_ptr's count once too often. The waiting frame
// owns the race meanwhile.
template<typename T>
struct RaceAwaiter {
    Race<T> *race;
    bool await_ready() const noexcept { return race->settled; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { race->waiter = handle; }
    void await_resume() const noexcept {}
};

// Runs detached: QCoro lets a coroutine run on after its Task object is dropped.
template<typename T>
QCoro::Task<> runRaced(std::shared_ptr<Race<T>> race, QCoro::Task<T> task)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            auto value = co_await task;
            if (!race->settled)
                race->value.emplace(std::move(value));
        }
    } catch (...) {
        if (!race->settled)
            race->error = std::current_exception();
    }
    race->settle(false);
}

} // namespace async_detail

// Awaits `task` for at most `limit`. When the limit passes first, throws TimeoutException; the
// task runs on and its eventual result or failure is ignored. The task's own failure is
// rethrown unchanged.
template<typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto race = std::make_shared<async_detail::Race<T>>();
    race->timer = new QTimer;
    race->timer->setSingleShot(true);
    race->timer->setTimerType(Qt::PreciseTimer);
    std::weak_ptr<async_detail::Race<T>> weak = race;
    QObject::connect(race->timer, &QTimer::timeout, race->timer, [weak] {
        if (auto alive = weak.lock())
            alive->settle(true);
    });
    race->timer->start(limit);
    async_detail::runRaced<T>(race, std::move(task));

    co_await async_detail::RaceAwaiter<T>{race.get()};
    if (race->timedOut)
        throw TimeoutException(limit);
    if (race->error)
        std::rethrow_exception(race->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*race->value);
}
