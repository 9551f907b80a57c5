#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "json.h"

namespace localcloud {

struct Cloud;

// The test-only control surface under /__control (registered only with --control).
void registerControlRoutes(httplib::Server &server, Cloud &cloud);

// /__control/membership, /__control/usage, /__control/device, /__control/proration,
// /__control/account-deletion (part of the control surface).
void registerAccountControlRoutes(httplib::Server &server, Cloud &cloud);

// /__control/recording and /__control/seed-recordings (part of the control surface).
void registerRecordingControlRoutes(httplib::Server &server, Cloud &cloud);

// The id of the user named by "email" in a control body; answers 400/404 itself otherwise.
std::optional<std::string> controlTargetUser(const RequestJson &body, httplib::Response &res, Cloud &cloud);

// GET /__outbox: the mails the cloud has sent (part of the control surface).
void registerOutboxRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
