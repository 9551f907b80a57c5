#include "supabase/session.h"

#include <QByteArray>
#include <QList>

#include <limits>

#include "wire.h"

namespace supabase {

namespace {

std::optional<std::string> optionalText(const Json &json, const char *key)
{
    auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

Json optionalValue(const std::optional<std::string> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json optionalValue(const std::optional<std::int64_t> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// The "exp" claim of a JWT, read without checking the signature (only the server can).
std::optional<std::int64_t> tokenExpiry(const std::string &token)
{
    const QList<QByteArray> parts = QByteArray::fromStdString(token).split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1], QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const Json payload = detail::parseJson(*decoded);
    if (!payload.is_object())
        return std::nullopt;
    auto exp = payload.find("exp");
    return exp != payload.end() && exp->is_number() ? detail::integerOf(*exp) : std::nullopt;
}

std::int64_t secondsSinceEpoch(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

} // namespace

bool Session::isExpired(std::chrono::system_clock::time_point now) const
{
    return expiresAt && *expiresAt < secondsSinceEpoch(now + expiryMargin);
}

Json Session::toJson() const
{
    Json out = Json::object();
    out["access_token"] = accessToken;
    out["expires_in"] = optionalValue(expiresIn);
    out["expires_at"] = optionalValue(expiresAt);
    out["refresh_token"] = optionalValue(refreshToken);
    out["token_type"] = tokenType;
    out["provider_token"] = optionalValue(providerToken);
    out["provider_refresh_token"] = optionalValue(providerRefreshToken);
    out["user"] = user.toJson();
    return out;
}

std::optional<Session> Session::fromJson(const Json &json, std::chrono::system_clock::time_point now)
{
    if (!json.is_object())
        return std::nullopt;
    auto accessToken = optionalText(json, "access_token");
    if (!accessToken || accessToken->empty())
        return std::nullopt;
    auto user = json.find("user");
    if (user == json.end() || !user->is_object() || !optionalText(*user, "id"))
        return std::nullopt;

    Session session;
    session.accessToken = *accessToken;
    session.user = User(*user);
    if (auto tokenType = optionalText(json, "token_type"))
        session.tokenType = *tokenType;
    if (auto it = json.find("expires_in"); it != json.end())
        session.expiresIn = detail::integerOf(*it);
    if (auto it = json.find("expires_at"); it != json.end())
        session.expiresAt = detail::integerOf(*it);
    if (!session.expiresAt)
        session.expiresAt = tokenExpiry(session.accessToken);
    if (!session.expiresAt && session.expiresIn) {
        const std::int64_t nowSeconds = secondsSinceEpoch(now);
        if (*session.expiresIn <= std::numeric_limits<std::int64_t>::max() - nowSeconds)
            session.expiresAt = nowSeconds + *session.expiresIn;
    }
    session.refreshToken = optionalText(json, "refresh_token");
    session.providerToken = optionalText(json, "provider_token");
    session.providerRefreshToken = optionalText(json, "provider_refresh_token");
    return session;
}

} // namespace supabase
