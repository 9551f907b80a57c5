#include "routes.h"

#include "auth_routes.h"
#include "checkout_routes.h"
#include "cloud.h"
#include "control_routes.h"
#include "gateway.h"
#include "functions.h"
#include "oauth_routes.h"
#include "rpc_routes.h"
#include "share_links.h"
#include "signup_routes.h"
#include "site_routes.h"
#include "storage_routes.h"
#include "table_routes.h"

namespace localcloud {

void registerAllRoutes(httplib::Server &server, Cloud &cloud)
{
    installGateway(server, cloud);
    registerAuthRoutes(server, cloud);
    registerSignupRoutes(server, cloud);
    registerOAuthRoutes(server, cloud);
    registerRpcRoutes(server, cloud);
    registerTableRoutes(server, cloud);
    registerFunctionRoutes(server, cloud);
    registerStorageRoutes(server, cloud);
    registerSiteRoutes(server, cloud);
    registerCheckoutRoutes(server, cloud);
    registerSharePageRoutes(server, cloud);
    // The outbox holds codes that open accounts: only a test run's own cloud lists it.
    if (cloud.options.control) {
        registerControlRoutes(server, cloud);
        registerOutboxRoutes(server, cloud);
    }
}

} // namespace localcloud
