#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "json.h"

namespace localcloud {

// Mails the cloud would send (confirmation links, reset codes), kept as one JSON file each
// in a folder that only the owner can read: they carry codes that open accounts.
class Outbox {
public:
    explicit Outbox(std::string dir);

    // Stores the mail and answers it as stored.
    Json deliver(const std::string &to, const std::string &kind, const std::string &subject,
                 const std::string &text, const Json &extra);
    // Every stored mail, oldest first; only those to `to` when given (case-insensitive).
    Json list(const std::optional<std::string> &to) const;

    // The same list read straight from a folder, for a reader outside the running cloud;
    // a folder that does not exist holds no mail.
    static Json read(const std::string &dir, const std::optional<std::string> &to);

private:
    std::string dir_;
    mutable std::mutex mutex_;
    unsigned sequence_ = 0;
};

// Mails of one kind go to an address at most once every `intervalSeconds`, as with the real
// service. Answers the whole seconds left before the next may go, given when the last one of
// that kind went (ISO-8601; none yet: nullopt); 0 when it may go now.
std::int64_t secondsBeforeNextMail(const std::optional<std::string> &lastSent, std::int64_t intervalSeconds);

} // namespace localcloud
