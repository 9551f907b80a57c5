#pragma once

#include <string>

#include <httplib.h>

namespace localcloud {

// Answers the auth service's 422 weak_password when `password` is shorter than the service
// takes (sign-up and a signed-in change alike); true when it did.
bool refuseWeakPassword(const std::string &password, httplib::Response &res);

} // namespace localcloud
