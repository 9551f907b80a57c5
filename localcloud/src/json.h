#pragma once

#include <nlohmann/json.hpp>

namespace localcloud {

// Ordered, so that answers keep the key order the real services use.
using Json = nlohmann::ordered_json;

} // namespace localcloud
