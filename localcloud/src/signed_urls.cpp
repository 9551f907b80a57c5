#include "signed_urls.h"

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "jwt.h"

namespace localcloud {
namespace {

std::string signingKey(const Cloud &cloud)
{
    return crypto::hmacSha256(cloud.jwtSecret, "signed object urls");
}

} // namespace

std::string signObjectUrl(const Cloud &cloud, const std::string &objectPath, std::int64_t lifetimeSeconds)
{
    const std::int64_t now = nowSeconds();
    const Json claims = {{"url", objectPath}, {"sub", objectPath}, {"iat", now}, {"exp", now + lifetimeSeconds}};
    return cloud.baseUrl + "/storage/v1/object/sign/" + objectPath + "?token=" + jwt::signHs256(claims, signingKey(cloud));
}

bool verifyObjectToken(const Cloud &cloud, const std::string &objectPath, const std::string &token)
{
    const jwt::Verified verified = jwt::verifyHs256(token, signingKey(cloud), nowSeconds());
    return verified.claims && verified.claims->value("url", Json()) == objectPath;
}

} // namespace localcloud
