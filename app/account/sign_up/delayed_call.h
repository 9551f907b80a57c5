#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A call scheduled to run once after a delay; destroying the handle cancels it.
class DelayedCall {
public:
    virtual ~DelayedCall() = default;
};

// Schedules `action` to run once after `delay` on the event loop. Tests pass their own to run
// pending calls when they choose.
using DelayedCallScheduler =
    std::function<std::unique_ptr<DelayedCall>(std::chrono::milliseconds delay, std::function<void()> action)>;

// The event loop's single-shot timer.
std::unique_ptr<DelayedCall> scheduleOnTimer(std::chrono::milliseconds delay, std::function<void()> action);
