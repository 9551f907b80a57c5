#include "route_faults.h"

namespace localcloud {

void RouteFaults::arm(const std::string &path, RouteFault fault)
{
    std::lock_guard lock(mutex_);
    faults_[path] = std::move(fault);
}

std::optional<RouteFault> RouteFaults::take(const std::string &path)
{
    std::lock_guard lock(mutex_);
    const auto it = faults_.find(path);
    if (it == faults_.end())
        return std::nullopt;
    RouteFault fault = it->second;
    if (it->second.remaining > 0 && --it->second.remaining == 0)
        faults_.erase(it);
    return fault;
}

void RouteFaults::clear()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

} // namespace localcloud
