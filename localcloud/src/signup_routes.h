#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// E-mail sign-up with confirmation: /auth/v1/signup, /auth/v1/resend and the mailed link
// /auth/v1/verify.
void registerSignupRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
