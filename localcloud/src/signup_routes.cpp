#include "signup_routes.h"

#include "auth_passwords.h"
#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "email_address.h"
#include "http.h"
#include "outbox.h"
#include "redirects.h"
#include "sessions.h"
#include "users.h"

#include <optional>

namespace localcloud {
namespace {

using http::Service;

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

// A new confirmation link's token for the account's sign-up as it now stands: the link
// confirms that sign-up's password and data, whatever sign-ups of the address follow it, until
// it expires. Links that have expired are forgotten.
std::string issueConfirmationToken(Database &db, const std::string &userId)
{
    const std::string token = crypto::randomHex(24);
    const std::int64_t now = nowMillis();
    db.execute("DELETE FROM signup_confirmations WHERE user_id = ? AND expires_at <= ?", {userId, now});
    db.execute("INSERT INTO signup_confirmations (token_hash, user_id, password_hash, user_metadata, expires_at)"
               " SELECT ?, id, password_hash, user_metadata, ? FROM users WHERE id = ?",
               {crypto::sha256Hex(token), now + users::kConfirmationLifetimeMs, userId});
    db.execute("UPDATE users SET confirmation_sent_at = ? WHERE id = ?", {isoFromMillis(now), userId});
    return token;
}

// Confirms the account of the link's sign-up with that sign-up's password and data, and ends
// the account's other links; the user's id, or nullopt when the link is unknown, expired, or
// its account already confirmed.
std::optional<std::string> confirmSignUp(Database &db, const std::string &token)
{
    return db.transaction([&]() -> std::optional<std::string> {
        const auto link = db.queryOne(
            "SELECT c.user_id, c.password_hash, c.user_metadata FROM signup_confirmations c JOIN users u ON u.id = c.user_id"
            " WHERE c.token_hash = ? AND c.expires_at > ? AND u.email_confirmed_at IS NULL",
            {crypto::sha256Hex(token), nowMillis()});
        if (!link)
            return std::nullopt;
        const std::string userId = link->text("user_id");
        Json metadata = Json::parse(link->text("user_metadata"), nullptr, false);
        if (!metadata.is_object())
            metadata = Json::object();
        metadata["email_verified"] = true;
        const std::string now = isoNow();
        db.execute("UPDATE users SET email_confirmed_at = ?, password_hash = ?, user_metadata = ?, updated_at = ?"
                   " WHERE id = ?",
                   {now, link->text("password_hash"), metadata.dump(), now, userId});
        db.execute("DELETE FROM signup_confirmations WHERE user_id = ?", {userId});
        db.execute("UPDATE identities SET identity_data = json_set(identity_data, '$.email_verified', json('true'))"
                   " WHERE user_id = ? AND provider = 'email'",
                   {userId});
        return userId;
    });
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
    const std::string email = normaliseEmail(http::stringField(*body, "email").value_or(std::string()));
    const auto password = http::stringField(*body, "password");
    const auto data = body->find("data");
    if (!isValidEmail(email)) {
        authError(res, 400, "validation_failed", "Unable to validate email address: invalid format");
        return;
    }
    if (!password || password->empty()) {
        authError(res, 422, "validation_failed", "Signup requires a valid password");
        return;
    }
    if (refuseWeakPassword(*password, res))
        return;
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
    const std::string email = normaliseEmail(http::stringField(*body, "email").value_or(std::string()));
    if (!isValidEmail(email)) {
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
    const auto userId = confirmSignUp(cloud.db, token);
    if (!userId) {
        http::redirect(res, withFragment(target, failure), 303);
        return;
    }
    Json fragment = sessionFragment(sessions::open(cloud, *userId, "otp"));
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
