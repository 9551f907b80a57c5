#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "json.h"

namespace localcloud {

// Mails the cloud would send (confirmation links, reset codes), kept as one JSON file each.
class Outbox {
public:
    explicit Outbox(std::string dir);

    // Stores the mail and answers it as stored.
    Json deliver(const std::string &to, const std::string &kind, const std::string &subject,
                 const std::string &text, const Json &extra);
    // Every stored mail, oldest first; only those to `to` when given (case-insensitive).
    Json list(const std::optional<std::string> &to) const;

private:
    std::string dir_;
    mutable std::mutex mutex_;
    unsigned sequence_ = 0;
};

} // namespace localcloud
