#include "jwt.h"

#include "crypto.h"

namespace localcloud::jwt {

std::string signHs256(const Json &claims, const std::string &secret)
{
    const Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const std::string signingInput =
        crypto::base64UrlEncode(header.dump()) + "." + crypto::base64UrlEncode(claims.dump());
    return signingInput + "." + crypto::base64UrlEncode(crypto::hmacSha256(secret, signingInput));
}

Verified verifyHs256(const std::string &token, const std::string &secret, std::int64_t nowSeconds)
{
    Verified result;
    const auto firstDot = token.find('.');
    const auto secondDot = firstDot == std::string::npos ? std::string::npos : token.find('.', firstDot + 1);
    if (secondDot == std::string::npos || token.find('.', secondDot + 1) != std::string::npos)
        return result;

    const auto header = crypto::base64UrlDecode(std::string_view(token).substr(0, firstDot));
    const auto payload =
        crypto::base64UrlDecode(std::string_view(token).substr(firstDot + 1, secondDot - firstDot - 1));
    const auto signature = crypto::base64UrlDecode(std::string_view(token).substr(secondDot + 1));
    if (!header || !payload || !signature)
        return result;

    const RequestJson headerJson = RequestJson::parse(*header, nullptr, false);
    if (!headerJson.is_object() || headerJson.value("alg", RequestJson()) != "HS256")
        return result;
    // Only what this cloud signed is parsed further.
    const std::string expected = crypto::hmacSha256(secret, std::string_view(token).substr(0, secondDot));
    if (!crypto::constantTimeEquals(expected, *signature)) {
        result.failure = Failure::BadSignature;
        return result;
    }
    const RequestJson claims = RequestJson::parse(*payload, nullptr, false);
    if (!claims.is_object())
        return result;
    const auto exp = claims.find("exp");
    if (exp == claims.end() || !exp->is_number() || exp->get<double>() <= static_cast<double>(nowSeconds)) {
        result.failure = Failure::Expired;
        return result;
    }
    const auto sub = claims.find("sub");
    if (sub == claims.end() || !sub->is_string() || sub->get<std::string>().empty()) {
        result.failure = Failure::MissingSub;
        return result;
    }
    result.claims = claims;
    return result;
}

} // namespace localcloud::jwt
