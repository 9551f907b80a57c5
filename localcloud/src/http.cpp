#include "http.h"

#include <cctype>

namespace localcloud::http {

void sendJson(httplib::Response &res, int status, const Json &body)
{
    res.status = status;
    // With its charset named, the HTTP library leaves the answer uncompressed: for a client that
    // accepts brotli it compresses a bare "application/json" at brotli's slowest setting, seconds
    // per megabyte of a long meeting's AI result, which gains nothing on one machine.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
}

void sendHtml(httplib::Response &res, int status, const std::string &html)
{
    res.status = status;
    res.set_content(html, "text/html; charset=utf-8");
}

void redirect(httplib::Response &res, const std::string &location, int status)
{
    res.status = status;
    res.set_header("Location", location);
}

void sendError(httplib::Response &res, Service service, int status, std::string_view code,
               std::string_view message)
{
    Json body;
    switch (service) {
    case Service::Gateway:
        body = {{"message", message}};
        break;
    case Service::Auth:
        body = {{"code", status}, {"error_code", code}, {"msg", message}};
        break;
    case Service::Rest:
        body = {{"code", code}, {"details", nullptr}, {"hint", nullptr}, {"message", message}};
        break;
    case Service::Storage:
        body = {{"statusCode", std::to_string(status)}, {"error", code}, {"message", message}};
        break;
    case Service::Functions:
    case Service::Control:
        body = {{"success", false}, {"error", code}, {"message", message}};
        break;
    }
    sendJson(res, status, body);
}

namespace {

bool nestsTooDeep(const std::string &text)
{
    constexpr int kMaxDepth = 256;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

RequestJson parseJson(const std::string &text)
{
    if (nestsTooDeep(text))
        return RequestJson(RequestJson::value_t::discarded);
    return RequestJson::parse(text, nullptr, false);
}

Json parseOrderedJson(const std::string &text)
{
    if (nestsTooDeep(text))
        return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

std::optional<RequestJson> jsonObjectBody(const httplib::Request &req, httplib::Response &res, Service service)
{
    bool blank = true;
    for (char c : req.body)
        if (!std::isspace(static_cast<unsigned char>(c)))
            blank = false;
    if (blank)
        return RequestJson::object();
    RequestJson body = parseJson(req.body);
    if (body.is_discarded()) {
        switch (service) {
        case Service::Auth:
            sendError(res, service, 400, "bad_json", "Could not parse request body as JSON");
            break;
        case Service::Rest:
            sendError(res, service, 400, "PGRST102", "Empty or invalid json");
            break;
        default:
            sendError(res, service, 400, "invalid_json", "Request body is not valid JSON");
        }
        return std::nullopt;
    }
    if (!body.is_object()) {
        switch (service) {
        case Service::Auth:
            sendError(res, service, 400, "bad_json", "Request body must be a JSON object");
            break;
        case Service::Rest:
            sendError(res, service, 400, "PGRST102", "Request body must be a JSON object");
            break;
        default:
            sendError(res, service, 400, "invalid_json", "Request body must be a JSON object");
        }
        return std::nullopt;
    }
    return body;
}

std::string htmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string urlEncode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {

std::string percentDecode(std::string_view text)
{
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::vector<std::pair<std::string, std::string>> queryPairs(const httplib::Request &req)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    const auto question = req.target.find('?');
    if (question == std::string::npos)
        return pairs;
    const std::string_view query = std::string_view(req.target).substr(question + 1);
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto amp = query.find('&', start);
        const std::string_view pair = query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        if (!pair.empty()) {
            const auto eq = pair.find('=');
            pairs.emplace_back(percentDecode(pair.substr(0, eq)),
                               eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1)));
        }
        if (amp == std::string_view::npos)
            break;
        start = amp + 1;
    }
    return pairs;
}

std::string bearerToken(const httplib::Request &req)
{
    const std::string header = req.get_header_value("Authorization");
    if (header.size() < 7)
        return {};
    std::string scheme = header.substr(0, 7);
    for (auto &c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "bearer ")
        return {};
    std::string token = header.substr(7);
    while (!token.empty() && token.front() == ' ')
        token.erase(token.begin());
    while (!token.empty() && token.back() == ' ')
        token.pop_back();
    return token;
}

std::optional<std::string> stringField(const RequestJson &body, const char *key)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

} // namespace localcloud::http
