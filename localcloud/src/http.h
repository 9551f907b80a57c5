#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json.h"

namespace localcloud::http {

// The services behind the gateway answer errors in their own shapes.
enum class Service { Gateway, Auth, Rest, Functions, Storage, Control };

void sendJson(httplib::Response &res, int status, const Json &body);
void sendHtml(httplib::Response &res, int status, const std::string &html);
void redirect(httplib::Response &res, const std::string &location, int status = 302);

// GoTrue {"code","error_code","msg"}; PostgREST {"code","details","hint","message"};
// storage {"statusCode","error","message"}; functions and control {"success":false,"error","message"};
// the gateway {"message"}.
void sendError(httplib::Response &res, Service service, int status, std::string_view code,
               std::string_view message);

// Parses outside JSON text; a discarded value when it does not parse or nests deeper than
// the parser can safely follow.
RequestJson parseJson(const std::string &text);
// The same, keeping the text's key order, for answers that must come back as they were given.
Json parseOrderedJson(const std::string &text);

// The request body as a JSON object. An empty body counts as {}. Anything else answers
// 400 in the service's shape and gives nullopt.
std::optional<RequestJson> jsonObjectBody(const httplib::Request &req, httplib::Response &res, Service service);

std::string htmlEscape(std::string_view text);
std::string urlEncode(std::string_view text);

// The query's key/value pairs in order, split at the first "=" of each pair and
// percent-decoded ("+" is a space). Values may hold "=" (PostgREST filters do).
std::vector<std::pair<std::string, std::string>> queryPairs(const httplib::Request &req);

// Bearer token of the Authorization header, or "" when there is none.
std::string bearerToken(const httplib::Request &req);

// Typed reads of a decoded body (nullopt when the key is missing or of another type).
std::optional<std::string> stringField(const RequestJson &body, const char *key);

} // namespace localcloud::http
