#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// Database functions, POST /rest/v1/rpc/<name>.
void registerRpcRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
