#include "signup_routes.h"

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "http.h"
#include "outbox.h"
#include "redirects.h"
#include "sessions.h"
#include "users.h"

namespace localcloud {
namespace {

using http::Service;

constexpr std::int64_t kConfirmationLifetimeMs = 24LL * 3600 * 1000;
constexpr std::size_t kMinimumPasswordLength = 8;

void authError(httplib::Response &res, int status, const char *code, const std::string &message)
{
    http::sendError(res, Service::Auth, status, code, message);
}

// Where the confirmation link sends the browser: the query's redirect_to (what the client
// library sends), else the body's email_redirect_to.
std::string requestedRedirect(const httplib::Request &req, const RequestJson &body)
{
    if (req.has_param("redirect_to"))
        return req.get_param_value("redirect_to");
    return http::stringField(body, "email_redirect_to").value_or(std::string());
}

// A fresh confirmation token for the user; the one mailed before stops working.
std::string issueConfirmationToken(Database &db, const std::string &userId)
{
    const std::string token = crypto::randomHex(24);
    db.execute("UPDATE users SET confirmation_token_hash = ?, confirmation_sent_at = ? WHERE id = ?",
               {crypto::sha256Hex(token), isoNow(), userId});
    return token;
}

// The auth service's answer to a mail asked for too soon after the last one.
void tooSoon(httplib::Response &res, std::int64_t seconds)
{
    authError(res, 429, "over_email_send_rate_limit",
              "For security purposes, you can only request this after " + std::to_string(seconds) + " seconds.");
}

void mailConfirmation(Cloud &cloud, const std::string &email, const std::string &token, const std::string &redirectTo)
{
    std::string link = cloud.baseUrl + "/auth/v1/verify?token=" + token + "&type=signup";
    if (!redirectTo.empty())
        link += "&redirect_to=" + http::urlEncode(redirectTo);
    cloud.outbox.deliver(email, "signup_confirmation", "[CORVANTA AI] 이메일 인증을 완료해주세요",
                         "아래 링크를 눌러 이메일 인증을 완료해주세요.\n" + link + "\n이 링크는 24시간 동안 유효합니다.",
                         {{"link", link}});
}

void signup(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const auto body = http::jsonObjectBody(req, res, Service::Auth);
    if (!body)
        return;
    const std::string email = users::normaliseEmail(http::stringField(*body, "email").value_or(std::string()));
    const auto password = http::stringField(*body, "password");
    const auto data = body->find("data");
    if (!users::isValidEmail(email)) {
        authError(res, 400, "validation_failed", "Unable to validate email address: invalid format");
        return;
    }
    if (!password || password->empty()) {
        authError(res, 422, "validation_failed", "Signup requires a valid password");
        return;
    }
    if (password->size() < kMinimumPasswordLength) {
        http::sendJson(res, 422, {{"code", 422}, {"error_code", "weak_password"},
                                  {"msg", "Password should be at least 8 characters."},
                                  {"weak_password", {{"reasons", Json::array({"length"})}}}});
        return;
    }
    if (data != body->end() && !data->is_null() && !data->is_object()) {
        authError(res, 400, "validation_failed", "data must be a JSON object");
        return;
    }
    const std::string redirectTo = requestedRedirect(req, *body);

    // The address is looked up and taken in one transaction: of two sign-ups at once, the
    // second finds the first one's account (and its mail, too recent for another).
    const std::string passwordHash = crypto::hashPassword(*password);
    const RequestJson sentData = data != body->end() && data->is_object() ? *data : RequestJson::object();
    enum class Outcome { Mailed, Registered, TooLarge, TooSoon };
    std::string userId, token;
    std::int64_t wait = 0;
    const Outcome outcome = cloud.db.transaction([&] {
        const auto existing = users::findByEmail(cloud.db, email);
        if (existing && !existing->isNull("email_confirmed_at"))
            return Outcome::Registered;
        userId = existing ? existing->text("id") : crypto::uuidV4();
        const Json metadata = users::signUpMetadata(email, userId, sentData, false);
        if (!users::metadataFits(metadata))
            return Outcome::TooLarge;
        if (existing) {
            wait = secondsBeforeNextMail(existing->optionalText("confirmation_sent_at"), cloud.options.mailIntervalSeconds);
            if (wait > 0)
                return Outcome::TooSoon;
            users::restartSignUp(cloud.db, userId, passwordHash, metadata);
        } else {
            users::createEmailUser(cloud.db, userId, email, passwordHash, metadata, false);
        }
        token = issueConfirmationToken(cloud.db, userId);
        return Outcome::Mailed;
    });
    switch (outcome) {
    case Outcome::Registered:
        authError(res, 422, "user_already_exists", "User already registered");
        return;
    case Outcome::TooLarge:
        authError(res, 400, "validation_failed", users::metadataTooLargeText());
        return;
    case Outcome::TooSoon:
        tooSoon(res, wait);
        return;
    case Outcome::Mailed:
        break;
    }
    mailConfirmation(cloud, email, token, redirectTo);
    http::sendJson(res, 200, users::userJson(cloud.db, userId));
}

void resend(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const auto body = http::jsonObjectBody(req, res, Service::Auth);
    if (!body)
        return;
    if (http::stringField(*body, "type").value_or(std::string()) != "signup") {
        authError(res, 400, "validation_failed", "Missing one of these types: signup, email_change, sms, phone_change");
        return;
    }
    const std::string email = users::normaliseEmail(http::stringField(*body, "email").value_or(std::string()));
    if (!users::isValidEmail(email)) {
        authError(res, 400, "validation_failed", "Unable to validate email address: invalid format");
        return;
    }
    // Unknown and already confirmed addresses get the same answer, and no mail.
    std::string token;
    std::int64_t wait = 0;
    cloud.db.transaction([&] {
        const auto user = users::findByEmail(cloud.db, email);
        if (!user || !user->isNull("email_confirmed_at"))
            return;
        wait = secondsBeforeNextMail(user->optionalText("confirmation_sent_at"), cloud.options.mailIntervalSeconds);
        if (wait == 0)
            token = issueConfirmationToken(cloud.db, user->text("id"));
    });
    if (wait > 0) {
        tooSoon(res, wait);
        return;
    }
    if (!token.empty())
        mailConfirmation(cloud, email, token, requestedRedirect(req, *body));
    http::sendJson(res, 200, Json::object());
}

void verify(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const std::string target = redirectOrSite(cloud, req.get_param_value("redirect_to"));
    const Json failure = {{"error", "access_denied"},
                          {"error_code", "otp_expired"},
                          {"error_description", "Email link is invalid or has expired"}};
    const std::string token = req.get_param_value("token");
    if (req.get_param_value("type") != "signup" || token.empty()) {
        http::redirect(res, withFragment(target, failure), 303);
        return;
    }
    const auto user = cloud.db.queryOne("SELECT id, confirmation_sent_at FROM users WHERE confirmation_token_hash = ?",
                                        {crypto::sha256Hex(token)});
    const auto sentAt = user ? millisFromIso(user->text("confirmation_sent_at")) : std::nullopt;
    if (!user || !sentAt || nowMillis() - *sentAt > kConfirmationLifetimeMs) {
        http::redirect(res, withFragment(target, failure), 303);
        return;
    }
    const std::string userId = user->text("id");
    const std::string now = isoNow();
    cloud.db.transaction([&] {
        cloud.db.execute("UPDATE users SET email_confirmed_at = ?, confirmation_token_hash = NULL, updated_at = ?"
                         " WHERE id = ?",
                         {now, now, userId});
        cloud.db.execute("UPDATE identities SET identity_data = json_set(identity_data, '$.email_verified', json('true'))"
                         " WHERE user_id = ? AND provider = 'email'",
                         {userId});
    });
    users::mergeUserMetadata(cloud.db, userId, {{"email_verified", true}});
    Json fragment = sessionFragment(sessions::open(cloud, userId, "otp"));
    fragment["type"] = "signup";
    http::redirect(res, withFragment(target, fragment), 303);
}

} // namespace

void registerSignupRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Post("/auth/v1/signup", [&cloud](const httplib::Request &req, httplib::Response &res) { signup(req, res, cloud); });
    server.Post("/auth/v1/resend", [&cloud](const httplib::Request &req, httplib::Response &res) { resend(req, res, cloud); });
    server.Get("/auth/v1/verify", [&cloud](const httplib::Request &req, httplib::Response &res) { verify(req, res, cloud); });
}

} // namespace localcloud
