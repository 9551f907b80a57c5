#include "auth_passwords.h"

#include "http.h"

namespace localcloud {
namespace {

constexpr std::size_t kMinimumPasswordLength = 8;

} // namespace

bool refuseWeakPassword(const std::string &password, httplib::Response &res)
{
    if (password.size() >= kMinimumPasswordLength)
        return false;
    http::sendJson(res, 422, {{"code", 422}, {"error_code", "weak_password"},
                              {"msg", "Password should be at least " + std::to_string(kMinimumPasswordLength) + " characters."},
                              {"weak_password", {{"reasons", Json::array({"length"})}}}});
    return true;
}

} // namespace localcloud
