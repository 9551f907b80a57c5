#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// The workspace's sense of time: the current moment and repeating timers. The program uses the
// system's; tests substitute a clock they advance by hand, so that minutes of timers run in
// no time.
class WorkspaceClock {
public:
    virtual ~WorkspaceClock() = default;

    virtual QDateTime now() const = 0;

    // Calls onTick every `interval` until the answered handle is destroyed.
    virtual std::unique_ptr<QObject> every(std::chrono::milliseconds interval, std::function<void()> onTick) = 0;
};

// The system clock and precise Qt timers.
std::shared_ptr<WorkspaceClock> systemWorkspaceClock();
