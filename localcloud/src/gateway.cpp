#include "gateway.h"

#include "body_limits.h"
#include "cloud.h"
#include "crypto.h"
#include "host_check.h"
#include "http.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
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

// Answers sent before the body was read close the connection, so that the unread body is
// never taken for the next request.
void closeIfBodyUnread(const httplib::Request &req, httplib::Response &res)
{
    if (req.has_header("Content-Length") || req.has_header("Transfer-Encoding"))
        res.set_header("Connection", "close");
}

httplib::Server::HandlerResponse refuseEarly(const httplib::Request &req, httplib::Response &res, int status,
                                             const std::string &message)
{
    http::sendError(res, http::Service::Gateway, status, "", message);
    closeIfBodyUnread(req, res);
    return httplib::Server::HandlerResponse::Handled;
}

std::optional<std::size_t> declaredLength(const httplib::Request &req)
{
    if (!req.has_header("Content-Length"))
        return std::nullopt;
    const std::string text = req.get_header_value("Content-Length");
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc() || end != text.data() + text.size())
        return std::numeric_limits<std::size_t>::max();
    return length;
}

void answerFault(httplib::Response &res, const RouteFault &fault)
{
    const std::string body = fault.rawBody ? *fault.rawBody
                                           : (fault.body.is_null() ? Json{{"message", "injected failure"}} : fault.body).dump();
    res.status = fault.failStatus;
    if (!fault.cutBody) {
        res.set_content(body, fault.contentType);
        return;
    }
    // The full length is declared, half the body sent, and the connection dropped.
    auto text = std::make_shared<const std::string>(body);
    res.set_content_provider(text->size(), fault.contentType,
                             [text](std::size_t, std::size_t, httplib::DataSink &sink) {
                                 sink.write(text->data(), text->size() / 2);
                                 return false;
                             });
}

} // namespace

void installGateway(httplib::Server &server, Cloud &cloud)
{
    server.set_pre_routing_handler([&cloud](const httplib::Request &req, httplib::Response &res) {
        // The server library would answer a Range header on any route by copying the body
        // once per range; the routes that serve ranges read the header themselves.
        const_cast<httplib::Request &>(req).ranges.clear();

        if (!req.has_header("Host"))
            return refuseEarly(req, res, 400, "Missing Host header");
        if (!isAcceptedHost(cloud.acceptedHosts, req.get_header_value("Host")))
            return refuseEarly(req, res, 421, "This server answers only on its loopback address");
        if (const auto length = declaredLength(req); length && *length > bodyLimit(req))
            return refuseEarly(req, res, 413, "Payload too large");

        if (const auto fault = cloud.faults.take(req.path)) {
            if (fault->delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
            if (fault->failStatus > 0) {
                answerFault(res, *fault);
                closeIfBodyUnread(req, res);
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        if (needsApiKey(req) && !crypto::constantTimeEquals(req.get_header_value("apikey"), cloud.options.anonKey))
            return refuseEarly(req, res, 401, "Invalid API key");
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
