#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "supabase/json.h"
#include "supabase/user.h"

namespace supabase {

// A signed-in session as the auth service hands it out.
struct Session {
    std::string accessToken;
    std::string tokenType = "bearer";
    std::optional<std::int64_t> expiresIn;
    // Seconds since the epoch.
    std::optional<std::int64_t> expiresAt;
    std::optional<std::string> refreshToken;
    std::optional<std::string> providerToken;
    std::optional<std::string> providerRefreshToken;
    User user;

    // Sessions count as expired this long before their expiry time.
    static constexpr std::chrono::seconds expiryMargin{30};

    // Expired when it has an expiry time and less than the margin remains at now.
    bool isExpired(std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) const;

    // The stored form: "access_token", "expires_in", "expires_at", "refresh_token",
    // "token_type", "provider_token", "provider_refresh_token", "user" in this order, absent
    // values as null; the user as User::toJson writes it.
    Json toJson() const;

    // Reads a session from the stored form or from an auth answer. None when the value is not
    // an object, has no access token text, or has no user object with an id. The expiry time is
    // "expires_at" when given, else the access token's "exp" claim, else now + "expires_in".
    static std::optional<Session> fromJson(const Json &json,
                                           std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
};

} // namespace supabase
