#pragma once

#include <optional>
#include <string>

#include "json.h"

namespace localcloud {
struct Cloud;
}

namespace localcloud::sessions {

// Opens a new session for the user (records the sign-in) and answers the auth service's
// session object: access_token, token_type, expires_in, expires_at, refresh_token, user.
// `method` is how the user proved who they are ("password", "oauth", "otp").
Json open(Cloud &cloud, const std::string &userId, const std::string &method);

enum class RefreshError { None, NotFound, AlreadyUsed };

struct Refreshed {
    std::optional<Json> session;
    RefreshError error = RefreshError::None;
};

// Rotates a refresh token: the used token is revoked and the answer carries a new one of
// the same session. A token used again within the reuse interval answers the session's
// token in use; used again later, it ends the session (reuse then means a leak).
Refreshed refresh(Cloud &cloud, const std::string &refreshToken);

enum class Scope { Global, Local, Others };
void signOut(Cloud &cloud, const std::string &userId, const std::string &sessionId, Scope scope);

bool isActive(Cloud &cloud, const std::string &sessionId);

} // namespace localcloud::sessions
