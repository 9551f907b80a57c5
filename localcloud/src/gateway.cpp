#include "gateway.h"

#include "cloud.h"
#include "crypto.h"
#include "http.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

namespace localcloud {
namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Addresses a browser opens without the key: mail links, the sign-in page, public and
// signed objects.
bool isPublicServicePath(std::string_view path)
{
    return path == "/auth/v1/verify" || startsWith(path, "/auth/v1/authorize")
        || startsWith(path, "/storage/v1/object/public/") || startsWith(path, "/storage/v1/object/sign/");
}

bool needsApiKey(const httplib::Request &req)
{
    const std::string_view path = req.path;
    if (req.method == "OPTIONS")
        return false;
    const bool servicePath = startsWith(path, "/auth/v1/") || startsWith(path, "/rest/v1/")
        || startsWith(path, "/functions/v1/") || startsWith(path, "/storage/v1/");
    return servicePath && !isPublicServicePath(path);
}

// Share link and checkout addresses work for whoever holds them, so the log shows only
// which kind of page was asked for.
std::string loggedPath(const std::string &path)
{
    for (const std::string_view prefix : {std::string_view("/s/"), std::string_view("/checkout/")})
        if (startsWith(path, prefix))
            return std::string(prefix) + "*";
    return path;
}

} // namespace

void installGateway(httplib::Server &server, Cloud &cloud)
{
    server.set_pre_routing_handler([&cloud](const httplib::Request &req, httplib::Response &res) {
        if (const auto fault = cloud.faults.take(req.path)) {
            if (fault->delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
            if (fault->failStatus > 0) {
                http::sendJson(res, fault->failStatus,
                               fault->body.is_null() ? Json{{"message", "injected failure"}} : fault->body);
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        if (needsApiKey(req) && !crypto::constantTimeEquals(req.get_header_value("apikey"), cloud.options.anonKey)) {
            http::sendError(res, http::Service::Gateway, 401, "", "Invalid API key");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty() && res.status == 404)
            http::sendError(res, http::Service::Gateway, 404, "", "no Route matched with those values");
    });

    server.set_exception_handler([](const httplib::Request &req, httplib::Response &res, std::exception_ptr error) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "error in %s %s: %s\n", req.method.c_str(), loggedPath(req.path).c_str(), what.c_str());
        http::sendJson(res, 500, {{"message", "internal error"}});
    });

    server.set_logger([](const httplib::Request &req, const httplib::Response &res) {
        std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), loggedPath(req.path).c_str(), res.status);
    });
}

} // namespace localcloud
