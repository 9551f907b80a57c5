#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json.h"

namespace localcloud::jwt {

std::string signHs256(const Json &claims, const std::string &secret);

enum class Failure { Malformed, BadSignature, Expired, MissingSub };

struct Verified {
    std::optional<RequestJson> claims;    // set when the token is good
    Failure failure = Failure::Malformed;
};

// Checks the HS256 signature, "exp" (a number in the future) and "sub" (non-empty text).
Verified verifyHs256(const std::string &token, const std::string &secret, std::int64_t nowSeconds);

} // namespace localcloud::jwt
