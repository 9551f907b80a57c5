#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// Installs the gateway and every service's routes.
void registerAllRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
