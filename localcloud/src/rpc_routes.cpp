#include "rpc_routes.h"

#include "cloud.h"
#include "http.h"
#include "rpc.h"

namespace localcloud {

bool RpcCall::requireUser() const
{
    if (caller.isUser())
        return true;
    http::sendError(res, http::Service::Rest, 401, "42501", "permission denied: sign-in required");
    return false;
}

std::optional<std::string> RpcCall::textParam(const char *name) const
{
    auto value = http::stringField(params, name);
    if (!value)
        http::sendError(res, http::Service::Rest, 400, "22023", std::string(name) + " must be text");
    return value;
}

void registerRpcRoutes(httplib::Server &server, Cloud &cloud)
{
    auto table = std::make_shared<RpcTable>();
    addReleaseGateRpcs(*table);
    addAccountRpcs(*table);
    addMembershipRpcs(*table);

    server.Post(R"(/rest/v1/rpc/([A-Za-z0-9_]+))", [&cloud, table](const httplib::Request &req, httplib::Response &res) {
        const std::string name = req.matches[1];
        const auto handler = table->find(name);
        if (handler == table->end()) {
            http::sendError(res, http::Service::Rest, 404, "PGRST202",
                            "Could not find the function public." + name + " in the schema cache");
            return;
        }
        const Caller caller = identifyCaller(req, cloud);
        if (rejectInvalidRestCaller(caller, res))
            return;
        const auto params = http::jsonObjectBody(req, res, http::Service::Rest);
        if (!params)
            return;
        handler->second(RpcCall{cloud, caller, *params, res});
    });
}

} // namespace localcloud
