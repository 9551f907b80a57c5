#include "redirects.h"

#include "cloud.h"
#include "http.h"

#include <algorithm>
#include <cctype>

namespace localcloud {
namespace {

bool hasPrefixIgnoringCase(const std::string &text, const std::string &prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool isOwnPage(const std::string &base, const std::string &url)
{
    return url == base || (url.size() > base.size() && url.compare(0, base.size(), base) == 0
                           && (url[base.size()] == '/' || url[base.size()] == '?' || url[base.size()] == '#'));
}

} // namespace

bool isAllowedRedirect(const Cloud &cloud, const std::string &url)
{
    if (url.empty() || std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c == 0x7f; }))
        return false;
    if (hasPrefixIgnoringCase(url, "corvantaai:"))
        return true;
    const auto colon = cloud.baseUrl.rfind(':');
    const std::string localhostBase = "http://localhost" + cloud.baseUrl.substr(colon);
    return isOwnPage(cloud.baseUrl, url) || isOwnPage(localhostBase, url);
}

std::string redirectOrSite(const Cloud &cloud, const std::string &url)
{
    return isAllowedRedirect(cloud, url) ? url : cloud.baseUrl + "/site";
}

std::string withFragment(const std::string &url, const Json &values)
{
    std::string out = url.substr(0, url.find('#')) + "#";
    bool first = true;
    for (const auto &[key, value] : values.items()) {
        if (!first)
            out += "&";
        first = false;
        out += http::urlEncode(key) + "=" + http::urlEncode(value.is_string() ? value.get<std::string>() : value.dump());
    }
    return out;
}

Json sessionFragment(const Json &session)
{
    return {{"access_token", session["access_token"]}, {"expires_at", session["expires_at"]},
            {"expires_in", session["expires_in"]},     {"refresh_token", session["refresh_token"]},
            {"token_type", "bearer"}};
}

} // namespace localcloud
