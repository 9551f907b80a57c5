#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace localcloud {

struct Cloud;

// Expiring addresses of private objects ("recordings/<id>.wav"), signed with a key of
// their own so that they can never pass as a user's token.
std::string signObjectUrl(const Cloud &cloud, const std::string &objectPath, std::int64_t lifetimeSeconds);

// True when the token was made for exactly this object and has not expired.
bool verifyObjectToken(const Cloud &cloud, const std::string &objectPath, const std::string &token);

} // namespace localcloud
