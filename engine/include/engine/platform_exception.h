#pragma once

#include <stdexcept>
#include <string>

#include "engine/export.h"
#include "engine/value.h"

namespace engine {

// A channel call answered with an error envelope: the host's (code, message, details).
class ENGINE_EXPORT PlatformException : public std::runtime_error {
public:
    PlatformException(std::string code, std::string message, Value details = {});

    const std::string &code() const { return code_; }
    const std::string &message() const { return message_; }
    const Value &details() const { return details_; }

private:
    std::string code_;
    std::string message_;
    Value details_;
};

// A channel call that no handler answered (the not-implemented reply).
class ENGINE_EXPORT MissingPluginException : public std::runtime_error {
public:
    MissingPluginException(const std::string &channel, const std::string &method);
};

} // namespace engine
