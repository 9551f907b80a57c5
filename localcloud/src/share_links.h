#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// The public page behind each share link's address, GET /s/<slug>: what it shows follows the
// link's scope; revoked and expired links show why they no longer work.
void registerSharePageRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
