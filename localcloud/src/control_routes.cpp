#include "control_routes.h"

#include "cloud.h"
#include "http.h"
#include "release_gate.h"

namespace localcloud {
namespace {

using http::Service;

void ok(httplib::Response &res)
{
    http::sendJson(res, 200, {{"success", true}});
}

std::optional<int> intField(const Json &body, const char *key, int min, int max)
{
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return 0;
    if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max)
        return std::nullopt;
    return static_cast<int>(it->get<long long>());
}

bool isText(const Json &body, const char *key, bool mayBeEmpty)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() && (mayBeEmpty || !it->get<std::string>().empty());
}

// Parsed in order: an injected body is answered as it was given.
void armRoute(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const Json body = http::parseOrderedJson(req.body);
    const auto delay = intField(body, "delayMs", 0, 600000);
    const auto status = intField(body, "failStatus", 0, 599);
    const auto times = intField(body, "times", 0, 1000000);
    const bool hasRawBody = body.contains("rawBody");
    const bool cut = body.contains("cutBody") && body["cutBody"] == true;
    const bool valid = body.is_object() && isText(body, "path", false) && body["path"].get<std::string>().front() == '/'
        && delay && status && times && (*status == 0 || *status >= 100)
        && (!hasRawBody || (isText(body, "rawBody", true) && !body.contains("body")))
        && (!body.contains("contentType") || isText(body, "contentType", false))
        && (!body.contains("cutBody") || body["cutBody"].is_boolean())
        // Cutting needs an answer with something to cut.
        && (!cut || (*status != 0 && !(hasRawBody && body["rawBody"] == "")));
    if (!valid) {
        http::sendError(res, Service::Control, 400, "invalid_request",
                        "expected {path, delayMs 0..600000, failStatus 100..599, times >= 1, body or rawBody text,"
                        " contentType text, cutBody with failStatus}");
        return;
    }
    RouteFault fault;
    fault.delayMs = *delay;
    fault.failStatus = *status;
    fault.remaining = *times > 0 ? *times : -1;
    fault.body = body.value("body", Json());
    if (hasRawBody)
        fault.rawBody = body["rawBody"].get<std::string>();
    fault.contentType = body.value("contentType", fault.contentType);
    fault.cutBody = cut;
    cloud.faults.arm(body["path"].get<std::string>(), fault);
    ok(res);
}

} // namespace

void registerControlRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Post("/__control/release-gate", [&cloud](const httplib::Request &req, httplib::Response &res) {
        const Json answer = http::parseOrderedJson(req.body);
        if (answer.is_discarded()) {
            http::sendError(res, Service::Control, 400, "invalid_json", "Request body is not valid JSON");
            return;
        }
        setReleaseGateAnswer(cloud, answer);
        ok(res);
    });

    server.Post("/__control/route", [&cloud](const httplib::Request &req, httplib::Response &res) {
        armRoute(req, res, cloud);
    });

    // {"seconds" from 1 to kMaxLifetimeSeconds} into one of the cloud's lifetimes.
    const auto lifetimeRoute = [&server](const char *path, std::atomic<std::int64_t> &lifetime) {
        server.Post(path, [&lifetime](const httplib::Request &req, httplib::Response &res) {
            const auto body = http::jsonObjectBody(req, res, Service::Control);
            if (!body)
                return;
            const auto seconds = body->find("seconds");
            if (seconds == body->end() || !seconds->is_number_integer() || seconds->get<long long>() < 1
                || seconds->get<long long>() > kMaxLifetimeSeconds) {
                http::sendError(res, Service::Control, 400, "invalid_request", "expected {seconds from 1 to " + std::to_string(kMaxLifetimeSeconds) + "}");
                return;
            }
            lifetime = seconds->get<long long>();
            ok(res);
        });
    };
    lifetimeRoute("/__control/token-ttl", cloud.accessTokenTtl);
    lifetimeRoute("/__control/audio-url-ttl", cloud.audioUrlTtl);

    registerAccountControlRoutes(server, cloud);
    registerRecordingControlRoutes(server, cloud);

    server.Post("/__control/reset", [&cloud](const httplib::Request &, httplib::Response &res) {
        cloud.faults.clear();
        resetReleaseGateAnswer(cloud);
        cloud.accessTokenTtl = cloud.options.accessTokenTtl;
        cloud.audioUrlTtl = Cloud::kDefaultAudioUrlTtl;
        ok(res);
    });
}

void registerOutboxRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Get("/__outbox", [&cloud](const httplib::Request &req, httplib::Response &res) {
        std::optional<std::string> to;
        if (req.has_param("to"))
            to = req.get_param_value("to");
        http::sendJson(res, 200, cloud.outbox.list(to));
    });
}

} // namespace localcloud
