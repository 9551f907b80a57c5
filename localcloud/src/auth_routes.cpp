#include "auth_routes.h"

#include "auth_passwords.h"
#include "caller.h"
#include "cloud.h"
#include "crypto.h"
#include "http.h"
#include "sessions.h"
#include "users.h"

namespace localcloud {
namespace {

using http::Service;

void authError(httplib::Response &res, int status, const char *code, const std::string &message)
{
    http::sendError(res, Service::Auth, status, code, message);
}

// The signed-in caller of a GoTrue endpoint; answers the auth service's refusal otherwise.
std::optional<Caller> requireUser(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const Caller caller = identifyCaller(req, cloud);
    if (caller.kind == Caller::Kind::Anonymous) {
        if (http::bearerToken(req).empty())
            authError(res, 401, "no_authorization", "This endpoint requires a valid Bearer token");
        else
            authError(res, 403, "bad_jwt", authTokenFailureText(jwt::Failure::MissingSub));
        return std::nullopt;
    }
    if (caller.kind == Caller::Kind::Invalid) {
        authError(res, 403, "bad_jwt", authTokenFailureText(caller.failure));
        return std::nullopt;
    }
    if (!users::findById(cloud.db, caller.userId)) {
        authError(res, 403, "user_not_found", "User from sub claim in JWT does not exist");
        return std::nullopt;
    }
    if (!sessions::isActive(cloud, caller.sessionId)) {
        authError(res, 403, "session_not_found", "Session from session_id claim in JWT does not exist");
        return std::nullopt;
    }
    return caller;
}

void passwordGrant(const RequestJson &body, httplib::Response &res, Cloud &cloud)
{
    const auto email = http::stringField(body, "email");
    const auto password = http::stringField(body, "password");
    if (!email || email->empty() || !password) {
        authError(res, 400, "validation_failed", "missing email or phone");
        return;
    }
    const auto user = users::findByEmail(cloud.db, *email);
    if (!user || user->isNull("password_hash") || !crypto::verifyPassword(*password, user->text("password_hash"))) {
        authError(res, 400, "invalid_credentials", "Invalid login credentials");
        return;
    }
    if (user->isNull("email_confirmed_at")) {
        authError(res, 400, "email_not_confirmed", "Email not confirmed");
        return;
    }
    http::sendJson(res, 200, sessions::open(cloud, user->text("id"), "password"));
}

void refreshGrant(const RequestJson &body, httplib::Response &res, Cloud &cloud)
{
    const auto token = http::stringField(body, "refresh_token");
    if (!token || token->empty()) {
        authError(res, 400, "validation_failed", "refresh_token required");
        return;
    }
    const sessions::Refreshed refreshed = sessions::refresh(cloud, *token);
    switch (refreshed.error) {
    case sessions::RefreshError::NotFound:
        authError(res, 400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
        return;
    case sessions::RefreshError::AlreadyUsed:
        authError(res, 400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
        return;
    case sessions::RefreshError::None:
        break;
    }
    http::sendJson(res, 200, *refreshed.session);
}

// The auth service refuses a "new" password that is the one the account has.
bool refuseSamePassword(const Caller &caller, const std::string &password, httplib::Response &res, Cloud &cloud)
{
    const auto user = users::findById(cloud.db, caller.userId);
    if (!user || user->isNull("password_hash") || !crypto::verifyPassword(password, user->text("password_hash")))
        return false;
    authError(res, 422, "same_password", "New password should be different from the old password.");
    return true;
}

// PUT /auth/v1/user: the metadata in "data" and the password, both or neither.
void updateUser(const Caller &caller, const RequestJson &body, httplib::Response &res, Cloud &cloud)
{
    const auto data = body.find("data");
    if (data != body.end() && !data->is_object()) {
        authError(res, 400, "validation_failed", "data must be a JSON object");
        return;
    }
    std::optional<std::string> passwordHash;
    if (const auto password = body.find("password"); password != body.end()) {
        if (!password->is_string()) {
            authError(res, 400, "validation_failed", "password must be text");
            return;
        }
        const std::string text = password->get<std::string>();
        if (refuseWeakPassword(text, res) || refuseSamePassword(caller, text, res, cloud))
            return;
        passwordHash = crypto::hashPassword(text);
    }
    const bool fits = cloud.db.transaction([&] {
        if (data != body.end() && !users::mergeUserMetadata(cloud.db, caller.userId, *data))
            return false;
        // As with a reset, a new password ends the sessions that the old one opened, but for
        // the one that changed it.
        if (passwordHash) {
            users::setPassword(cloud.db, caller.userId, *passwordHash);
            sessions::signOut(cloud, caller.userId, caller.sessionId, sessions::Scope::Others);
        }
        return true;
    });
    if (!fits) {
        authError(res, 400, "validation_failed", users::metadataTooLargeText());
        return;
    }
    http::sendJson(res, 200, users::userJson(cloud.db, caller.userId));
}

} // namespace

void registerAuthRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Post("/auth/v1/token", [&cloud](const httplib::Request &req, httplib::Response &res) {
        const auto body = http::jsonObjectBody(req, res, Service::Auth);
        if (!body)
            return;
        const std::string grant = req.get_param_value("grant_type");
        if (grant == "password")
            passwordGrant(*body, res, cloud);
        else if (grant == "refresh_token")
            refreshGrant(*body, res, cloud);
        else
            authError(res, 400, "validation_failed", "unsupported_grant_type");
    });

    server.Get("/auth/v1/user", [&cloud](const httplib::Request &req, httplib::Response &res) {
        if (const auto caller = requireUser(req, res, cloud))
            http::sendJson(res, 200, users::userJson(cloud.db, caller->userId));
    });

    server.Put("/auth/v1/user", [&cloud](const httplib::Request &req, httplib::Response &res) {
        const auto body = http::jsonObjectBody(req, res, Service::Auth);
        if (!body)
            return;
        const auto caller = requireUser(req, res, cloud);
        if (caller)
            updateUser(*caller, *body, res, cloud);
    });

    server.Post("/auth/v1/logout", [&cloud](const httplib::Request &req, httplib::Response &res) {
        const auto caller = requireUser(req, res, cloud);
        if (!caller)
            return;
        const std::string scope = req.has_param("scope") ? req.get_param_value("scope") : "global";
        if (scope != "global" && scope != "local" && scope != "others") {
            authError(res, 400, "validation_failed", "Unsupported logout scope");
            return;
        }
        sessions::signOut(cloud, caller->userId, caller->sessionId,
                          scope == "local"    ? sessions::Scope::Local
                              : scope == "others" ? sessions::Scope::Others
                                                  : sessions::Scope::Global);
        res.status = 204;
    });
}

} // namespace localcloud
