#include "checkout_routes.h"

#include "clock.h"
#include "cloud.h"
#include "http.h"
#include "membership.h"

namespace localcloud {
namespace {

constexpr std::int64_t kSessionLifetimeMs = 60 * 60 * 1000;

std::optional<Database::Row> openSession(Cloud &cloud, const std::string &id)
{
    const auto row = cloud.db.queryOne("SELECT * FROM checkout_sessions WHERE id = ?", {id});
    if (!row || row->integer("completed") != 0 || nowMillis() - row->integer("created_at") > kSessionLifetimeMs)
        return std::nullopt;
    return row;
}

void sessionGone(httplib::Response &res)
{
    http::sendHtml(res, 404, "<!doctype html><meta charset=\"utf-8\"><p>결제 세션이 만료되었거나 이미 처리되었습니다. "
                             "앱에서 다시 시도해주세요.</p>");
}

std::string priceText(std::int64_t won)
{
    std::string digits = std::to_string(won);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return "₩" + digits;
}

void page(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const std::string id = req.matches[1];
    const auto session = openSession(cloud, id);
    const membership::Plan *plan = session ? membership::findPlan(session->text("plan")) : nullptr;
    if (!plan) {
        sessionGone(res);
        return;
    }
    const std::string label = plan->name == std::string("annual") ? "연간" : "월간";
    http::sendHtml(res, 200,
                   "<!doctype html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>결제 · CORVANTA AI</title>"
                   "<style>body{font-family:sans-serif;background:#0F172A;color:#fff;display:flex;justify-content:center;"
                   "padding-top:80px}main{background:#172236;border-radius:18px;padding:32px;width:380px}"
                   "button{width:100%;padding:14px;border-radius:10px;border:none;font-size:15px;margin-top:12px;cursor:pointer}"
                   ".pay{background:#55D6D2}.cancel{background:#334155;color:#fff}</style></head><body><main>"
                   "<h1>CORVANTA AI 맴버쉽 "
                       + label + "</h1><p>결제 금액 " + priceText(plan->priceKrw)
                       + "</p><p>로컬 클라우드의 테스트 결제입니다. 실제로 청구되지 않습니다.</p>"
                         "<form method=\"post\" action=\"/checkout/"
                       + id + "/pay\"><button class=\"pay\" id=\"pay\" type=\"submit\">결제하기</button></form>"
                              "<form method=\"post\" action=\"/checkout/"
                       + id + "/cancel\"><button class=\"cancel\" id=\"cancel\" type=\"submit\">취소</button></form>"
                              "</main></body></html>");
}

void finish(const httplib::Request &req, httplib::Response &res, Cloud &cloud, bool pay)
{
    const std::string id = req.matches[1];
    const auto session = openSession(cloud, id);
    const membership::Plan *plan = session ? membership::findPlan(session->text("plan")) : nullptr;
    if (!plan) {
        sessionGone(res);
        return;
    }
    enum class Outcome { Done, AlreadyFinished, AlreadyMember };
    const Outcome outcome = cloud.db.transaction([&] {
        // Two submissions of one page (a double click) finish it once.
        if (cloud.db.execute("UPDATE checkout_sessions SET completed = 1 WHERE id = ? AND completed = 0", {id}) == 0)
            return Outcome::AlreadyFinished;
        const std::string userId = session->text("user_id");
        if (!pay)
            return Outcome::Done;
        // A second payment page left open (two checkouts started) must not charge a member again.
        if (membership::isActive(membership::current(cloud.db, userId)))
            return Outcome::AlreadyMember;
        membership::activate(cloud.db, userId, *plan);
        return Outcome::Done;
    });
    if (outcome == Outcome::AlreadyFinished) {
        sessionGone(res);
        return;
    }
    if (outcome == Outcome::AlreadyMember) {
        http::sendHtml(res, 409,
                       "<!doctype html><meta charset=\"utf-8\"><p>이미 이용 중인 맴버쉽이 있어 결제하지 않았습니다. "
                       "앱에서 맴버쉽 정보를 확인해주세요.</p>");
        return;
    }
    http::redirect(res, std::string("corvantaai://payment-return?status=") + (pay ? "success" : "cancel") + "&plan="
                            + plan->name,
                   303);
}

} // namespace

void registerCheckoutRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Get(R"(/checkout/([0-9a-f]{32}))",
               [&cloud](const httplib::Request &req, httplib::Response &res) { page(req, res, cloud); });
    server.Post(R"(/checkout/([0-9a-f]{32})/pay)",
                [&cloud](const httplib::Request &req, httplib::Response &res) { finish(req, res, cloud, true); });
    server.Post(R"(/checkout/([0-9a-f]{32})/cancel)",
                [&cloud](const httplib::Request &req, httplib::Response &res) { finish(req, res, cloud, false); });
}

} // namespace localcloud
