#pragma once

#include <functional>
#include <map>
#include <string>

#include <httplib.h>

#include "caller.h"
#include "json.h"

namespace localcloud {

struct Cloud;

// One database function call: the named parameters and who calls.
struct RpcCall {
    Cloud &cloud;
    const Caller &caller;
    const RequestJson &params;
    httplib::Response &res;

    // Functions that act for the signed-in user refuse anonymous callers as the database
    // does (42501, 401); true when the caller is a user.
    bool requireUser() const;
    // A text parameter; answers 400 (22023) and nullopt when it is missing or not text.
    std::optional<std::string> textParam(const char *name) const;
};

using RpcHandler = std::function<void(const RpcCall &)>;
using RpcTable = std::map<std::string, RpcHandler>;

// The function groups, each adding its functions to the table.
void addReleaseGateRpcs(RpcTable &table);
void addAccountRpcs(RpcTable &table);
void addMembershipRpcs(RpcTable &table);

} // namespace localcloud
