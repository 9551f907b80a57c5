#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "json.h"

namespace localcloud {

// Delays and failures that tests arm for one named path.
struct RouteFault {
    int delayMs = 0;
    int failStatus = 0;     // 0: answer normally after the delay
    int remaining = -1;     // uses left; -1 while armed until reset
    Json body;              // failure body; null gives a standard one
    std::optional<std::string> rawBody;   // sent verbatim instead of `body` (HTML, broken JSON, nothing)
    std::string contentType = "application/json";
    bool cutBody = false;   // declare the whole body, send half of it, drop the connection
};

class RouteFaults {
public:
    void arm(const std::string &path, RouteFault fault);
    // The fault for the path, counting one use; nullopt when none is armed.
    std::optional<RouteFault> take(const std::string &path);
    void clear();

private:
    std::mutex mutex_;
    std::map<std::string, RouteFault> faults_;
};

} // namespace localcloud
