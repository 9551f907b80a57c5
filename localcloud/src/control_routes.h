#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// The test-only control surface under /__control (registered only with --control).
void registerControlRoutes(httplib::Server &server, Cloud &cloud);

// /__control/membership, /__control/usage, /__control/device (part of the control surface).
void registerAccountControlRoutes(httplib::Server &server, Cloud &cloud);

// GET /__outbox: the mails the cloud has sent (part of the control surface).
void registerOutboxRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
