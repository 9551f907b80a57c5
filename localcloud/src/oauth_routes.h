#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// Browser sign-in with Apple or Google: GET /auth/v1/authorize shows a page standing in for
// the provider, where the user picks the demo account or declines; the choice is posted to
// /auth/v1/authorize/decision and answered with a redirect to redirect_to carrying the
// session (or the error) in the fragment.
void registerOAuthRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
