#include "caller.h"

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "http.h"

namespace localcloud {

Caller identifyCaller(const httplib::Request &req, const Cloud &cloud)
{
    Caller caller;
    const std::string token = http::bearerToken(req);
    if (token.empty() && !req.has_header("Authorization"))
        return caller;
    if (crypto::constantTimeEquals(token, cloud.options.anonKey))
        return caller;

    const jwt::Verified verified = jwt::verifyHs256(token, cloud.jwtSecret, nowSeconds());
    if (!verified.claims) {
        caller.kind = Caller::Kind::Invalid;
        caller.failure = verified.failure;
        return caller;
    }
    caller.kind = Caller::Kind::User;
    caller.claims = *verified.claims;
    caller.userId = caller.claims["sub"].get<std::string>();
    if (const auto it = caller.claims.find("session_id"); it != caller.claims.end() && it->is_string())
        caller.sessionId = it->get<std::string>();
    return caller;
}

std::string authTokenFailureText(jwt::Failure failure)
{
    switch (failure) {
    case jwt::Failure::Expired:
        return "invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired";
    case jwt::Failure::BadSignature:
        return "invalid JWT: unable to parse or verify signature, signature is invalid";
    case jwt::Failure::MissingSub:
        return "invalid claim: missing sub claim";
    case jwt::Failure::Malformed:
        break;
    }
    return "invalid JWT: unable to parse or verify signature, token is malformed";
}

bool rejectInvalidRestCaller(const Caller &caller, httplib::Response &res)
{
    if (caller.kind != Caller::Kind::Invalid)
        return false;
    if (caller.failure == jwt::Failure::Expired)
        http::sendError(res, http::Service::Rest, 401, "PGRST303", "JWT expired");
    else
        http::sendError(res, http::Service::Rest, 401, "PGRST301",
                        caller.failure == jwt::Failure::BadSignature ? "JWSError JWSInvalidSignature"
                                                                     : "JWSError (CompactDecodeError Invalid number of parts)");
    return true;
}

bool rejectInvalidFunctionCaller(const Caller &caller, httplib::Response &res)
{
    if (caller.kind != Caller::Kind::Invalid)
        return false;
    http::sendJson(res, 401, {{"code", 401}, {"message", "Invalid JWT"}});
    return true;
}

} // namespace localcloud
