#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// The product web site's pages that mails and the release gate link to, under /site.
void registerSiteRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
