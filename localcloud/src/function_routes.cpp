#include "cloud.h"
#include "functions.h"
#include "http.h"

#include <memory>

namespace localcloud {

void FunctionCall::succeed(const Json &fields) const
{
    Json answer = {{"success", true}};
    for (const auto &[key, value] : fields.items())
        answer[key] = value;
    http::sendJson(res, 200, answer);
}

void FunctionCall::refuse(const std::string &message) const
{
    http::sendJson(res, 200, {{"success", false}, {"message", message}});
}

void FunctionCall::reject(const std::string &error, const std::string &message) const
{
    http::sendError(res, http::Service::Functions, 400, error, message);
}

bool FunctionCall::requireUser() const
{
    if (caller.isUser())
        return true;
    http::sendError(res, http::Service::Functions, 401, "unauthorized", "로그인이 필요합니다.");
    return false;
}

void registerFunctionRoutes(httplib::Server &server, Cloud &cloud)
{
    auto table = std::make_shared<FunctionTable>();
    addPasswordResetFunctions(*table);
    addRecordingFunctions(*table);
    addMembershipFunctions(*table);

    server.Post(R"(/functions/v1/([A-Za-z0-9_-]+))", [&cloud, table](const httplib::Request &req, httplib::Response &res) {
        const auto handler = table->find(req.matches[1]);
        if (handler == table->end()) {
            http::sendJson(res, 404, {{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}});
            return;
        }
        if (!req.has_header("Authorization")) {
            http::sendJson(res, 401, {{"code", 401}, {"message", "Missing authorization header"}});
            return;
        }
        const Caller caller = identifyCaller(req, cloud);
        if (rejectInvalidFunctionCaller(caller, res))
            return;
        const auto body = http::jsonObjectBody(req, res, http::Service::Functions);
        if (!body)
            return;
        handler->second(FunctionCall{cloud, caller, *body, res});
    });
}

} // namespace localcloud
