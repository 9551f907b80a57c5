#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace localcloud {

// Answers: ordered, so that they keep the key order the real services use.
using Json = nlohmann::ordered_json;

// Outside JSON (request bodies): no key order is needed from callers, and an ordered object's
// inserts search linearly, which a body with many keys turns into quadratic work.
using RequestJson = nlohmann::json;

// The text under `key`: empty when `object` is no object or the value is missing or not text.
inline std::string textAt(const Json &object, const char *key)
{
    const auto it = object.is_object() ? object.find(key) : object.end();
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace localcloud
