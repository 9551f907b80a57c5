#include "gateway.h"

#include "body_limits.h"
#include "cloud.h"
#include "crypto.h"
#include "host_check.h"
#include "http.h"
#include "server.h"

#include <strings.h>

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

httplib::Response gatewayError(int status, const std::string &message)
{
    httplib::Response res;
    http::sendError(res, http::Service::Gateway, status, "", message);
    return res;
}

// Answers decided before the body is read. The server reads a body only on its way to a
// route, and a body left unread would be taken for the next request on the connection.
//
// Refusals of the connection itself (another Host, a body the cloud will not read) send their
// answer and end the connection; the server drains what the client still sends.
httplib::Server::HandlerResponse answerAndClose(httplib::Response &res, httplib::Response answer)
{
    res = std::move(answer);
    res.set_header("Connection", "close");
    endConnectionAfterAnswer();
    return httplib::Server::HandlerResponse::Handled;
}

// Other early answers go out once a body of declared length (within its limit) has been read,
// from a route of their own, so that the connection stays in step; a chunked body cannot be
// skipped unread, so its early answer ends the connection instead. The gateway and that route
// run on the request's thread.
constexpr const char *kEarlyAnswerPath = "/__gateway/early-answer";
thread_local std::optional<httplib::Response> pendingAnswer;
thread_local std::string requestedPath;   // the path the log shows for a rerouted request

bool carriesBody(const httplib::Request &req)
{
    const bool bodyMethod = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" || req.method == "DELETE";
    const std::string length = req.get_header_value("Content-Length");
    return bodyMethod && ((!length.empty() && length != "0") || req.has_header("Transfer-Encoding"));
}

bool isCompressed(const httplib::Request &req)
{
    const std::string coding = req.get_header_value("Content-Encoding");
    return !coding.empty() && ::strcasecmp(coding.c_str(), "identity") != 0;
}

httplib::Server::HandlerResponse answerAfterBody(const httplib::Request &req, httplib::Response &res,
                                                 httplib::Response answer)
{
    if (!carriesBody(req)) {
        res = std::move(answer);
        return httplib::Server::HandlerResponse::Handled;
    }
    if (isChunked(req))
        return answerAndClose(res, std::move(answer));
    pendingAnswer = std::move(answer);
    requestedPath = req.path;
    const_cast<httplib::Request &>(req).path = kEarlyAnswerPath;
    return httplib::Server::HandlerResponse::Unhandled;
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

httplib::Response faultAnswer(const RouteFault &fault)
{
    httplib::Response res;
    const std::string body = fault.rawBody ? *fault.rawBody
                                           : (fault.body.is_null() ? Json{{"message", "injected failure"}} : fault.body).dump();
    res.status = fault.failStatus;
    if (!fault.cutBody) {
        res.set_content(body, fault.contentType);
        return res;
    }
    // The full length is declared, half the body sent, and the connection dropped.
    auto text = std::make_shared<const std::string>(body);
    res.set_content_provider(text->size(), fault.contentType,
                             [text](std::size_t, std::size_t, httplib::DataSink &sink) {
                                 sink.write(text->data(), text->size() / 2);
                                 return false;
                             });
    return res;
}

} // namespace

void installGateway(httplib::Server &server, Cloud &cloud)
{
    server.set_pre_routing_handler([&cloud](const httplib::Request &req, httplib::Response &res) {
        pendingAnswer.reset();
        requestedPath.clear();
        restoreRangeHeader(const_cast<httplib::Request &>(req));

        if (!req.has_header("Host"))
            return answerAndClose(res, gatewayError(400, "Missing Host header"));
        if (!isAcceptedHost(cloud.acceptedHosts, req.get_header_value("Host")))
            return answerAndClose(res, gatewayError(421, "This server answers only on its loopback address"));
        // The library would read any other transfer coding up to the client's close.
        if (req.has_header("Transfer-Encoding") && !isChunked(req))
            return answerAndClose(res, gatewayError(400, "Transfer-Encoding must be chunked"));
        // The library would inflate a compressed body beyond any limit that its length meets.
        if (carriesBody(req) && isCompressed(req))
            return answerAndClose(res, gatewayError(415, "Compressed request bodies are not accepted"));
        if (const auto length = declaredLength(req); length && *length > bodyLimit(req))
            return answerAndClose(res, gatewayError(413, "Payload too large"));

        if (const auto fault = cloud.faults.take(req.path)) {
            if (fault->delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
            if (fault->failStatus > 0)
                return answerAfterBody(req, res, faultAnswer(*fault));
        }
        if (needsApiKey(req) && !crypto::constantTimeEquals(req.get_header_value("apikey"), cloud.options.anonKey))
            return answerAfterBody(req, res, gatewayError(401, "Invalid API key"));
        return httplib::Server::HandlerResponse::Unhandled;
    });

    const auto sendPendingAnswer = [](const httplib::Request &, httplib::Response &res) {
        if (!pendingAnswer) {
            http::sendError(res, http::Service::Gateway, 404, "", "no Route matched with those values");
            return;
        }
        res = std::move(*pendingAnswer);
        pendingAnswer.reset();
    };
    server.Post(kEarlyAnswerPath, sendPendingAnswer);
    server.Put(kEarlyAnswerPath, sendPendingAnswer);
    server.Patch(kEarlyAnswerPath, sendPendingAnswer);
    server.Delete(kEarlyAnswerPath, sendPendingAnswer);

    server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (bodyOverLimit()) {
            http::sendError(res, http::Service::Gateway, 413, "", "Payload too large");
            res.set_header("Connection", "close");
            return;
        }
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

    // Logged as the answer is about to go out, so that whoever has the answer finds its line.
    server.set_post_routing_handler([](const httplib::Request &req, httplib::Response &res) {
        const std::string &path = requestedPath.empty() ? req.path : requestedPath;
        std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), loggedPath(path).c_str(), res.status);
        requestedPath.clear();
    });
}

} // namespace localcloud
