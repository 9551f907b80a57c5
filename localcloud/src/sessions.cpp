#include "sessions.h"

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "jwt.h"
#include "users.h"

namespace localcloud::sessions {
namespace {

constexpr std::size_t kRefreshTokenBytes = 24;
// How far a reused token follows its session's later rotations to the token now in use.
constexpr int kMaxRotationsFollowed = 1000;

void storeRefreshToken(Database &db, const std::string &token, const std::string &sessionId)
{
    db.execute("INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES (?, ?, ?)",
               {crypto::sha256Hex(token), sessionId, isoNow()});
}

// The token that rotating `parent` issues. It is derived, not drawn, so that a reuse of the
// parent can be answered with it again although only hashes of tokens are stored.
std::string childToken(const Cloud &cloud, const std::string &parent)
{
    return crypto::hexEncode(crypto::hmacSha256(cloud.jwtSecret, "refresh token child:" + parent))
        .substr(0, kRefreshTokenBytes * 2);
}

Json sessionJson(Cloud &cloud, const std::string &userId, const std::string &sessionId,
                 const std::string &method, const std::string &refreshToken)
{
    const Json user = users::userJson(cloud.db, userId);
    const std::int64_t now = nowSeconds();
    const std::int64_t ttl = cloud.accessTokenTtl.load();
    const Json claims = {
        {"aud", "authenticated"},
        {"exp", now + ttl},
        {"iat", now},
        {"iss", cloud.baseUrl + "/auth/v1"},
        {"sub", userId},
        {"email", user.value("email", std::string())},
        {"phone", ""},
        {"app_metadata", user.value("app_metadata", Json::object())},
        {"user_metadata", user.value("user_metadata", Json::object())},
        {"role", "authenticated"},
        {"aal", "aal1"},
        {"amr", Json::array({{{"method", method}, {"timestamp", now}}})},
        {"session_id", sessionId},
        {"is_anonymous", false},
    };
    return {
        {"access_token", jwt::signHs256(claims, cloud.jwtSecret)},
        {"token_type", "bearer"},
        {"expires_in", ttl},
        {"expires_at", now + ttl},
        {"refresh_token", refreshToken},
        {"user", user},
    };
}

} // namespace

Json open(Cloud &cloud, const std::string &userId, const std::string &method)
{
    const std::string sessionId = crypto::uuidV4();
    const std::string refreshToken = cloud.db.transaction([&] {
        const std::string now = isoNow();
        cloud.db.execute("INSERT INTO sessions (id, user_id, created_at) VALUES (?, ?, ?)", {sessionId, userId, now});
        cloud.db.execute("UPDATE users SET last_sign_in_at = ? WHERE id = ?", {now, userId});
        const std::string token = crypto::randomHex(kRefreshTokenBytes);
        storeRefreshToken(cloud.db, token, sessionId);
        return token;
    });
    return sessionJson(cloud, userId, sessionId, method, refreshToken);
}

Refreshed refresh(Cloud &cloud, const std::string &refreshToken)
{
    Refreshed result;
    std::string userId, sessionId, issued;
    const std::int64_t now = nowMillis();
    const std::int64_t reuseMs = cloud.options.refreshTokenReuseInterval * 1000;
    cloud.db.transaction([&] {
        const auto row = cloud.db.queryOne(
            "SELECT t.revoked AS token_revoked, t.revoked_at AS revoked_at, s.revoked AS session_revoked,"
            " s.id AS session_id, s.user_id AS user_id"
            " FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id WHERE t.token_hash = ?",
            {crypto::sha256Hex(refreshToken)});
        if (!row) {
            result.error = RefreshError::NotFound;
            return;
        }
        sessionId = row->text("session_id");
        userId = row->text("user_id");
        if (row->integer("session_revoked") != 0) {
            result.error = RefreshError::AlreadyUsed;
            return;
        }
        if (row->integer("token_revoked") == 0) {
            cloud.db.execute("UPDATE refresh_tokens SET revoked = 1, revoked_at = ? WHERE token_hash = ?",
                             {now, crypto::sha256Hex(refreshToken)});
            issued = childToken(cloud, refreshToken);
            storeRefreshToken(cloud.db, issued, sessionId);
            return;
        }
        // Used before. Shortly after, that is a client that refreshed twice at once or lost
        // the answer: it gets the session's token in use. Later, the token has leaked, and
        // the session ends.
        if (!row->isNull("revoked_at") && now - row->integer("revoked_at") < reuseMs) {
            std::string token = refreshToken;
            for (int i = 0; i < kMaxRotationsFollowed; ++i) {
                token = childToken(cloud, token);
                const auto child = cloud.db.queryOne("SELECT revoked FROM refresh_tokens WHERE token_hash = ?",
                                                     {crypto::sha256Hex(token)});
                if (!child)
                    break;
                if (child->integer("revoked") == 0) {
                    issued = token;
                    return;
                }
            }
        }
        cloud.db.execute("UPDATE sessions SET revoked = 1 WHERE id = ?", {sessionId});
        cloud.db.execute("UPDATE refresh_tokens SET revoked = 1 WHERE session_id = ?", {sessionId});
        result.error = RefreshError::AlreadyUsed;
    });
    if (result.error == RefreshError::None)
        result.session = sessionJson(cloud, userId, sessionId, "token_refresh", issued);
    return result;
}

void signOut(Cloud &cloud, const std::string &userId, const std::string &sessionId, Scope scope)
{
    cloud.db.transaction([&] {
        switch (scope) {
        case Scope::Global:
            cloud.db.execute("UPDATE sessions SET revoked = 1 WHERE user_id = ?", {userId});
            break;
        case Scope::Local:
            cloud.db.execute("UPDATE sessions SET revoked = 1 WHERE id = ? AND user_id = ?", {sessionId, userId});
            break;
        case Scope::Others:
            cloud.db.execute("UPDATE sessions SET revoked = 1 WHERE user_id = ? AND id <> ?", {userId, sessionId});
            break;
        }
        cloud.db.execute("UPDATE refresh_tokens SET revoked = 1 WHERE session_id IN"
                         " (SELECT id FROM sessions WHERE user_id = ? AND revoked = 1)",
                         {userId});
    });
}

bool isActive(Cloud &cloud, const std::string &sessionId)
{
    return cloud.db.queryOne("SELECT 1 FROM sessions WHERE id = ? AND revoked = 0", {sessionId}).has_value();
}

} // namespace localcloud::sessions
