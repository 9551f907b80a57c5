#include "oauth_routes.h"

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "http.h"
#include "redirects.h"
#include "sessions.h"
#include "users.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace localcloud {
namespace {

using http::Service;

constexpr std::int64_t kRequestLifetimeMs = 10 * 60 * 1000;
// Anyone may open sign-in pages, so only so many are kept; a person has one or two open.
constexpr std::size_t kMaxPendingRequests = 100;

struct PendingRequest {
    std::string provider;
    std::string redirectTo;
    std::int64_t expiresAtMs = 0;
    std::uint64_t order = 0;   // set by PendingRequests: the earlier added, the lower
};

// Sign-in requests shown to the user and not yet decided; each can be decided once. When
// kMaxPendingRequests are pending, a new one takes the place of the oldest.
class PendingRequests {
public:
    std::string add(PendingRequest request)
    {
        std::lock_guard lock(mutex_);
        const std::int64_t now = nowMillis();
        std::erase_if(requests_, [now](const auto &entry) { return entry.second.expiresAtMs < now; });
        if (requests_.size() >= kMaxPendingRequests)
            requests_.erase(std::min_element(requests_.begin(), requests_.end(), [](const auto &a, const auto &b) {
                return a.second.order < b.second.order;
            }));
        request.order = ++added_;
        const std::string id = crypto::randomHex(16);
        requests_[id] = std::move(request);
        return id;
    }

    std::optional<PendingRequest> take(const std::string &id)
    {
        std::lock_guard lock(mutex_);
        const auto it = requests_.find(id);
        if (it == requests_.end())
            return std::nullopt;
        PendingRequest request = it->second;
        requests_.erase(it);
        if (request.expiresAtMs < nowMillis())
            return std::nullopt;
        return request;
    }

private:
    std::mutex mutex_;
    std::map<std::string, PendingRequest> requests_;
    std::uint64_t added_ = 0;
};

std::string providerLabel(const std::string &provider)
{
    return provider == "apple" ? "Apple" : "Google";
}

std::string authorizePage(const std::string &provider, const std::string &requestId, const std::string &demoEmail)
{
    const std::string label = providerLabel(provider);
    const std::string hidden = "<input type=\"hidden\" name=\"request\" value=\"" + requestId + "\">";
    std::string accounts;
    if (!demoEmail.empty())
        accounts = "<form method=\"post\" action=\"/auth/v1/authorize/decision\">" + hidden
            + "<input type=\"hidden\" name=\"decision\" value=\"accept\">"
              "<button class=\"account\" type=\"submit\" id=\"pick-demo\">"
            + http::htmlEscape(demoEmail) + "<span>계정으로 계속</span></button></form>";
    else
        accounts = "<p>로그인할 수 있는 데모 계정이 없습니다.</p>";
    return "<!doctype html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>" + label
        + " 로그인 · CORVANTA 로컬 클라우드</title><style>"
          "body{font-family:sans-serif;background:#E9EDF2;display:flex;justify-content:center;padding-top:80px}"
          "main{background:#fff;border-radius:18px;padding:32px 36px;width:380px}"
          "h1{font-size:20px}.account{display:block;width:100%;padding:14px;margin:12px 0;border:1px solid #DFE3E8;"
          "border-radius:10px;background:#FBFCFD;font-size:15px;text-align:left;cursor:pointer}"
          ".account span{display:block;color:#68707D;font-size:12px}"
          ".deny{background:none;border:none;color:#5D6470;cursor:pointer;padding:8px 0}</style></head><body><main>"
          "<h1>"
        + label + " 계정으로 로그인</h1><p>CORVANTA AI가 계정 정보에 접근하려고 합니다.</p>" + accounts
        + "<form method=\"post\" action=\"/auth/v1/authorize/decision\">" + hidden
        + "<input type=\"hidden\" name=\"decision\" value=\"deny\">"
          "<button class=\"deny\" type=\"submit\" id=\"deny\">거부</button></form></main></body></html>";
}

void authorize(const httplib::Request &req, httplib::Response &res, Cloud &cloud, PendingRequests &pending)
{
    const std::string provider = req.get_param_value("provider");
    if (provider != "google" && provider != "apple") {
        http::sendError(res, Service::Auth, 400, "validation_failed", "Unsupported provider: provider is not enabled");
        return;
    }
    const std::string redirectTo = req.get_param_value("redirect_to");
    if (!isAllowedRedirect(cloud, redirectTo)) {
        http::sendError(res, Service::Auth, 400, "validation_failed", "redirect_to is not an allowed address");
        return;
    }
    const std::string requestId = pending.add({provider, redirectTo, nowMillis() + kRequestLifetimeMs});
    const auto demo = cloud.demoUserId.empty() ? std::nullopt : users::findById(cloud.db, cloud.demoUserId);
    http::sendHtml(res, 200, authorizePage(provider, requestId, demo ? demo->text("email") : std::string()));
}

void decide(const httplib::Request &req, httplib::Response &res, Cloud &cloud, PendingRequests &pending)
{
    const auto request = pending.take(req.get_param_value("request"));
    if (!request) {
        http::sendHtml(res, 400, "<!doctype html><meta charset=\"utf-8\"><p>로그인 요청이 만료되었습니다. 앱에서 다시 시도해주세요.</p>");
        return;
    }
    const std::string decision = req.get_param_value("decision");
    if (decision != "accept" || cloud.demoUserId.empty() || !users::findById(cloud.db, cloud.demoUserId)) {
        http::redirect(res, withFragment(request->redirectTo, {{"error", "access_denied"},
                                                               {"error_code", "provider_error"},
                                                               {"error_description", "사용자가 로그인을 거부했습니다."}}));
        return;
    }
    users::linkProviderIdentity(cloud.db, cloud.demoUserId, request->provider);
    Json fragment = sessionFragment(sessions::open(cloud, cloud.demoUserId, "oauth"));
    fragment["provider_token"] = crypto::randomHex(20);
    http::redirect(res, withFragment(request->redirectTo, fragment));
}

} // namespace

void registerOAuthRoutes(httplib::Server &server, Cloud &cloud)
{
    auto pending = std::make_shared<PendingRequests>();
    server.Get("/auth/v1/authorize", [&cloud, pending](const httplib::Request &req, httplib::Response &res) {
        authorize(req, res, cloud, *pending);
    });
    server.Post("/auth/v1/authorize/decision", [&cloud, pending](const httplib::Request &req, httplib::Response &res) {
        decide(req, res, cloud, *pending);
    });
}

} // namespace localcloud
