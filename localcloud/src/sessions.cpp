#include "sessions.h"

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "jwt.h"
#include "users.h"

namespace localcloud::sessions {
namespace {

std::string newRefreshToken(Database &db, const std::string &sessionId)
{
    const std::string token = crypto::randomHex(24);
    db.execute("INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES (?, ?, ?)",
               {crypto::sha256Hex(token), sessionId, isoNow()});
    return token;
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
        return newRefreshToken(cloud.db, sessionId);
    });
    return sessionJson(cloud, userId, sessionId, method, refreshToken);
}

Refreshed refresh(Cloud &cloud, const std::string &refreshToken)
{
    Refreshed result;
    std::string userId, sessionId, newToken;
    cloud.db.transaction([&] {
        const auto row = cloud.db.queryOne(
            "SELECT t.revoked AS token_revoked, s.revoked AS session_revoked, s.id AS session_id, s.user_id AS user_id"
            " FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id WHERE t.token_hash = ?",
            {crypto::sha256Hex(refreshToken)});
        if (!row) {
            result.error = RefreshError::NotFound;
            return;
        }
        sessionId = row->text("session_id");
        if (row->integer("token_revoked") != 0 || row->integer("session_revoked") != 0) {
            cloud.db.execute("UPDATE sessions SET revoked = 1 WHERE id = ?", {sessionId});
            cloud.db.execute("UPDATE refresh_tokens SET revoked = 1 WHERE session_id = ?", {sessionId});
            result.error = RefreshError::AlreadyUsed;
            return;
        }
        userId = row->text("user_id");
        cloud.db.execute("UPDATE refresh_tokens SET revoked = 1 WHERE token_hash = ?", {crypto::sha256Hex(refreshToken)});
        newToken = newRefreshToken(cloud.db, sessionId);
    });
    if (result.error == RefreshError::None)
        result.session = sessionJson(cloud, userId, sessionId, "token_refresh", newToken);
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
