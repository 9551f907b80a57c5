#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// What every request meets before its handler: armed route faults, the API key check of
// the service paths, the access log (method, path without query, status) and JSON answers
// for unknown routes and handler failures.
void installGateway(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
