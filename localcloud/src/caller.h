#pragma once

#include <string>

#include <httplib.h>

#include "json.h"
#include "jwt.h"

namespace localcloud {

struct Cloud;

// Who a request speaks for, from its Authorization header.
struct Caller {
    enum class Kind { Anonymous, User, Invalid };
    Kind kind = Kind::Anonymous;
    std::string userId;
    std::string sessionId;
    RequestJson claims;
    jwt::Failure failure = jwt::Failure::Malformed;

    bool isUser() const { return kind == Kind::User; }
};

// No bearer, or the public key as bearer, is anonymous; anything else must be a valid
// user token signed by this cloud.
Caller identifyCaller(const httplib::Request &req, const Cloud &cloud);

// The text the auth service gives for a rejected token.
std::string authTokenFailureText(jwt::Failure failure);

// PostgREST and the functions gateway answer 401 to a bad token; true when it was sent.
bool rejectInvalidRestCaller(const Caller &caller, httplib::Response &res);
bool rejectInvalidFunctionCaller(const Caller &caller, httplib::Response &res);

} // namespace localcloud
