#pragma once

#include <nlohmann/json.hpp>

namespace localcloud {

// Answers: ordered, so that they keep the key order the real services use.
using Json = nlohmann::ordered_json;

// Outside JSON (request bodies): no key order is needed from callers, and an ordered object's
// inserts search linearly, which a body with many keys turns into quadratic work.
using RequestJson = nlohmann::json;

} // namespace localcloud
