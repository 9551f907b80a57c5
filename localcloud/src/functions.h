#pragma once

#include <functional>
#include <map>
#include <string>

#include <httplib.h>

#include "caller.h"
#include "json.h"

namespace localcloud {

struct Cloud;

// One edge-function call with its decoded JSON body ({} when the body is empty).
struct FunctionCall {
    Cloud &cloud;
    const Caller &caller;
    const RequestJson &body;
    httplib::Response &res;

    // {"success": true, ...fields}
    void succeed(const Json &fields = Json::object()) const;
    // A refusal the application shows: 200 with {"success": false, "message"}.
    void refuse(const std::string &message) const;
    // A request the function cannot take at all: 400 with {"success": false, "error", "message"}.
    void reject(const std::string &error, const std::string &message) const;
    // Functions that act for a user answer 401 to anonymous callers; true for a user.
    bool requireUser() const;
};

using FunctionHandler = std::function<void(const FunctionCall &)>;
using FunctionTable = std::map<std::string, FunctionHandler>;

// The function groups, each adding its functions (by name) to the table.
void addPasswordResetFunctions(FunctionTable &table);
void addRecordingFunctions(FunctionTable &table);
void addMembershipFunctions(FunctionTable &table);

// POST /functions/v1/<name>.
void registerFunctionRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
