#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// GoTrue's token, user and logout endpoints under /auth/v1.
void registerAuthRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
