#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// The payment page a checkout address opens in the browser: paying activates the
// membership and sends the browser to "corvantaai://payment-return".
void registerCheckoutRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
