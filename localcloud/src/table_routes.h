#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// PostgREST reads, GET /rest/v1/<table>: select lists, eq./neq./is. filters, order with
// nulls first/last, limit, offset, and the single-object Accept type. Rows are those of the
// token's user only.
void registerTableRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
