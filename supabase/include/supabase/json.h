#pragma once

#include <nlohmann/json.hpp>

namespace supabase {

// Wire JSON keeps key order and the difference between 1 and 1.0.
using Json = nlohmann::ordered_json;

} // namespace supabase
